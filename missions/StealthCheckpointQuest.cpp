/*
 * Turns the height above ground into a side bar reading and a countdown that can end the mission.
 * InMissionProcess measures the height and hands it to ApplyHeight, which starts Countdown above
 * the limit and calls StopCountdown once back at or below it. The routine handle is the shared
 * state that tells whether a countdown is on. The height rule needs the HUD found by
 * MissionStarted, and HUD calls go through LiveHud, so they are skipped once it has gone.
 */
#include "missions/StealthCheckpointQuest.h"
#include "progress/Screens.h"

#include "engine/core/Texts.h"
#include "flight/AeroplaneController.h"
#include "flight/GameController.h"
#include "flight/GroundDistance.h"

namespace sky
{
namespace
{
// The HUD the mission started with, while it lives.
GamePlayHud* LiveHud(GamePlayHud* atStart) { return atStart ? GamePlayHud::Existing() : nullptr; }
} // namespace

void StealthCheckpointQuest::Start()
{
    StopCountdown();
    CheckpointQuest::Start();
    AeroplaneController::OnPlaneHasTakenFlight.Add(this, &StealthCheckpointQuest::EnableMissionUIObjects);
}

void StealthCheckpointQuest::Unsubscribe()
{
    CheckpointQuest::Unsubscribe();
    AeroplaneController::OnPlaneHasTakenFlight.Remove(this, &StealthCheckpointQuest::EnableMissionUIObjects);
}

void StealthCheckpointQuest::MissionStarted(AeroplaneController* aeroplaneController)
{
    m_AeroplaneController = aeroplaneController;
    m_gamePlayUIController = GamePlayHud::Existing();
}

void StealthCheckpointQuest::EnableMissionUIObjects()
{
    if (GamePlayHud* hud = LiveHud(m_gamePlayUIController))
        hud->EnableLeftSideBar(true, Texts::Get("StayLow.Bar"));
}

void StealthCheckpointQuest::InMissionProcess()
{
    if (!LiveHud(m_gamePlayUIController))
        return;
    GameController* gc = GameController::Instance.Get();
    GroundDistance* gd = gc ? gc->GroundDistance.Get() : nullptr;
    // Without a ground sensor the last known height is used again, so a countdown already running
    // is not cancelled by a missing reading.
    ApplyHeight(gd ? gd->DistanceToGround : DistoGround);
}

void StealthCheckpointQuest::ApplyHeight(float heightAboveGround)
{
    DistoGround = heightAboveGround;
    // The bar shows the share of the limit in use: 300 under a limit of 600 gives 0.5. A limit of
    // 0 gives 0 rather than a division by zero.
    if (GamePlayHud* hud = LiveHud(m_gamePlayUIController))
        hud->UpdateLeftSideBar(maxMissionHeight != 0 ? DistoGround / maxMissionHeight : 0, Color(0, 1, 0, 1),
                               Color(1, 0, 0, 1));
    if (DistoGround > maxMissionHeight)
    {
        // This runs again and again while the aircraft is too high; without the test each pass
        // would start another countdown.
        if (!routine.IsRunning())
            routine = StartCoroutine(Countdown(m_CountdownSeconds));
    }
    else if (routine.IsRunning())
        StopCountdown();
}

void StealthCheckpointQuest::StopCountdown()
{
    if (routine.IsRunning())
        StopCoroutine(routine);
    routine = {};
    if (GamePlayHud* hud = LiveHud(m_gamePlayUIController))
        hud->EnableFyingHighWarningText(false, "");
}

Routine StealthCheckpointQuest::Countdown(int seconds)
{
    int counter = seconds;
    if (GamePlayHud* hud = LiveHud(m_gamePlayUIController))
        hud->EnableFyingHighWarningText(true, Texts::Get("StayLow.Warning"));
    // Zero is shown for a second too: a start of 10 shows 10 down to 0, eleven waits in all,
    // before TimeOut is raised. Stopping the routine earlier means TimeOut is not reached.
    while (counter >= 0)
    {
        if (GamePlayHud* hud = LiveHud(m_gamePlayUIController))
            hud->UpdatemFyingHighInformationText(Texts::Format("StayLow.Countdown", {std::to_string(counter)}));
        co_await WaitForSeconds{1};
        --counter;
    }
    TimeOut.Invoke();
}
} // namespace sky
