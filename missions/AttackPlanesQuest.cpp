/*
 * Creates all target aircraft at setup, then works through them in order with CurrentAmount as the
 * index of the current one. A kill report goes through CheckpointReached to SingleTaskCompleted,
 * which raises the index and sets up the next target. The quest class supplies this mission as its
 * working copy.
 */
#include "missions/AttackPlanesQuest.h"

#include "engine/core/World.h"
#include "flight/AiAeroplaneController.h"
#include "flight/WaypointCircuit.h"
#include "missions/MissionWaypoint.h"
#include "missions/MissionsManager.h"

namespace sky
{
void AttackPlanesMission::MissionSetup(bool state)
{
    for (Objective& o : Objectives())
    {
        GameObject* location = o.ObjectiveLocation.Get();
        // An objective without a location or template gets no aircraft.
        if (!location || o.CheckPointObject.Empty())
            continue;
        GameObject* made = MissionsManager::InstantiateMissionObjects(o.CheckPointObject, location->transform());
        if (!made)
            continue;
        AiAeroplaneController* ai = made->GetComponentInChildren<AiAeroplaneController>(true);
        // The marker is the AI aircraft inside the created object, not its root, because kill
        // reports are matched against the marker. Without an AI aircraft the root serves instead.
        GameObject* target = ai ? ai->gameObject() : made;
        o.InstantiatedCheckPointObject = target;
        if (GameObject* parent = target->Parent())
            parent->SetActive(state);
        target->SetActive(state);
    }
}

void AttackPlanesMission::SetupNextObjective()
{
    if (IsCompleted)
        return;
    if (Landing && !Objectives().empty())
        Objectives()[0].ObjectiveDescription = Description;
    Objective* o = ObjectiveAt(CurrentAmount);
    if (!o)
        return;
    // Sent before the marker is checked, so listeners hear of an objective that has no aircraft
    // too.
    ObjectiveUpdatedCallback.Invoke(o, CurrentAmount, true);
    GameObject* target = o->InstantiatedCheckPointObject.Get();
    if (!target)
        return;
    // Setup may have switched off the parent as well, and a child stays inactive under an inactive
    // parent.
    if (GameObject* parent = target->Parent())
        parent->SetActive(true);
    target->SetActive(true);
    if (GameObject* location = o->ObjectiveLocation.Get())
        target->transform()->SetPosition(location->transform()->position());
    if (MissionWaypoint* w = MissionWaypoint::Existing())
        w->m_Offset = Vector3(0, 100, 0);
}

void AttackPlanesMission::CheckpointReached(GameObject* point)
{
    // Only the current target counts. The index moves on at once, so a repeated report during the
    // wreck's last 5 s is ignored.
    if (IsCompleted || !IsMarkerOf(point, CurrentAmount))
        return;
    if (WaypointCircuit* route = point->GetComponentInParent<WaypointCircuit>())
        World::Destroy(route);
    World::Destroy(point, 5.0f);
    SingleTaskCompleted();
}

void AttackPlanesMission::SingleTaskCompleted()
{
    ++CurrentAmount;
    if (CurrentAmount >= RequiredAmount)
        Complete();
    // Called after the last kill too; its IsCompleted and missing-objective checks end it there.
    SetupNextObjective();
}

void AttackPlanesQuest::MissionTypeSetup(Mission* mission)
{
    if (mission)
        SetWorkingCopy(Mission::Build<AttackPlanesMission>(*mission));
}

Routine AttackPlanesQuest::Countdown(int seconds) { return PlaneFollowQuest::Countdown(seconds); }
} // namespace sky
