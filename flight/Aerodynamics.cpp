#include "flight/Aerodynamics.h"

#include "engine/math/Mathf.h"

namespace sky::Aerodynamics
{
void ApplyDrag(Rigidbody& rb, float forwardSpeed, bool airBrakes, float originalDrag, float originalAngularDrag,
               float dragIncreaseFactor, float airBrakesEffect)
{
    float extraDrag = rb.velocity().Magnitude() * dragIncreaseFactor;
    rb.SetDrag(airBrakes ? (originalDrag + extraDrag) * airBrakesEffect : originalDrag + extraDrag);
    rb.SetAngularDrag(originalAngularDrag * forwardSpeed);
}

void ApplyAerodynamicEffect(Rigidbody& rb, Transform& t, float forwardSpeed, float aerodynamicEffect,
                            float minTurnSpeed, float& aeroFactor)
{
    Vector3 v = rb.velocity();
    if (v.Magnitude() <= 0)
        return;
    float alignment = Vector3::Dot(t.forward(), v.Normalized());
    aeroFactor = alignment * alignment;
    Vector3 newVelocity =
        Vector3::Lerp(v, t.forward() * forwardSpeed, forwardSpeed * aeroFactor * Time::deltaTime() * aerodynamicEffect);
    rb.SetVelocity(newVelocity);
    if (newVelocity.Magnitude() >= minTurnSpeed)
    {
        Quaternion target = Quaternion::LookRotation(newVelocity, t.up());
        rb.SetRotation(Quaternion::Slerp(rb.rotation(), target, aerodynamicEffect * Time::deltaTime()));
    }
}

void ApplyLinearForces(Rigidbody& rb, Transform& t, float forwardSpeed, float enginePower, float lift,
                       float zeroLiftSpeed, float aeroFactor)
{
    Vector3 forces = t.forward() * enginePower;
    Vector3 liftDirection = Vector3::Cross(rb.velocity(), t.right().Normalized()).Normalized();
    float zeroLiftFactor =
        zeroLiftSpeed == 0 ? 0.0f : Mathf::Clamp01((forwardSpeed - zeroLiftSpeed) / (0.0f - zeroLiftSpeed));
    float liftPower = forwardSpeed * forwardSpeed * lift * zeroLiftFactor * aeroFactor;
    forces += liftDirection * liftPower;
    rb.AddForce(forces, ForceMode::Force);
}

void ApplyTorque(Rigidbody& rb, Transform& t, const ControlTorque& c, float forwardSpeed, float aeroFactor)
{
    Vector3 torque = t.right() * (c.pitchInput * c.pitchEffect) + t.up() * (c.yawInput * c.yawEffect) +
                     t.forward() * (-c.rollInput * c.rollEffect) + t.up() * (c.bankedTurnAmount * c.bankedTurnEffect);
    rb.AddTorque(torque * (forwardSpeed * aeroFactor), ForceMode::Force);
}
} // namespace sky::Aerodynamics
