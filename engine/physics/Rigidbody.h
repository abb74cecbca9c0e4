#pragma once
// A rigid body: makes its object (and the colliders on it and below it) move under forces,
// gravity and contacts. It joins the world when its object is active and leaves it when the
// object is deactivated or destroyed; it cannot be disabled on its own. Velocities are kept
// while it is out of the world.
//
// Every physics step: velocities are damped by max(0, 1 - drag * dt) (angular likewise with
// angularDrag), forces and torques added since the last step act over the step (so mass and
// inertia matter) and are then cleared, the simulation moves the body and its pose is
// written to the transform. Setting the transform directly teleports a dynamic body (its
// velocities are kept); a kinematic body follows its transform (and MovePosition /
// MoveRotation) and pushes dynamic bodies out of its way. Mass is set here; the centre of
// mass and the inertia come from the colliders (uniform density), and a body without
// colliders turns like a 1 m cube. Constraints freeze motion along or about world axes.
// A body at rest falls asleep after a while (it then costs nothing); any force, velocity,
// pose change or contact with something moving wakes it.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace sky
{
struct BodyImpl;

enum class ForceMode
{
    Force,          // newtons, over the step
    Acceleration,   // m/s^2 over the step, whatever the mass
    Impulse,        // newton seconds, at once
    VelocityChange, // m/s, at once, whatever the mass
};
SKY_ENUM_NAMES(ForceMode, "Force", "Acceleration", "Impulse", "VelocityChange")

enum class RigidbodyConstraints : int
{
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b)
{
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b)
{
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a)
{
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) & 126);
}
constexpr bool HasAny(RigidbodyConstraints a, RigidbodyConstraints flags)
{
    return (a & flags) != RigidbodyConstraints::None;
}

class Rigidbody final : public Component
{
public:
    SKY_COMPONENT(Rigidbody)
    Rigidbody();
    ~Rigidbody() override;
    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    float mass() const { return m_Mass; }
    void SetMass(float mass);
    float drag() const { return m_Drag; }
    void SetDrag(float drag) { m_Drag = Mathf::Max(0.0f, drag); }
    float angularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag) { m_AngularDrag = Mathf::Max(0.0f, drag); }
    bool useGravity() const { return m_UseGravity; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return static_cast<RigidbodyConstraints>(m_Constraints); }
    void SetConstraints(RigidbodyConstraints c);
    // Angular speed never exceeds this (rad/s).
    float maxAngularVelocity() const { return m_MaxAngularVelocity; }
    void SetMaxAngularVelocity(float w) { m_MaxAngularVelocity = Mathf::Max(0.0f, w); }

    // Velocity of the centre of mass, world space.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    // Radians per second about world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // Force along the body's own axes.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);

    // Pose of the body's object (not of its centre of mass).
    Vector3 position() const;
    Quaternion rotation() const;
    // Teleports (the transform follows at once); velocities are kept.
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    // Kinematic bodies move there during the next step, pushing what is in the way; dynamic
    // bodies are placed there at the next step.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    // Centre of mass in the object's local space (from the colliders unless set).
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Principal moments of inertia (kg m^2).
    Vector3 inertiaTensor() const;
    // Velocity of a world point moving with the body.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;
    Vector3 GetRelativePointVelocity(const Vector3& localPoint) const;

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

protected:
    bool CanDisable() const override { return false; }

private:
    friend class PhysicsWorld;
    friend struct BodyImpl;
    std::unique_ptr<BodyImpl> m_Impl;
    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    int m_Constraints = 0;
    float m_MaxAngularVelocity = 7.0f;
};
} // namespace sky
