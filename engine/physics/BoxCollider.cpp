/*
 * Stores a box's local centre and size, hands them to physics through Describe, and marks the
 * shape dirty from its setters.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/detail/PhysicsWorld.h"

namespace sky
{
void BoxCollider::Visit(FieldVisitor& v)
{
    Collider::Visit(v);
    SKY_FIELD_NAMED(v, "center", m_Center);
    SKY_FIELD_NAMED(v, "size", m_Size);
}

void BoxCollider::SetCenter(const Vector3& c)
{
    m_Center = c;
    MarkShapeDirty();
}

void BoxCollider::SetSize(const Vector3& s)
{
    // Stored as given, with no clamping of negative sizes.
    m_Size = s;
    MarkShapeDirty();
}

bool BoxCollider::Describe(ShapeDesc& out) const
{
    out.kind = ShapeDesc::Kind::Box;
    out.center = m_Center;
    out.size = m_Size;
    return true;
}
} // namespace sky
