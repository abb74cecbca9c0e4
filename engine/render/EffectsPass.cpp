// The effects pass of one camera: particles, trails and light halos as camera-facing
// strips and quads in one stream, drawn after the scene without writing depth.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Textures.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/detail/RenderRegistry.h"
#include "engine/render/detail/RenderSystemImpl.h"

namespace sky
{
using namespace render;

namespace
{
// Rounds to nearest: 0.5 gives 128, and the clamp keeps 1.0 and above at 255.
uint8_t Byte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }
} // namespace

// Fills the scratch arrays from the registries, notes each source's index range as a batch, sorts
// the batches, then uploads the arrays once and draws range by range. The arrays are rebuilt for
// each camera, because the quads and strips are turned towards it.
void RenderSystem::Impl::DrawEffects(const Camera& cam)
{
    effectVerts.clear();
    effectIndices.clear();
    effectBatches.clear();
    Transform* ct = cam.transform();
    Vector3 camPos = ct->position(), right = ct->right(), up = ct->up(), fwd = ct->forward();
    LayerMask mask = cam.cullingMask();

    // c is the centre and r and u are half edges, so an edge of 2 needs vectors of length 1.
    // Corners run bottom-left, top-left, top-right, bottom-right, with v = 0 at the top.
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
        // One distance, taken at the system's origin, stands for the whole system, so two
        // overlapping systems are drawn one after the other and their particles never interleave.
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
        // Only the x scale is used, so an unevenly scaled object still gives square particles;
        // world-space particles ignore the object's scale.
        float scale = local ? tf->lossyScale().x : 1.0f;
        for (auto& [depth, i] : sortScratch)
        {
            if (depth < cam.nearClipPlane * 0.5f)
                continue;
            const ParticleSystem::Particle& p = parts[i];
            float t = Mathf::Clamp01(p.age / p.lifetime);
            Color col = p.color * Color::Lerp(Color::White(), ps->endColor, t);
            // The last 0.5 makes a half edge. With size 2, endSize 3 and a quarter of the lifetime
            // gone, the growth factor is 1.5 and the half edge 1.5 at scale 1.
            float size = p.size * Mathf::Lerp(1.0f, ps->endSize, t) * scale * 0.5f;
            float a = p.rotation * Mathf::Deg2Rad;
            Vector3 r = (right * std::cos(a) + up * std::sin(a)) * size;
            Vector3 u = (up * std::cos(a) - right * std::sin(a)) * size;
            Vector3 wp = local ? tf->TransformPoint(p.position) : p.position;
            quad(wp, r, u, col);
        }
        b.indexCount = static_cast<uint32_t>(effectIndices.size()) - b.firstIndex;
        // All particles may have been skipped above, and an empty range is not worth a draw call.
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
        // The recorded points may lag behind the object, so an extra head point of age 0 closes
        // the gap. One that coincides with the last point is left out, as it would give a segment
        // without direction.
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
        b.texture = m.mainTexture ? m.mainTexture : Textures::Get(m.texture.empty() ? "trail" : m.texture);
        b.additive = m.additive;
        b.fog = m.fog;
        b.distance = Vector3::Dot(pts.back() - camPos, fwd);
        float life = std::max(1e-3f, tr->time);
        float headDistance = Vector3::Distance(pts.back(), camPos);
        uint32_t base = static_cast<uint32_t>(effectVerts.size());
        for (size_t i = 0; i < pts.size(); ++i)
        {
            // Inner points take their direction from both neighbours, so adjoining segments share
            // the bend; the end points stand in for their own missing neighbour.
            Vector3 prev = pts[i == 0 ? 0 : i - 1], next = pts[std::min(i + 1, pts.size() - 1)];
            Vector3 tangent = (next - prev).Normalized();
            // Perpendicular to both the trail and the line of sight, so the strip shows its flat
            // side to the camera at each point.
            Vector3 side = Vector3::Cross(tangent, camPos - pts[i]).Normalized();
            float t = Mathf::Clamp01(ages[i] / life);
            float width = Mathf::Lerp(tr->startWidth, tr->endWidth, t) * 0.5f;
            Color c = Color::Lerp(tr->startColor, tr->endColor, t) * m.color;
            if (tr->cameraFadeDistance > 0)
            {
                // Nearer the camera than the head by a good part, or simply near: fading.
                float d = Vector3::Distance(pts[i], camPos), fade = tr->cameraFadeDistance;
                // With fade 10 the last argument is 0 at distance 3 and 1 at distance 10.
                c.a *= Mathf::SmoothStep(0.0f, 1.0f, (d - fade * 0.3f) / (fade * 0.7f));
                // This one compares with the head: if that is 20 away, the last argument is 0 at
                // distance 11 and 1 at 18, so a tail reaching back towards the camera fades.
                c.a *= Mathf::SmoothStep(0.0f, 1.0f, (d / std::max(headDistance, 1e-3f) - 0.55f) / 0.35f);
            }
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
                // Each point owns two vertices, so point i starts at base + 2i. With base 0 and i
                // = 1 the triangles are 0, 1, 3 and 0, 3, 2.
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
            // Tests the halo's centre only, so the halo disappears whole once its light passes the
            // near plane.
            if (Vector3::Dot(p - camPos, fwd) < cam.nearClipPlane)
                continue;
            float s = l->haloSize * 0.5f;
            // Intensity dims the halo below 1 but never brightens it above the light's colour.
            // Alpha is forced to 1 because the additive blend multiplies the colour by it.
            Color c = l->color * std::min(1.0f, l->intensity);
            quad(p, right * s, up * s, c.WithAlpha(1.0f));
        }
        b.indexCount = static_cast<uint32_t>(effectIndices.size()) - b.firstIndex;
        if (b.indexCount)
            effectBatches.push_back(b);
    }

    if (effectBatches.empty())
        return;
    // Far batches go first so that nearer ones blend over them; the stable sort keeps equal
    // distances in the order they were added.
    std::stable_sort(effectBatches.begin(), effectBatches.end(),
                     [](const EffectBatch& a, const EffectBatch& b) { return a.distance > b.distance; });
    glBindVertexArray(effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(effectVerts.size() * sizeof(EffectVertex)),
                 effectVerts.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, effectIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(effectIndices.size() * sizeof(uint32_t)),
                 effectIndices.data(), GL_STREAM_DRAW);
    const Program* effect = Variant(kEffectProgram, kFog | (QualitySettings::Current().pixelFog ? kFogPerPixel : 0u));
    if (!effect)
        return;
    glUseProgram(effect->id);
    glEnable(GL_DEPTH_TEST);
    // Depth is tested but not written: effects hide behind the scene without cutting holes in one
    // another. These states stay set on return.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    for (const EffectBatch& b : effectBatches)
    {
        // Additive batches keep the target's alpha and only add colour; the others lay source over
        // target in both.
        if (b.additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUniform4f(effect->flags, 0, b.fog ? 1.0f : 0.0f, b.additive ? 1.0f : 0.0f, 0);
        glBindTexture(GL_TEXTURE_2D, cache.Texture(b.texture));
        // The offset is in bytes: firstIndex 6 becomes 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)));
        Draw(static_cast<GLsizei>(b.indexCount));
    }
}
} // namespace sky
