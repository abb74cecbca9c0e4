/*
 * Holds a wheel's settings and answers questions about its last physics step. PhysicsWorld reads
 * the settings and writes back the ground hit, compression and spin. GetWorldPose combines that
 * stored state with the current transform and steer angle.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/core/Transform.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace sky
{
void WheelCollider::Visit(FieldVisitor& v)
{
    // No trigger flag or material: the wheel has its own friction model.
    SKY_FIELD_NAMED(v, "center", m_Center);
    SKY_FIELD_NAMED(v, "radius", m_Radius);
    SKY_FIELD_NAMED(v, "suspensionDistance", m_SuspensionDistance);
    SKY_FIELD_NAMED(v, "spring", m_Spring);
    SKY_FIELD_NAMED(v, "damper", m_Damper);
    SKY_FIELD_NAMED(v, "targetPosition", m_TargetPosition);
    SKY_FIELD_NAMED(v, "mass", m_Mass);
    SKY_FIELD_NAMED(v, "forwardFriction", m_ForwardFriction);
    SKY_FIELD_NAMED(v, "sidewaysFriction", m_SidewaysFriction);
    SKY_FIELD_NAMED(v, "rollingResistance", m_RollingResistance);
    if (v.Writes())
    {
        // The visitor writes the fields directly, so pass them through the setters to restore
        // their limits: a radius of 0 becomes 0.01, which keeps the solver's divisions by radius
        // valid.
        SetRadius(m_Radius);
        SetSuspensionDistance(m_SuspensionDistance);
        SetSpring(m_Spring);
        SetDamper(m_Damper);
        SetTargetPosition(m_TargetPosition);
        SetMass(m_Mass);
        SetForwardFriction(m_ForwardFriction);
        SetSidewaysFriction(m_SidewaysFriction);
        SetRollingResistance(m_RollingResistance);
    }
}

bool WheelCollider::Describe(ShapeDesc& out) const
{
    out.kind = ShapeDesc::Kind::Wheel;
    return true;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const
{
    if (!m_Grounded)
        return false;
    // The ground is kept as an id and looked up on each call, because it may have been destroyed
    // since the step.
    auto* ground = static_cast<Collider*>(Object::Resolve(m_HitCollider));
    if (!ground)
        return false;
    hit = m_Hit;
    hit.collider = ground;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const
{
    Transform* t = transform();
    // Distance below the anchor: 0.3 of suspension compressed by 0.1 puts the wheel centre 0.2
    // down.
    float travel = m_SuspensionDistance - m_Compression;
    position = t->TransformPoint(m_Center) - t->up() * travel;
    rotation = t->rotation() * Quaternion::AngleAxis(steerAngle, Vector3::Up()) *
               Quaternion::AngleAxis(m_SpinDegrees, Vector3::Right());
}
} // namespace sky
