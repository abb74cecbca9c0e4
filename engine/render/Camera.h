#pragma once
// Camera: draws the world as seen from its object (looking along the object's forward
// axis, +z) into its part of the screen. Every active and enabled camera draws each frame,
// in order of increasing depth, so a higher depth draws over a lower one (a minimap in a
// corner, a cut-scene camera over the follow camera). Field changes take effect at the next
// frame; the screen-point helpers use the current values and the current screen size.
//
// Screen points are pixels with (0, 0) at the bottom-left corner of the screen and y growing
// upwards, as Input's pointer positions and the UI's screen rectangles; z is the distance in
// front of the camera. (Only the renderer's 2-D draw lists count from the top-left.)
//
//   {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.5, "farClipPlane": 4000,
//    "depth": 0, "clearFlags": "sky"}

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/render/DrawList2D.h"

namespace sky
{
namespace render
{
template <class T> class Registry;
}

enum class CameraClearFlags
{
    sky,   // the scene's sky (RenderSettings' skybox)
    color, // backgroundColor
    depth, // keep what lower cameras drew, clear only the depth
    nothing
};
SKY_ENUM_NAMES(CameraClearFlags, "sky", "color", "depth", "nothing")

class Camera final : public Component
{
public:
    SKY_COMPONENT(Camera)
    ~Camera() override;

    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 3000.0f;
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::sky;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view height in metres
    // Part of the screen, as fractions: x, y of the bottom-left corner, width, height.
    Vector4 rect{0, 0, 1, 1};
    // Layer names drawn by this camera; empty means every layer.
    std::vector<std::string> cullingLayers;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // The enabled camera tagged "MainCamera", else the enabled camera of highest depth.
    static Camera* main();
    // Every active and enabled camera, in drawing order.
    static std::vector<Camera*> allCameras();

    LayerMask cullingMask() const;
    void SetCullingMask(LayerMask mask);

    // The camera's part of the screen in pixels (x, y: its bottom-left corner).
    Rect pixelRect() const;
    float aspect() const;
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 worldToCameraMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // 0..1 over the camera's rect (bottom-left origin); z as for screen points.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // The world point at screen (x, y) and distance z in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Ray ScreenPointToRay(const Vector2& screen) const;
    Ray ScreenPointToRay(const Vector3& screen) const { return ScreenPointToRay(Vector2(screen.x, screen.y)); }

private:
    template <class> friend class render::Registry;
    int m_RegIndex = -1;
    bool m_MaskFromCode = false;
    LayerMask m_Mask = LayerMask::All();
};
} // namespace sky
