/*
 * Switches the gameplay interface between flight, crash, result and loading, and starts the scene
 * reloads that lead out of a mission. Mission signals feed the counters and objective text during
 * flight. The end of a mission runs as one coroutine, which pays the reward, hides the flight
 * panels, opens the victory or failure screen and finally stops the clock. The exits from that
 * screen go through LeaveResult to get the clock moving again. Static flags carry the player's
 * choice across the reload, and the restart and next-level methods read them to replay the menu
 * steps.
 */
#include "hud/GamePlayUIController.h"

#include <algorithm>

#include "ads/AdOnNoTouch.h"
#include "ads/AdPlacements.h"
#include "ads/AdsManager.h"
#include "ads/RewardedAdsController.h"
#include "analytics/AnalyticsCall.h"
#include "audio/MusicController.h"
#include "audio/SoundsController.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Texts.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "flight/AeroplaneAudio.h"
#include "flight/AeroplaneController.h"
#include "flight/ControlsController.h"
#include "flight/GameController.h"
#include "flight/GameSpeedScaler.h"
#include "hud/DashboardController.h"
#include "hud/GameUIManager.h"
#include "hud/NumberCounter.h"
#include "hud/PauseMenuController.h"
#include "menus/FakeLoading.h"
#include "menus/LevelSelectionController.h"
#include "menus/PlaneSelection.h"
#include "menus/SceneController.h"
#include "menus/SceneControllerHelper.h"
#include "missions/CutSceneManager.h"
#include "missions/Mission.h"
#include "missions/MissionsManager.h"
#include "missions/Quest.h"
#include "progress/AchievementController.h"
#include "progress/PersistenGameData.h"
#include "progress/StaticVariables.h"

namespace sky
{
namespace
{
// Put back at mission start, mission end and restart, so a value changed during play does not
// carry over.
const Vector3 kGravity(0, -9.81f, 0);
// Restart, home and next level all load this same scene; the required screen and the static flags
// set beforehand decide where the player lands.
const char* const kMainScene = "GamePlay";

// Leaves the label alone when the text is unchanged, so callers may repeat the same value freely.
// A missing label is ignored.
void SetText(const Ref<Text>& t, const std::string& s)
{
    if (Text* x = t.Get())
        if (x->text() != s)
            x->SetText(s);
}

// Switches the group a widget sits in rather than the widget itself, so its siblings go with it.
// Without a component or a parent nothing happens.
void SetParentActive(Component* c, bool state)
{
    if (c)
        if (Transform* parent = c->transform()->parent())
            parent->gameObject()->SetActive(state);
}

void SetNormalGameSpeed()
{
    if (GameSpeedScaler* s = GameSpeedScaler::Existing())
        s->SetToNormal();
}

void RunwayLightsOff()
{
    if (Quest* q = Quest::Existing())
        q->SetRunwayLights(false);
}
} // namespace

// Run state such as m_EndStarted, m_LeavingResult and m_RankBarRunning is not visited.
void GamePlayUIController::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_SoundController);
    SKY_FIELD(v, m_MusicController);
    SKY_FIELD(v, m_NumberCounter);
    SKY_FIELD(v, m_MissionVictoryScreen);
    SKY_FIELD(v, ThreeXRewardValueTxt);
    SKY_FIELD(v, m_MissionFailedScreen);
    SKY_FIELD(v, m_MidScreenBar);
    SKY_FIELD(v, m_instructionPanel);
    SKY_FIELD(v, m_GameDragCanvas);
    SKY_FIELD(v, m_CutSceneBorder);
    SKY_FIELD(v, m_CutsceneBorderParent);
    SKY_FIELD(v, m_camRecordOverlay);
    SKY_FIELD(v, m_WarningPanel);
    SKY_FIELD(v, m_MissionSuccessfulPanel);
    SKY_FIELD(v, m_PlaneCrashedPanel);
    SKY_FIELD(v, m_InGameUI);
    SKY_FIELD(v, LoadingPanel);
    SKY_FIELD(v, LoadingPanel100);
    SKY_FIELD(v, LoadingPanelComp);
    SKY_FIELD(v, LoadingPanelMenu);
    SKY_FIELD(v, LoadingPanelMenuLive);
    SKY_FIELD(v, LPM_FakeLoading);
    SKY_FIELD(v, m_Controls);
    SKY_FIELD(v, m_Continue_LevelSelection);
    SKY_FIELD(v, m_Continue_PlaneSelection);
    SKY_FIELD(v, TopBarExtraButtons);
    SKY_FIELD(v, m_RemainingCheckpoints);
    SKY_FIELD(v, m_RemainingCoins);
    SKY_FIELD(v, m_CoinsPickedInd);
    SKY_FIELD(v, SecretsBar);
    SKY_FIELD(v, EscortBar);
    SKY_FIELD(v, RewardMultiplyInst);
    SKY_FIELD(v, RewardAdButton);
    SKY_FIELD(v, MissOutBtn);
    SKY_FIELD(v, NextBtn);
    SKY_FIELD(v, RewardMultipliedInd);
    SKY_FIELD(v, m_SpeedXPanel);
    SKY_FIELD(v, m_MidScreenBarDesc);
    SKY_FIELD(v, m_LeftBarDesc);
    SKY_FIELD(v, m_FyingHighInformationText);
    SKY_FIELD(v, m_FyingHighWarningText);
    SKY_FIELD(v, m_PostMatchReviewText);
    SKY_FIELD(v, m_RemainingCheckpointsText);
    SKY_FIELD(v, m_RemainingCoinsText);
    SKY_FIELD(v, m_CoinsPickedIndText);
    SKY_FIELD(v, m_TimerText);
    SKY_FIELD(v, m_Instructions);
    SKY_FIELD(v, m_MeterText);
    SKY_FIELD(v, m_ObjectivesParentPanel);
    SKY_FIELD(v, m_LeftBar);
    SKY_FIELD(v, m_Image);
    SKY_FIELD(v, m_TargetPlane);
    SKY_FIELD(v, m_GamePlayRankSlider);
    SKY_FIELD(v, m_ResumeButton);
    SKY_FIELD(v, m_ContinueButton);
    SKY_FIELD(v, m_CamToggleButton);
    SKY_FIELD(v, m_PauseButton);
    SKY_FIELD(v, m_MidScreenSlider);
    SKY_FIELD(v, m_Fade);
    SKY_FIELD(v, m_SecretsTargetMissionPlane);
    SKY_FIELD(v, m_EscortTargetMissionPlane);
}

// The signals belong to the Mission class, not to one mission, so they outlast this object. A
// handler added here needs its matching Remove in OnDisable, or the signal would still call a
// controller that is switched off or gone.
void GamePlayUIController::OnEnable()
{
    Mission::OnMissionStarted.Add(this, &GamePlayUIController::OnNewMissionStarted);
    Mission::ObjectiveUpdatedCallback.Add(this, &GamePlayUIController::UpdateScreenForObjective);
    Mission::OnSingleTaskCompleted.Add(this, &GamePlayUIController::OnSingleTaskCompleted);
    Mission::OnCoinPicked.Add(this, &GamePlayUIController::OnCoinPicked);
}

void GamePlayUIController::OnDisable()
{
    Mission::OnMissionStarted.Remove(this, &GamePlayUIController::OnNewMissionStarted);
    Mission::ObjectiveUpdatedCallback.Remove(this, &GamePlayUIController::UpdateScreenForObjective);
    Mission::OnSingleTaskCompleted.Remove(this, &GamePlayUIController::OnSingleTaskCompleted);
    Mission::OnCoinPicked.Remove(this, &GamePlayUIController::OnCoinPicked);
}

void GamePlayUIController::Start()
{
    SetActiveIf(m_CutsceneBorderParent, true);
    // RestartMission set this flag before the scene was loaded again; being static, it survived
    // the load. The loading panel covers the menu steps that RestartFlow replays.
    if (StaticVariables::RestartedFromGamePlay)
    {
        SetActiveIf(LoadingPanel, true);
        StartCoroutine(RestartFlowLater());
    }
}

Routine GamePlayUIController::RestartFlowLater()
{
    co_await WaitForSeconds{0.5f};
    RestartFlow();
}

// An assigned button wins; otherwise it is looked up on the level screen and remembered. The
// result is null while that screen or its button is absent, and the next call tries again.
Button* GamePlayUIController::ContinueLevelSelection()
{
    if (!m_Continue_LevelSelection)
        if (LevelSelectionController* ls = LevelSelectionController::Existing())
            if (GameObject* play = ls->PlayBtn.Get())
                m_Continue_LevelSelection = play->GetComponent<Button>();
    return m_Continue_LevelSelection.Get();
}

Button* GamePlayUIController::ContinuePlaneSelection()
{
    if (!m_Continue_PlaneSelection)
        if (PlaneSelection* ps = PlaneSelection::Existing())
            if (GameObject* fly = ps->m_StartGameButton.Get())
                m_Continue_PlaneSelection = fly->GetComponent<Button>();
    return m_Continue_PlaneSelection.Get();
}

// Replays what the player would do in the menus: go on one screen, choose the stored level, press
// its continue button, then press start on the aircraft screen. Invoking onClick runs the buttons'
// own listeners, so the steps behave like taps. On success RestartedFromGamePlay stays set here;
// it is cleared when the replay cannot be finished.
void GamePlayUIController::RestartFlow()
{
    SceneController* sc = SceneController::Existing();
    LevelSelectionController* ls = LevelSelectionController::Existing();
    if (!sc || !ls)
    {
        Debug::LogError("restart: the scene has no screen flow or level screen; back to the menus");
        StaticVariables::RestartedFromGamePlay = false;
        SetActiveIf(LoadingPanel, false);
        return;
    }
    sc->NextScreen();
    sc->TurnCurrentScreen(true);
    // The level has to be chosen before the continue button is pressed for it.
    ls->SelectLevel(StaticVariables::RestartedLevel);
    if (Button* b = ContinueLevelSelection())
        b->onClick.Invoke();
    PlaneSelection* ps = PlaneSelection::Existing();
    if (ps && ps->isSelectedPlaneOK())
    {
        if (Button* b = ContinuePlaneSelection())
            b->onClick.Invoke();
    }
    else
    {
        // The stored aircraft is not allowed here: the player picks one on the aircraft screen.
        StaticVariables::RestartedFromGamePlay = false;
        sc->TurnCurrentScreen(true);
    }
    SetActiveIf(LoadingPanel, false);
}

void GamePlayUIController::InstructionUpdate(const std::string& message)
{
    if (Image* panel = m_ObjectivesParentPanel.Get())
        panel->SetFillAmount(1);
    SetText(m_Instructions, message);
}

void GamePlayUIController::FadeIn() { SetActiveIf(m_Fade, true); }

// Shows the bar in the middle of the screen with one of two looks, chosen by whichBar. Any name
// but "Secrets" or "Escort" leaves both looks off.
void GamePlayUIController::EnableMidScreenBar(bool state, const std::string& desc, const std::string& whichBar)
{
    // Both go off first, so switching from one look to the other never shows the two together.
    SetActiveIf(SecretsBar, false);
    SetActiveIf(EscortBar, false);
    SetActiveIf(m_MidScreenBar, state);
    if (Text* t = m_MidScreenBarDesc.Get())
    {
        t->gameObject()->SetActive(state);
        SetText(m_MidScreenBarDesc, desc);
    }
    if (whichBar == "Secrets")
    {
        SetActiveIf(SecretsBar, true);
        // An empty sprite setting keeps the picture the image already has.
        if (Image* i = m_TargetPlane.Get(); i && !m_SecretsTargetMissionPlane.empty())
            i->SetSprite(m_SecretsTargetMissionPlane);
    }
    else if (whichBar == "Escort")
    {
        SetActiveIf(EscortBar, true);
        if (Image* i = m_TargetPlane.Get(); i && !m_EscortTargetMissionPlane.empty())
            i->SetSprite(m_EscortTargetMissionPlane);
    }
}

void GamePlayUIController::UpdateMidScreeBar(float fill)
{
    if (Slider* s = m_MidScreenSlider.Get())
        s->SetValue(fill);
}

void GamePlayUIController::EnableLeftSideBar(bool state, const std::string& desc)
{
    // The fill image's parent is switched, so the bar's surroundings go with it; the description
    // is switched on its own below.
    if (Image* bar = m_LeftBar.Get())
        SetParentActive(bar, state);
    if (Text* t = m_LeftBarDesc.Get())
    {
        t->gameObject()->SetActive(state);
        SetText(m_LeftBarDesc, desc);
    }
}

void GamePlayUIController::EnableLeftSideBar(bool state, const std::string& desc, const Color& color)
{
    EnableLeftSideBar(state, desc);
    if (Image* bar = m_LeftBar.Get())
        bar->SetColor(color);
}

void GamePlayUIController::UpdateLeftSideBar(float fill)
{
    if (Image* bar = m_LeftBar.Get())
        bar->SetFillAmount(fill);
}

// Colours the bar by how full it is: 0 gives minColor, 1 gives maxColor, and 0.25 lies a quarter
// of the way between. The clamp applies to the colour; the fill is passed on as given.
void GamePlayUIController::UpdateLeftSideBar(float fill, const Color& minColor, const Color& maxColor)
{
    UpdateLeftSideBar(fill);
    if (Image* bar = m_LeftBar.Get())
        bar->SetColor(Color::Lerp(minColor, maxColor, Mathf::Clamp01(fill)));
}

void GamePlayUIController::UpdateTimeText(bool state, const std::string& text)
{
    if (Text* t = m_TimerText.Get())
    {
        t->gameObject()->SetActive(state);
        SetText(m_TimerText, text);
    }
}

void GamePlayUIController::EnableFyingHighWarningText(bool state, const std::string& warning)
{
    SetActiveIf(m_WarningPanel, state);
    SetText(m_FyingHighWarningText, warning);
}

void GamePlayUIController::UpdatemFyingHighInformationText(const std::string& information)
{
    SetText(m_FyingHighInformationText, information);
}

void GamePlayUIController::SetLoadingPanelLive(bool state)
{
    // Set before the cover comes on, so the duration is in place when the bar starts. Hiding the
    // cover leaves the duration untouched.
    if (state)
        if (FakeLoading* bar = LPM_FakeLoading.Get())
            bar->timeToLoad = 2.5f;
    if (GameObject* cover = LoadingPanelMenuLive.Get())
    {
        // Off and on, so the bar starts again from empty.
        if (state)
            cover->SetActive(false);
        cover->SetActive(state);
    }
}

// Clears what the last mission left on the screen, then fills it from the new one. The first part
// runs even for a null mission, which then leaves the texts, counters and panels as they are.
void GamePlayUIController::OnNewMissionStarted(Mission* mission)
{
    Physics::SetGravity(kGravity);
    UpdateTimeText(false, "");
    EnableFyingHighWarningText(false, "");
    if (Text* meter = m_MeterText.Get())
        SetParentActive(meter, false);
    UpdateLeftSideBar(0);
    // Full again, without telling the slider's listeners, since this is a reset and not a change
    // in play.
    if (Slider* s = m_MidScreenSlider.Get())
        s->SetValueWithoutNotify(1);
    if (!mission)
        return;
    SetText(m_Instructions, Texts::Get(mission->Description));
    if (GameUIManager* ui = GameUIManager::Existing())
        ui->SetNativeAdObjectState(false);
    if (AdsManager* ads = AdsManager::Instance())
        ads->ShowBanner();
    SetActiveIf(m_GameDragCanvas, true);
    SetActiveIf(m_InGameUI, true);
    // Both counters are filled from the same pair of amounts; the mission's NeedCheckpointsCounter
    // and NeedCoinsCounter flags decide which of them is visible.
    UpdateCheckpointsCounter(mission, mission->CurrentAmount, mission->RequiredAmount);
    UpdateCoinsCounter(mission, mission->CurrentAmount, mission->RequiredAmount);
    SetInstructionsVisible(true);
    // MissionEndProcess switches on the victory screen's parent as well, so both levels are
    // switched off here.
    if (GameObject* v = m_MissionVictoryScreen.Get())
    {
        v->SetActive(false);
        if (Transform* parent = v->transform()->parent())
            parent->gameObject()->SetActive(false);
    }
}

void GamePlayUIController::UpdateScreenForObjective(Objective* objective, int, bool)
{
    // The text is looked up now and handed to the coroutine by value, so nothing in it depends on
    // the objective still existing a second later.
    if (objective)
        StartCoroutine(ShowObjectiveLater(Texts::Get(objective->ObjectiveDescription)));
}

Routine GamePlayUIController::ShowObjectiveLater(std::string description)
{
    co_await WaitForSeconds{1};
    Text* t = m_Instructions.Get();
    // An objective that is already on display does not sound again or refill the panel.
    if (!t || t->text() == description)
        co_return;
    if (Image* panel = m_ObjectivesParentPanel.Get())
        panel->SetFillAmount(1);
    PlayEffect("NewObjective");
    t->SetText(description);
}

// The assigned player comes first, then the shared one. Either may be missing, so callers have to
// check for null.
SoundBase* GamePlayUIController::SoundPlayer() const
{
    if (SoundBase* s = m_SoundController.Get())
        return s;
    return SoundsController::Instance.Get();
}

MusicController* GamePlayUIController::MusicPlayer() const
{
    if (MusicController* m = m_MusicController.Get())
        return m;
    return MusicController::Instance.Get();
}

void GamePlayUIController::PlayEffect(const std::string& name) const
{
    if (SoundBase* s = SoundPlayer())
        s->PlaySound(name);
}

namespace
{
// The count is capped at the goal: 2 of 5 reads "2 / 5", and 7 of 5 still reads "5 / 5".
std::string CounterText(int current, int required)
{
    return std::to_string(std::min(current, required)) + " / " + std::to_string(required);
}
} // namespace

void GamePlayUIController::UpdateCheckpointsCounter(Mission* mission, int current, int required)
{
    SetText(m_RemainingCheckpointsText, CounterText(current, required));
    SetActiveIf(m_RemainingCheckpoints, mission && mission->NeedCheckpointsCounter);
}

void GamePlayUIController::UpdateCoinsCounter(Mission* mission, int current, int required)
{
    SetText(m_RemainingCoinsText, CounterText(current, required));
    SetActiveIf(m_RemainingCoins, mission && mission->NeedCoinsCounter);
}

void GamePlayUIController::OnSingleTaskCompleted(Mission* mission)
{
    if (!mission)
        return;
    UpdateCheckpointsCounter(mission, mission->CurrentAmount, mission->RequiredAmount);
    PlayEffect("Checkpoint");
}

void GamePlayUIController::OnCoinPicked(Mission* mission)
{
    if (!mission)
        return;
    UpdateCoinsCounter(mission, mission->CurrentAmount, mission->RequiredAmount);
    SetText(m_CoinsPickedIndText, "+ " + std::to_string(StaticVariables::CoinPickCashAddValue));
    if (GameObject* ind = m_CoinsPickedInd.Get())
    {
        // Off and on: its own timer shows it again for each coin.
        ind->SetActive(false);
        ind->SetActive(true);
    }
    PlayEffect("CoinPick");
}

// Completion and failure share the m_EndStarted guard, so the first outcome stands: a failure
// reported after a win is ignored, and so is a second win. RestartMission clears the guard.
void GamePlayUIController::UpdateScreenForMissionCompletion()
{
    if (!m_EndStarted)
        StartCoroutine("MissionEndProcess", MissionEndProcess(true));
}

void GamePlayUIController::UpdateScreenForMissionFailure()
{
    if (!m_EndStarted)
        StartCoroutine("MissionEndProcess", MissionEndProcess(false));
}

// Odd levels from 1 to 19 map to indices 0 to 9, so level 1 gives 0, level 7 gives 3 and level 19
// gives 9. Even levels and those outside the range give -1, meaning no achievement.
int GamePlayUIController::AchievementIndexForLevel(int levelID)
{
    if (levelID >= 1 && levelID <= 19 && levelID % 2 == 1)
        return (levelID - 1) / 2;
    return -1;
}

// Takes the game from flight to the result screen. Everything before the first wait ends play:
// controls, speed, flight panels, reward and music. After the end of the frame the result screen
// is opened, the aircraft is held and silenced, and the coroutines for the camera and for stopping
// the clock are started.
Routine GamePlayUIController::MissionEndProcess(bool win)
{
    m_EndStarted = true;
    if (AnalyticsCall* analytics = AnalyticsCall::Existing())
        analytics->ProgressionEvent(win ? Enums::ProgressionType::Complete : Enums::ProgressionType::Fail);
    if (AdOnNoTouch* idle = AdOnNoTouch::Existing())
        idle->ResetTouchTimer();
    Physics::SetGravity(kGravity);
    if (ControlsController* cc = ControlsController::Existing())
        cc->TurnOffControlsForGameEnd();
    SetActiveIf(m_Fade, false);
    // Play may end with the clock slowed or stopped; game-time waits and the closing scene need it
    // running. StillWhenFinished stops it again later.
    Time::SetTimeScale(1);
    SetActiveIf(m_GameDragCanvas, false);
    SetActiveIf(m_InGameUI, false);
    SetNormalGameSpeed();
    SetInstructionsVisible(false);
    if (GameUIManager* ui = GameUIManager::Existing())
        ui->SetNativeAdObjectState(true);
    if (win)
    {
        SetText(m_PostMatchReviewText, Texts::Get("Result.WinHeadline"));
        // Paid before the first wait, so leaving the result screen early does not cost the player
        // the reward.
        PersistenGameData::Instance()->RewardPlayerForTheMission(StaticVariables::LevelReward);
        if (MusicController* m = MusicPlayer())
            m->PlayWinSound();
    }
    else
    {
        if (MusicController* m = MusicPlayer())
            m->PlayLoseSound();
        // Stays hidden on a loss; a win switches it on after the frame has ended.
        if (Button* b = m_ContinueButton.Get())
            b->gameObject()->SetActive(false);
    }
    co_await WaitForEndOfFrame{};
    GameObject* screen = (win ? m_MissionVictoryScreen : m_MissionFailedScreen).Get();
    if (win)
        if (Button* b = m_ContinueButton.Get())
            b->gameObject()->SetActive(true);
    // A screen under an inactive parent would stay invisible, so the parent goes on before the
    // screen itself is chosen further down.
    if (screen)
        if (Transform* parent = screen->transform()->parent())
            parent->gameObject()->SetActive(true);
    if (win)
    {
        MissionsManager* mm = MissionsManager::Existing();
        Mission* m = mm ? mm->GetCurrentMission() : nullptr;
        AchievementController::MakeAchievementPrefs(AchievementController::kCount);
        // With no current mission the index is -1 and nothing is unlocked.
        if (int a = m ? AchievementIndexForLevel(m->levelID) : -1; a >= 0)
            AchievementController::UnlockAchievementNo(a);
        StartCoroutine("RankBarAnimation", RankBarAnimation());
    }
    SetActiveIf(m_CutSceneBorder, false);
    SetActiveIf(m_CutsceneBorderParent, false);
    StaticVariables::CutSceneActive = false;
    SetActiveIf(m_MissionSuccessfulPanel, false);
    // Zero scale makes the controls vanish while their objects stay active. RestartMission sets
    // the scale back to one.
    if (GameObject* controls = m_Controls.Get())
        controls->transform()->SetLocalScale(Vector3::Zero());
    GameController* gc = GameController::Instance.Get();
    // A kinematic body no longer answers to forces or gravity, so the aircraft does not fall or
    // drift on behind the result.
    if (AeroplaneController* ac = gc ? gc->aeroplaneController.Get() : nullptr)
        if (Rigidbody* rb = ac->GetRigidbody())
            rb->SetIsKinematic(true);
    if (AeroplaneAudio* audio = gc ? gc->aeroplaneAudio.Get() : nullptr)
        audio->SetPlaneAudio_Mute();
    SetActiveIf(m_PlaneCrashedPanel, false);
    // Exactly one of the two screens is on after this pair, whatever state they were in.
    SetActiveIf(m_MissionFailedScreen, !win);
    SetActiveIf(m_MissionVictoryScreen, win);
    // The figure on offer for tripling: a reward of 500 shows 1500. The single reward was already
    // paid above.
    if (win)
        SetText(ThreeXRewardValueTxt, std::to_string(3 * StaticVariables::LevelReward));
    RunwayLightsOff();
    SetActiveIf(m_CutSceneBorder, false);
    m_ResultShown = true;
    StartCoroutine(KeepTheWorldInView());
    StartCoroutine("StillWhenFinished", StillWhenFinished());
}

Routine GamePlayUIController::StillWhenFinished()
{
    // Once the camera is placed and the coins and the rank bar have finished counting, the
    // world behind the result stands still (its clock stops, as under the pause panel): the
    // screen is then a still one, drawn again only when something on it changes. Every way
    // out sets the clock going again; the result's own animations run on real time.
    co_await WaitForSecondsRealtime{2.5f};
    // On a first win the rank bar keeps this loop going: one second of delay plus three of filling
    // ends after about 4 s, later than the 2.5 s wait. On a loss that bar never starts.
    for (;;)
    {
        NumberCounter* n = m_NumberCounter.Get();
        if (!m_RankBarRunning && !(n && n->Counting()))
            break;
        co_await NextFrame{};
    }
    // An exit may have been chosen in the meantime; stopping the clock then would hold up the
    // scene change.
    if (!m_LeavingResult)
        Time::SetTimeScale(0);
}

// Must run before any way out of the result. It marks the exit, cancels the pending stop of the
// clock and restarts the clock if it has already stopped; otherwise game-time waits in the exit,
// such as the one in NextFlowRoutine, would not end.
void GamePlayUIController::LeaveResult()
{
    m_LeavingResult = true;
    StopCoroutine("StillWhenFinished");
    Time::SetTimeScale(1);
}

Routine GamePlayUIController::KeepTheWorldInView()
{
    // The mission's closing film ends about when the result screen opens. When its camera is
    // gone and no other is left, a camera of the scene watches the aircraft, so the panel
    // stands over the world rather than over black.
    float until = Time::unscaledTime() + 2;
    while (!Camera::allCameras().empty())
    {
        // If a camera is still active after two seconds, the view is left to it. This limit is
        // shorter than the 2.5 s wait in StillWhenFinished, so the view is settled before the
        // world stands still.
        if (Time::unscaledTime() > until)
            co_return;
        co_await NextFrame{};
    }
    CutSceneManager* cut = CutSceneManager::Existing();
    GameObject* cam = cut ? cut->MainGameCamera.Get() : nullptr;
    GameController* gc = GameController::Instance.Get();
    AeroplaneController* ac = gc ? gc->aeroplaneController.Get() : nullptr;
    if (!cam || !ac)
        co_return;
    Transform* plane = ac->transform();
    cam->SetActive(true);
    // The offset is in the aircraft's own space, so the camera keeps the same angle on it whatever
    // its heading. It is placed once and does not follow.
    cam->transform()->SetPosition(plane->TransformPoint(Vector3(-25, 13.5f, 60)));
    cam->transform()->LookAt(plane->position());
}

// Counts up the coins, then fills the rank bar. m_RankBarRunning has to be cleared on each way
// out, because StillWhenFinished waits for it before it stops the clock.
Routine GamePlayUIController::RankBarAnimation()
{
    m_RankBarRunning = true;
    co_await WaitForSecondsRealtime{1};
    CoinsCounter(StaticVariables::LevelReward);
    MissionsManager* mm = MissionsManager::Existing();
    // The rank bar moves for a mission finished for the first time; a replay only counts coins.
    if (!mm || mm->m_MissionWasPlayedAlready)
    {
        m_RankBarRunning = false;
        co_return;
    }
    // Marked before the animation starts, so another run for this mission takes the short path
    // above.
    mm->m_MissionWasPlayedAlready = true;
    co_await ScaleUpAndDown(0.22f, 3);
    m_RankBarRunning = false;
}

// Despite its name the bar only rises, from empty to target over duration seconds of real time.
// With 0.22 and 3, it stands at 0.11 after 1.5 s.
Routine GamePlayUIController::ScaleUpAndDown(float target, float duration)
{
    PlayEffect("RankBar");
    for (float t = 0; t < duration; t += Time::unscaledDeltaTime())
    {
        if (Image* bar = m_GamePlayRankSlider.Get())
            bar->SetFillAmount(Mathf::Clamp01(t / duration) * target);
        co_await NextFrame{};
    }
    // The last step of the loop falls just short of the end, so the exact amount is set here. A
    // zero duration skips the loop and lands here at once.
    if (Image* bar = m_GamePlayRankSlider.Get())
        bar->SetFillAmount(target);
    if (SoundBase* s = SoundPlayer())
        s->StopAudio();
}

void GamePlayUIController::CoinsCounter(int amount)
{
    PlayEffect("CoinsCounter");
    if (NumberCounter* n = m_NumberCounter.Get())
        n->SetValue(amount);
}

// Swaps the reward offer for its settled state: the ad button, the multiplier and the decline
// button go, and the multiplied mark and the next button appear. It changes the display and pays
// nothing itself.
void GamePlayUIController::TurnRewardButton()
{
    SetActiveIf(RewardAdButton, false);
    SetActiveIf(RewardMultiplyInst, false);
    SetActiveIf(RewardMultipliedInd, true);
    SetActiveIf(MissOutBtn, false);
    SetActiveIf(NextBtn, true);
}

// CanPause decides whether a press counts; otherwise the press is dropped.
void GamePlayUIController::PausePressed()
{
    if (PauseMenuController* pause = PauseMenuController::Existing(); pause && pause->CanPause())
        pause->PausePressed();
}

void GamePlayUIController::TripleReward()
{
    RewardedAdsController::Get()->ShowRewardedAd(RewardAdType::TrippleCompReward);
}

// Clears the screen behind a loading panel and reloads the scene, leaving RestartedFromGamePlay
// and RestartedLevel for Start and RestartFlow to pick up. It works from flight as well as from
// the result screen, so it hides the panels of both.
void GamePlayUIController::RestartMission()
{
    LeaveResult();
    StaticVariables::RestartedFromGamePlay = true;
    if (AdOnNoTouch* idle = AdOnNoTouch::Existing())
        idle->ResetTouchTimer();
    AudioListener::SetVolume(0);
    Physics::SetGravity(kGravity);
    RunwayLightsOff();
    SetActiveIf(LoadingPanel, true);
    SetActiveIf(LoadingPanelComp, true);
    if (ControlsController* cc = ControlsController::Existing())
        cc->TurnOffControlsForGameEnd();
    SetActiveIf(m_InGameUI, false);
    if (CutSceneManager* cut = CutSceneManager::Existing())
        SetActiveIf(cut->CutSceneCanvas, false);
    SetActiveIf(SecretsBar, false);
    SetActiveIf(EscortBar, false);
    SetActiveIf(m_MidScreenBar, false);
    SetInstructionsVisible(false);
    if (Image* bar = m_LeftBar.Get())
        SetParentActive(bar, false);
    SetActiveIf(m_CutSceneBorder, false);
    StaticVariables::CutSceneActive = false;
    SetActiveIf(m_MissionSuccessfulPanel, false);
    SetActiveIf(m_PlaneCrashedPanel, false);
    if (GameObject* controls = m_Controls.Get())
        controls->transform()->SetLocalScale(Vector3::One());
    if (DashboardController* dash = DashboardController::Existing())
        dash->deactivateDashBoard = true;
    Time::SetTimeScale(1);
    SetNormalGameSpeed();
    // Ends whatever this object still has waiting, such as a late objective text or the result's
    // animations, before the scene goes. The delayed reload is scheduled after this call, so it is
    // not caught by it.
    StopAllCoroutines();
    m_EndStarted = false;
    if (SoundBase* s = SoundPlayer())
        s->StopAudio();
    OnMissionRestartSelected.Invoke();
    // RestartFlow hands this number to the level screen after the reload.
    StaticVariables::RestartedLevel = StaticVariables::LevelId;
    SetActiveIf(LoadingPanel, true);
    Time::SetTimeScale(1);
    // The short delay leaves time for the loading panel to be drawn before the scene load begins.
    SKY_INVOKE(TriggerRestartSceneChange, 0.15f);
}

void GamePlayUIController::TriggerRestartSceneChange()
{
    LeaveResult();
    Time::SetTimeScale(1);
    // RestartFlow steps on from this screen with NextScreen, so the two have to agree.
    SceneControllerHelper::Get()->SetRequiredScreen("ModeSelection");
    SceneManager::LoadScene(kMainScene);
}

// Leaves for the mode screen. The tutorial and trial settings go back to 0 first, and
// TriggerSceneReset then loads the scene at once, with no wait in between.
void GamePlayUIController::GoToHome()
{
    LeaveResult();
    AudioListener::SetVolume(0);
    PlayerPrefs::SetInt(StaticVariables::NoAdsTutorial, 0);
    PlayerPrefs::SetInt(StaticVariables::LevelTrialAwardedPrefs, 0);
    PlayerPrefs::SetInt(StaticVariables::TutModeStartPlay, 0);
    RunwayLightsOff();
    SetNormalGameSpeed();
    if (FakeLoading* bar = LPM_FakeLoading.Get())
        bar->timeToLoad = 2;
    SetActiveIf(LoadingPanelMenuLive, true);
    SceneControllerHelper::Get()->SetRequiredScreen("ModeSelection");
    TriggerSceneReset();
}

void GamePlayUIController::TriggerSceneReset()
{
    LeaveResult();
    Time::SetTimeScale(1);
    SetActiveIf(LoadingPanel100, true);
    SetActiveIf(LoadingPanelComp, true);
    StaticVariables::showDailyNow = true;
    SceneManager::LoadScene(kMainScene);
}

// Moves on to the next level, or home when the next number equals the mode's total. With a total
// of 10, leaving level 8 gives 9 and goes on, while leaving level 9 gives 10 and goes home.
void GamePlayUIController::GoToMissionSelection()
{
    LeaveResult();
    StaticVariables::nextLevelId = StaticVariables::LevelId + 1;
    if (StaticVariables::nextLevelId == StaticVariables::currentModeTotalLevels)
    {
        PlayerPrefs::SetInt(StaticVariables::ComeFromSplash, 1);
        GoToHome();
        return;
    }
    PlayerPrefs::SetInt(StaticVariables::NoAdsTutorial, 0);
    PlayerPrefs::SetInt(StaticVariables::TutModeStartPlay, 0);
    PlayerPrefs::SetInt(StaticVariables::LevelTrialAwardedPrefs, 0);
    RunwayLightsOff();
    SetNormalGameSpeed();
    OnContinueSelected.Invoke();
    SceneControllerHelper::Get()->SetRequiredScreen("LevelSelection");
    // cameFromGamePlay opens the shortcut through the menus: SkipToPlaneSelection,
    // RestrictToPlaneSelection and AdvanceToGamePlay do nothing without it. Otherwise the player
    // goes through the level screen by hand.
    if (StaticVariables::NextDirectFlow == 1 && StaticVariables::LevelId != 24)
        StaticVariables::cameFromGamePlay = true;
    StaticVariables::NextFromGamePlay = true;
    Time::SetTimeScale(1);
    StartCoroutine(NextFlowRoutine());
}

Routine GamePlayUIController::NextFlowRoutine()
{
    AudioListener::SetVolume(0);
    Time::SetTimeScale(1);
    if (FakeLoading* bar = LPM_FakeLoading.Get())
    {
        bar->timeToLoad = 2;
        bar->SetEnabled(false);
    }
    if (GameObject* cover = LoadingPanelMenuLive.Get())
        cover->SetActive(true);
    if (FakeLoading* bar = LPM_FakeLoading.Get())
        bar->ResetAll();
    // This wait counts game time, so the clock has to be running. It gives the cover time to
    // appear before the load.
    co_await WaitForSeconds{0.25f};
    StaticVariables::showDailyNow = true;
    SceneManager::LoadScene(kMainScene);
}

// Reloads the scene straight away and sets neither a required screen nor a next level, so whatever
// was stored before stays in force.
void GamePlayUIController::ContinueTriggerSceneChange()
{
    LeaveResult();
    AudioListener::SetVolume(0);
    Time::SetTimeScale(1);
    StaticVariables::showDailyNow = true;
    SceneManager::LoadScene(kMainScene);
}

// Once back in the menus, chooses the level stored by GoToMissionSelection and presses continue
// for the player. The choice has to come before the press.
void GamePlayUIController::SkipToPlaneSelection()
{
    if (!StaticVariables::cameFromGamePlay)
        return;
    if (LevelSelectionController* ls = LevelSelectionController::Existing())
        ls->SelectLevel(StaticVariables::nextLevelId);
    if (Button* b = ContinueLevelSelection())
        b->onClick.Invoke();
}

void GamePlayUIController::RestrictToPlaneSelection()
{
    if (!StaticVariables::cameFromGamePlay)
        return;
    for (const Ref<GameObject>& g : TopBarExtraButtons)
        SetActiveIf(g, false);
}

// Starts the flight for the player when the selected aircraft is allowed. When it is not, nothing
// is pressed and the aircraft screen stays open for another choice.
void GamePlayUIController::AdvanceToGamePlay()
{
    if (!StaticVariables::cameFromGamePlay)
        return;
    PlaneSelection* ps = PlaneSelection::Existing();
    if (ps && ps->isSelectedPlaneOK())
        if (Button* b = ContinuePlaneSelection())
            b->onClick.Invoke();
}

void GamePlayUIController::SetMinimapPlayer(Transform* t) { minimapPlayer = t; }

// Goes through the button's listeners, so resuming from code does the same as a tap.
void GamePlayUIController::PressResume()
{
    if (Button* b = m_ResumeButton.Get())
        b->onClick.Invoke();
}

void GamePlayUIController::SetInstructionsVisible(bool state)
{
    if (Text* t = m_Instructions.Get())
        SetParentActive(t, state);
}

// Turns from flight to the crash view: flight panels off, film border and crash panel on, and the
// clock at normal rate. MissionEndProcess and RestartMission both undo it by hiding the border and
// the panel and clearing CutSceneActive.
void GamePlayUIController::ShowCrash()
{
    SetActiveIf(m_Fade, false);
    Time::SetTimeScale(1);
    SetActiveIf(m_GameDragCanvas, false);
    SetActiveIf(m_InGameUI, false);
    SetActiveIf(m_CutSceneBorder, true);
    StaticVariables::CutSceneActive = true;
    SetInstructionsVisible(false);
    SetActiveIf(m_PlaneCrashedPanel, true);
}

// Brings back the flight panels with the speed, camera and pause controls. It leaves the film
// border, CutSceneActive and the instructions alone, so a caller that changed those has to restore
// them itself.
void GamePlayUIController::ShowFlightInterfaceAfterDrop()
{
    SetActiveIf(m_GameDragCanvas, true);
    SetActiveIf(m_InGameUI, true);
    SetActiveIf(m_SpeedXPanel, true);
    if (Button* b = m_CamToggleButton.Get())
        b->gameObject()->SetActive(true);
    if (Button* b = m_PauseButton.Get())
        b->gameObject()->SetActive(true);
}
} // namespace sky
