/*
 * Finds what the player has to reach now and how far away it is. FromAircraft prefers the
 * indicator's stored reading and otherwise measures through Distance, which asks CurrentTarget; -1
 * stands for no distance.
 */
#include "missions/ObjectiveRange.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "flight/AeroplaneController.h"
#include "flight/AiAeroplaneController.h"
#include "flight/GameController.h"
#include "missions/Mission.h"
#include "missions/MissionWaypoint.h"

namespace sky::ObjectiveRange
{
GameObject* CurrentTarget(Mission* m)
{
    // CurrentAmount doubles as the index: with two tasks done, objective 2, the third, is current.
    Objective* o = m ? m->ObjectiveAt(m->CurrentAmount) : nullptr;
    if (!o)
        return nullptr;
    if (GameObject* marker = o->InstantiatedCheckPointObject.Get())
    {
        // A route's marker: what is reached is the aircraft flying it.
        if (AiAeroplaneController* ai = marker->GetComponentInChildren<AiAeroplaneController>(true))
            return ai->gameObject();
        return marker;
    }
    return o->ObjectiveLocation.Get();
}

float Distance(Mission* m, const Vector3& from)
{
    GameObject* target = CurrentTarget(m);
    return target ? (target->transform()->position() - from).Magnitude() : -1.0f;
}

float FromAircraft(Mission* m)
{
    // With an indicator present, `m` plays no part in the result.
    if (MissionWaypoint* w = MissionWaypoint::Existing())
        return w->distanceFromCheckpoint;
    GameController* gc = GameController::Instance.Get();
    AeroplaneController* ac = gc ? gc->aeroplaneController.Get() : nullptr;
    if (!ac)
        ac = FindObjectOfType<AeroplaneController>();
    return ac ? Distance(m, ac->transform()->position()) : -1.0f;
}
} // namespace sky::ObjectiveRange
