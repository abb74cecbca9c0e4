#pragma once
// Base of cameras that follow a target transform: finds the player when asked to, and runs
// FollowTarget in the physics step, after each frame, or only when called (UpdateType).
//
// Lifecycle: a behaviour on a camera rig's root. m_Target is a handle and reads null once
// the target is destroyed; with m_AutoTargetPlayer the follower then looks for the object
// tagged "Player" again.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "flight/FlightCameras.h"

namespace sky
{
class Rigidbody;

enum class UpdateType
{
    FixedUpdate = 0,
    LateUpdate = 1,
    ManualUpdate = 2
};
SKY_ENUM_NAMES(UpdateType, "FixedUpdate", "LateUpdate", "ManualUpdate")

// An AircraftCamera (flight/FlightCameras.h), so the aircraft and the gameplay root can drive it.
class AbstractTargetFollower : public AircraftCamera
{
public:
    Ref<Transform> m_Target;
    bool m_AutoTargetPlayer = true;
    UpdateType m_UpdateType = UpdateType::FixedUpdate;
    Ref<Rigidbody> targetRigidbody;

    void Visit(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    // Runs one follow step now (for UpdateType::ManualUpdate).
    void ManualUpdate();

    virtual void SetTransforms(GameObject* /*newTarget*/) {}
    virtual void FollowTarget(float deltaTime) = 0;
    void SetTarget(Transform* newTransform) override;
    Transform* Target() const { return m_Target.Get(); }

protected:
    void FindAndTargetPlayer();
    void Step(float deltaTime);
};
} // namespace sky
