// Static mesh renderers merged into one mesh per material, layer and 256 m cell, rebuilt
// when a member moves, changes or goes; what keeps changing leaves the batches for good.

#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/detail/RenderSystemImpl.h"

namespace sky
{
using namespace render;

namespace
{
constexpr float kBatchCell = 256.0f; // metres per static batch cell, so batches still cull

size_t Mix(size_t h, size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); }
} // namespace

// ---- static batching ------------------------------------------------------------------

size_t render::HashMaterial(const Material& m)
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
} // namespace sky
