#pragma once
// Plain triangle-mesh data shared by drawing and physics. Positions are in the owning
// object's local space. Meshes are built once (procedural shapes, terrain, content) and
// then shared read-only through std::shared_ptr<const MeshData>.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace sky
{
struct MeshData
{
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;  // empty, or one per position
    std::vector<Color> colors;     // empty, or one per position
    std::vector<Vector2> uvs;      // empty, or one per position
    std::vector<uint32_t> indices; // three per triangle

    size_t TriangleCount() const { return indices.size() / 3; }
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    // Axis-aligned bounds of the positions (min, max); both zero for an empty mesh.
    void Bounds(Vector3& min, Vector3& max) const;
};

// Implemented by components that have a mesh (the renderer's mesh filter), so that other
// systems (mesh colliders) can use it without depending on the renderer.
class MeshProvider
{
public:
    virtual ~MeshProvider() = default;
    virtual std::shared_ptr<const MeshData> GetMeshData() const = 0;
};
} // namespace sky
