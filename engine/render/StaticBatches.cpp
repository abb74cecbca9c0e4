// Static mesh renderers merged into one mesh per material, layer and 256 m cell, rebuilt
// when a member moves, changes or goes; what keeps changing leaves the batches for good.

#include <cmath>
#include <functional>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/detail/RenderSystemImpl.h"

namespace sky
{
using namespace render;

namespace
{
// Static renderers are folded into shared GPU meshes, and a snapshot of each member decides when
// those meshes have gone stale. UpdateStatic compares the current renderer list with the snapshots
// in members. On any difference it calls RebuildStatic, which discards all batches, groups the
// eligible renderers and uploads one merged mesh per group. Both functions must apply the same
// eligibility tests, because a renderer that one accepts and the other skips would look new on
// every update.
constexpr float kBatchCell = 256.0f; // metres per static batch cell, so batches still cull
constexpr float kSplitCell = 512.0f; // metres per part of a member larger than two of these

size_t Mix(size_t h, size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); }
} // namespace

// ---- static batching ------------------------------------------------------------------

size_t render::HashMaterial(const Material& m)
{
    // The hash only narrows the search in groupFor, where operator== has the final say, so a
    // collision costs time but never merges different materials. The texture object counts by
    // address, not by content.
    size_t h = static_cast<size_t>(m.shader);
    h = Mix(h, m.color.ToRGBA32());
    h = Mix(h, m.emission.ToRGBA32());
    h = Mix(h, std::hash<std::string>()(m.texture));
    h = Mix(h, reinterpret_cast<size_t>(m.mainTexture.get()));
    // The shift keeps equal x and y from cancelling under XOR; without it, scales (1, 1) and (2,
    // 2) would both give 0. The factors on the wave values below serve the same purpose.
    h = Mix(h, std::hash<float>()(m.textureScale.x) ^ (std::hash<float>()(m.textureScale.y) << 1));
    h = Mix(h, std::hash<float>()(m.textureOffset.x) ^ (std::hash<float>()(m.textureOffset.y) << 1));
    h = Mix(h, (m.transparent ? 1u : 0u) | (m.additive ? 2u : 0u) | (m.doubleSided ? 4u : 0u) | (m.fog ? 8u : 0u));
    h = Mix(h, static_cast<size_t>(m.renderQueue));
    if (m.shader == ShaderKind::water)
    {
        h = Mix(h, m.shallowColor.ToRGBA32());
        h = Mix(h, std::hash<float>()(m.waveHeight) ^ std::hash<float>()(m.waveLength * 3.0f) ^
                       std::hash<float>()(m.waveSpeed * 7.0f));
        h = Mix(h, m.toHorizon ? 1u : 0u);
    }
    return h;
}

// Detects change without touching the batches, then rebuilds at most once per call however many
// renderers differ. A renderer marked batchExcluded is skipped from then on, as nothing here
// clears the mark.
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
            // A renderer that was never a member is in no batch, so excluding it needs no rebuild.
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
        // A changed member is excluded rather than merged again, so something that moves
        // repeatedly costs one rebuild, not one per move.
        if (s.change != r->transform()->ChangeCount() || s.materialVersion != r->MaterialVersion() ||
            s.meshVersion != f->MeshVersion() || s.mesh != m.get())
        {
            r->batchExcluded = true;
            dirty = true;
            continue;
        }
        ++seen;
    }
    // Members that left the list or lost their mesh never reach ++seen. With 10 members and one
    // gone, seen is 9 and the batches are rebuilt even though dirty is still false.
    if (dirty || seen != members.size())
        RebuildStatic(renderers);
}

void RenderSystem::Impl::RebuildStatic(const std::vector<MeshRenderer*>& renderers)
{
    // The GPU data is reached through the batch, so it has to be released before clear() destroys
    // the batches.
    for (auto& b : batches)
        render::GpuCache::Release(b->gpu);
    batches.clear();
    members.clear();

    // A member as large as several cells (the terrain) is cut along cell lines by its
    // triangles, so that each part is culled on its own.
    struct Piece
    {
        MeshRenderer* renderer;
        std::shared_ptr<std::vector<uint32_t>> triangles; // null: the whole mesh
    };
    struct Group
    {
        size_t hash;
        int layer;
        int cx, cz;
        // Part of the key because indices of the two grid sizes overlap: cell 1 spans 256 to 512 m
        // on one grid and 512 to 1024 m on the other.
        float cell;
        const Material* material;
        std::vector<Piece> pieces;
    };
    std::vector<Group> groups;
    // The returned reference points into groups and may dangle after the next push_back, so
    // callers use it at once and don't keep it.
    auto groupFor = [&](MeshRenderer* r, int cx, int cz, float cell) -> Group& {
        size_t h = HashMaterial(r->sharedMaterial());
        int layer = r->gameObject()->layer();
        for (Group& candidate : groups)
            if (candidate.hash == h && candidate.layer == layer && candidate.cx == cx && candidate.cz == cz &&
                candidate.cell == cell && *candidate.material == r->sharedMaterial())
                return candidate;
        groups.push_back({h, layer, cx, cz, cell, &r->sharedMaterial(), {}});
        return groups.back();
    };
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
        const Matrix4x4& M = r->transform()->localToWorldMatrix();
        Vector3 wmn = M.MultiplyPoint3x4(mn), wmx = M.MultiplyPoint3x4(mx);
        float extent = std::max(std::fabs(wmx.x - wmn.x), std::fabs(wmx.z - wmn.z));
        // The limit is 1024 m: a member measuring 900 m here stays whole, one of 1500 m is cut.
        if (extent <= 2.0f * kSplitCell)
        {
            Vector3 c = r->transform()->TransformPoint((mn + mx) * 0.5f);
            // floor, not a plain cast, keeps cells equally wide across zero: x = -10 gives cell
            // -1, where truncation would give 0 and make that cell twice as wide.
            int cx = static_cast<int>(std::floor(c.x / kBatchCell)),
                cz = static_cast<int>(std::floor(c.z / kBatchCell));
            groupFor(r, cx, cz, kBatchCell).pieces.push_back({r, nullptr});
            continue;
        }
        std::map<std::pair<int, int>, std::shared_ptr<std::vector<uint32_t>>> cells;
        const std::vector<uint32_t>& idx = m->indices;
        for (size_t t = 0; t + 2 < idx.size(); t += 3)
        {
            if (idx[t] >= m->positions.size() || idx[t + 1] >= m->positions.size() || idx[t + 2] >= m->positions.size())
                continue;
            // The centroid puts each triangle in exactly one cell, so none is duplicated or
            // clipped, though a part may overhang its cell. Corners at x = 0, 600 and 600 average
            // 400, which is cell 0.
            Vector3 c = M.MultiplyPoint3x4(
                (m->positions[idx[t]] + m->positions[idx[t + 1]] + m->positions[idx[t + 2]]) * (1.0f / 3.0f));
            auto key = std::make_pair(static_cast<int>(std::floor(c.x / kSplitCell)),
                                      static_cast<int>(std::floor(c.z / kSplitCell)));
            auto& list = cells[key];
            if (!list)
                list = std::make_shared<std::vector<uint32_t>>();
            list->insert(list->end(), {idx[t], idx[t + 1], idx[t + 2]});
        }
        for (auto& [key, list] : cells)
            groupFor(r, key.first, key.second, kSplitCell).pieces.push_back({r, list});
    }

    for (Group& g : groups)
    {
        MeshData merged;
        std::vector<uint32_t> remap;
        for (const Piece& piece : g.pieces)
        {
            MeshRenderer* r = piece.renderer;
            MeshFilter* f = r->meshFilter();
            std::shared_ptr<const MeshData> m = f->GetMeshData();
            const Matrix4x4& M = r->transform()->localToWorldMatrix();
            // Normals need the inverse of the scale. Dividing by its square first leaves that
            // after M applies the scale once: with a pure scale of 2 along x, n.x becomes n.x / 4
            // * 2 = n.x / 2. The 1e-8 floor below avoids dividing by zero on a flattened axis.
            Vector3 s2{Vector3(M.m[0][0], M.m[0][1], M.m[0][2]).SqrMagnitude(),
                       Vector3(M.m[1][0], M.m[1][1], M.m[1][2]).SqrMagnitude(),
                       Vector3(M.m[2][0], M.m[2][1], M.m[2][2]).SqrMagnitude()};
            auto addVertex = [&](size_t i) {
                merged.positions.push_back(M.MultiplyPoint3x4(m->positions[i]));
                // Missing attributes get defaults, so all four vertex arrays stay the same length
                // even when meshes with and without them are merged.
                Vector3 n = i < m->normals.size() ? m->normals[i] : Vector3::Up();
                n = Vector3(n.x / std::max(s2.x, 1e-8f), n.y / std::max(s2.y, 1e-8f), n.z / std::max(s2.z, 1e-8f));
                merged.normals.push_back(M.MultiplyVector(n).Normalized());
                merged.colors.push_back(i < m->colors.size() ? m->colors[i] : Color::White());
                merged.uvs.push_back(i < m->uvs.size() ? m->uvs[i] : Vector2());
            };
            if (!piece.triangles)
            {
                // Indices shift by the vertices already merged: after a piece of 100 vertices,
                // index 3 becomes 103.
                uint32_t base = static_cast<uint32_t>(merged.positions.size());
                for (size_t i = 0; i < m->positions.size(); ++i)
                    addVertex(i);
                for (uint32_t i : m->indices)
                    merged.indices.push_back(base + i);
            }
            else
            {
                // Only the vertices this part's triangles use.
                remap.assign(m->positions.size(), UINT32_MAX);
                // UINT32_MAX marks a vertex not copied yet. In an empty merged mesh, triangles 7 9
                // 8 and 8 9 12 become 0 1 2 and 2 1 3, with four vertices copied.
                for (uint32_t i : *piece.triangles)
                {
                    if (remap[i] == UINT32_MAX)
                    {
                        remap[i] = static_cast<uint32_t>(merged.positions.size());
                        addVertex(i);
                    }
                    merged.indices.push_back(remap[i]);
                }
            }
            // Keyed by renderer, so a member cut into several parts rewrites the same entry and
            // counts once in members.size(), matching the single ++seen in UpdateStatic.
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
        // A cut renderer is listed in the batch of every cell it has triangles in.
        for (const Piece& piece : g.pieces)
            b->members.push_back(piece.renderer);
        batches.push_back(std::move(b));
    }
}
} // namespace sky
