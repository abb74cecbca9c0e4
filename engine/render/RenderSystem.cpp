#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuCache.h"
#include "engine/render/ImageIO.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Shaders.h"
#include "engine/render/Textures.h"
#include "engine/render/TrailRenderer.h"

namespace sky
{
using render::GpuMesh;

namespace
{
RenderSystem* g_Current = nullptr;

constexpr int kMaxPointLights = 8;
constexpr float kBatchCell = 256.0f; // metres per static batch cell, so batches still cull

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
};

void Put4(float* d, float a, float b, float c, float e)
{
    d[0] = a;
    d[1] = b;
    d[2] = c;
    d[3] = e;
}
void PutColor(float* d, Color c, float w) { Put4(d, c.r, c.g, c.b, w); }
void PutMatrix(float* d, const Matrix4x4& m) { std::memcpy(d, m.Data(), sizeof(float) * 16); }

struct EffectVertex
{
    float pos[3];
    float uv[2];
    uint8_t color[4];
};

uint8_t Byte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }

struct Program
{
    GLuint id = 0;
    GLint color = -1, emission = -1, flags = -1, texST = -1, tex = -1, shallow = -1, wave = -1, screen = -1,
          alphaOnly = -1;
};

size_t Mix(size_t h, size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); }

size_t HashMaterial(const Material& m)
{
    size_t h = static_cast<size_t>(m.shader);
    h = Mix(h, m.color.ToRGBA32());
    h = Mix(h, m.emission.ToRGBA32());
    h = Mix(h, std::hash<std::string>()(m.texture));
    h = Mix(h, reinterpret_cast<size_t>(m.mainTexture.get()));
    h = Mix(h, std::hash<float>()(m.textureScale.x) ^ (std::hash<float>()(m.textureScale.y) << 1));
    h = Mix(h, std::hash<float>()(m.textureOffset.x) ^ (std::hash<float>()(m.textureOffset.y) << 1));
    h = Mix(h, (m.transparent ? 1u : 0u) | (m.additive ? 2u : 0u) | (m.doubleSided ? 4u : 0u) | (m.fog ? 8u : 0u));
    h = Mix(h, static_cast<size_t>(m.renderQueue));
    if (m.shader == ShaderKind::water)
    {
        h = Mix(h, m.shallowColor.ToRGBA32());
        h = Mix(h, std::hash<float>()(m.waveHeight) ^ std::hash<float>()(m.waveLength * 3.0f) ^
                       std::hash<float>()(m.waveSpeed * 7.0f));
    }
    return h;
}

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

float MaxScale(const Matrix4x4& m)
{
    float sx = Vector3(m.m[0][0], m.m[0][1], m.m[0][2]).Magnitude();
    float sy = Vector3(m.m[1][0], m.m[1][1], m.m[1][2]).Magnitude();
    float sz = Vector3(m.m[2][0], m.m[2][1], m.m[2][2]).Magnitude();
    return std::max(sx, std::max(sy, sz));
}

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
    float distance = 0;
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
} // namespace

struct RenderSystem::Impl
{
    RenderSurface* surface = nullptr;
    render::GpuCache cache;
    Program mesh, water, sky, effect, overlay;
    GLuint frameUbo = 0;
    GLuint emptyVao = 0;
    GLuint effectVao = 0, effectVbo = 0, effectIbo = 0;
    GLuint overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
    Target scene, final;
    bool hasFrame = false;
    Graphics::FrameStats stats, building;
    std::vector<std::string> screenshotRequests;
    // The overlays of the last frame drawn, for frames drawn again outside the frame loop.
    std::vector<DrawList2D> lastOverlays;
    uint64_t frames = 0;
    std::vector<GLenum> reportedErrors;
    // A CPU rasteriser (Mesa's llvmpipe in headless runs) spends a second a frame on
    // anisotropic filtering; it gets it only for single frames drawn for screenshots.
    bool softwareRasteriser = false;

    std::vector<std::unique_ptr<StaticBatch>> batches;
    std::unordered_map<uint64_t, StaticMember> members;

    // Per-camera scratch, kept to avoid reallocating every frame.
    std::vector<DrawItem> opaque, transparent;
    std::vector<float> instances;
    std::vector<EffectVertex> effectVerts;
    std::vector<uint32_t> effectIndices;
    std::vector<EffectBatch> effectBatches;
    std::vector<std::pair<float, uint32_t>> sortScratch;

    bool Init(std::string* error);
    void Shutdown();
    void Render(bool outsideFrame);
    void EnsureTargets(int w, int h, int samples);
    void UpdateStatic(const std::vector<MeshRenderer*>& renderers);
    void RebuildStatic(const std::vector<MeshRenderer*>& renderers);
    void DrawCamera(Camera& cam, int targetW, int targetH);
    void FillFrame(FrameBlock& f, const Camera& cam, const Matrix4x4& viewProj);
    void DrawItems(std::vector<DrawItem>& items, bool instanced);
    void BindMaterial(const Material& m, const Program*& current);
    void DrawEffects(const Camera& cam);
    void DrawOverlays(const std::vector<DrawList2D>& lists, int w, int h);
    std::shared_ptr<Texture> Read();
    void CheckErrors();
    void Draw(GLsizei count, GLsizei instances = 1)
    {
        ++building.drawCalls;
        building.triangles += count / 3 * instances;
    }
};

namespace
{
bool MakeProgram(Program& p, const char* vs, const char* fs, const char* name, std::string* error)
{
    p.id = render::LinkProgram(vs, fs, name, error);
    if (!p.id)
        return false;
    GLuint block = glGetUniformBlockIndex(p.id, "Frame");
    if (block != GL_INVALID_INDEX)
        glUniformBlockBinding(p.id, block, 0);
    p.color = glGetUniformLocation(p.id, "u_Color");
    p.emission = glGetUniformLocation(p.id, "u_Emission");
    p.flags = glGetUniformLocation(p.id, "u_Flags");
    p.texST = glGetUniformLocation(p.id, "u_TexST");
    p.tex = glGetUniformLocation(p.id, "u_Tex");
    p.shallow = glGetUniformLocation(p.id, "u_Shallow");
    p.wave = glGetUniformLocation(p.id, "u_Wave");
    p.screen = glGetUniformLocation(p.id, "u_Screen");
    p.alphaOnly = glGetUniformLocation(p.id, "u_AlphaOnly");
    glUseProgram(p.id);
    if (p.tex >= 0)
        glUniform1i(p.tex, 0);
    return true;
}
} // namespace

bool RenderSystem::Impl::Init(std::string* error)
{
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version)
    {
        if (error)
            *error = "no GL context is current";
        return false;
    }
    int major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    if (glGetError() != GL_NO_ERROR || major < 3)
    {
        if (error)
            *error = std::string("the GL context is not OpenGL ES 3: ") + reinterpret_cast<const char*>(version);
        return false;
    }
    const GLubyte* name = glGetString(GL_RENDERER);
    std::string renderer = name ? reinterpret_cast<const char*>(name) : "";
    softwareRasteriser = renderer.find("llvmpipe") != std::string::npos ||
                         renderer.find("softpipe") != std::string::npos ||
                         renderer.find("SwiftShader") != std::string::npos;
    namespace s = render::shaders;
    if (!MakeProgram(mesh, s::kMeshVS, s::kMeshFS, "mesh", error) ||
        !MakeProgram(water, s::kWaterVS, s::kWaterFS, "water", error) ||
        !MakeProgram(sky, s::kSkyVS, s::kSkyFS, "sky", error) ||
        !MakeProgram(effect, s::kEffectVS, s::kEffectFS, "effect", error) ||
        !MakeProgram(overlay, s::kOverlayVS, s::kOverlayFS, "overlay", error))
        return false;

    glGenBuffers(1, &frameUbo);
    glBindBuffer(GL_UNIFORM_BUFFER, frameUbo);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, frameUbo);
    glGenBuffers(1, &cache.instanceBuffer);
    glGenVertexArrays(1, &emptyVao);

    glGenVertexArrays(1, &effectVao);
    glBindVertexArray(effectVao);
    glGenBuffers(1, &effectVbo);
    glGenBuffers(1, &effectIbo);
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, effectIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                          reinterpret_cast<void*>(offsetof(EffectVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                          reinterpret_cast<void*>(offsetof(EffectVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(EffectVertex),
                          reinterpret_cast<void*>(offsetof(EffectVertex, color)));

    glGenVertexArrays(1, &overlayVao);
    glBindVertexArray(overlayVao);
    glGenBuffers(1, &overlayVbo);
    glGenBuffers(1, &overlayIbo);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    glBindVertexArray(0);
    return true;
}

void RenderSystem::Impl::Shutdown()
{
    for (auto& b : batches)
        render::GpuCache::Release(b->gpu);
    batches.clear();
    members.clear();
    cache.Clear();
    scene.Release();
    final.Release();
    for (Program* p : {&mesh, &water, &sky, &effect, &overlay})
        if (p->id)
            glDeleteProgram(p->id);
    GLuint buffers[] = {frameUbo, effectVbo, effectIbo, overlayVbo, overlayIbo};
    glDeleteBuffers(5, buffers);
    GLuint vaos[] = {emptyVao, effectVao, overlayVao};
    glDeleteVertexArrays(3, vaos);
}

void RenderSystem::Impl::EnsureTargets(int w, int h, int samples)
{
    if (samples > 0)
    {
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        samples = std::min(samples, static_cast<int>(maxSamples));
    }
    if (final.fbo && final.width == w && final.height == h && scene.samples == samples &&
        (samples == 0) == (scene.fbo == 0))
        return;
    scene.Release();
    final.Release();

    final.width = w;
    final.height = h;
    glGenFramebuffers(1, &final.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, final.fbo);
    glGenTextures(1, &final.color);
    final.colorIsTexture = true;
    glBindTexture(GL_TEXTURE_2D, final.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, final.color, 0);
    glGenRenderbuffers(1, &final.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, final.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, final.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::LogError("the renderer's frame target is incomplete");

    if (samples > 0)
    {
        scene.width = w;
        scene.height = h;
        scene.samples = samples;
        glGenFramebuffers(1, &scene.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
        glGenRenderbuffers(1, &scene.color);
        glBindRenderbuffer(GL_RENDERBUFFER, scene.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scene.color);
        glGenRenderbuffers(1, &scene.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, scene.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene.depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        {
            Debug::LogWarning("multisampled frame target unavailable; drawing without anti-aliasing");
            scene.Release();
        }
    }
    hasFrame = false;
}

// ---- static batching ------------------------------------------------------------------

void RenderSystem::Impl::UpdateStatic(const std::vector<MeshRenderer*>& renderers)
{
    bool dirty = false;
    size_t seen = 0;
    for (MeshRenderer* r : renderers)
    {
        if (!r->isStatic() || r->batchExcluded)
            continue;
        auto it = members.find(r->GetInstanceID());
        bool member = it != members.end();
        // Something that keeps switching on and off would rebuild the batches every time.
        if (r->enableChanges > 3 || !r->sharedMaterials().empty() || r->sharedMaterial().transparent)
        {
            r->batchExcluded = true;
            dirty = dirty || member;
            continue;
        }
        MeshFilter* f = r->meshFilter();
        std::shared_ptr<const MeshData> m = f ? f->GetMeshData() : nullptr;
        if (!m || m->indices.empty())
            continue;
        if (!member)
        {
            dirty = true;
            continue;
        }
        const StaticMember& s = it->second;
        if (s.change != r->transform()->ChangeCount() || s.materialVersion != r->MaterialVersion() ||
            s.meshVersion != f->MeshVersion() || s.mesh != m.get())
        {
            r->batchExcluded = true;
            dirty = true;
            continue;
        }
        ++seen;
    }
    if (dirty || seen != members.size())
        RebuildStatic(renderers);
}

void RenderSystem::Impl::RebuildStatic(const std::vector<MeshRenderer*>& renderers)
{
    for (auto& b : batches)
        render::GpuCache::Release(b->gpu);
    batches.clear();
    members.clear();

    struct Group
    {
        size_t hash;
        int layer;
        int cx, cz;
        const Material* material;
        std::vector<MeshRenderer*> list;
    };
    std::vector<Group> groups;
    for (MeshRenderer* r : renderers)
    {
        if (!r->isStatic() || r->batchExcluded)
            continue;
        MeshFilter* f = r->meshFilter();
        std::shared_ptr<const MeshData> m = f ? f->GetMeshData() : nullptr;
        if (!m || m->indices.empty())
            continue;
        Vector3 mn, mx;
        m->Bounds(mn, mx);
        Vector3 c = r->transform()->TransformPoint((mn + mx) * 0.5f);
        int cx = static_cast<int>(std::floor(c.x / kBatchCell)), cz = static_cast<int>(std::floor(c.z / kBatchCell));
        size_t h = HashMaterial(r->sharedMaterial());
        int layer = r->gameObject()->layer();
        Group* g = nullptr;
        for (Group& candidate : groups)
            if (candidate.hash == h && candidate.layer == layer && candidate.cx == cx && candidate.cz == cz &&
                *candidate.material == r->sharedMaterial())
            {
                g = &candidate;
                break;
            }
        if (!g)
        {
            groups.push_back({h, layer, cx, cz, &r->sharedMaterial(), {}});
            g = &groups.back();
        }
        g->list.push_back(r);
    }

    for (Group& g : groups)
    {
        MeshData merged;
        for (MeshRenderer* r : g.list)
        {
            MeshFilter* f = r->meshFilter();
            std::shared_ptr<const MeshData> m = f->GetMeshData();
            const Matrix4x4& M = r->transform()->localToWorldMatrix();
            Vector3 s2{Vector3(M.m[0][0], M.m[0][1], M.m[0][2]).SqrMagnitude(),
                       Vector3(M.m[1][0], M.m[1][1], M.m[1][2]).SqrMagnitude(),
                       Vector3(M.m[2][0], M.m[2][1], M.m[2][2]).SqrMagnitude()};
            uint32_t base = static_cast<uint32_t>(merged.positions.size());
            for (size_t i = 0; i < m->positions.size(); ++i)
            {
                merged.positions.push_back(M.MultiplyPoint3x4(m->positions[i]));
                Vector3 n = i < m->normals.size() ? m->normals[i] : Vector3::Up();
                n = Vector3(n.x / std::max(s2.x, 1e-8f), n.y / std::max(s2.y, 1e-8f), n.z / std::max(s2.z, 1e-8f));
                merged.normals.push_back(M.MultiplyVector(n).Normalized());
                merged.colors.push_back(i < m->colors.size() ? m->colors[i] : Color::White());
                merged.uvs.push_back(i < m->uvs.size() ? m->uvs[i] : Vector2());
            }
            for (uint32_t i : m->indices)
                merged.indices.push_back(base + i);
            StaticMember& s = members[r->GetInstanceID()];
            s.change = r->transform()->ChangeCount();
            s.materialVersion = r->MaterialVersion();
            s.meshVersion = f->MeshVersion();
            s.mesh = m.get();
        }
        auto b = std::make_unique<StaticBatch>();
        b->material = *g.material;
        b->layer = g.layer;
        b->gpu = cache.Upload(merged);
        b->center = b->gpu.center;
        b->radius = b->gpu.radius;
        for (MeshRenderer* r : g.list)
            b->members.push_back(r);
        batches.push_back(std::move(b));
    }
}

// ---- the frame ---------------------------------------------------------------------------

void RenderSystem::Impl::FillFrame(FrameBlock& f, const Camera& cam, const Matrix4x4& viewProj)
{
    std::memset(&f, 0, sizeof f);
    PutMatrix(f.viewProj, viewProj);
    PutMatrix(f.invViewProj, viewProj.Inverse());
    Vector3 cp = cam.transform()->position();
    Put4(f.cameraPos, cp.x, cp.y, cp.z, std::fmod(Time::time(), 3600.0f));

    const RenderSettingsValues& rs = RenderSettings::Current();
    if (Light* sun = RenderSettings::sun(); sun && sun->isActiveAndEnabled())
    {
        Vector3 d = -sun->transform()->forward();
        Put4(f.sunDir, d.x, d.y, d.z, 1);
        PutColor(f.sunColor, sun->color * sun->intensity, 1);
    }
    else
        Put4(f.sunDir, 0, 1, 0, 0);
    PutColor(f.ambient, rs.ambientLight, 1);
    const Material& sky = rs.skybox;
    if (sky.shader == ShaderKind::sky)
    {
        PutColor(f.skyTop, sky.skyTop, 1);
        PutColor(f.skyHorizon, sky.skyHorizon, sky.horizonBlend);
        PutColor(f.skyBottom, sky.skyBottom, sky.stars);
        PutColor(f.skySun, sky.sunColor, sky.sunSize * Mathf::Deg2Rad);
    }
    else
    {
        PutColor(f.skyTop, sky.color, 1);
        PutColor(f.skyHorizon, sky.color, 0.5f);
        PutColor(f.skyBottom, sky.color, 0);
        PutColor(f.skySun, Color::Black(), 0.01f);
    }
    PutColor(f.fogColor, RenderSettings::EffectiveFogColor(), 1);
    float mode = 0;
    if (rs.fog)
        mode = rs.fogMode == FogMode::linear ? 1.0f : (rs.fogMode == FogMode::exponential ? 2.0f : 3.0f);
    Put4(f.fogParams, mode, rs.fogStartDistance, rs.fogEndDistance, rs.fogDensity);

    // The nearest point lights that can reach the view.
    int budget = std::min(kMaxPointLights, QualitySettings::Current().maxPointLights);
    std::vector<std::pair<float, Light*>> points;
    for (Light* l : render::Registry<Light>::Get().Items())
        if (l->type == LightType::point && l->intensity > 0 && l->range > 0)
            points.push_back({Vector3::Distance(l->transform()->position(), cp) - l->range, l});
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    int n = 0;
    for (auto& [d, l] : points)
    {
        if (n >= budget)
            break;
        Vector3 p = l->transform()->position();
        Put4(f.pointPos[n], p.x, p.y, p.z, l->range);
        PutColor(f.pointColor[n], l->color * l->intensity, 1);
        ++n;
    }
    f.counts[0] = static_cast<float>(n);
}

void RenderSystem::Impl::BindMaterial(const Material& m, const Program*& current)
{
    const Program* p = m.shader == ShaderKind::water ? &water : &mesh;
    if (p != current)
    {
        glUseProgram(p->id);
        current = p;
    }
    glUniform4f(p->color, m.color.r, m.color.g, m.color.b, m.color.a);
    bool lit = m.shader == ShaderKind::lit || m.shader == ShaderKind::water;
    glUniform4f(p->flags, lit ? 1.0f : 0.0f, m.fog ? 1.0f : 0.0f, (m.transparent && m.additive) ? 1.0f : 0.0f, 0);
    if (p == &mesh)
    {
        glUniform4f(p->emission, m.emission.r, m.emission.g, m.emission.b, 0);
        glUniform4f(p->texST, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
        std::shared_ptr<Texture> tex = m.mainTexture;
        if (!tex && !m.texture.empty())
            tex = Textures::Get(m.texture);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, cache.Texture(tex));
    }
    else
    {
        glUniform4f(p->shallow, m.shallowColor.r, m.shallowColor.g, m.shallowColor.b, m.shallowColor.a);
        glUniform4f(p->wave, m.waveHeight, m.waveLength, m.waveSpeed, 0);
    }
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    if (m.transparent)
    {
        glEnable(GL_BLEND);
        if (m.additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    }
    else
    {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

void RenderSystem::Impl::DrawItems(std::vector<DrawItem>& items, bool instanced)
{
    const Program* current = nullptr;
    size_t i = 0;
    while (i < items.size())
    {
        size_t j = i + 1;
        if (instanced)
            while (j < items.size() && items[j].mesh == items[i].mesh &&
                   items[j].materialHash == items[i].materialHash && *items[j].material == *items[i].material)
                ++j;
        DrawItem& first = items[i];
        BindMaterial(*first.material, current);
        glBindVertexArray(first.mesh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, cache.instanceBuffer);
        for (GLuint a = 0; a < 4; ++a)
            glVertexAttribPointer(4 + a, 4, GL_FLOAT, GL_FALSE, 64,
                                  reinterpret_cast<void*>(static_cast<size_t>(first.instanceOffset) * 64 + a * 16));
        GLsizei count = static_cast<GLsizei>(j - i);
        glDrawElementsInstanced(GL_TRIANGLES, first.mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
        Draw(first.mesh->indexCount, count);
        i = j;
    }
}

void RenderSystem::Impl::DrawCamera(Camera& cam, int W, int H)
{
    Rect pr = cam.pixelRect();
    // pixelRect follows Screen; the target may differ by rounding only.
    float sx = static_cast<float>(W) / static_cast<float>(Screen::width());
    float sy = static_cast<float>(H) / static_cast<float>(Screen::height());
    GLint vx = static_cast<GLint>(std::lround(pr.x * sx));
    GLint vw = static_cast<GLint>(std::lround(pr.width * sx));
    GLint vh = static_cast<GLint>(std::lround(pr.height * sy));
    GLint vy = static_cast<GLint>(std::lround(pr.y * sy));
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (cam.clearFlags)
    {
    case CameraClearFlags::sky: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::color:
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::nothing: break;
    }
    glDisable(GL_SCISSOR_TEST);

    Matrix4x4 view = cam.worldToCameraMatrix();
    Matrix4x4 viewProj = cam.projectionMatrix() * view;
    FrustumPlanes frustum = FrustumPlanes::From(viewProj);
    FrameBlock block;
    FillFrame(block, cam, viewProj);
    glBindBuffer(GL_UNIFORM_BUFFER, frameUbo);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof block, &block);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, frameUbo);

    Vector3 camPos = cam.transform()->position();
    Vector3 camFwd = cam.transform()->forward();
    LayerMask mask = cam.cullingMask();
    opaque.clear();
    transparent.clear();

    auto classify = [&](DrawItem&& item) {
        if (item.material->transparent)
            transparent.push_back(std::move(item));
        else
            opaque.push_back(std::move(item));
    };

    for (auto& b : batches)
    {
        if (!b->gpu.vao || !mask.Contains(b->layer) || !frustum.Sees(b->center, b->radius))
            continue;
        DrawItem it;
        it.mesh = &b->gpu;
        it.material = &b->material;
        it.materialHash = HashMaterial(b->material);
        it.batch = b.get();
        it.distance = Vector3::Dot(b->center - camPos, camFwd);
        classify(std::move(it));
        for (auto& m : b->members)
            if (MeshRenderer* r = m.Get())
                r->MarkVisible(frames);
    }

    for (MeshRenderer* r : render::Registry<MeshRenderer>::Get().Items())
    {
        if (!mask.Contains(r->gameObject()->layer()))
            continue;
        if (r->isStatic() && !r->batchExcluded && members.count(r->GetInstanceID()))
            continue;
        MeshFilter* f = r->meshFilter();
        if (!f)
            continue;
        GpuMesh* gm = cache.Mesh(f->GetMeshData());
        if (!gm)
            continue;
        const Matrix4x4& model = r->transform()->localToWorldMatrix();
        Vector3 c = model.MultiplyPoint3x4(gm->center);
        float radius = gm->radius * MaxScale(model);
        if (r->sharedMaterial().shader == ShaderKind::water)
            radius += r->sharedMaterial().waveHeight * 2.0f;
        if (!frustum.Sees(c, radius))
            continue;
        r->MarkVisible(frames);
        DrawItem it;
        it.mesh = gm;
        it.model = model;
        it.renderer = r;
        it.distance = Vector3::Dot(c - camPos, camFwd);
        it.material = &r->sharedMaterial();
        it.materialHash = HashMaterial(*it.material);
        classify(DrawItem(it));
        for (const Material& extra : r->sharedMaterials())
        {
            it.material = &extra;
            it.materialHash = HashMaterial(extra);
            classify(DrawItem(it));
        }
    }

    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        bool wa = a.material->shader == ShaderKind::water, wb = b.material->shader == ShaderKind::water;
        if (wa != wb)
            return wb; // water last among opaque surfaces: it covers the least
        if (a.materialHash != b.materialHash)
            return a.materialHash < b.materialHash;
        if (a.mesh != b.mesh)
            return a.mesh < b.mesh;
        return a.distance < b.distance;
    });
    std::sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->renderQueue != b.material->renderQueue)
            return a.material->renderQueue < b.material->renderQueue;
        return a.distance > b.distance;
    });

    instances.clear();
    static const Matrix4x4 identity;
    auto place = [&](std::vector<DrawItem>& list) {
        for (DrawItem& it : list)
        {
            it.instanceOffset = static_cast<int>(instances.size() / 16);
            const float* d = it.batch ? identity.Data() : it.model.Data();
            instances.insert(instances.end(), d, d + 16);
        }
    };
    place(opaque);
    place(transparent);
    if (!instances.empty())
    {
        glBindBuffer(GL_ARRAY_BUFFER, cache.instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)), instances.data(),
                     GL_STREAM_DRAW);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    DrawItems(opaque, true);

    if (cam.clearFlags == CameraClearFlags::sky)
    {
        // After the opaque surfaces, so the sky is shaded only where nothing covers it.
        glUseProgram(sky.id);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_LEQUAL);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        Draw(3);
        glDepthFunc(GL_LESS);
    }

    DrawItems(transparent, false);
    DrawEffects(cam);

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void RenderSystem::Impl::DrawEffects(const Camera& cam)
{
    effectVerts.clear();
    effectIndices.clear();
    effectBatches.clear();
    Transform* ct = cam.transform();
    Vector3 camPos = ct->position(), right = ct->right(), up = ct->up(), fwd = ct->forward();
    LayerMask mask = cam.cullingMask();

    auto quad = [&](const Vector3& c, const Vector3& r, const Vector3& u, Color col) {
        uint32_t base = static_cast<uint32_t>(effectVerts.size());
        uint8_t cb[4] = {Byte(col.r), Byte(col.g), Byte(col.b), Byte(col.a)};
        const Vector3 corners[4] = {c - r - u, c - r + u, c + r + u, c + r - u};
        const float uvs[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        for (int k = 0; k < 4; ++k)
        {
            EffectVertex v;
            v.pos[0] = corners[k].x;
            v.pos[1] = corners[k].y;
            v.pos[2] = corners[k].z;
            v.uv[0] = uvs[k][0];
            v.uv[1] = uvs[k][1];
            std::memcpy(v.color, cb, 4);
            effectVerts.push_back(v);
        }
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
            effectIndices.push_back(base + k);
    };

    for (ParticleSystem* ps : render::Registry<ParticleSystem>::Get().Items())
    {
        const auto& parts = ps->particles();
        if (parts.empty() || !mask.Contains(ps->gameObject()->layer()))
            continue;
        Transform* tf = ps->transform();
        bool local = ps->simulationSpace == SimulationSpace::local;
        EffectBatch b;
        b.firstIndex = static_cast<uint32_t>(effectIndices.size());
        b.texture = Textures::Get(ps->texture);
        b.additive = ps->blend == ParticleBlend::additive;
        b.distance = Vector3::Dot(tf->position() - camPos, fwd);
        // Alpha-blended particles are drawn far to near; additive ones need no order.
        sortScratch.clear();
        for (uint32_t i = 0; i < parts.size(); ++i)
        {
            Vector3 wp = local ? tf->TransformPoint(parts[i].position) : parts[i].position;
            sortScratch.push_back({Vector3::Dot(wp - camPos, fwd), i});
        }
        if (!b.additive)
            std::sort(sortScratch.begin(), sortScratch.end(), [](auto& a, auto& c) { return a.first > c.first; });
        float scale = local ? tf->lossyScale().x : 1.0f;
        for (auto& [depth, i] : sortScratch)
        {
            if (depth < cam.nearClipPlane * 0.5f)
                continue;
            const ParticleSystem::Particle& p = parts[i];
            float t = Mathf::Clamp01(p.age / p.lifetime);
            Color col = p.color * Color::Lerp(Color::White(), ps->endColor, t);
            float size = p.size * Mathf::Lerp(1.0f, ps->endSize, t) * scale * 0.5f;
            float a = p.rotation * Mathf::Deg2Rad;
            Vector3 r = (right * std::cos(a) + up * std::sin(a)) * size;
            Vector3 u = (up * std::cos(a) - right * std::sin(a)) * size;
            Vector3 wp = local ? tf->TransformPoint(p.position) : p.position;
            quad(wp, r, u, col);
        }
        b.indexCount = static_cast<uint32_t>(effectIndices.size()) - b.firstIndex;
        if (b.indexCount)
            effectBatches.push_back(b);
    }

    for (TrailRenderer* tr : render::Registry<TrailRenderer>::Get().Items())
    {
        if (!mask.Contains(tr->gameObject()->layer()))
            continue;
        std::vector<Vector3> pts;
        std::vector<float> ages;
        float now = Time::time();
        for (const auto& p : tr->points())
        {
            pts.push_back(p.position);
            ages.push_back(now - p.born);
        }
        if (tr->emitting)
        {
            Vector3 head = tr->transform()->position();
            if (pts.empty() || Vector3::Distance(pts.back(), head) > 1e-4f)
            {
                pts.push_back(head);
                ages.push_back(0);
            }
        }
        if (pts.size() < 2)
            continue;
        const Material& m = tr->sharedMaterial();
        EffectBatch b;
        b.firstIndex = static_cast<uint32_t>(effectIndices.size());
        b.texture = m.mainTexture ? m.mainTexture : (m.texture.empty() ? nullptr : Textures::Get(m.texture));
        b.additive = m.additive;
        b.fog = m.fog;
        b.distance = Vector3::Dot(pts.back() - camPos, fwd);
        float life = std::max(1e-3f, tr->time);
        uint32_t base = static_cast<uint32_t>(effectVerts.size());
        for (size_t i = 0; i < pts.size(); ++i)
        {
            Vector3 prev = pts[i == 0 ? 0 : i - 1], next = pts[std::min(i + 1, pts.size() - 1)];
            Vector3 tangent = (next - prev).Normalized();
            Vector3 side = Vector3::Cross(tangent, camPos - pts[i]).Normalized();
            float t = Mathf::Clamp01(ages[i] / life);
            float width = Mathf::Lerp(tr->startWidth, tr->endWidth, t) * 0.5f;
            Color c = Color::Lerp(tr->startColor, tr->endColor, t) * m.color;
            uint8_t cb[4] = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
            for (int s = 0; s < 2; ++s)
            {
                Vector3 p = pts[i] + side * (s == 0 ? -width : width);
                EffectVertex v;
                v.pos[0] = p.x;
                v.pos[1] = p.y;
                v.pos[2] = p.z;
                v.uv[0] = t;
                v.uv[1] = static_cast<float>(s);
                std::memcpy(v.color, cb, 4);
                effectVerts.push_back(v);
            }
            if (i > 0)
            {
                uint32_t a = base + static_cast<uint32_t>(i - 1) * 2, c2 = base + static_cast<uint32_t>(i) * 2;
                for (uint32_t k : {a, a + 1, c2 + 1, a, c2 + 1, c2})
                    effectIndices.push_back(k);
            }
        }
        tr->MarkVisible(frames);
        b.indexCount = static_cast<uint32_t>(effectIndices.size()) - b.firstIndex;
        effectBatches.push_back(b);
    }

    if (QualitySettings::Current().halos)
    {
        EffectBatch b;
        b.firstIndex = static_cast<uint32_t>(effectIndices.size());
        b.texture = Textures::Get("glow");
        b.additive = true;
        for (Light* l : render::Registry<Light>::Get().Items())
        {
            if (l->type != LightType::point || !l->halo || !mask.Contains(l->gameObject()->layer()))
                continue;
            Vector3 p = l->transform()->position();
            if (Vector3::Dot(p - camPos, fwd) < cam.nearClipPlane)
                continue;
            float s = l->haloSize * 0.5f;
            Color c = l->color * std::min(1.0f, l->intensity);
            quad(p, right * s, up * s, c.WithAlpha(1.0f));
        }
        b.indexCount = static_cast<uint32_t>(effectIndices.size()) - b.firstIndex;
        if (b.indexCount)
            effectBatches.push_back(b);
    }

    if (effectBatches.empty())
        return;
    std::stable_sort(effectBatches.begin(), effectBatches.end(),
                     [](const EffectBatch& a, const EffectBatch& b) { return a.distance > b.distance; });
    glBindVertexArray(effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(effectVerts.size() * sizeof(EffectVertex)),
                 effectVerts.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, effectIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(effectIndices.size() * sizeof(uint32_t)),
                 effectIndices.data(), GL_STREAM_DRAW);
    glUseProgram(effect.id);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    for (const EffectBatch& b : effectBatches)
    {
        if (b.additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUniform4f(effect.flags, 0, b.fog ? 1.0f : 0.0f, b.additive ? 1.0f : 0.0f, 0);
        glBindTexture(GL_TEXTURE_2D, cache.Texture(b.texture));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)));
        Draw(static_cast<GLsizei>(b.indexCount));
    }
}

void RenderSystem::Impl::DrawOverlays(const std::vector<DrawList2D>& lists, int w, int h)
{
    if (lists.empty())
        return;
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(overlay.id);
    // Lists are in Screen pixels; the target may be a different size (a screenshot size).
    glUniform2f(overlay.screen, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    float sx = static_cast<float>(w) / static_cast<float>(Screen::width());
    float sy = static_cast<float>(h) / static_cast<float>(Screen::height());
    glBindVertexArray(overlayVao);
    glActiveTexture(GL_TEXTURE0);
    for (const DrawList2D& list : lists)
    {
        if (list.vertices.empty() || list.indices.empty())
            continue;
        glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(Vertex2D)),
                     list.vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                     list.indices.data(), GL_STREAM_DRAW);
        for (const DrawCommand2D& cmd : list.commands)
        {
            if (cmd.indexCount == 0 || cmd.firstIndex + cmd.indexCount > list.indices.size())
                continue;
            if (cmd.clip.width > 0)
            {
                if (cmd.clip.height <= 0)
                    continue;
                GLint x0 = static_cast<GLint>(std::floor(cmd.clip.x * sx));
                GLint x1 = static_cast<GLint>(std::ceil((cmd.clip.x + cmd.clip.width) * sx));
                GLint y0 = static_cast<GLint>(std::floor(cmd.clip.y * sy));
                GLint y1 = static_cast<GLint>(std::ceil((cmd.clip.y + cmd.clip.height) * sy));
                glEnable(GL_SCISSOR_TEST);
                glScissor(x0, h - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
            }
            else
                glDisable(GL_SCISSOR_TEST);
            glUniform1f(overlay.alphaOnly, cmd.alphaOnly ? 1.0f : 0.0f);
            glBindTexture(GL_TEXTURE_2D, cache.Texture(cmd.texture));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<size_t>(cmd.firstIndex) * sizeof(uint32_t)));
            Draw(static_cast<GLsizei>(cmd.indexCount));
            ++building.overlayCommands;
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

void RenderSystem::Impl::Render(bool outsideFrame)
{
    building = Graphics::FrameStats{};
    ++frames;
    int W = surface ? surface->Width() : Screen::width();
    int H = surface ? surface->Height() : Screen::height();
    W = std::max(1, W);
    H = std::max(1, H);
    if (surface && (W != Screen::width() || H != Screen::height()))
        Screen::SetSize(W, H, Screen::dpi());
    EnsureTargets(W, H, QualitySettings::Current().antiAliasing);
    cache.SetAnisotropy(
        softwareRasteriser && !outsideFrame ? 1.0f : static_cast<float>(QualitySettings::Current().anisotropy));

    const std::vector<MeshRenderer*>& renderers = render::Registry<MeshRenderer>::Get().Items();
    UpdateStatic(renderers);

    glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo ? scene.fbo : final.fbo);
    glViewport(0, 0, W, H);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    for (Camera* cam : Camera::allCameras())
        DrawCamera(*cam, W, H);

    if (scene.fbo)
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, final.fbo);
        glBlitFramebuffer(0, 0, W, H, 0, 0, W, H, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, final.fbo);
    // A frame drawn between frames (a screenshot after the loop) shows the interface as the
    // last frame had it, unless something was submitted since.
    if (!Graphics::PendingOverlays().empty() || !outsideFrame)
    {
        lastOverlays = Graphics::PendingOverlays();
        Graphics::ClearOverlays();
    }
    DrawOverlays(lastOverlays, W, H);
    hasFrame = true;
    stats = building;

    if (!screenshotRequests.empty())
    {
        std::vector<std::string> paths;
        paths.swap(screenshotRequests);
        std::shared_ptr<Texture> frame = Read();
        for (const std::string& p : paths)
            if (std::string err = render::WritePng(p, frame->Width(), frame->Height(), frame->Pixels().data());
                !err.empty())
                Debug::LogError("screenshot: " + err);
    }
    if (frames % 120 == 0)
        cache.Sweep();
    CheckErrors();
}

std::shared_ptr<Texture> RenderSystem::Impl::Read()
{
    if (!hasFrame)
        return nullptr;
    int w = final.width, h = final.height;
    auto tex = Texture::Create(w, h);
    std::vector<uint8_t> raw(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, final.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    std::vector<uint8_t>& px = tex->EditPixels();
    size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(&px[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(h - 1 - y) * row], row);
    // Transparent surfaces leave alpha below one; a picture of the screen is opaque.
    for (size_t i = 3; i < px.size(); i += 4)
        px[i] = 255;
    glBindFramebuffer(GL_FRAMEBUFFER, final.fbo);
    return tex;
}

void RenderSystem::Impl::CheckErrors()
{
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
    {
        if (std::find(reportedErrors.begin(), reportedErrors.end(), e) != reportedErrors.end())
            continue;
        reportedErrors.push_back(e);
        char buf[64];
        std::snprintf(buf, sizeof buf, "GL error 0x%04x during a frame", e);
        Debug::LogError(buf);
    }
}

// ---- the system ----------------------------------------------------------------------------

RenderSystem::RenderSystem() : m_Impl(std::make_unique<Impl>()) {}

std::unique_ptr<RenderSystem> RenderSystem::Create(std::string* error)
{
    if (g_Current)
    {
        if (error)
            *error = "a renderer already exists";
        return nullptr;
    }
    std::unique_ptr<RenderSystem> r(new RenderSystem());
    if (!r->m_Impl->Init(error))
    {
        r->m_Impl->Shutdown();
        return nullptr;
    }
    g_Current = r.get();
    return r;
}

RenderSystem::~RenderSystem()
{
    m_Impl->Shutdown();
    if (g_Current == this)
        g_Current = nullptr;
}

RenderSystem* RenderSystem::Current() { return g_Current; }

void RenderSystem::SetSurface(RenderSurface* surface) { m_Impl->surface = surface; }

void RenderSystem::RenderFrame() { m_Impl->Render(true); }

void RenderSystem::Draw()
{
    m_Impl->Render(false);
    RenderSurface* s = m_Impl->surface;
    if (s && s->Presents())
    {
        int w = m_Impl->final.width, h = m_Impl->final.height;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Impl->final.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        s->Present();
    }
}

std::shared_ptr<Texture> RenderSystem::ReadFrame() { return m_Impl->Read(); }

std::string RenderSystem::WritePng(const std::string& path)
{
    std::shared_ptr<Texture> frame = m_Impl->Read();
    if (!frame)
        return "no frame has been drawn yet";
    return render::WritePng(path, frame->Width(), frame->Height(), frame->Pixels().data());
}

void RenderSystem::RequestScreenshot(const std::string& path) { m_Impl->screenshotRequests.push_back(path); }

void RenderSystem::WaitForGpu() { glFinish(); }

Graphics::FrameStats RenderSystem::Stats() const { return m_Impl->stats; }
} // namespace sky
