#pragma once
// A ray-cast suspension wheel. It belongs to the nearest Rigidbody above it (without one it
// does nothing and says so once in the log) and pushes that body every physics step, before
// the simulation runs. It has no shape of its own: rays, triggers and contacts never see it.
//
// The wheel model, per physics step h:
// - Suspension: a ray from the anchor (the object's position + center) down the object's up
//   axis, suspensionDistance + radius long, finds the ground (solid colliders of layers that
//   meet the wheel's layer; the wheel's own body is ignored). Compression c runs from 0 (fully
//   extended) to suspensionDistance; the spring pushes towards the rest point
//   targetPosition * suspensionDistance: force = spring * (c - rest) + damper * compression
//   speed, never pulling. It is integrated implicitly (backward Euler), so a stiff spring on a
//   light body does not blow up: it tends to a rigid contact instead.
// - Friction acts at the ground point, along the wheel's rolling direction (forward, turned
//   by steerAngle about up) and across it:
//   * sideways: grip that cancels sliding across the wheel, up to sidewaysFriction x load;
//   * forward: motorTorque / radius drives (up to forwardFriction x load); a resisting force
//     of up to brakeTorque / radius + rollingResistance x load (and at most forwardFriction x
//     load) opposes rolling. The resistance is a static-friction style clamp: it stops the
//     wheel exactly and then holds it, so a braked aircraft stays put on a gentle slope and a
//     resting one does not creep, while at speed only the small rolling resistance remains.
//   The wheels of one body are solved together (a few Gauss-Seidel passes over the wheels, with
//   the body's mass and inertia), including gravity and the forces added this step, so four
//   wheels do not over-correct each other; the result is applied as forces at the contacts.
// - A dynamic body under the wheel gets the opposite force. Kinematic, fully frozen or
//   sleeping bodies are not pushed (their wheels still report the ground, except while asleep,
//   when they keep the last report).
// - rpm follows the ground speed while grounded; in the air the wheel spins up from
//   motorTorque and down from brakeTorque against its own inertia (mass, radius).

#include "engine/physics/Collider.h"

namespace sky
{
struct WheelHit
{
    Vector3 point;                // on the ground
    Vector3 normal;               // of the ground
    Vector3 forwardDir;           // rolling direction along the ground
    Vector3 sidewaysDir;          // across it, to the wheel's right
    float force = 0;              // suspension force in newtons
    float forwardSlip = 0;        // ground speed minus wheel surface speed along forwardDir (m/s)
    float sidewaysSlip = 0;       // sliding speed across the wheel before grip acted (m/s)
    Collider* collider = nullptr; // what the wheel stands on
};

class WheelCollider final : public Collider
{
public:
    SKY_COMPONENT(WheelCollider)
    void Visit(FieldVisitor& v) override;

    const Vector3& center() const { return m_Center; }
    void SetCenter(const Vector3& c) { m_Center = c; }
    float radius() const { return m_Radius; }
    void SetRadius(float r) { m_Radius = Mathf::Max(0.01f, r); }
    float suspensionDistance() const { return m_SuspensionDistance; }
    void SetSuspensionDistance(float d) { m_SuspensionDistance = Mathf::Max(0.0f, d); }
    float spring() const { return m_Spring; }
    void SetSpring(float k) { m_Spring = Mathf::Max(0.0f, k); }
    float damper() const { return m_Damper; }
    void SetDamper(float b) { m_Damper = Mathf::Max(0.0f, b); }
    float targetPosition() const { return m_TargetPosition; }
    void SetTargetPosition(float t) { m_TargetPosition = Mathf::Clamp01(t); }
    float mass() const { return m_Mass; }
    void SetMass(float m) { m_Mass = Mathf::Max(0.01f, m); }
    float forwardFriction() const { return m_ForwardFriction; }
    void SetForwardFriction(float f) { m_ForwardFriction = Mathf::Max(0.0f, f); }
    float sidewaysFriction() const { return m_SidewaysFriction; }
    void SetSidewaysFriction(float f) { m_SidewaysFriction = Mathf::Max(0.0f, f); }
    float rollingResistance() const { return m_RollingResistance; }
    void SetRollingResistance(float r) { m_RollingResistance = Mathf::Max(0.0f, r); }

    // Driving inputs, set by game code (not saved in content).
    float motorTorque = 0; // newton metres, positive rolls forward
    float brakeTorque = 0; // newton metres, >= 0
    float steerAngle = 0;  // degrees about the wheel's up axis, positive turns right

    bool isGrounded() const { return m_Grounded; }
    // False when the wheel is in the air.
    bool GetGroundHit(WheelHit& hit) const;
    float rpm() const { return m_Rpm; }
    // Where the wheel's model should be: the wheel centre and its rotation (steer and spin).
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    // Current compression, 0 (extended) .. suspensionDistance.
    float compression() const { return m_Compression; }

protected:
    bool Describe(ShapeDesc& out) const override;

private:
    friend class PhysicsWorld;
    Vector3 m_Center;
    float m_Radius = 0.5f;
    float m_SuspensionDistance = 0.3f;
    float m_Spring = 35000.0f;
    float m_Damper = 4500.0f;
    float m_TargetPosition = 0.5f;
    float m_Mass = 20.0f;
    float m_ForwardFriction = 1.0f;
    float m_SidewaysFriction = 1.5f;
    float m_RollingResistance = 0.005f;

    // Last step's state.
    bool m_Grounded = false;
    WheelHit m_Hit;
    ObjectId m_HitCollider;
    float m_Compression = 0;
    float m_Rpm = 0;
    float m_SpinDegrees = 0;
    bool m_WarnedNoBody = false;
};
} // namespace sky
