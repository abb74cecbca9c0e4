/*
 * Runs the two quests in which the player keeps a distance from another aircraft. Each update
 * measures the range through ObjectiveRange and hands it to the virtual ApplyDistance, where
 * following fills a progress bar and escorting watches a limit. Both share one countdown routine,
 * whose end raises TimeOut. Success goes through the working mission's SingleTaskCompleted, which
 * completes it once enough tasks are counted.
 */
#include "missions/PlaneFollowQuest.h"
#include "progress/Screens.h"

#include "engine/core/Texts.h"
#include "engine/core/Time.h"
#include "flight/AeroplaneController.h"
#include "missions/MissionWaypoint.h"
#include "missions/ObjectiveRange.h"

namespace sky
{
namespace
{
constexpr float kFollowFarthest = 2500;
constexpr float kSecretsNear = 500;
constexpr float kSecretsFar = 1500;
// From empty, the bar takes about 2500 steps inside the band to fill.
constexpr float kSecretsPerStep = 0.0004f;
constexpr float kEscortRange = 1000;
constexpr int kFollowCountdown = 20;

// Whole seconds are cut off, not rounded: 59.9 gives 00:59 and 75.4 gives 01:15. Negative time
// shows as 00:00.
std::string Clock(float seconds)
{
    int s = seconds > 0 ? static_cast<int>(seconds) : 0;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", s / 60, s % 60);
    return buf;
}
} // namespace

void AiPlaneFollowMission::SetupNextObjective()
{
    CheckpointMission::SetupNextObjective();
    if (MissionWaypoint* w = MissionWaypoint::Existing())
        w->m_Offset = Vector3(0, 150, 0);
    Objective* o = ObjectiveAt(CurrentAmount);
    GameObject* marker = o ? o->InstantiatedCheckPointObject.Get() : nullptr;
    GameObject* location = o ? o->ObjectiveLocation.Get() : nullptr;
    // This comes after the base call, so that a marker made or shown there is the one moved.
    if (marker && location)
        marker->transform()->SetPosition(location->transform()->position());
}

void AiPlaneFollowMission::SingleTaskCompleted()
{
    ++CurrentAmount;
    if (CurrentAmount >= RequiredAmount)
        Complete();
}

void PlaneFollowQuest::MissionTypeSetup(Mission* mission)
{
    if (mission)
        SetWorkingCopy(Mission::Build<AiPlaneFollowMission>(*mission));
}

void PlaneFollowQuest::Start()
{
    CheckpointQuest::Start();
    AeroplaneController::OnPlaneHasTakenFlight.Add(this, &PlaneFollowQuest::EnableMissionUIObjects);
}

void PlaneFollowQuest::Unsubscribe()
{
    CheckpointQuest::Unsubscribe();
    AeroplaneController::OnPlaneHasTakenFlight.Remove(this, &PlaneFollowQuest::EnableMissionUIObjects);
}

void PlaneFollowQuest::MissionStarted(AeroplaneController* aeroplaneController)
{
    m_AeroplaneController = aeroplaneController;
    m_gamePlayUIController = GamePlayHud::Existing();
}

void PlaneFollowQuest::EnableMissionUIObjects()
{
    if (GamePlayHud* hud = GamePlayHud::Existing())
    {
        hud->EnableLeftSideBar(true, Texts::Get("Secrets.Bar"));
        hud->EnableMidScreenBar(true, Texts::Get("Follow.Distance"), "Secrets");
    }
}

float PlaneFollowQuest::Distance() { return ObjectiveRange::FromAircraft(m_Mission.Get()); }

void PlaneFollowQuest::InMissionProcess() { ApplyDistance(Distance()); }

void PlaneFollowQuest::ApplyDistance(float d)
{
    Mission* m = m_Mission.Get();
    AeroplaneController* ac = m_AeroplaneController.Get();
    if (!m)
        return;
    // Tested before the distance, so a full bar completes the task on the next step even if the
    // target is then out of range.
    if (m_progress > 1)
    {
        m->SingleTaskCompleted();
        return;
    }
    // A distance of -1 means no target. Nothing is counted before take-off either, so waiting near
    // the target on the ground starts no countdown.
    if (d < 0 || d >= kFollowFarthest || !ac || !ac->m_HasTakenFlight)
        return;
    GamePlayHud* hud = GamePlayHud::Existing();
    if (hud)
        hud->UpdateMidScreeBar(d / kFollowFarthest);
    if (d > kSecretsNear && d < kSecretsFar)
    {
        m_progress += kSecretsPerStep;
        if (hud)
            hud->UpdateLeftSideBar(m_progress);
        // Getting back into the band cancels the countdown; a later approach starts again from the
        // full 20.
        if (routine.IsRunning())
            StopCountdown();
    }
    else if (d < kSecretsNear && !routine.IsRunning())
        routine = StartCoroutine(Countdown(kFollowCountdown));
}

void PlaneFollowQuest::StopCountdown()
{
    if (GamePlayHud* hud = GamePlayHud::Existing())
        hud->EnableFyingHighWarningText(false, "");
    if (routine.IsRunning())
        StopCoroutine(routine);
    // The handle is cleared so that IsRunning reads false and a new countdown can start.
    routine = {};
}

Routine PlaneFollowQuest::Countdown(int seconds)
{
    return CountdownWith(seconds, "Secrets.Warning", "Secrets.Countdown");
}

Routine PlaneFollowQuest::CountdownWith(int seconds, const char* warningKey, const char* countdownKey)
{
    int counter = seconds;
    if (GamePlayHud* hud = GamePlayHud::Existing())
        hud->EnableFyingHighWarningText(true, Texts::Get(warningKey));
    // Zero is shown too: starting from 20, the loop makes 21 one-second waits before TimeOut is
    // raised.
    while (counter >= 0)
    {
        if (GamePlayHud* hud = GamePlayHud::Existing())
            hud->UpdatemFyingHighInformationText(Texts::Format(countdownKey, {std::to_string(counter)}));
        co_await WaitForSeconds{1};
        --counter;
    }
    TimeOut.Invoke();
}

void PlaneEscortQuest::EnableMissionUIObjects()
{
    if (GamePlayHud* hud = GamePlayHud::Existing())
    {
        hud->EnableMidScreenBar(true, Texts::Get("Follow.Distance"), "Escort");
        hud->UpdateTimeText(true, "");
    }
}

// Reached from LateUpdate and through the inherited InMissionProcess. It adds nothing up, unlike
// the follow rule, so a repeated call with the same distance changes nothing.
void PlaneEscortQuest::ApplyDistance(float d)
{
    AeroplaneController* ac = m_AeroplaneController.Get();
    if (d < 0)
        return;
    if (GamePlayHud* hud = GamePlayHud::Existing())
        hud->UpdateMidScreeBar(d / kFollowFarthest);
    // m_InRange latches: once the escort has begun, leaving the range starts the countdown but
    // does not stop the clock.
    if (!m_InRange)
    {
        if (ac && ac->m_HasTakenFlight && d < kEscortRange)
            m_InRange = true;
        return;
    }
    if (d > kEscortRange && !routine.IsRunning())
        routine = StartCoroutine(Countdown(kFollowCountdown));
    else if (d <= kEscortRange && routine.IsRunning())
        StopCountdown();
}

void PlaneEscortQuest::LateUpdate()
{
    Mission* m = m_Mission.Get();
    if (!m || m->IsCompleted || m->IsFailed || !m_AeroplaneController)
        return;
    // Distance goes first, so the frame that brings the aircraft into range already counts on the
    // clock.
    ApplyDistance(Distance());
    RunClock(Time::deltaTime());
}

void PlaneEscortQuest::RunClock(float dt)
{
    Mission* m = m_Mission.Get();
    // The negative time left by the last frame also serves as the finished mark, so the task is
    // reported only once.
    if (!m || !m_InRange || m_MissionTime < 0)
        return;
    m_MissionTime -= dt;
    if (GamePlayHud* hud = GamePlayHud::Existing())
        hud->UpdateTimeText(true, Clock(m_MissionTime));
    if (m_MissionTime < 0)
    {
        m->TurnOffAllObjectives();
        m->SingleTaskCompleted();
    }
}

Routine PlaneEscortQuest::Countdown(int seconds)
{
    return CountdownWith(seconds, "Escort.Warning", "Escort.Countdown");
}
} // namespace sky
