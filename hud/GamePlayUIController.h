#pragma once
// The in-flight interface of the gameplay scene and the owner of the result screens. During a
// mission it shows the objective, the checkpoint and coin counters, the coin-picked
// indicator, the distance and progress bars, the countdown timer and the warning panel, all
// driven by the quests. When the quest reports success or failure it runs one end sequence
// (flight controls off, reward paid, victory screen with the coins counted up and the rank bar
// filled, or the failure screen), and it carries out the three ways out of a mission: next,
// restart and home, each reloading "GamePlay" and telling the screen flow which screen to open.
//
// Lifecycle: a BehaviourSingleton of the gameplay HUD, rebuilt with every reload; every field
// is a scene reference and reads null when the scene does not have it. After a restart's
// reload its Start replays the level, aircraft and mission choices by itself.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "progress/BehaviourSingleton.h"
#include "progress/Screens.h"

namespace sky
{
class Button;
class FakeLoading;
class Image;
class Mission;
class NumberCounter;
class Slider;
class Text;
class Transform;
struct Objective;
class SoundBase;
class MusicController;

class GamePlayUIController : public BehaviourSingleton<GamePlayUIController>
{
public:
    SKY_COMPONENT(GamePlayUIController)

    // The players of the HUD's effects and of the result jingles; without them in the scene
    // data, the scene's effects player and music player.
    Ref<SoundBase> m_SoundController;
    Ref<MusicController> m_MusicController;
    Ref<NumberCounter> m_NumberCounter;
    Ref<GameObject> m_MissionVictoryScreen;
    Ref<Text> ThreeXRewardValueTxt;
    Ref<GameObject> m_MissionFailedScreen;
    Ref<GameObject> m_MidScreenBar;
    Ref<GameObject> m_instructionPanel;
    Ref<GameObject> m_GameDragCanvas;
    Ref<GameObject> m_CutSceneBorder;
    Ref<GameObject> m_CutsceneBorderParent;
    Ref<GameObject> m_camRecordOverlay;
    Ref<GameObject> m_WarningPanel;
    Ref<GameObject> m_MissionSuccessfulPanel;
    Ref<GameObject> m_PlaneCrashedPanel;
    Ref<GameObject> m_InGameUI;
    Ref<GameObject> LoadingPanel;
    Ref<GameObject> LoadingPanel100;
    Ref<GameObject> LoadingPanelComp;
    Ref<GameObject> LoadingPanelMenu;
    Ref<GameObject> LoadingPanelMenuLive;
    Ref<FakeLoading> LPM_FakeLoading;
    Ref<GameObject> m_Controls;
    Ref<Button> m_Continue_LevelSelection;
    Ref<Button> m_Continue_PlaneSelection;
    std::vector<Ref<GameObject>> TopBarExtraButtons;
    Ref<GameObject> m_RemainingCheckpoints;
    Ref<GameObject> m_RemainingCoins;
    Ref<GameObject> m_CoinsPickedInd;
    Ref<GameObject> SecretsBar;
    Ref<GameObject> EscortBar;
    Ref<GameObject> RewardMultiplyInst;
    Ref<GameObject> RewardAdButton;
    Ref<GameObject> MissOutBtn;
    Ref<GameObject> NextBtn;
    Ref<GameObject> RewardMultipliedInd;
    Ref<GameObject> m_SpeedXPanel;
    Ref<Text> m_MidScreenBarDesc;
    Ref<Text> m_LeftBarDesc;
    Ref<Text> m_FyingHighInformationText;
    Ref<Text> m_FyingHighWarningText;
    Ref<Text> m_PostMatchReviewText;
    Ref<Text> m_RemainingCheckpointsText;
    Ref<Text> m_RemainingCoinsText;
    Ref<Text> m_CoinsPickedIndText;
    Ref<Text> m_TimerText;
    Ref<Text> m_Instructions;
    Ref<Text> m_MeterText;
    Ref<Image> m_ObjectivesParentPanel;
    Ref<Image> m_LeftBar;
    Ref<Image> m_Image;
    Ref<Image> m_TargetPlane;
    Ref<Image> m_GamePlayRankSlider;
    Ref<Button> m_ResumeButton;
    Ref<Button> m_ContinueButton;
    Ref<Button> m_CamToggleButton;
    Ref<Button> m_PauseButton;
    Ref<Slider> m_MidScreenSlider;
    // The animated fade-to-black overlay's object.
    Ref<GameObject> m_Fade;
    // Sprite names of the distance bar's two target pictures.
    std::string m_SecretsTargetMissionPlane;
    std::string m_EscortTargetMissionPlane;
    // The player marker of the minimap (a transform handed over at each aircraft announcement).
    Ref<Transform> minimapPlayer;

    // Owned by GamePlayHud, where the parts below the HUD subscribe to it.
    static inline Event<>& OnMissionRestartSelected = GamePlayHud::OnMissionRestartSelected;
    static inline Event<> OnContinueSelected;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // Fires the resume button's click event as if the player had pressed it.
    void PressResume();
    void SetMinimapPlayer(Transform* t);
    // Shows or hides the objective panel (the parent of m_Instructions).
    void SetInstructionsVisible(bool state);
    // The HUD's part of a crash: fade overlay off, normal time, flight interface hidden,
    // cut-scene border on, instructions hidden, crash banner shown.
    void ShowCrash();
    // What the resume after a drop shows again.
    void ShowFlightInterfaceAfterDrop();

    // Quest-facing operations.
    void InstructionUpdate(const std::string& message);
    void FadeIn();
    void EnableMidScreenBar(bool state, const std::string& desc, const std::string& whichBar);
    void UpdateMidScreeBar(float fill);
    void EnableLeftSideBar(bool state, const std::string& desc);
    void EnableLeftSideBar(bool state, const std::string& desc, const Color& color);
    void UpdateLeftSideBar(float fill);
    void UpdateLeftSideBar(float fill, const Color& minColor, const Color& maxColor);
    void UpdateTimeText(bool state, const std::string& text);
    void EnableFyingHighWarningText(bool state, const std::string& warning);
    void UpdatemFyingHighInformationText(const std::string& information);
    void UpdateScreenForMissionCompletion();
    void UpdateScreenForMissionFailure();
    void SetLoadingPanelLive(bool state);
    void CoinsCounter(int amount);
    void TurnRewardButton();
    // True once an end sequence has started (it runs once per scene).
    bool MissionEnded() const { return m_EndStarted; }
    // True once the end sequence has opened a result screen.
    bool ResultShown() const { return m_ResultShown; }

    // The ways out of a mission.
    void RestartMission();
    void GoToHome();
    void GoToMissionSelection();
    void RestartFlow();
    // The HUD's pause button: opens the pause menu.
    void PausePressed();
    // The victory screen's triple-reward button: asks for the reward video.
    void TripleReward();
    void SkipToPlaneSelection();
    void RestrictToPlaneSelection();
    void AdvanceToGamePlay();
    void ContinueTriggerSceneChange();
    void TriggerSceneReset();
    void TriggerRestartSceneChange();

    void OnNewMissionStarted(Mission* mission);
    void UpdateScreenForObjective(Objective* objective, int current, bool multi);
    void OnSingleTaskCompleted(Mission* mission);
    void OnCoinPicked(Mission* mission);
    void UpdateCheckpointsCounter(Mission* mission, int current, int required);
    void UpdateCoinsCounter(Mission* mission, int current, int required);

    SoundBase* SoundPlayer() const;
    MusicController* MusicPlayer() const;

    // The level/mode ids of a finished mission that map to an achievement (-1: none).
    static int AchievementIndexForLevel(int levelID);

private:
    void PlayEffect(const std::string& name) const;
    Routine MissionEndProcess(bool win);
    Routine ShowObjectiveLater(std::string description);
    Routine RankBarAnimation();
    Routine KeepTheWorldInView();
    Routine StillWhenFinished();
    // Every way out of a result: the world's clock runs again and stays running.
    void LeaveResult();
    Routine ScaleUpAndDown(float target, float duration);
    Routine NextFlowRoutine();
    Routine RestartFlowLater();
    Button* ContinueLevelSelection();
    Button* ContinuePlaneSelection();
    bool m_EndStarted = false;
    bool m_ResultShown = false;
    bool m_RankBarRunning = false;
    bool m_LeavingResult = false;
};
} // namespace sky
