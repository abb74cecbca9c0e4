/*
 * Collects the components that belong to a newly announced aircraft and hands them to the speed
 * scaler, the camera, the HUD and the controls. Awake settles which instance stays before OnEnable
 * subscribes to the announcement, and GetCurrentActiveAeroplane then does the wiring in an order
 * that matters. LateUpdate keeps the pitch and roll locks current from the aircraft's speed and
 * flight state. A coroutine shared by drops and sprays brings the scene back from the cutscene to
 * flight.
 */
#include "flight/GameController.h"

#include "flight/CameraConfig.h"
#include "flight/FlightCameras.h"
#include "flight/MissionHooks.h"
#include "progress/Screens.h"

#include "ads/AdOnNoTouch.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "flight/AeroplaneAudio.h"
#include "flight/AeroplaneController.h"
#include "flight/AeroplaneUserControl2Axis.h"
#include "flight/ControlsController.h"
#include "flight/EngineBlownController.h"
#include "flight/FuelController.h"
#include "flight/GameSpeedScaler.h"
#include "flight/GroundDistance.h"
#include "progress/StaticVariables.h"

namespace sky
{
void GameController::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, crashCamFieldofView);
    SKY_FIELD(v, coinPickCashAddValue);
    SKY_FIELD(v, WaterObj);
    SKY_FIELD(v, Bridge_A);
    SKY_FIELD(v, FuelController);
    SKY_FIELD(v, m_UseAccessSettings);
    SKY_FIELD(v, m_speedLimitBeforeControl);
}

void GameController::Awake()
{
    // The duplicate marks itself before asking for destruction, because OnEnable may still run on
    // it; the flag keeps it from subscribing and wiring the aircraft a second time.
    if (Instance && Instance.Get() != this)
    {
        m_Duplicate = true;
        World::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void GameController::OnDestroy()
{
    // A duplicate also passes through here, so Instance is cleared only by the object that holds
    // it.
    if (Instance.Get() == this)
        Instance.Reset();
}

void GameController::OnEnable()
{
    if (!m_Duplicate)
        AeroplaneController::PlaneInstantiated.Add(this, &GameController::GetCurrentActiveAeroplane);
}

void GameController::OnDisable()
{
    AeroplaneController::PlaneInstantiated.Remove(this, &GameController::GetCurrentActiveAeroplane);
}

void GameController::Start()
{
    aeroplaneAudio = FindObjectOfType<AeroplaneAudio>();
    if (ControlsController* cc = ControlsController::Existing())
        if (GameObject* panel = cc->BoosterBtnsPanel.Get())
            panel->SetActive(false);
    // Both axes start locked. ProcessPitchAndRollAccess is what releases them, and it does nothing
    // while m_UseAccessSettings is off.
    noPitchAccess = true;
    noRollAccess = true;
}

// Runs at each announcement, with ac expected to be non-null. The camera handles have to be
// fetched before the scaler and the follow camera are given their references. Without a rig an
// error is logged and the camera handles keep their earlier values, while the rest of the wiring
// still happens.
void GameController::GetCurrentActiveAeroplane(AeroplaneController* ac)
{
    aeroplaneController = ac;
    // The announced aircraft's own sound; other aircraft in the scene have theirs.
    aeroplaneAudio = ac->GetComponent<AeroplaneAudio>();
    // An aircraft without a sound component of its own falls back to whichever one the scene
    // search returns.
    if (!aeroplaneAudio)
        aeroplaneAudio = FindObjectOfType<AeroplaneAudio>();
    cameraConfig = ac->GetComponent<CameraConfig>();

    ScreenManager* sc = ScreenManager::Existing();
    GameObject* rig = sc ? sc->MainPlaneCam() : nullptr;
    if (rig)
    {
        aeroplaneAutoCam = rig->GetComponentInChildren<AircraftCamera>(true);
        aeroplaneMainCamera = rig->GetComponentInChildren<Camera>(true);
        CameraFOVInterpolation = rig->GetComponentInChildren<FieldOfViewAnimator>(true);
        GroundDistance = rig->GetComponentInChildren<sky::GroundDistance>(true);
        if (sky::GroundDistance* gd = GroundDistance.Get())
            gd->SetEnabled(true);
    }
    else
        Debug::LogError("GameController: the screen manager has no MainPlaneCam rig");

    if (GamePlayHud* hud = GamePlayHud::Existing())
        hud->SetMinimapPlayer(ac->transform());

    MissionRules* missions = MissionRules::Existing();
    Behaviour* mission = missions ? missions->CurrentMission() : nullptr;
    // The handle is filled in only for crash missions; for other types it stays as it was, so
    // readers must check it.
    if (mission && missions->TypeOf(mission) == Enums::MissionType::Crash)
        engineBlownController = ac->GetComponent<EngineBlownController>();

    GameSpeedScaler* scaler = GameSpeedScaler::Instance();
    // SetReferences comes first because it records this aircraft's engine power as the power of
    // factor 1. SetToNormal then writes power and time scale through those references; in the
    // reverse order it would act on the previous aircraft.
    scaler->SetReferences(ac, aeroplaneAutoCam.Get(), aeroplaneAudio.Get(), ac->m_MaxEnginePower);
    scaler->SetToNormal();

    if (AircraftCamera* cam = aeroplaneAutoCam.Get())
        cam->SetPlayerVehicle(ac);

    if (GameObject* water = WaterObj.Get())
        if (Collider* c = water->GetComponent<Collider>())
            c->SetEnabled(true);
    // The bridge is shown for every aircraft here; the check at the end of this method hides it
    // again for one Rescue level, so that check has to stay after this line.
    if (GameObject* bridge = Bridge_A.Get())
        bridge->SetActive(true);

    GamePlayHud* hud = GamePlayHud::Existing();
    if (hud)
        if (GameObject* p = hud->PanelObject(GamePlayHud::Panel::SpeedX))
            p->SetActive(false);
    ControlsController* cc = ControlsController::Existing();
    if (cc)
    {
        if (GameObject* panel = cc->BoosterBtnsPanel.Get())
            panel->SetActive(false);
        GameObject* wpObj = missions ? missions->WaypointObject() : nullptr;
        // The waypoint counts as disabled when there are no mission rules, when there is no
        // waypoint object, or when that object is inactive in the hierarchy.
        cc->isWaypointDisabled = !(wpObj && wpObj->activeInHierarchy());
    }

    StaticVariables::CoinPickCashAddValue = coinPickCashAddValue;
    if (hud)
        hud->PressResume();
    if (sky::FuelController* fuel = FuelController.Get())
        fuel->gameObject()->SetActive(true);

    if (StaticVariables::currentSelectedMode == Modes::Rescue && StaticVariables::LevelId == 3)
        if (GameObject* bridge = Bridge_A.Get())
            bridge->SetActive(false);
}

void GameController::LateUpdate() { ProcessPitchAndRollAccess(); }

// Recomputes the locks until both are open, after which the early return leaves them open even if
// the aircraft lands and slows down. Before take-off roll stays locked, so pitch is still
// re-evaluated each frame: with a limit of 250, a speed of 260 frees pitch and a drop to 240 locks
// it again. Taking flight opens both at once, whatever the speed.
void GameController::ProcessPitchAndRollAccess()
{
    AeroplaneController* ac = aeroplaneController.Get();
    if (!ac || !m_UseAccessSettings || !(noPitchAccess || noRollAccess))
        return;
    noPitchAccess = !ac->m_HasTakenFlight && ac->speed < m_speedLimitBeforeControl;
    noRollAccess = !ac->m_HasTakenFlight;
}

void GameController::UpdateRollAndPitchAngles(float maxRollAngle, float maxPitchAngle)
{
    AeroplaneController* ac = aeroplaneController.Get();
    if (!ac)
        return;
    if (AeroplaneUserControl2Axis* input = ac->GetComponent<AeroplaneUserControl2Axis>())
        input->UpdateRollAndPitchAnglesForMobileControll(maxRollAngle, maxPitchAngle);
}

void GameController::SwitchControls()
{
    TutorialInputs::Report("ControlToggle");
    ControlsController::Instance()->ToggleControlls();
}

void GameController::ResumeNextDrop() { StartCoroutine("ResumeForNextDropRoutine", ResumeForNextDropRoutine()); }
// The spray runs the same steps as the drop; only the name the coroutine is started under differs.
void GameController::ResumeNextSpray() { StartCoroutine("ResumeForNextSprayRoutine", ResumeForNextSprayRoutine()); }

// Waits a quarter of a second, then asks the mission whether more is to be dropped. If so, it
// counts the drop, starts the fade and waits again before swapping the cutscene for the flight
// view, so the fade has begun when the objects change.
Routine GameController::ResumeForNextDropRoutine()
{
    MissionRules* missions = MissionRules::Existing();
    currentMission = missions ? missions->CurrentMission() : nullptr;
    co_await WaitForSeconds{0.25f};
    // The mission is read again through its handle because it may have been destroyed during the
    // wait, in which case it reads null and both mission branches are skipped.
    Behaviour* mission = currentMission.Get();
    if (mission && missions->MoreToDrop(mission))
    {
        missions->CountDrop(mission);
        ScreenFade::TriggerFadeInOutIfAny();
        co_await WaitForSeconds{0.25f};
        if (GameObject* anim = StaticVariables::DropAnim.Get())
            anim->SetActive(false);
        missions->ReadyForNextDrop();
        // GroundDistance holds its warning back while this flag is set, so clearing it lets the
        // warning work again.
        StaticVariables::DropAnimActive = false;
        StaticVariables::CutSceneActive = false;
        if (AdOnNoTouch* ad = AdOnNoTouch::Existing())
            ad->ResetTouchTimer();
        if (Dashboard* dash = Dashboard::Existing())
            if (GameObject* g = dash->Object())
                g->SetActive(true);
        GamePlayHud* hud = GamePlayHud::Existing();
        if (hud)
        {
            if (GameObject* g = hud->PanelObject(GamePlayHud::Panel::Instructions))
                g->SetActive(true);
            if (GameObject* g = hud->PanelObject(GamePlayHud::Panel::CutSceneBorder))
                g->SetActive(false);
        }
        if (ScreenManager* sc = ScreenManager::Existing())
            if (GameObject* rig = sc->MainPlaneCam())
                rig->SetActive(true);
        if (ControlsController* cc = ControlsController::Existing())
            cc->TurnOnControlsForGameStart();
        if (hud)
            hud->ShowFlightInterfaceAfterDrop();
        if (GameSpeedScaler* s = GameSpeedScaler::Existing())
            s->SetToNormal();
        if (AeroplaneController* ac = aeroplaneController.Get())
            ac->Mobilize();
        if (hud)
            hud->SetInstructionsVisible(true);
        missions->SetWayPointIndicator(true);
    }
    else if (mission && missions->HasConstantDrop(mission))
        missions->ConstantDropOff();
    // The sound is restored on every path, including when there is no mission or nothing is left
    // to drop.
    if (AeroplaneAudio* audio = aeroplaneAudio.Get())
        audio->SetPlaneAudio_UnMute();
}

void GameController::InActiveCurrentPlane()
{
    // Both objects are deactivated rather than destroyed, so the handles to them remain usable.
    if (AeroplaneController* ac = aeroplaneController.Get())
        ac->gameObject()->SetActive(false);
    if (AircraftCamera* cam = aeroplaneAutoCam.Get())
        cam->gameObject()->SetActive(false);
}
} // namespace sky
