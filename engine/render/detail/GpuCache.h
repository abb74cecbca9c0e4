#pragma once
// Private: GPU copies of meshes and textures, made when first drawn and kept in step with
// their sources. Entries whose source is gone are freed by Sweep.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/math/MeshData.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/Gl.h"

namespace sky::render
{
struct GpuMesh
{
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    Vector3 center; // local bounding sphere
    float radius = 0;
    Vector3 extent; // local half size of the bounding box
    int vertexCount = 0;
    std::weak_ptr<const MeshData> source;
};

struct GpuTexture
{
    GLuint id = 0;
    uint32_t version = 0;
    Texture::Filter filter = Texture::Filter::Linear;
    Texture::Wrap wrap = Texture::Wrap::Clamp;
    bool mipmaps = false;
    float anisotropy = -1;
    std::weak_ptr<Texture> source;
};

class GpuCache
{
public:
    ~GpuCache();
    // The GPU copy of `mesh` (uploaded now if new); null for an empty mesh.
    GpuMesh* Mesh(const std::shared_ptr<const MeshData>& mesh);
    // A mesh owned by the caller (static batches); free it with Release.
    GpuMesh Upload(const MeshData& mesh);
    static void Release(GpuMesh& m);
    // The GL texture for `tex`, uploaded or refreshed when its version moved.
    GLuint Texture(const std::shared_ptr<sky::Texture>& tex);
    GLuint White();
    // Anisotropic filtering for mipmapped textures from now on (1: off).
    void SetAnisotropy(float a) { m_Anisotropy = a; }
    float MaxAnisotropy();
    // Frees entries whose source has gone.
    void Sweep();
    void Clear();

    // The instance buffer every mesh draw takes its model matrices from.
    GLuint instanceBuffer = 0;

private:
    std::unordered_map<const MeshData*, GpuMesh> m_Meshes;
    std::unordered_map<const sky::Texture*, GpuTexture> m_Textures;
    GLuint m_White = 0;
    float m_MaxAnisotropy = -1; // not yet asked
    float m_Anisotropy = 1;
};
} // namespace sky::render
