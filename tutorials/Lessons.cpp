// The six lessons' scripts (each step as the lesson's own header tells it).
#include "boosters/BoostersController.h"
#include "engine/prefs/PlayerPrefs.h"
#include "flight/AeroplaneController.h"
#include "flight/GameController.h"
#include "flight/GameSpeedScaler.h"
#include "missions/Mission.h"
#include "missions/MissionWaypoint.h"
#include "missions/Quest.h"
#include "progress/Enums.h"
#include "progress/PersistenGameData.h"
#include "progress/StaticVariables.h"
#include "tutorials/AllControlsTutorial.h"
#include "tutorials/AltitudeTutorial.h"
#include "tutorials/CrashTutorial.h"
#include "tutorials/LandingTutorial.h"
#include "tutorials/SpeedMultiplierTutorial.h"
#include "tutorials/TakeOffTutorial.h"
#include "tutorials/TutorialController.h"

namespace sky
{
namespace
{
constexpr int kTilt = static_cast<int>(Enums::ControlType::Tilt);
constexpr int kJoyStick = static_cast<int>(Enums::ControlType::JoyStick);

Mission* RunningMission()
{
    Quest* q = Quest::Existing();
    return q ? q->m_Mission.Get() : nullptr;
}

GameController* Game() { return GameController::Instance.Get(); }
} // namespace

// ---- AllControlsTutorial ---------------------------------------------------------------

Routine AllControlsTutorial::TutorialInit()
{
    co_await Wait(3);
    PlayTutorial("ThrottleAnimation", Text("Tutorial.ThrottleAnimation"));
    co_await Wait(1);
    co_await FreezeAndWait();
    if (Abandoned())
        co_return;
    StopTutorial();
    co_await Wait(2.5f);

    int scheme = Scheme();
    if (scheme == kJoyStick)
    {
        PlayTutorial("JoyStickPitch", Text("Tutorial.JoyStickPitch"));
        co_await Wait(1);
        co_await FreezeAndWait();
        if (Abandoned())
            co_return;
        StopTutorial();
        co_await Wait(2.5f);
        PlayTutorial("JoyStickRoll", Text("Tutorial.JoyStickRoll"));
        co_await Wait(1);
        co_await FreezeAndWait();
        if (Abandoned())
            co_return;
        StopTutorial();
    }
    else if (scheme == kTilt)
    {
        PlayTutorial("TiltPitchAnimation", Text("Tutorial.TiltPitchAnimation"));
        co_await Wait(1);
        StopTutorial();
        co_await Wait(2.5f);
        PlayTutorial("TiltRollAnimation", Text("Tutorial.TiltRollAnimation"));
        co_await Wait(2.25f);
        StopTutorial();
    }
    else
        co_await Wait(2.5f);

    if (!PlayerPrefs::HasKey("BoosterTutorial"))
    {
        co_await Wait(3);
        // The booster row comes up at take-off: the prompt waits for it.
        co_await WaitUntil{[this] {
            AeroplaneController* ac = m_aeroplaneController.Get();
            return !ac || ac->m_HasTakenFlight;
        }};
        if (PlayerPrefs::GetInt("Boo_LoopTheLoop") == 0)
        {
            PlayerPrefs::SetInt("Boo_LoopTheLoop", 1);
            if (BoostersController* b = BoostersController::Existing())
            {
                b->SetAvailableBoostersTxts();
                b->SetBoostersBtns();
            }
        }
        PlayTutorial("BoosterTutorial", Text("Tutorial.BoosterTutorial"));
        co_await Wait(1);
        co_await FreezeAndWait();
        if (Abandoned())
            co_return;
        StopTutorial();
        co_await Wait(12);
    }
    co_await Wait(2.5f);

    PlayTutorial("CameraRotationAnimation", Text("Tutorial.CameraRotationAnimation"));
    co_await Wait(2);
    co_await WaitUntil{[this] { return m_InteractedWithTutorial; }};
    StopTutorial();
    co_await Wait(2.5f);

    if (PersistenGameData* data = PersistenGameData::Existing())
        data->SaveSettingsData();
    if (Mission* m = RunningMission())
        m->FirstMissionTutorialCompleted();
}

// ---- TakeOffTutorial -------------------------------------------------------------------

Routine TakeOffTutorial::TutorialInit()
{
    co_await Wait(3);
    PlayTutorial("ThrottleTakeOff", Text("Tutorial.ThrottleTakeOff"));
    co_await Wait(1);
    co_await FreezeAndWait();
    if (Abandoned())
        co_return;
    StopTutorial();
    co_await WaitUntil{[] {
        GameController* gc = Game();
        return !gc || !gc->noPitchAccess;
    }};
    int scheme = Scheme();
    if (scheme == kJoyStick)
    {
        PlayTutorial("TakeOffJoyStick", Text("Tutorial.TakeOffJoyStick"));
        co_await Wait(1);
        co_await FreezeAndWait();
        if (Abandoned())
            co_return;
        StopTutorial();
    }
    else if (scheme == kTilt)
    {
        PlayTutorial("TakeOffTilt", Text("Tutorial.TakeOffTilt"));
        co_await Wait(2);
        StopTutorial();
    }
}

// ---- LandingTutorial -------------------------------------------------------------------

void LandingTutorial::OnEnable()
{
    Tutorial::OnEnable();
    MissionWaypoint::PlaneNearby.Add(this, &LandingTutorial::OnPlaneNearby);
}

void LandingTutorial::OnDisable()
{
    MissionWaypoint::PlaneNearby.Remove(this, &LandingTutorial::OnPlaneNearby);
    Tutorial::OnDisable();
}

void LandingTutorial::OnPlaneNearby()
{
    Mission* m = RunningMission();
    if (m && (m->RequiredAmount - m->CurrentAmount == 2 || m->RequiredAmount == 1))
    {
        BeginTutorial();
        MissionWaypoint::PlaneNearby.Remove(this, &LandingTutorial::OnPlaneNearby);
    }
}

Routine LandingTutorial::TutorialInit()
{
    co_await WaitUntil{[this] { return m_BeginTutorial; }};
    PlayTutorial("ThrottleLanding", Text("Tutorial.ThrottleLanding"));
    co_await Wait(1);
    co_await FreezeAndWait();
    if (Abandoned())
        co_return;
    StopTutorial();
    co_await Wait(2);
    int scheme = Scheme();
    if (scheme == kJoyStick)
    {
        PlayTutorial("LandingJoyStick", Text("Tutorial.LandingJoyStick"));
        co_await Wait(1);
        co_await FreezeAndWait();
        if (Abandoned())
            co_return;
        StopTutorial();
        co_await Wait(2.5f);
    }
    else if (scheme == kTilt)
    {
        PlayTutorial("LandingTilt", Text("Tutorial.LandingTilt"));
        co_await Wait(2);
        StopTutorial();
        co_await Wait(2.5f);
    }
    else
        co_await Wait(2.5f);
    PlayTutorial("BrakesAnimation", Text("Tutorial.BrakesAnimation"));
    co_await FreezeAndWait();
    if (Abandoned())
        co_return;
    StopTutorial();
}

// ---- SpeedMultiplierTutorial -----------------------------------------------------------

Routine SpeedMultiplierTutorial::TutorialInit()
{
    StaticVariables::AllowSpeedOffTutNow = false;
    co_await Wait(4);
    // The speed buttons come up at take-off (on the ground the game runs at normal speed).
    co_await WaitUntil{[this] {
        AeroplaneController* ac = m_aeroplaneController.Get();
        return !ac || ac->m_HasTakenFlight;
    }};
    GameSpeedScaler* speed = GameSpeedScaler::Existing();
    if (speed)
    {
        speed->ToggleGameSpeed(1);
        speed->SetOnlyxXBtnInteractble(1);
    }
    PlayTutorial("SpeedMultiplierOn", Text("Tutorial.SpeedMultiplierOn"));
    co_await Wait(1);
    co_await FreezeAndWait();
    if (Abandoned())
        co_return;
    StopTutorial();
    co_await WaitUntil{[] { return StaticVariables::AllowSpeedOffTutNow; }};
    if ((speed = GameSpeedScaler::Existing()))
    {
        speed->ToggleGameSpeed(2);
        speed->SetOnlyxXBtnInteractble(0);
    }
    PlayTutorial("SpeedMultiplierOff", Text("Tutorial.SpeedMultiplierOff"));
    co_await Wait(1);
    co_await FreezeAndWait();
    if (Abandoned())
        co_return;
    StopTutorial();
    if ((speed = GameSpeedScaler::Existing()))
        speed->SetAllxXBtnsInteractble();
    StopTutorial();
}

// ---- AltitudeTutorial ------------------------------------------------------------------

Routine AltitudeTutorial::TutorialInit()
{
    if (PlayerPrefs::HasKey("AltitudeTutorial"))
        co_return;
    if (MissionWaypoint* wp = MissionWaypoint::Existing())
        wp->SetWayPointIndicator(false);
    co_await Wait(4);
    PersistenGameData* data = PersistenGameData::Existing();
    if (data && data->CheckIfTutorialAlreadyExists("AltitudeTutorial"))
        co_return;
    if (TutorialController* t = TutorialController::Existing())
        if (GameObject* ok = t->TutorialOkayButton.Get())
            ok->SetActive(true);
    if (GameSpeedScaler* speed = GameSpeedScaler::Existing())
        speed->ToggleGameSpeed(1);
    PlayTutorial("AltitudeTutorial", Text("Tutorial.AltitudeTutorial"));
    co_await Wait(1);
    co_await FreezeAndWait();
    if (Abandoned())
        co_return;
    StopTutorial();
}

// ---- CrashTutorial ---------------------------------------------------------------------

void CrashTutorial::OnEnable()
{
    Tutorial::OnEnable();
    Mission::OnSingleTaskCompleted.Add(this, &CrashTutorial::OnTaskCompleted);
}

void CrashTutorial::OnDisable()
{
    Mission::OnSingleTaskCompleted.Remove(this, &CrashTutorial::OnTaskCompleted);
    Tutorial::OnDisable();
}

void CrashTutorial::TriggerCrashTutorial()
{
    Mission* m = RunningMission();
    if (m && m->CurrentAmount == 1)
        m_BeginTutorial = true;
}

Routine CrashTutorial::TutorialInit()
{
    co_await WaitUntil{[this] { return m_BeginTutorial; }};
    co_await Wait(3);
    PlayTutorial("BrakesAnimation", Text("Tutorial.CrashBrakes"));
    co_await FreezeAndWait();
    if (Abandoned())
        co_return;
    StopTutorial();
}
} // namespace sky
