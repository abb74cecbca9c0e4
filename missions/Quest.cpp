/*
 * Carries a mission from its working copy to its ending, good or bad. A derived quest hands its
 * copy to SetWorkingCopy, and the other methods reach it through the m_Mission handle.
 * MissionCompleted saves the result first, then plays a timed ending with a camera, a panel and
 * the result screen; MissionFailed shows its message and freezes time after a delay. Both endings
 * restore gravity and game speed, and both use DelayAction for the last step. The IsCompleted flag
 * keeps a late failure from overriding a success.
 */
#include "missions/Quest.h"
#include "progress/Screens.h"

#include "boosters/BoostersController.h"
#include "engine/content/Content.h"
#include "engine/core/Texts.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "flight/AeroplaneAudio.h"
#include "flight/AeroplaneController.h"
#include "flight/CameraConfig.h"
#include "flight/ControlsController.h"
#include "flight/EngineBlownController.h"
#include "flight/GameController.h"
#include "flight/GameSpeedScaler.h"
#include "missions/InteractionManager.h"
#include "missions/LookAtConstraint.h"
#include "missions/MissionsManager.h"
#include "progress/PersistenGameData.h"
#include "progress/StaticVariables.h"

namespace sky
{
namespace
{
const Vector3 kMissionGravity(0, -9.81f, 0);

void StopEngineFailureAlarms()
{
    GameController* gc = GameController::Instance.Get();
    if (EngineBlownController* e = gc ? gc->engineBlownController.Get() : nullptr)
        e->SetEngineBlownSFX(false);
    if (Dashboard* d = Dashboard::Existing())
        d->SetEngineLostWarning(false);
}

// Guards the lookup of the level key, which needs a real mode.
bool ValidMode(Modes m) { return static_cast<int>(m) >= 0 && static_cast<int>(m) < kModeCount; }
} // namespace

void Quest::OnEnable() { GamePlayHud::OnMissionRestartSelected.Add(this, &Quest::MissionRestartSelected); }

void Quest::OnDisable()
{
    GamePlayHud::OnMissionRestartSelected.Remove(this, &Quest::MissionRestartSelected);
    Unsubscribe();
}

void Quest::OnDestroy() { Unsubscribe(); }

// The static aircraft events hold the working copy as listener, so it must be removed before the
// copy is freed. Without a copy there is nothing to do, which lets several teardown paths call
// this.
void Quest::Unsubscribe()
{
    if (Mission* m = m_WorkingCopy.get())
    {
        AeroplaneController::OnPlaneHasTakenFlight.Remove(m, &Mission::SetupNextObjective);
        AeroplaneController::OnObjectiveCompleted.Remove(m, &Mission::CheckpointReached);
        AeroplaneController::Crashed.Remove(m, &Mission::MissionFailed);
    }
}

void Quest::Init(Mission* mission) { m_Mission = mission; }

void Quest::SetWorkingCopy(std::unique_ptr<Mission> copy)
{
    // Must precede the move: assigning the new copy destroys the old one, which would otherwise
    // still be listed as a listener.
    Unsubscribe();
    m_WorkingCopy = std::move(copy);
    m_Mission = m_WorkingCopy.get();
}

void Quest::MissionRestartSelected() { World::Destroy(this); }

// A crash after success is ignored; with no mission at all the flag is still set.
void Quest::MakeItCrash()
{
    Mission* m = m_Mission.Get();
    if (!m || !m->IsCompleted)
        crash = true;
}

bool Quest::IsCurrentMissionAnyKindOfDrop()
{
    Mission* m = m_Mission.Get();
    Objective* o = m ? m->ObjectiveAt(m->CurrentAmount) : nullptr;
    return o && o->InteractableObjectType != Enums::InteractableObjectType::None;
}

void Quest::SetRunwayLights(bool state)
{
    // The lights are taken from the manager's current mission, not from this quest's working copy.
    MissionsManager* mm = MissionsManager::Existing();
    Mission* m = mm ? mm->GetCurrentMission() : nullptr;
    if (!m)
        return;
    for (const Ref<GameObject>& g : m->RunWayLights)
        SetActiveIf(g, state);
}

// The action is taken by value, so the coroutine owns it and it outlives the caller's temporary.
Routine Quest::DelayAction(float delay, std::function<void()> action)
{
    co_await WaitForSeconds{delay};
    if (action)
        action();
}

void Quest::MissionCompleted(float delay, std::function<void()> action)
{
    StartCoroutine(DelayAction(delay, std::move(action)));
}

void Quest::MissionCompleted()
{
    Mission* m = m_Mission.Get();
    if (!m)
        return;
    Physics::SetGravity(kMissionGravity);
    // Set early, because MissionFailed and MakeItCrash test it: a crash during the ending no
    // longer counts.
    m->IsCompleted = true;
    if (ControlsController* cc = ControlsController::Existing())
        cc->SetBoostersPanel(false);
    if (m->MissionType == Enums::MissionType::BonusCoins)
        m->TurnOffAllObjectives();
    if (m->MissionType == Enums::MissionType::Crash)
        StopEngineFailureAlarms();

    {
        // The completion, the unlocks and the reward are saved together or not at all: a kill,
        // a crash or a quit in the seconds before the result screen must not leave a finished
        // mission unpaid (the result screen shows the reward paid here).
        PlayerPrefs::Transaction save;
        PersistenGameData::Instance()->AddNewCompletedMission(MissionPlayerData(m->name));

        // When this preference is 1, the ad counter and the level unlock are skipped, but the
        // completion and the reward are still stored.
        if (PlayerPrefs::GetInt(StaticVariables::LevelTrialAwardedPrefs) != 1)
        {
            const std::string* key = nullptr;
            if (ValidMode(StaticVariables::currentSelectedMode))
            {
                key = &StaticVariables::LevelsPrefsOf(StaticVariables::currentSelectedMode);
                unlockedLevels = PlayerPrefs::GetInt(*key);
            }
            PlayerPrefs::SetInt(StaticVariables::StartAdsAfterLevel,
                                ClampedSum(PlayerPrefs::GetInt(StaticVariables::StartAdsAfterLevel), 1,
                                           StaticVariables::StartAdsAfterLevel));
            // Only finishing the newest unlocked level opens another. With 5 unlocked of 10,
            // LevelId 4 raises the count to 6, while replaying LevelId 2 leaves it at 5. At the
            // mode's total the count stops growing.
            if (key && StaticVariables::LevelId == unlockedLevels - 1 &&
                unlockedLevels < StaticVariables::currentModeTotalLevels)
                PlayerPrefs::SetInt(*key, unlockedLevels + 1);
        }
        PersistenGameData::Instance()->CreditMissionReward(StaticVariables::LevelReward);
        save.Commit().IgnoreError(); // a failed commit has logged why, and kept nothing
    }

    if (m->HasConstantDrop)
        if (MissionsManager* mm = MissionsManager::Existing())
            if (InteractionManager* im = mm->interactionManager.Get())
                im->SetCurrentConstantDrop_OFF();

    OnMissionStatusChanged.Invoke("Complete", m->missionNumber);
    GamePlayHud* hud = GamePlayHud::Existing();
    if (hud)
        hud->InstructionUpdate(Texts::Get("Quest.Completed"));
    ScreenFade::TriggerFadeInOutIfAny();
    BoostersController::ResetAll();
    if (AeroplaneController* ac = m_AeroplaneController.Get())
        ac->Mobilize();
    GameController* gc = GameController::Instance.Get();
    if (AeroplaneAudio* audio = gc ? gc->aeroplaneAudio.Get() : nullptr)
        audio->SetPlaneAudio_UnMute();
    if (GameSpeedScaler* s = GameSpeedScaler::Existing())
        s->SetToNormal();

    // Read now and captured by value, so the delayed call does not depend on the mission still
    // being there.
    bool landing = m->Landing;
    Invoke("CompletionCamera", 0.25f, [this, landing] { CompletionCamera(landing); });
    Invoke("MissionSuccessfulPanel", 0.85f, [] {
        if (GamePlayHud* h = GamePlayHud::Existing())
            h->SetPanelActive(GamePlayHud::Panel::MissionSuccessful, true);
    });
    ScreenFade::TriggerFadeInOutIfAny();
    // Runs after the camera and panel calls if the mission's delay is long enough: with a delay of
    // 4 they come at 0.25, 0.85 and 4.01 seconds. Aircraft, HUD and mission are looked up again
    // then, as each may have gone during the wait.
    MissionCompleted(m->m_MissionCompleteDelay + 0.01f, [this] {
        if (AeroplaneController* ac = m_AeroplaneController.Get())
            ac->ThrottleInput = 0;
        if (GamePlayHud* h = GamePlayHud::Existing())
            h->UpdateScreenForMissionCompletion();
        if (Mission* wm = m_Mission.Get())
            wm->DestroyAllObjectives();
    });
}

void Quest::CompletionCamera(bool landing)
{
    Mission* m = m_Mission.Get();
    AeroplaneController* ac = m_AeroplaneController.Get();
    Camera* main = Camera::main();
    // A landing goes on without a main camera; the other endings stop here, before the controls
    // and HUD are touched.
    if (!landing && !main)
        return;
    if (!landing)
        if (GameObject* anim = StaticVariables::DropAnim.Get())
            anim->SetActive(false);
    if (ControlsController* cc = ControlsController::Existing())
        cc->TurnOffControlsForGameEnd();
    if (GamePlayHud* hud = GamePlayHud::Existing())
    {
        hud->SetPanelActive(GamePlayHud::Panel::InGameUI, false);
        hud->SetInstructionsVisible(false);
        hud->SetPanelActive(GamePlayHud::Panel::CutSceneBorder, true);
    }
    StaticVariables::CutSceneActive = true;
    // The whole hierarchy holding the main camera goes, not just the camera object, to make way
    // for the one created below.
    if (main)
        World::Destroy(main->transform()->root()->gameObject());
    if (!ac || !m)
        return;

    // An offset in the aircraft's own axes. For an unrotated, unscaled aircraft at (0, 100, 0) it
    // puts the camera at (-25, 113.5, 60).
    Vector3 local(-25, 13.5f, 60);
    if (!landing)
    {
        GameController* gc = GameController::Instance.Get();
        CameraConfig* config = gc ? gc->cameraConfig.Get() : nullptr;
        if (!config)
            config = ac->GetComponent<CameraConfig>();
        // With no configuration on the game controller or the aircraft, the offset is zero and the
        // camera sits at the aircraft's origin.
        local = config ? config->compCamTransformPoint : Vector3();
    }
    ScreenManager* sc = ScreenManager::Existing();
    std::shared_ptr<Prefab> prefab = sc ? sc->PostMissionCamera() : nullptr;
    if (!prefab)
        return;
    Vector3 at = ac->transform()->TransformPoint(local);
    // The template's own rotation is kept; the look-at constraint turns it each frame.
    GameObject* cam = Instantiate(*prefab);
    if (!cam)
        return;
    cam->transform()->SetPosition(at);
    if (LookAtConstraint* look = cam->GetComponentInChildren<LookAtConstraint>(true))
        look->AddSource(ac->transform(), 1);
    // Half throttle keeps the landed aircraft powered during the shot; the delayed step of
    // MissionCompleted sets it to zero.
    if (landing)
        ac->ThrottleInput = 0.5f;
    World::Destroy(cam, m->m_MissionCompleteDelay);
}

void Quest::MissionFailed()
{
    Mission* m = m_Mission.Get();
    Physics::SetGravity(kMissionGravity);
    if (ControlsController* cc = ControlsController::Existing())
        cc->SetBoostersPanel(false);
    if (m && m->MissionType == Enums::MissionType::Crash)
        StopEngineFailureAlarms();
    if (GameSpeedScaler* s = GameSpeedScaler::Existing())
        s->SetToNormal();
    // The resets above run even without a mission or after a success; only the failure report and
    // its screen are held back.
    if (!m || m->IsCompleted)
        return;
    OnMissionStatusChanged.Invoke("Failed", m->missionNumber);
    GamePlayHud* hud = GamePlayHud::Existing();
    if (hud)
        hud->InstructionUpdate(Texts::Get("Quest.Failed"));
    // Besides marking the result, this stops the escort quest's distance check and clock, which
    // test it every frame.
    m->IsFailed = true;
    if (hud)
        hud->FadeIn();
    // Time is frozen inside the delayed action, not before, so the message and fade get their
    // moment first.
    MissionCompleted(m_MissionFailedDelay, [this] {
        Time::SetTimeScale(0);
        if (GamePlayHud* h = GamePlayHud::Existing())
            h->UpdateScreenForMissionFailure();
        if (Mission* wm = m_Mission.Get())
            wm->DestroyAllObjectives();
    });
}
} // namespace sky
