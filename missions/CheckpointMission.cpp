/*
 * Works through a mission's objectives in index order. CurrentAmount is both the number of tasks
 * done and the index of the open objective, so raising it moves the mission on. Init creates the
 * markers before it raises OnMissionStarted; after that a reached marker goes from
 * CheckpointReached to SingleTaskCompleted, which counts the task and then announces and shows the
 * next objective.
 */
#include "missions/CheckpointMission.h"

#include "missions/MissionWaypoint.h"
#include "missions/MissionsManager.h"
#include "progress/StaticVariables.h"

namespace sky
{
void CheckpointMission::Init()
{
    if (MissionWaypoint* w = MissionWaypoint::Existing())
        w->m_Offset = Vector3(0, m_MissionWaypointYOffset, 0);
    StaticVariables::LevelReward = Reward;
    CheckPointsManagement();
    OnMissionStarted.Invoke(this);
}

void CheckpointMission::CheckPointsManagement() { MissionSetup(true); }

void CheckpointMission::MissionSetup(bool state) { CreateMarkers(state, false); }

void CheckpointMission::CreateMarkers(bool state, bool keepTemplateRotation)
{
    for (Objective& o : Objectives())
    {
        GameObject* location = o.ObjectiveLocation.Get();
        if (!location || o.CheckPointObject.Empty())
            continue;
        GameObject* marker =
            keepTemplateRotation
                ? MissionsManager::InstantiateIndepenentMissionObjects(o.CheckPointObject, location->transform())
                : MissionsManager::InstantiateMissionObjects(o.CheckPointObject, location->transform());
        o.InstantiatedCheckPointObject = marker;
        if (marker)
            marker->SetActive(state);
    }
}

bool CheckpointMission::IsMarkerOf(GameObject* point, int index)
{
    Objective* o = ObjectiveAt(index);
    return o && point && o->InstantiatedCheckPointObject.Get() == point;
}

void CheckpointMission::SetupNextObjective()
{
    if (IsCompleted || Objectives().empty())
        return;
    if (Landing)
        Objectives()[0].ObjectiveDescription = Description;
    // With RequiredAmount 4 this holds at CurrentAmount 3, when the last task is being set up.
    if (SpeedTut && CurrentAmount == RequiredAmount - 1)
        StaticVariables::AllowSpeedOffTutNow = true;
    Objective* current = ObjectiveAt(CurrentAmount);
    if (!current)
        return;
    ObjectiveUpdatedCallback.Invoke(current, CurrentAmount, false);
    if (GameObject* g = current->InstantiatedCheckPointObject.Get())
        g->SetActive(true);
}

void CheckpointMission::CheckpointReached(GameObject* point)
{
    // The named mission is exempt from the count limit, but the point must still be the marker of
    // the objective at CurrentAmount; reaching a later marker early does nothing.
    if ((CurrentAmount < RequiredAmount || name == "Landing!!!!") && IsMarkerOf(point, CurrentAmount))
        SingleTaskCompleted();
}

void CheckpointMission::CountCompletedTask()
{
    // The marker is hidden before the count rises, since CurrentAmount would then name the next
    // objective. Listeners are told after the rise but before Complete runs.
    if (Objective* o = ObjectiveAt(CurrentAmount))
        if (GameObject* g = o->InstantiatedCheckPointObject.Get())
            g->SetActive(false);
    ++CurrentAmount;
    OnSingleTaskCompleted.Invoke(this);
    if (CurrentAmount >= RequiredAmount)
        Complete();
}

void CheckpointMission::SingleTaskCompleted()
{
    CountCompletedTask();
    SetupNextObjective();
}
} // namespace sky
