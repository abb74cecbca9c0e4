/*
 * Describes the ground by sharing the height field of the Terrain on the same object, and reports
 * failure when there is none.
 */
#include "engine/physics/TerrainCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Terrain.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace sky
{
bool TerrainCollider::Describe(ShapeDesc& out) const
{
    Terrain* terrain = GetComponent<Terrain>();
    if (!terrain)
    {
        // Set once and not cleared here, so repeated calls log a single error.
        if (!m_Warned)
            Debug::LogError("TerrainCollider on '" + gameObject()->GetName() + "' needs a Terrain on the same object");
        m_Warned = true;
        return false;
    }
    out.kind = ShapeDesc::Kind::HeightField;
    out.field = terrain->GetHeightField();
    return out.field != nullptr;
}
} // namespace sky
