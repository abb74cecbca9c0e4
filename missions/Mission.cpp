/*
 * Fills a mission's working copy from its scene entry, finds the objective list that both use, and
 * ends the mission as completed or failed. CopyFrom stores a handle to the entry, and from then on
 * Objectives() leads to that entry's list, so ObjectiveAt and the marker helpers act on the same
 * objectives from either side. Complete and MissionFailed set their flag and stop fuel consumption
 * before they tell the quest, so code run by the quest already sees the final state.
 */
#include "missions/Mission.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "missions/Quest.h"
#include "progress/StaticVariables.h"

namespace sky
{

// InstantiatedCheckPointObject is left out on purpose of its role: it refers to a marker made at
// run time, not to a designer value.
void Objective::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, ObjectiveDescription);
    SKY_FIELD(v, ObjectiveIsCompleted);
    SKY_FIELD(v, ObjectiveLocation);
    SKY_FIELD(v, CheckPointObject);
    SKY_FIELD(v, InteractableObjectType);
    SKY_FIELD(v, InteractableObject);
    SKY_FIELD(v, CutSceneObject);
    SKY_FIELD(v, DropCam);
    SKY_FIELD(v, CheckPointAnim);
    SKY_FIELD(v, CPAnimLifetime);
}

// IsCompleted, IsFailed, DropCam and m_Source are not visited, so a visitor neither reads nor
// fills them.
void Mission::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, RequiredPlanes);
    SKY_FIELD(v, RequiredPlanesFreeFlow);
    SKY_FIELD(v, title);
    SKY_FIELD(v, missionNumber);
    SKY_FIELD(v, levelID);
    SKY_FIELD(v, AnalyticsLevelID);
    SKY_FIELD(v, name);
    SKY_FIELD(v, Description);
    SKY_FIELD(v, MissionType);
    SKY_FIELD(v, DropType);
    SKY_FIELD(v, Timing);
    SKY_FIELD(v, SpawnPoint);
    SKY_FIELD(v, StartCamTrans);
    SKY_FIELD(v, pathObject);
    SKY_FIELD(v, Reward);
    SKY_FIELD(v, InteractionRange);
    SKY_FIELD(v, m_MissionCompleteDelay);
    SKY_FIELD(v, m_MissionWaypointYOffset);
    SKY_FIELD(v, TakeOff);
    SKY_FIELD(v, Landing);
    SKY_FIELD(v, SpeedTut);
    SKY_FIELD(v, HasConstantDrop);
    SKY_FIELD(v, MultipleOnceDrops);
    SKY_FIELD(v, NoAltitudeWarn);
    SKY_FIELD(v, NoPitchAccess);
    SKY_FIELD(v, NoRollAccess);
    SKY_FIELD(v, NeedCheckpointsCounter);
    SKY_FIELD(v, NeedCoinsCounter);
    SKY_FIELD(v, HasStartAnim);
    SKY_FIELD(v, StartAnim);
    SKY_FIELD(v, StartAnimTime);
    SKY_FIELD(v, HasEndAnim);
    SKY_FIELD(v, EndAnim);
    SKY_FIELD(v, EndAnimTime);
    SKY_FIELD(v, RunWayLights);
    SKY_FIELD(v, MissionObjectives);
    SKY_FIELD(v, CurrentAmount);
    SKY_FIELD(v, RequiredAmount);
}

void Mission::Awake()
{
    // The list is replaced, not merged: in free flow an empty RequiredPlanesFreeFlow leaves
    // RequiredPlanes empty too.
    if (StaticVariables::isFreeFlow == 1)
        RequiredPlanes = RequiredPlanesFreeFlow;
}

// Copies field by field, so a new Mission field reaches working copies only when it is added here.
// The plane lists, levelID, AnalyticsLevelID, DropType, Timing and MultipleOnceDrops are not
// copied; read them from the catalogue entry.
void Mission::CopyFrom(Mission& c)
{
    m_Source = &c;
    Reward = c.Reward;
    MissionType = c.MissionType;
    SpawnPoint = c.SpawnPoint;
    StartCamTrans = c.StartCamTrans;
    IsCompleted = c.IsCompleted;
    IsFailed = c.IsFailed;
    CurrentAmount = c.CurrentAmount;
    RequiredAmount = c.RequiredAmount;
    m_MissionWaypointYOffset = c.m_MissionWaypointYOffset;
    Description = c.Description;
    name = c.name;
    title = c.title;
    Landing = c.Landing;
    TakeOff = c.TakeOff;
    SpeedTut = c.SpeedTut;
    HasConstantDrop = c.HasConstantDrop;
    NoAltitudeWarn = c.NoAltitudeWarn;
    NoPitchAccess = c.NoPitchAccess;
    NoRollAccess = c.NoRollAccess;
    missionNumber = c.missionNumber;
    pathObject = c.pathObject;
    HasStartAnim = c.HasStartAnim;
    StartAnim = c.StartAnim;
    StartAnimTime = c.StartAnimTime;
    HasEndAnim = c.HasEndAnim;
    EndAnim = c.EndAnim;
    EndAnimTime = c.EndAnimTime;
    RunWayLights = c.RunWayLights;
    NeedCheckpointsCounter = c.NeedCheckpointsCounter;
    NeedCoinsCounter = c.NeedCoinsCounter;
    InteractionRange = c.InteractionRange;
    m_MissionCompleteDelay = c.m_MissionCompleteDelay;
}

std::vector<Objective>& Mission::Objectives()
{
    // A zero id means the handle was never set, which marks a catalogue entry. A set id whose
    // Get() gives null means the entry is gone, so the two tests can't be merged.
    if (!m_Source.Id())
        return MissionObjectives;
    if (Mission* s = m_Source.Get())
        return s->MissionObjectives;
    // A reference has to be returned, so the copy's own list, emptied, stands in for the lost one.
    MissionObjectives.clear();
    return MissionObjectives;
}

Objective* Mission::ObjectiveAt(int index)
{
    std::vector<Objective>& list = Objectives();
    if (index < 0 || index >= static_cast<int>(list.size()))
        return nullptr;
    // The pointer goes into the vector's storage, so don't keep it across a change to the list's
    // size.
    return &list[static_cast<size_t>(index)];
}

void Mission::FirstMissionTutorialCompleted()
{
    // With both counters at their default of 0 the test holds and the mission completes at once.
    if (CurrentAmount >= RequiredAmount)
        Complete();
}

void Mission::Complete()
{
    IsCompleted = true;
    StaticVariables::StopFuelConsumption = true;
    if (Quest* q = Quest::Existing())
        q->MissionCompleted();
}

void Mission::MissionFailed()
{
    // One failure per flight: a second cause (a countdown running out after the crash) would
    // report the failure and run the failure screen's sequence again.
    bool again = IsFailed;
    IsFailed = true;
    StaticVariables::StopFuelConsumption = true;
    if (Quest* q = Quest::Existing(); q && !again)
        q->MissionFailed();
}

void Mission::TurnOnAllObjectives()
{
    for (Objective& o : Objectives())
        if (GameObject* g = o.InstantiatedCheckPointObject.Get())
            g->SetActive(true);
}

void Mission::TurnOffAllObjectives()
{
    for (Objective& o : Objectives())
        if (GameObject* g = o.InstantiatedCheckPointObject.Get())
            g->SetActive(false);
}

void Mission::TurnOffFirst_n_Objectives(int n)
{
    // With n = 2 this hides indexes 0 and 1. An n beyond the list is harmless, because ObjectiveAt
    // returns null there.
    for (int i = 0; i < n; ++i)
        if (Objective* o = ObjectiveAt(i))
            if (GameObject* g = o->InstantiatedCheckPointObject.Get())
                g->SetActive(false);
}

// Only the markers go; the objectives stay in the list, which belongs to the catalogue entry when
// called on a copy.
void Mission::DestroyAllObjectives()
{
    for (Objective& o : Objectives())
        if (GameObject* g = o.InstantiatedCheckPointObject.Get())
            World::Destroy(g);
}
} // namespace sky
