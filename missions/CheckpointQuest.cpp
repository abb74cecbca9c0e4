/*
 * Turns a catalogue mission into a running one and wires it to the aircraft. Init builds the
 * working copy first, because TutorialsSetup reads its flags from m_Mission and does nothing
 * without one. Start then subscribes the mission itself to the flight events, so take-off,
 * objectives, crashes and time-outs go straight to it, while the quest keeps the aircraft that
 * FixedUpdate needs before it runs InMissionProcess.
 */
#include "missions/CheckpointQuest.h"

#include "engine/core/ComponentTypes.h"

#include "engine/core/GameObject.h"
#include "flight/AeroplaneController.h"
#include "flight/GameController.h"
#include "missions/CheckpointMission.h"
#include "progress/StaticVariables.h"

namespace sky
{
CheckpointQuest::CheckpointQuest()
{
    m_RequiredTimeInsideGreenZone = 18;
    m_MissionFailedDelay = 3.5f;
}

// Lessons are the tutorials' behaviours, above the missions: they are attached by their
// registered type name, as content names them.
void CheckpointQuest::AttachLesson(const char* typeName)
{
    if (std::unique_ptr<Component> lesson = ComponentTypes::Create(typeName))
        gameObject()->AddComponent(std::move(lesson));
}

void CheckpointQuest::Init(Mission* mission)
{
    MissionTypeSetup(mission);
    TutorialsSetup();
}

void CheckpointQuest::MissionTypeSetup(Mission* mission)
{
    if (mission)
        SetWorkingCopy(Mission::Build<CheckpointMission>(*mission));
}

void CheckpointQuest::TutorialsSetup()
{
    Mission* m = m_Mission.Get();
    if (!m)
        return;
    if (StaticVariables::currentSelectedMode == Modes::Tutorial)
    {
        switch (StaticVariables::LevelId)
        {
        case 0: AttachLesson("AllControlsTutorial"); break;
        case 1: AttachLesson("TakeOffTutorial"); break;
        case 2: AttachLesson("LandingTutorial"); break;
        default: break;
        }
        // The speed lesson comes on top of the level's own: level 1 with SpeedTut gets both
        // TakeOffTutorial and SpeedMultiplierTutorial.
        if (m->SpeedTut)
            AttachLesson("SpeedMultiplierTutorial");
    }
    // The next two lessons depend on the mission type alone, whatever the selected mode.
    if (m->MissionType == Enums::MissionType::StayLow)
        AttachLesson("AltitudeTutorial");
    if (m->MissionType == Enums::MissionType::Crash)
        AttachLesson("CrashTutorial");
}

void CheckpointQuest::Start()
{
    Mission* m = m_Mission.Get();
    if (!m)
        return;
    OnMissionStatusChanged.Invoke("Start", m->missionNumber);
    SetRunwayLights(true);
    // The member pointers name Mission, but the calls are virtual, so a derived working copy's
    // overrides run.
    AeroplaneController::OnPlaneHasTakenFlight.Add(m, &Mission::SetupNextObjective);
    AeroplaneController::OnObjectiveCompleted.Add(m, &Mission::CheckpointReached);
    AeroplaneController::Crashed.Add(m, &Mission::MissionFailed);
    TimeOut.Add(m, &Mission::MissionFailed);
    AeroplaneController::PlaneInstantiated.Add(this, &CheckpointQuest::OnPlaneInstantiated);
    // The aircraft may not exist yet: the controller's reference is tried first, then a scene
    // search, and failing both OnPlaneInstantiated stores it on creation.
    GameController* gc = GameController::Instance.Get();
    AeroplaneController* ac = gc ? gc->aeroplaneController.Get() : nullptr;
    if (!ac)
        ac = FindObjectOfType<AeroplaneController>();
    if (ac)
        MissionStarted(ac);
}

void CheckpointQuest::Unsubscribe()
{
    // The removals here must match the object and method pairs added in Start, as the events are
    // static and outlive the quest.
    Quest::Unsubscribe();
    if (Mission* m = WorkingCopy())
        TimeOut.Remove(m, &Mission::MissionFailed);
    AeroplaneController::PlaneInstantiated.Remove(this, &CheckpointQuest::OnPlaneInstantiated);
}

void CheckpointQuest::FixedUpdate()
{
    Mission* m = m_Mission.Get();
    if (m && !m->IsCompleted && m_AeroplaneController)
        InMissionProcess();
}

void CheckpointQuest::MissionStarted(AeroplaneController* aeroplaneController)
{
    m_AeroplaneController = aeroplaneController;
}

void CheckpointQuest::OnPlaneInstantiated(AeroplaneController* ac) { m_AeroplaneController = ac; }
} // namespace sky
