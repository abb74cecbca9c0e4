#pragma once
// Glides a camera into the main camera's position (and attitude) over timeToLerp real seconds
// after initialWait game seconds, then raises OnReachTarget: the loop the loop hands control
// back on it. Unscaled time: a sped-up or slowed game does not change the glide.
//
// Lifecycle: a behaviour on a cut-scene or manoeuvre camera; enabling it (or activating its
// object) starts a glide from where the camera is, disabling it stops the glide.

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "flight/FlightCameras.h"

namespace sky
{
class LerpToMainCam : public CameraGlide
{
public:
    SKY_COMPONENT(LerpToMainCam)
    bool AdoptRotation = true;
    bool LookAtTarget = false;
    float initialWait = 0;
    float timeToLerp = 1;
    Ref<Transform> target;
    Vector3 initialPos;
    Quaternion initialRot;
    float t = 0;
    bool AllowLerp = false;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Routine Begin();
};

// Trails a target from behind and above: its heading turns towards the target's at
// rotationDamping, its height follows at heightDamping (per second), it stays `distance`
// behind along its heading and looks at the target. With both dampings 0 it keeps the
// heading and height it has, which films a manoeuvre from one side.
// Lifecycle: a behaviour on a camera; steps after every frame while enabled and the target
// exists.
class SmoothFollow : public TargetFollower
{
public:
    SKY_COMPONENT(SmoothFollow)
    float distance = 10;
    float height = 5;
    float rotationDamping = 0;
    float heightDamping = 0;

    void Visit(FieldVisitor& v) override;
    void LateUpdate() override;
    // One step of dt seconds (the frame's own time in LateUpdate).
    void Step(float dt);
};
} // namespace sky
