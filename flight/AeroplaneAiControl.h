#pragma once
// The pilot of a computer-flown aircraft: each physics step it steers the aircraft's
// AiAeroplaneController towards its target transform (the point a route follower keeps
// running ahead along the route, or, without a route follower, the player's aircraft, which
// it then chases), with a slow lateral wander so that no two aircraft fly quite alike. It
// climbs wings-level until it is above m_TakeoffHeight, then turns in banked turns limited
// to m_MaxRollAngle, always at full throttle. It never aims lower than m_GroundClearance
// above the ground under the aim point or on its track ahead, so it flies over hills, not
// into them. An aircraft with this behaviour does not announce itself as the player's.
//
// Lifecycle: a behaviour beside AiAeroplaneController. The target is a handle (set in the
// scene, by SetTarget, or found on start); without one the aircraft glides level.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace sky
{
class AiAeroplaneController;

class AeroplaneAiControl : public Behaviour
{
public:
    SKY_COMPONENT(AeroplaneAiControl)

    float m_RollSensitivity = 0.2f;
    float m_PitchSensitivity = 0.5f;
    float m_LateralWanderDistance = 5;
    float m_LateralWanderSpeed = 0.11f;
    float m_MaxClimbAngle = 45;
    float m_MaxRollAngle = 45;
    float m_SpeedEffect = 0.01f;
    float m_TakeoffHeight = 20;
    // Least height over the ground it aims at, and how many seconds ahead it looks for hills.
    float m_GroundClearance = 60;
    float m_GroundLookAhead = 6;
    Ref<Transform> m_Target;
    Ref<AiAeroplaneController> m_AeroplaneController;
    float m_RandomPerlin = 0;
    bool m_TakenOff = false;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    void SetTarget(Transform* target) { m_Target = target; }
    void Reset() { m_TakenOff = false; }
    // The point aimed at this step (after the wander and the ground floor), for tests.
    const Vector3& AimPoint() const { return m_Aim; }

private:
    float GroundAt(const Vector3& p) const;
    Vector3 m_Aim;
};
} // namespace sky
