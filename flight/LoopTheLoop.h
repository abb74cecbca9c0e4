#pragma once
// The loop the loop: the aircraft is frozen where it is, its model flies a loop on the
// animation rig (PlaneAnimator) with the aircraft's colliders riding along, and a camera of
// its own films it: first following (AnimCamSmoothFollow) for SmoothFollowTime, then gliding
// back onto the main camera (AnimCamLerpToMainCam), whose arrival hands the aircraft back
// (FinishLoopTheLoop): model at rest, colliders home, the main camera rig shown, the aircraft
// released with the speed it had. A halt (the booster's end) finishes at once.
//
// The filming camera's rig is made from the AnimRig template when the aircraft wakes (a
// camera inside the aircraft would be taken for one of its viewpoints): Anim is its root,
// and the smooth follow and the glide are found on it. Each loop places the camera at
// AnimCameraOffset from the aircraft (beside and behind it) and films from there.
//
// Lifecycle: a behaviour on the aircraft template's root; the dummy path and the colliders
// are the template's own objects, the camera rig is destroyed with the aircraft. Awake
// remembers where the colliders sit.

#include <string>

#include "engine/content/Content.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/UIEvent.h"

namespace sky
{
class Camera;
class CameraGlide;
class TargetFollower;
class ModelAnimator;

class LoopTheLoop : public Behaviour
{
public:
    SKY_COMPONENT(LoopTheLoop)
    Ref<GameObject> Anim;
    Ref<GameObject> PlaneDummyPath;
    float HidePathAfter = 8;
    PrefabRef AnimRig;
    Vector3 AnimCameraOffset{-50, 14, -40};
    Ref<TargetFollower> AnimCamSmoothFollow;
    float SmoothFollowTime = 0;
    Ref<CameraGlide> AnimCamLerpToMainCam;
    // The animated model that carries the aircraft during the loop.
    Ref<ModelAnimator> PlaneAnimator;
    std::string loopTheloopAnimName = "LoopTheLoop";
    Ref<GameObject> Plane;
    Ref<GameObject> PlaneCollider;
    Ref<GameObject> PlaneMissionCollider;
    Vector3 ColliderPosition;
    Vector3 MissionColliderPosition;
    UIEvent<> OnAnimStart;
    UIEvent<> OnAnimComplete;
    Ref<Camera> AnimCameraComp;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    void StartLoopTheLoop();
    void HaltBooster();
    void FinishLoopTheLoop();
    void ImmobilizePlayerPlane();
    void MobilizePlayerPlane();
    // From the start until the aircraft is handed back.
    bool Running() const { return m_Running; }

private:
    Routine PerformStep();
    Routine PathStep();
    GameObject* MainPlaneCam() const;
    void PlaceCamera();
    Vector3 m_HeldVelocity;
    Vector3 m_HeldAngularVelocity;
    bool m_Frozen = false;
    bool m_Running = false;
};
} // namespace sky
