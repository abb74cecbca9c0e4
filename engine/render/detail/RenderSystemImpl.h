#pragma once
// Private to the renderer: the state behind RenderSystem and the types its passes share.
// One frame (Impl::Render, RenderSystem.cpp): the targets sized (RenderTargets.cpp), the
// static batches brought up to date (StaticBatches.cpp), then for each camera the scene
// pass (ScenePass.cpp: opaque surfaces, sky, transparent surfaces) and the effects pass
// (EffectsPass.cpp: particles, trails, light halos), then the overlays (OverlayPass.cpp).

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/detail/GpuCache.h"

namespace sky
{
class Camera;

namespace render
{
constexpr int kMaxPointLights = 8;

// The per-camera uniform block; its layout matches `Frame` in the shaders.
struct FrameBlock
{
    float viewProj[16];
    float invViewProj[16];
    float cameraPos[4];
    float sunDir[4];
    float sunColor[4];
    float ambient[4];
    float skyTop[4];
    float skyHorizon[4];
    float skyBottom[4];
    float skySun[4];
    float fogColor[4];
    float fogParams[4];
    float pointPos[kMaxPointLights][4];
    float pointColor[kMaxPointLights][4];
    float counts[4];
    float skyShape[4];
    float ambientSky[4];
    float ambientGround[4];
};

struct EffectVertex
{
    float pos[3];
    float uv[2];
    uint8_t color[4];
};

struct Program
{
    GLuint id = 0;
    GLint color = -1, emission = -1, flags = -1, texST = -1, tex = -1, shallow = -1, wave = -1, screen = -1,
          alphaOnly = -1;
};

// Program options, compiled in as defines (see Shaders.cpp).
enum ProgramOption : uint32_t
{
    kLit = 1,
    kTextured = 2,
    kFog = 4,
    kFogPerPixel = 8,
    kAdditive = 16,
    kPointLights = 32,
};
constexpr uint32_t kMeshProgram = 0, kWaterProgram = 1, kEffectProgram = 2;
constexpr uint32_t kWavesShift = 8; // water: the count of waves, in bits 8..11

// Equal materials hash equal; draws are grouped by it.
size_t HashMaterial(const Material& m);

struct FrustumPlanes
{
    Vector4 p[6];
    bool Sees(const Vector3& c, float r) const
    {
        for (const Vector4& q : p)
            if (q.x * c.x + q.y * c.y + q.z * c.z + q.w < -r)
                return false;
        return true;
    }
    static FrustumPlanes From(const Matrix4x4& m)
    {
        auto row = [&](int r) { return Vector4(m.m[0][r], m.m[1][r], m.m[2][r], m.m[3][r]); };
        Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        FrustumPlanes f;
        f.p[0] = r3 + r0;
        f.p[1] = r3 - r0;
        f.p[2] = r3 + r1;
        f.p[3] = r3 - r1;
        f.p[4] = r3 + r2;
        f.p[5] = r3 - r2;
        for (Vector4& q : f.p)
        {
            float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
            if (len > 0)
                q = q * (1.0f / len);
        }
        return f;
    }
};

struct StaticBatch
{
    Material material;
    int layer = 0;
    GpuMesh gpu;
    Vector3 center;
    float radius = 0;
    std::vector<Ref<MeshRenderer>> members;
};

struct StaticMember
{
    uint32_t change = 0;
    uint32_t materialVersion = 0;
    uint32_t meshVersion = 0;
    const MeshData* mesh = nullptr;
};

struct DrawItem
{
    GpuMesh* mesh = nullptr;
    const Material* material = nullptr;
    Matrix4x4 model;
    float distance = 0; // of the centre along the view
    float front = 0;    // of the nearest point of the bounding sphere along the view
    size_t materialHash = 0;
    Renderer* renderer = nullptr;
    StaticBatch* batch = nullptr;
    int instanceOffset = 0; // into the instance data, in matrices
};

struct EffectBatch
{
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    std::shared_ptr<Texture> texture;
    bool additive = false;
    bool fog = true;
    float distance = 0;
};

struct Target
{
    GLuint fbo = 0, color = 0, depth = 0;
    bool colorIsTexture = false;
    // The window's own framebuffer (fbo 0), drawn into directly: nothing of ours to release.
    bool window = false;
    int width = 0, height = 0, samples = 0;
    void Release()
    {
        if (fbo)
            glDeleteFramebuffers(1, &fbo);
        if (color)
        {
            if (colorIsTexture)
                glDeleteTextures(1, &color);
            else
                glDeleteRenderbuffers(1, &color);
        }
        if (depth)
            glDeleteRenderbuffers(1, &depth);
        *this = Target{};
    }
};
} // namespace render

// The renderer's state, shared by its passes (each pass has its own source file).
struct RenderSystem::Impl
{
    RenderSurface* surface = nullptr;
    render::GpuCache cache;
    render::Program sky, overlay;
    // Programs of the surfaces and effects by their options, compiled when first drawn with.
    std::unordered_map<uint32_t, render::Program> variants;
    std::vector<uint32_t> failedVariants;
    GLuint frameUbo = 0;
    GLuint emptyVao = 0;
    GLuint effectVao = 0, effectVbo = 0, effectIbo = 0;
    GLuint overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
    render::Target scene, final;
    bool hasFrame = false;
    GLsync frameFence = nullptr; // the last headless frame's, waited for after the next
    // Pipeline statistics queries (desktop GL contexts only): fragments, primitives in, out.
    GLuint statQueries[3] = {0, 0, 0};

    Graphics::FrameStats stats, building;
    std::vector<std::string> screenshotRequests;
    // The overlays of the last frame drawn, for frames drawn again outside the frame loop.
    std::vector<DrawList2D> lastOverlays;
    uint64_t lastOverlaysFrame = 0; // the frame whose interface lastOverlays is
    uint64_t frames = 0;
    // Leaving out unchanged frames: -1 follows the surface (on when it presents), 0 off, 1 on.
    int skipUnchanged = -1;
    uint64_t lastSignature = 0;
    uint64_t framesDrawn = 0, framesSkipped = 0, programsBuilt = 0;
    std::vector<GLenum> reportedErrors;
    // A CPU rasteriser (Mesa's llvmpipe in headless runs) spends a second a frame on
    // anisotropic filtering; it gets it only for single frames drawn for screenshots.
    bool softwareRasteriser = false;
    std::string rendererName;

    std::vector<std::unique_ptr<render::StaticBatch>> batches;
    std::unordered_map<uint64_t, render::StaticMember> members;

    // Per-camera scratch, kept to avoid reallocating every frame.
    std::vector<render::DrawItem> opaque, transparent;
    std::vector<float> instances;
    std::vector<render::EffectVertex> effectVerts;
    std::vector<uint32_t> effectIndices;
    std::vector<render::EffectBatch> effectBatches;
    std::vector<std::pair<float, uint32_t>> sortScratch;

    bool Init(std::string* error);
    void Shutdown();
    void Render(bool outsideFrame);
    // A value that changes whenever the next frame would look different (RedrawCheck.cpp).
    uint64_t FrameSignature(int width, int height);
    void EnsureTargets(int w, int h, int samples);
    // Whether the window's framebuffer has a depth buffer to draw the scene into (asked once).
    bool WindowHasDepth();
    int windowDepthBits = -1;
    void UpdateStatic(const std::vector<MeshRenderer*>& renderers);
    void RebuildStatic(const std::vector<MeshRenderer*>& renderers);
    void DrawCamera(Camera& cam, int targetW, int targetH);
    void FillFrame(render::FrameBlock& f, const Camera& cam, const Matrix4x4& viewProj);
    void DrawItems(std::vector<render::DrawItem>& items, bool instanced);
    void BindMaterial(const Material& m, const render::Program*& current);
    // The program of `kind` (render::kMeshProgram...) with `options`; null if it cannot be made.
    const render::Program* Variant(uint32_t kind, uint32_t options);
    void DrawEffects(const Camera& cam);
    void DrawOverlays(const std::vector<DrawList2D>& lists, int w, int h);
    // While a scene built in the background waits to be shown, a few milliseconds a frame of
    // what its first frame would otherwise do (ScenePass.cpp): its meshes built and uploaded,
    // its textures uploaded, and each of its materials drawn once into a single pixel, so
    // that the programs and the driver's own variants for them are compiled.
    void WarmWaitingScene();
    std::vector<GameObject*> warmRoots;
    std::vector<MeshRenderer*> warmQueue;
    size_t warmNext = 0;
    std::vector<size_t> warmedMaterials;
    std::shared_ptr<Texture> Read();
    void CheckErrors();
    // Pipeline statistics around a part of the frame, added to `building` (counting contexts).
    void BeginCounting();
    void EndCounting();
    void Draw(GLsizei count, GLsizei instances = 1)
    {
        ++building.drawCalls;
        building.triangles += count / 3 * instances;
    }
};
} // namespace sky
