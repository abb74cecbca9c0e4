/*
 * Registers enabled cameras and turns a camera's fields and transform into culling masks, matrices
 * and screen conversions. The pixel rectangle is the base of most of it: the aspect ratio comes
 * from it, the projection uses that aspect, and the conversions between world, viewport and screen
 * build on both. No matrix or rectangle is cached, so each call reads the current fields,
 * transform and screen size.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/render/detail/RenderRegistry.h"

namespace sky
{
Camera::~Camera() { render::Registry<Camera>::Get().Remove(this); }

void Camera::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, fieldOfView);
    SKY_FIELD(v, nearClipPlane);
    SKY_FIELD(v, farClipPlane);
    SKY_FIELD(v, depth);
    SKY_FIELD(v, clearFlags);
    SKY_FIELD(v, backgroundColor);
    SKY_FIELD(v, orthographic);
    SKY_FIELD(v, orthographicSize);
    SKY_FIELD(v, rect);
    SKY_FIELD(v, cullingLayers);
    // Newly loaded fields take over from a mask set by SetCullingMask, so cullingLayers counts
    // again.
    if (v.Writes())
        m_MaskFromCode = false;
}

void Camera::OnEnable() { render::Registry<Camera>::Get().Add(this); }
void Camera::OnDisable() { render::Registry<Camera>::Get().Remove(this); }

std::vector<Camera*> Camera::allCameras()
{
    std::vector<Camera*> out = render::Registry<Camera>::Get().Items();
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth)
            return a->depth < b->depth;
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return out;
}

Camera* Camera::main()
{
    Camera* tagged = nullptr;
    Camera* deepest = nullptr;
    for (Camera* c : render::Registry<Camera>::Get().Items())
    {
        // A tagged camera beats an untagged one whatever their depths: tagged at -5 wins over
        // untagged at 10. The first one met wins a tie, and without cameras the result is null.
        if (c->CompareTag("MainCamera") && (!tagged || c->depth > tagged->depth))
            tagged = c;
        if (!deepest || c->depth > deepest->depth)
            deepest = c;
    }
    return tagged ? tagged : deepest;
}

LayerMask Camera::cullingMask() const
{
    if (m_MaskFromCode || cullingLayers.empty())
        return m_MaskFromCode ? m_Mask : LayerMask::All();
    uint32_t bits = 0;
    for (const std::string& name : cullingLayers)
    {
        // Names with a negative result are skipped, so a list of only such names gives an empty
        // mask. Layers 0 and 3 give 1 + 8 = 9.
        int layer = Layers::NameToLayer(name);
        if (layer >= 0)
            bits |= 1u << layer;
    }
    return LayerMask(bits);
}

void Camera::SetCullingMask(LayerMask mask)
{
    m_Mask = mask;
    m_MaskFromCode = true;
}

Rect Camera::pixelRect() const
{
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    // Clamping the far edge, not the size, cuts a rect that runs off the screen: x 0.75 and width
    // 0.5 end at 1, leaving 320 of 1280 pixels. The one-pixel minimum keeps aspect() from dividing
    // by zero.
    float x1 = Mathf::Clamp01(rect.x + rect.z), y1 = Mathf::Clamp01(rect.y + rect.w);
    return {x0 * w, y0 * h, std::max(1.0f, (x1 - x0) * w), std::max(1.0f, (y1 - y0) * h)};
}

float Camera::aspect() const
{
    Rect r = pixelRect();
    return r.width / r.height;
}

Matrix4x4 Camera::projectionMatrix() const
{
    float n = std::max(1e-4f, nearClipPlane);
    float f = std::max(n + 1e-3f, farClipPlane);
    if (orthographic)
    {
        float hh = std::max(1e-4f, orthographicSize), hw = hh * aspect();
        return Matrix4x4::Ortho(-hw, hw, -hh, hh, n, f);
    }
    return Matrix4x4::Perspective(Mathf::Clamp(fieldOfView, 1e-2f, 179.0f), aspect(), n, f);
}

Matrix4x4 Camera::worldToCameraMatrix() const
{
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::One()).Inverse();
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const
{
    Vector3 vp = WorldToViewportPoint(world);
    Rect r = pixelRect();
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const
{
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4(view.x, view.y, view.z, 1.0f);
    float w = clip.w;
    // Avoids dividing by zero for points in the camera's plane, keeping the sign of w. Points
    // behind the camera show by their negative z.
    if (std::fabs(w) < 1e-6f)
        w = w < 0 ? -1e-6f : 1e-6f;
    float nx = clip.x / w, ny = clip.y / w;
    return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, view.z};
}

namespace
{
// View-space direction (perspective) or offset (orthographic) through a screen point.
Vector2 ScreenToNdc(const Camera& cam, const Vector2& screen)
{
    Rect r = cam.pixelRect();
    // The result is -1..1 across the camera's rect and goes beyond outside it. With r.x 960 and
    // width 320, pixel 1040 gives u 0.25 and so -0.5.
    float u = (screen.x - r.x) / r.width, v = (screen.y - r.y) / r.height;
    return {u * 2.0f - 1.0f, v * 2.0f - 1.0f};
}
} // namespace

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const
{
    Vector2 ndc = ScreenToNdc(*this, {screen.x, screen.y});
    Vector3 local;
    if (orthographic)
        local = {ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, screen.z};
    else
    {
        // t is half the view height at distance 1. At 90 degrees it is 1, so ndc.y 0.5 at z 10
        // lies 5 above the axis.
        float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        local = {ndc.x * t * aspect() * screen.z, ndc.y * t * screen.z, screen.z};
    }
    return transform()->position() + transform()->rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const
{
    Vector2 ndc = ScreenToNdc(*this, screen);
    Quaternion rot = transform()->rotation();
    if (orthographic)
    {
        Vector3 local{ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, nearClipPlane};
        return Ray(transform()->position() + rot * local, rot * Vector3::Forward());
    }
    float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    // The forward part is exactly 1 before rotation, so dir times nearClipPlane ends on the near
    // plane even for points off the centre.
    Vector3 dir = rot * Vector3(ndc.x * t * aspect(), ndc.y * t, 1.0f);
    Vector3 origin = transform()->position() + dir * nearClipPlane;
    return Ray(origin, dir);
}
} // namespace sky
