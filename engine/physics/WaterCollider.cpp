/*
 * Describes an endless plane, which needs no centre or size here.
 */
#include "engine/physics/WaterCollider.h"

#include "engine/physics/detail/PhysicsWorld.h"

namespace sky
{
bool WaterCollider::Describe(ShapeDesc& out) const
{
    out.kind = ShapeDesc::Kind::Plane;
    return true;
}
} // namespace sky
