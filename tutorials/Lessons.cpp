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
// Scheme() returns a plain int, so both values are cast here; Off matches neither.
constexpr int kTilt = static_cast<int>(Enums::ControlType::Tilt);
constexpr int kJoyStick = static_cast<int>(Enums::ControlType::JoyStick);

// Null when there is no quest or the quest holds no mission, so callers test the result before
// reading its amounts.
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
    co_await Ask("ThrottleAnimation");
    if (Abandoned())
        co_return;
    co_await Wait(2.5f);

    // Stick steps use Ask, which freezes until the stick answers and may abandon the lesson. Tilt
    // steps use Show, which runs for a fixed time without a freeze and so needs no Abandoned()
    // check.
    int scheme = Scheme();
    if (scheme == kJoyStick)
    {
        co_await Ask("JoyStickPitch");
        if (Abandoned())
            co_return;
        co_await Wait(2.5f);
        co_await Ask("JoyStickRoll");
        if (Abandoned())
            co_return;
    }
    else if (scheme == kTilt)
    {
        co_await Show("TiltPitchAnimation", 1);
        co_await Wait(2.5f);
        co_await Show("TiltRollAnimation", 2.25f);
    }
    else
        co_await Wait(2.5f);

    // ProcessThisInput stores this key when the prompt is answered, not when it is shown, so a
    // player who leaves before answering gets the block again.
    if (!PlayerPrefs::HasKey("BoosterTutorial"))
    {
        co_await Wait(3);
        // The booster row comes up at take-off: the prompt waits for it.
        co_await WaitUntil{[this] {
            AeroplaneController* ac = m_aeroplaneController.Get();
            return !ac || ac->m_HasTakenFlight;
        }};
        // A stored 0 becomes 1 so that there is a booster to press; any other value is kept. The
        // write comes before the refresh of the row's texts and buttons.
        if (PlayerPrefs::GetInt("Boo_LoopTheLoop") == 0)
        {
            PlayerPrefs::SetInt("Boo_LoopTheLoop", 1);
            if (BoostersController* b = BoostersController::Existing())
            {
                b->SetAvailableBoostersTxts();
                b->SetBoostersBtns();
            }
        }
        co_await Ask("BoosterTutorial");
        if (Abandoned())
            co_return;
        co_await Wait(12);
    }
    co_await Wait(2.5f);

    // Not an Ask, so the time scale is left alone and the aircraft flies on while the player turns
    // the view. A drag during the first 2 seconds already sets the flag, but the prompt still
    // stays up for those 2 seconds.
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
    co_await Ask("ThrottleTakeOff");
    if (Abandoned())
        co_return;
    // The wait runs unfrozen because the aircraft must gain speed before pitch is allowed; Ask has
    // already restored the time scale. A missing game controller ends the wait instead of holding
    // the script.
    co_await WaitUntil{[] {
        GameController* gc = Game();
        return !gc || !gc->noPitchAccess;
    }};
    int scheme = Scheme();
    if (scheme == kJoyStick)
        co_await Ask("TakeOffJoyStick");
    else if (scheme == kTilt)
        co_await Show("TakeOffTilt", 2);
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
    // With 5 objectives required, this passes at 3 done, since 5 - 3 = 2. A mission with a single
    // objective can never have 2 left, hence the second test.
    if (m && (m->RequiredAmount - m->CurrentAmount == 2 || m->RequiredAmount == 1))
    {
        // Only the flag is set here: the script has been waiting on it since the aircraft
        // appeared. Unsubscribing keeps later waypoints from repeating the test.
        BeginTutorial();
        MissionWaypoint::PlaneNearby.Remove(this, &LandingTutorial::OnPlaneNearby);
    }
}

Routine LandingTutorial::TutorialInit()
{
    // The flag stays set once raised, so an approach that comes before this line is reached is not
    // lost.
    co_await WaitUntil{[this] { return m_BeginTutorial; }};
    co_await Ask("ThrottleLanding");
    if (Abandoned())
        co_return;
    co_await Wait(2);
    int scheme = Scheme();
    if (scheme == kJoyStick)
    {
        co_await Ask("LandingJoyStick");
        if (Abandoned())
            co_return;
    }
    else if (scheme == kTilt)
        co_await Show("LandingTilt", 2);
    co_await Wait(2.5f);
    co_await Ask("BrakesAnimation", 0);
}

// ---- SpeedMultiplierTutorial -----------------------------------------------------------

Routine SpeedMultiplierTutorial::TutorialInit()
{
    // The flag is static and outlives a mission; a true left from an earlier flight would bring up
    // the second prompt at once.
    StaticVariables::AllowSpeedOffTutNow = false;
    co_await Wait(4);
    // The speed buttons come up at take-off (on the ground the game runs at normal speed).
    co_await WaitUntil{[this] {
        AeroplaneController* ac = m_aeroplaneController.Get();
        return !ac || ac->m_HasTakenFlight;
    }};
    if (GameSpeedScaler* speed = GameSpeedScaler::Existing())
    {
        // Speed and buttons are set before Ask, so the one speed button left pressable is the one
        // the prompt wants.
        speed->ToggleGameSpeed(1);
        speed->SetOnlyxXBtnInteractble(1);
    }
    co_await Ask("SpeedMultiplierOn");
    if (Abandoned())
        co_return;
    co_await WaitUntil{[] { return StaticVariables::AllowSpeedOffTutNow; }};
    if (GameSpeedScaler* speed = GameSpeedScaler::Existing())
    {
        speed->ToggleGameSpeed(2);
        speed->SetOnlyxXBtnInteractble(0);
    }
    co_await Ask("SpeedMultiplierOff");
    if (Abandoned())
        co_return;
    if (GameSpeedScaler* speed = GameSpeedScaler::Existing())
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
    {
        // Seen before but never answered: no prompt, and the indicator back for the flight.
        if (MissionWaypoint* wp = MissionWaypoint::Existing())
            wp->SetWayPointIndicator(true);
        co_return;
    }
    // The button must be active before Ask: for this key PromptControlAvailable tests the button
    // itself, and a hidden one would make the lesson abandon on the first frozen frame.
    if (TutorialController* t = TutorialController::Existing())
        if (GameObject* ok = t->TutorialOkayButton.Get())
            ok->SetActive(true);
    if (GameSpeedScaler* speed = GameSpeedScaler::Existing())
        speed->ToggleGameSpeed(1);
    co_await Ask("AltitudeTutorial");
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
    // The count is read from the running mission, not from the event's argument. Nothing lowers
    // the flag again, so a second objective finished during the 3 second wait does not cancel the
    // lesson.
    if (m && m->CurrentAmount == 1)
        m_BeginTutorial = true;
}

Routine CrashTutorial::TutorialInit()
{
    co_await WaitUntil{[this] { return m_BeginTutorial; }};
    co_await Wait(3);
    // Same key as the landing lesson's last step, so the same brake control is lifted and the same
    // input answers it; only the text differs. A read time of 0 freezes the game as soon as the
    // prompt is up.
    co_await Ask("BrakesAnimation", 0, "Tutorial.CrashBrakes");
}
} // namespace sky
