#pragma once
// The garage camera: it circles the aircraft on display slowly, the player drags it round
// (and a flick keeps it turning a little after the finger lifts), it glides to preset views,
// and while the player drags it fades the selection interface out and narrows its view. Its
// first child holds the camera; each aircraft sets that child's depth (its hangar distance).
//
//   HandHeldCam (this object: the orbit's position and rotation)
//     Camera    (local z = the aircraft's HangerCamDistance, negative: further out)
//
// SimpleUIDrag sits on the screen's drag area and tells the camera when a drag begins and
// ends; while it lasts the camera reads the pointer's movement ("Mouse X", "Mouse Y").
//
// Lifecycle: a BehaviourSingleton on the garage's camera rig; it steps after every frame while
// its object is active (the aircraft screen switches it on). Without a target it circles a
// "Cam Target" object made in front of it. Its fade routine is its own and stops with it.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/PointerEvents.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class Camera;
class CanvasGroup;

class HandHeldCam : public BehaviourSingleton<HandHeldCam>
{
public:
    SKY_COMPONENT(HandHeldCam)

    Ref<Transform> targetObject;
    Vector3 targetOffset;
    float averageDistance = 5;
    float minDistance = 0.6f;
    float maxDistance = 20;
    float xSpeed = 200;
    float ySpeed = 200;
    int yMinLimit = -80;
    int yMaxLimit = 80;
    float zoomDampening = 5;
    float AutoSpeed = 0.05f;
    // How long a flick keeps turning the view after the finger lifts: the spin left after a
    // second, as a share of the speed at the release (0: it stops at once).
    float m_SpinCarryPerSecond = 0.08f;
    Ref<CanvasGroup> m_BarCanvasGroup;
    Ref<CanvasGroup> m_SelectionScreeCanvasGroup;
    Ref<Camera> m_SelectionScreenCamera;

    // State.
    float xDeg = 0;
    float yDeg = 0;
    float currentDistance = 0;
    float desiredDistance = 0;
    Quaternion desiredRotation;
    Quaternion rotation;
    Vector3 position;
    bool isDragging = false;
    bool isrimSelect = false;
    // Degrees a second the view still turns after a flick.
    float m_Spin = 0;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

    // One step of `dt` seconds with the pointer's movement this frame (the "Mouse X" and
    // "Mouse Y" axes while a drag lasts).
    void Step(float dt, float pointerX, float pointerY);

    // Glide to the preset views (yaw, pitch, distance) over 20 frames.
    void SetMainPos();
    void SetBodyPaintPos();
    void SetRimPos();
    void OnBeginDrag();
    void OnEndDrag();
    // The camera child's depth for the aircraft on display (its HangerCamDistance).
    void UpdateCameraForPlane(float zAxis);
    // Stops the routines; the interface fully shown and usable, the view back to 60 degrees.
    void ResetSelectionCamera();

private:
    void FindTarget();
    void StartGlide(float yaw, float pitch, float distance);
    void StartFade(float alpha, float fieldOfView);
    Routine Glide(float yaw, float pitch, float distance);
    Routine Fade(float alpha, float fieldOfView, float duration);
    // The drag's recent turning speed (degrees a second), for the flick.
    float m_DragSpeed = 0;
};

// The garage screen's drag area: starts and ends the camera's drag.
class SimpleUIDrag : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler
{
public:
    SKY_COMPONENT(SimpleUIDrag)
    bool isPressing = false;
    Ref<HandHeldCam> cameraOrbit;

    void Visit(FieldVisitor& v) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
};
} // namespace sky
