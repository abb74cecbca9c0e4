#include "flight/AeroplaneAiControl.h"

#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "flight/AeroplaneController.h"
#include "flight/AiAeroplaneController.h"
#include "flight/WaypointProgressTracker.h"

namespace sky
{
void AeroplaneAiControl::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_RollSensitivity);
    SKY_FIELD(v, m_PitchSensitivity);
    SKY_FIELD(v, m_LateralWanderDistance);
    SKY_FIELD(v, m_LateralWanderSpeed);
    SKY_FIELD(v, m_MaxClimbAngle);
    SKY_FIELD(v, m_MaxRollAngle);
    SKY_FIELD(v, m_SpeedEffect);
    SKY_FIELD(v, m_TakeoffHeight);
    SKY_FIELD(v, m_GroundClearance);
    SKY_FIELD(v, m_GroundLookAhead);
    SKY_FIELD(v, m_Target);
}

void AeroplaneAiControl::Awake()
{
    m_AeroplaneController = GetComponent<AiAeroplaneController>();
    m_RandomPerlin = Random::Range(0.0f, 100.0f);
}

void AeroplaneAiControl::Start()
{
    if (GetComponent<WaypointProgressTracker>())
        return;
    if (!m_Target)
        if (AeroplaneController* player = FindObjectOfType<AeroplaneController>())
            m_Target = player->transform();
}

float AeroplaneAiControl::GroundAt(const Vector3& p) const
{
    static const LayerMask mask = Layers::GetMask({"Ground", "Water"});
    RaycastHit hit;
    if (Physics::Raycast(Vector3(p.x, 3000, p.z), Vector3::Down(), hit, 6000, mask))
        return hit.point.y;
    return 0;
}

void AeroplaneAiControl::FixedUpdate()
{
    AiAeroplaneController* ac = m_AeroplaneController.Get();
    if (!ac)
        return;
    Transform* target = m_Target.Get();
    if (!target)
    {
        ac->Move(0, 0, 0, 0, false);
        return;
    }
    Transform* self = transform();
    float wander =
        (2 * Mathf::PerlinNoise(Time::time() * m_LateralWanderSpeed, m_RandomPerlin) - 1) * m_LateralWanderDistance;
    Vector3 aim = target->position() + self->right() * wander;

    // Over the hills: no lower than the clearance above the ground under the aim point, under
    // the aircraft, and a few seconds ahead both along its track and towards the aim point
    // (the way it is turning).
    Rigidbody* rb = ac->GetRigidbody();
    Vector3 velocity = rb ? rb->velocity() : self->forward() * ac->ForwardSpeed;
    Vector3 pos = self->position();
    Vector3 towards = aim - pos;
    towards.y = 0;
    towards = towards.Normalized() * Vector3(velocity.x, 0, velocity.z).Magnitude();
    float floor = std::max(GroundAt(aim), GroundAt(pos));
    for (float t = 0.5f; t <= m_GroundLookAhead; t += 0.5f * m_GroundLookAhead / 3)
        floor = std::max({floor, GroundAt(pos + velocity * t), GroundAt(pos + towards * t)});
    aim.y = std::max(aim.y, floor + m_GroundClearance);
    m_Aim = aim;

    Vector3 local = self->InverseTransformPoint(aim);
    float yawAngle = std::atan2(local.x, local.z);
    float pitchAngle = -std::atan2(local.y, local.z);
    float maxClimb = m_MaxClimbAngle * Mathf::Deg2Rad;
    pitchAngle = Mathf::Clamp(pitchAngle, -maxClimb, maxClimb);
    float pitch = (pitchAngle - ac->PitchAngle) * m_PitchSensitivity;
    float roll = 0, yaw = 0;
    if (!m_TakenOff)
        m_TakenOff = ac->Altitude > m_TakeoffHeight;
    else
    {
        yaw = yawAngle;
        float maxRoll = m_MaxRollAngle * Mathf::Deg2Rad;
        float desiredRoll = Mathf::Clamp(yawAngle, -maxRoll, maxRoll);
        roll = -(ac->RollAngle - desiredRoll) * m_RollSensitivity;
    }
    float speedFactor = 1 + ac->ForwardSpeed * m_SpeedEffect;
    ac->Move(roll * speedFactor, pitch * speedFactor, yaw * speedFactor, 1, false);
}
} // namespace sky
