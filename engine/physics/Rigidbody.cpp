/*
 * Passes a body's settings, velocities, forces and pose on to the btRigidBody held by its
 * BodyImpl. Bullet places a body at its centre of mass, so poses are converted through the
 * principal transform on the way in. Changes to the centre of mass only mark the body dirty, and
 * the getters that depend on it flush the world first. The transform and Bullet both hold the
 * pose; seenCount records the last transform change already taken over, which tells which of the
 * two is newer.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Transform.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace sky
{
namespace
{
btVector3 Masked(const btVector3& v, const btVector3& factor) { return v * factor; }
} // namespace

Rigidbody::Rigidbody() : m_Impl(std::make_unique<BodyImpl>(this)) {}

Rigidbody::~Rigidbody()
{
    // The world may already be gone when the last bodies are destroyed, so it is looked up and not
    // created.
    if (m_Impl->registered)
        if (PhysicsWorld* w = PhysicsWorld::Instance())
            w->RemoveBody(m_Impl.get());
}

void Rigidbody::Visit(FieldVisitor& v)
{
    SKY_FIELD_NAMED(v, "mass", m_Mass);
    SKY_FIELD_NAMED(v, "drag", m_Drag);
    SKY_FIELD_NAMED(v, "angularDrag", m_AngularDrag);
    // Read into locals and not into the members: SetIsKinematic returns early when the value
    // equals the member, so a member written directly would never reach Bullet.
    bool useGravity = m_UseGravity, kinematic = m_IsKinematic;
    SKY_FIELD_NAMED(v, "useGravity", useGravity);
    SKY_FIELD_NAMED(v, "isKinematic", kinematic);
    int constraints = m_Constraints;
    SKY_FIELD_NAMED(v, "constraints", constraints);
    SKY_FIELD_NAMED(v, "maxAngularVelocity", m_MaxAngularVelocity);
    if (v.Writes())
    {
        // Values just read go through the setters, which clamp them and hand on those Bullet
        // needs.
        SetMass(m_Mass);
        SetDrag(m_Drag);
        SetAngularDrag(m_AngularDrag);
        SetUseGravity(useGravity);
        SetIsKinematic(kinematic);
        SetConstraints(static_cast<RigidbodyConstraints>(constraints & 126));
        SetMaxAngularVelocity(m_MaxAngularVelocity);
    }
}

void Rigidbody::OnEnable() { PhysicsWorld::Ensure().AddBody(m_Impl.get()); }

void Rigidbody::OnDisable()
{
    if (PhysicsWorld* w = PhysicsWorld::Instance())
        w->RemoveBody(m_Impl.get());
}

void Rigidbody::SetMass(float mass)
{
    // Bullet takes a mass of zero to mean a body that cannot move, so the mass stays above it.
    m_Mass = Mathf::Max(1e-7f, mass);
    PhysicsWorld::ApplyMassProps(m_Impl.get());
}

void Rigidbody::SetUseGravity(bool use)
{
    m_UseGravity = use;
    PhysicsWorld::ApplyGravityFlag(m_Impl.get());
    // A sleeping body would otherwise hang where it is until something else woke it.
    if (use)
        m_Impl->rb->activate();
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    if (kinematic == m_IsKinematic)
        return;
    m_IsKinematic = kinematic;
    if (m_Impl->registered)
        PhysicsWorld::Ensure().KinematicChanged(m_Impl.get());
    else
    {
        PhysicsWorld::ApplyMassProps(m_Impl.get());
        PhysicsWorld::ApplyGravityFlag(m_Impl.get());
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints c)
{
    // 126 is the sum of the six axis flags, 2 + 4 + 8 + 16 + 32 + 64, so other bits are dropped.
    m_Constraints = static_cast<int>(c) & 126;
    PhysicsWorld::ApplyFactors(m_Impl.get());
}

Vector3 Rigidbody::velocity() const { return FromBt(m_Impl->rb->getLinearVelocity()); }

void Rigidbody::SetVelocity(const Vector3& v)
{
    btRigidBody* rb = m_Impl->rb.get();
    // Bullet applies the factor to forces but not to a velocity set directly. With factor (1, 0,
    // 1), a velocity of (3, 5, 0) becomes (3, 0, 0).
    btVector3 nv = Masked(ToBt(v), rb->getLinearFactor());
    // Setting the same velocity again does not wake the body, so code that does so every frame
    // still lets it sleep.
    if (nv != rb->getLinearVelocity() && !m_IsKinematic)
        rb->activate();
    rb->setLinearVelocity(nv);
}

Vector3 Rigidbody::angularVelocity() const { return FromBt(m_Impl->rb->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(const Vector3& w)
{
    btRigidBody* rb = m_Impl->rb.get();
    btVector3 nw = Masked(ToBt(w), rb->getAngularFactor());
    if (nw != rb->getAngularVelocity() && !m_IsKinematic)
        rb->activate();
    rb->setAngularVelocity(nw);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode)
{
    if (m_IsKinematic)
        return;
    btRigidBody* rb = m_Impl->rb.get();
    btVector3 f = ToBt(force);
    // A zero force must not wake a sleeping body.
    if (f.isZero())
        return;
    switch (mode)
    {
    case ForceMode::Force: rb->applyCentralForce(f); break;
    // Bullet divides by the mass when it integrates: 2 m/s^2 on 4 kg is passed as 8 N.
    case ForceMode::Acceleration: rb->applyCentralForce(f * m_Mass); break;
    case ForceMode::Impulse: rb->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: rb->setLinearVelocity(rb->getLinearVelocity() + f * rb->getLinearFactor()); break;
    }
    rb->activate();
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode)
{
    if (m_IsKinematic)
        return;
    btRigidBody* rb = m_Impl->rb.get();
    btVector3 t = ToBt(torque);
    if (t.isZero())
        return;
    switch (mode)
    {
    case ForceMode::Force: rb->applyTorque(t); break;
    case ForceMode::Acceleration:
    {
        // Whatever the inertia: the torque that gives this angular acceleration.
        btMatrix3x3 invI = rb->getInvInertiaTensorWorld();
        // Bullet keeps the inverse inertia, so it is inverted back to get the tensor. With a
        // determinant of zero there is no inverse, and the identity stands in.
        btMatrix3x3 I = invI.determinant() != 0 ? invI.inverse() : btMatrix3x3::getIdentity();
        rb->applyTorque(I * t);
        break;
    }
    case ForceMode::Impulse: rb->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange:
        rb->setAngularVelocity(rb->getAngularVelocity() + t * rb->getAngularFactor());
        break;
    }
    rb->activate();
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode)
{
    if (m_IsKinematic || force.SqrMagnitude() == 0)
        return;
    // Taken before any force is applied; the call also flushes a pending rebuild, so the lever arm
    // uses the current centre of mass.
    Vector3 r = worldPoint - worldCenterOfMass();
    AddForce(force, mode);
    AddTorque(Vector3::Cross(r, force), mode == ForceMode::Acceleration ? ForceMode::Force : mode);
}

Vector3 Rigidbody::position() const
{
    // Outside the world, or when the transform has changed since it was last seen, the transform
    // has the newer pose; otherwise Bullet has.
    if (!m_Impl->registered || (m_Impl->seenValid && transform()->ChangeCount() != m_Impl->seenCount))
        return transform()->position();
    return FromBt(m_Impl->ObjectPose().getOrigin());
}

Quaternion Rigidbody::rotation() const
{
    if (!m_Impl->registered || (m_Impl->seenValid && transform()->ChangeCount() != m_Impl->seenCount))
        return transform()->rotation();
    return FromBt(m_Impl->ObjectPose().getRotation()).Normalized();
}

void Rigidbody::SetPosition(const Vector3& p)
{
    BodyImpl* b = m_Impl.get();
    // Read before the transform is changed, because afterwards rotation() would see a new change
    // count and answer from the transform.
    Quaternion q = rotation();
    transform()->SetPosition(p);
    if (!b->registered)
        return;
    // principal is the centre-of-mass frame in the object's space. With its origin at (0, 1, 0)
    // and no rotation, an object at (5, 0, 0) has its Bullet body at (5, 1, 0).
    btTransform com = ToBt(p, q) * b->principal;
    b->rb->setWorldTransform(com);
    b->rb->setInterpolationWorldTransform(com);
    if (!m_IsKinematic)
        b->rb->activate(true);
    // Marks this change as already taken over, so position() and rotation() go on reading Bullet's
    // pose.
    b->seenCount = transform()->ChangeCount();
    if (PhysicsWorld* w = PhysicsWorld::Instance())
        w->UpdateAabb(b->rb.get());
}

void Rigidbody::SetRotation(const Quaternion& q)
{
    BodyImpl* b = m_Impl.get();
    Vector3 p = position();
    transform()->SetRotation(q);
    if (!b->registered)
        return;
    btTransform com = ToBt(p, q.Normalized()) * b->principal;
    b->rb->setWorldTransform(com);
    b->rb->setInterpolationWorldTransform(com);
    if (!m_IsKinematic)
        b->rb->activate(true);
    b->seenCount = transform()->ChangeCount();
    if (PhysicsWorld* w = PhysicsWorld::Instance())
        w->UpdateAabb(b->rb.get());
}

void Rigidbody::MovePosition(const Vector3& p)
{
    // Only recorded here; a second call before the target is used replaces the first.
    m_Impl->movePos = true;
    m_Impl->movePosTarget = p;
}

void Rigidbody::MoveRotation(const Quaternion& q)
{
    m_Impl->moveRot = true;
    m_Impl->moveRotTarget = q.Normalized();
}

Vector3 Rigidbody::centerOfMass() const
{
    if (m_Impl->registered)
        PhysicsWorld::Ensure().Flush();
    return FromBt(m_Impl->principal.getOrigin());
}

void Rigidbody::SetCenterOfMass(const Vector3& local)
{
    m_Impl->comOverride = true;
    m_Impl->comLocal = local;
    m_Impl->dirty = true;
}

void Rigidbody::ResetCenterOfMass()
{
    m_Impl->comOverride = false;
    m_Impl->dirty = true;
}

Vector3 Rigidbody::worldCenterOfMass() const
{
    if (m_Impl->registered)
        PhysicsWorld::Ensure().Flush();
    return FromBt(m_Impl->rb->getCenterOfMassPosition());
}

Vector3 Rigidbody::inertiaTensor() const
{
    if (m_Impl->registered)
        PhysicsWorld::Ensure().Flush();
    // unitInertia is for a mass of 1 and inertia grows in proportion: 1/6 per axis at 6 kg gives 1
    // kg m^2.
    return FromBt(m_Impl->unitInertia * m_Mass);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const
{
    const btRigidBody* rb = m_Impl->rb.get();
    // Adds the spin's share, w x r. Turning at (0, 2, 0), a point at r = (1, 0, 0) gains (0, 0,
    // -2).
    btVector3 r = ToBt(worldPoint) - rb->getCenterOfMassPosition();
    return FromBt(rb->getLinearVelocity() + rb->getAngularVelocity().cross(r));
}

Vector3 Rigidbody::GetRelativePointVelocity(const Vector3& localPoint) const
{
    return GetPointVelocity(transform()->TransformPoint(localPoint));
}

void Rigidbody::Sleep()
{
    if (m_IsKinematic)
        return;
    btRigidBody* rb = m_Impl->rb.get();
    // Stopped first, or the body would carry on at its old speed when woken.
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp()
{
    if (!m_IsKinematic)
        m_Impl->rb->activate(true);
}

bool Rigidbody::IsSleeping() const { return !m_IsKinematic && m_Impl->rb->getActivationState() == ISLAND_SLEEPING; }
} // namespace sky
