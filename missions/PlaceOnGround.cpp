/*
 * Drops an object onto the terrain or water below it, once.
 */
#include "missions/PlaceOnGround.h"

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"

namespace sky
{
void PlaceOnGround::Start()
{
    if (m_Placed)
        return;
    m_Placed = true;
    static const LayerMask mask = Layers::GetMask({"Ground", "Water"});
    Vector3 p = transform()->position();
    RaycastHit hit;
    // The ray covers heights 4000 to -4000; on a miss the object stays put.
    if (Physics::Raycast(Vector3(p.x, 4000, p.z), Vector3::Down(), hit, 8000, mask))
        transform()->SetPosition(Vector3(p.x, hit.point.y + m_Offset, p.z));
}
} // namespace sky
