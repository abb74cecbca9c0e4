// Whether a frame would look like the last one drawn: a signature of everything that decides
// the picture (each camera's uniform block and viewport, every drawn renderer's placement,
// material and mesh, particles, trails, the overlays and their textures, the target size and
// quality). Time is part of it only while something animated by time alone (water) is drawn:
// on a camera whose layers include it.

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/detail/RenderRegistry.h"
#include "engine/render/detail/RenderSystemImpl.h"

namespace sky
{
using namespace render;

namespace
{
struct SignatureHash
{
    uint64_t h = 0xcbf29ce484222325ull;
    void Word(uint64_t v)
    {
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h *= 0x100000001b3ull;
    }
    void Bytes(const void* data, size_t n)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        size_t i = 0;
        for (; i + 8 <= n; i += 8)
        {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            Word(w);
        }
        uint64_t tail = 0;
        std::memcpy(&tail, p + i, n - i);
        Word(tail ^ n);
    }
    void Float(float f)
    {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        Word(u);
    }
    void Ptr(const void* p) { Word(reinterpret_cast<uintptr_t>(p)); }
};
} // namespace

uint64_t RenderSystem::Impl::FrameSignature(int W, int H)
{
    SignatureHash s;
    s.Word(static_cast<uint64_t>(W) << 32 | static_cast<uint32_t>(H));
    s.Word(QualitySettings::Version());
    s.Word(render::Registry<MeshRenderer>::Get().Version());

    // Water moves with the clock, but only on a camera that draws its layer (a menu camera
    // that leaves the sea out shows a still screen).
    LayerMask drawnLayers;
    for (Camera* cam : render::Registry<Camera>::Get().Items())
        drawnLayers.value |= cam->cullingMask().value;
    bool animated = false;
    for (MeshRenderer* r : render::Registry<MeshRenderer>::Get().Items())
    {
        s.Ptr(r);
        s.Word(r->MaterialVersion());
        int layer = r->gameObject()->layer();
        s.Word(static_cast<uint64_t>(layer));
        if (r->sharedMaterial().shader == ShaderKind::water && drawnLayers.Contains(layer))
            animated = true;
        MeshFilter* f = r->meshFilter();
        if (f)
        {
            s.Ptr(f->GetMeshData().get());
            s.Word(f->MeshVersion());
        }
        // Placement by value: a rig that sets the same position every frame changes nothing.
        s.Bytes(r->transform()->localToWorldMatrix().Data(), sizeof(float) * 16);
    }
    for (ParticleSystem* ps : render::Registry<ParticleSystem>::Get().Items())
    {
        const auto& parts = ps->particles();
        s.Ptr(ps);
        s.Word(parts.size());
        if (!parts.empty())
        {
            s.Bytes(parts.data(), parts.size() * sizeof(parts[0]));
            s.Bytes(ps->transform()->localToWorldMatrix().Data(), sizeof(float) * 16);
        }
    }
    for (TrailRenderer* tr : render::Registry<TrailRenderer>::Get().Items())
    {
        s.Ptr(tr);
        s.Word(tr->MaterialVersion());
        s.Word(static_cast<uint64_t>(tr->positionCount()));
        if (tr->positionCount() > 0)
        {
            // Points fade with age, so a trail with points changes while time runs.
            s.Bytes(tr->points().data(), tr->points().size() * sizeof(tr->points()[0]));
            animated = true;
        }
        Vector3 head = tr->transform()->position();
        s.Bytes(&head, sizeof head);
    }

    for (Camera* cam : Camera::allCameras())
    {
        s.Ptr(cam);
        Matrix4x4 viewProj = cam->projectionMatrix() * cam->worldToCameraMatrix();
        FrameBlock block;
        FillFrame(block, *cam, viewProj);
        if (!animated)
            block.cameraPos[3] = 0; // the clock, which only animated surfaces read
        s.Bytes(&block, sizeof block);
        Rect pr = cam->pixelRect();
        s.Bytes(&pr, sizeof pr);
        s.Word(static_cast<uint64_t>(cam->clearFlags));
        s.Bytes(&cam->backgroundColor, sizeof cam->backgroundColor);
        s.Word(cam->cullingMask().value);
    }

    for (const DrawList2D& list : Graphics::PendingOverlays())
    {
        s.Bytes(list.vertices.data(), list.vertices.size() * sizeof(Vertex2D));
        s.Bytes(list.indices.data(), list.indices.size() * sizeof(uint32_t));
        for (const DrawCommand2D& c : list.commands)
        {
            s.Word(c.firstIndex);
            s.Word(c.indexCount);
            s.Bytes(&c.clip, sizeof c.clip);
            s.Word(c.alphaOnly);
            s.Ptr(c.texture.get());
            s.Word(c.texture ? c.texture->Version() : 0);
        }
    }
    return s.h;
}
} // namespace sky
