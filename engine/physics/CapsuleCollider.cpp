/*
 * Holds a capsule's local dimensions and describes them to physics. The setters force values into
 * range and then mark the shape dirty, while Visit exposes the fields by name and checks the
 * direction itself.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Log.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace sky
{
void CapsuleCollider::Visit(FieldVisitor& v)
{
    Collider::Visit(v);
    SKY_FIELD_NAMED(v, "center", m_Center);
    SKY_FIELD_NAMED(v, "radius", m_Radius);
    SKY_FIELD_NAMED(v, "height", m_Height);
    SKY_FIELD_NAMED(v, "direction", m_Direction);
    // Only a writing visitor can bring in a bad axis. It is reported and replaced by 1, whereas
    // SetDirection picks the nearest valid axis, so 5 becomes 2.
    if (v.Writes() && (m_Direction < 0 || m_Direction > 2))
    {
        Debug::LogError("CapsuleCollider on '" + gameObject()->GetName() + "': direction " +
                        std::to_string(m_Direction) + " is not 0 (x), 1 (y) or 2 (z); using 1");
        m_Direction = 1;
    }
}

void CapsuleCollider::SetCenter(const Vector3& c)
{
    m_Center = c;
    MarkShapeDirty();
}

void CapsuleCollider::SetRadius(float r)
{
    // Negative values become zero.
    m_Radius = Mathf::Max(0.0f, r);
    MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float h)
{
    m_Height = Mathf::Max(0.0f, h);
    MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int axis)
{
    m_Direction = Mathf::Clamp(axis, 0, 2);
    MarkShapeDirty();
}

bool CapsuleCollider::Describe(ShapeDesc& out) const
{
    out.kind = ShapeDesc::Kind::Capsule;
    out.center = m_Center;
    out.radius = m_Radius;
    out.height = m_Height;
    out.direction = m_Direction;
    return true;
}
} // namespace sky
