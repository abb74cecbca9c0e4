/*
 * Turns trigger contacts of the object named PlaneCollider into one shared on/off flag; the latest
 * enter or exit decides its value, and other colliders are ignored.
 */
#include "missions/AirPortPremisesControl.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "progress/StaticVariables.h"

namespace sky
{
void AirPortPremisesControl::OnTriggerEnter(Collider* other)
{
    if (other && other->gameObject()->GetName() == "PlaneCollider")
        StaticVariables::inAirPortPremises = true;
}

void AirPortPremisesControl::OnTriggerExit(Collider* other)
{
    if (other && other->gameObject()->GetName() == "PlaneCollider")
        StaticVariables::inAirPortPremises = false;
}
} // namespace sky
