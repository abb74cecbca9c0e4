/*
 * Keeps a local-space sphere, marks the shape dirty when a setter changes it, and describes it
 * unscaled to the physics world.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/detail/PhysicsWorld.h"

namespace sky
{
void SphereCollider::Visit(FieldVisitor& v)
{
    Collider::Visit(v);
    SKY_FIELD_NAMED(v, "center", m_Center);
    SKY_FIELD_NAMED(v, "radius", m_Radius);
}

void SphereCollider::SetCenter(const Vector3& c)
{
    m_Center = c;
    MarkShapeDirty();
}

void SphereCollider::SetRadius(float r)
{
    // A negative radius is stored as 0.
    m_Radius = Mathf::Max(0.0f, r);
    MarkShapeDirty();
}

bool SphereCollider::Describe(ShapeDesc& out) const
{
    out.kind = ShapeDesc::Kind::Sphere;
    out.center = m_Center;
    out.radius = m_Radius;
    return true;
}
} // namespace sky
