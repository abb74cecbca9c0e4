#pragma once
// The in-flight interface of the gameplay scene: the crash banner, the panels the crash and
// the cut scenes hide, the speed panel, the resume button, the restart event, the objective
// text and counters, the side bar and warning panel the quests drive, and a first end of
// mission (reward paid, result screen shown). The result screens' buttons, the rank bar and
// the exits come with the HUD work.
//
// Lifecycle: a BehaviourSingleton of the gameplay HUD; every field is a scene reference and
// reads null when the scene does not have it.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "progress/BehaviourSingleton.h"
#include "progress/Screens.h"

namespace sky
{
class Button;
class Text;
class Image;
class Transform;
class Mission;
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
    Ref<GameObject> m_instructionPanel;
    Ref<GameObject> m_GameDragCanvas;
    Ref<GameObject> m_CutSceneBorder;
    Ref<GameObject> m_PlaneCrashedPanel;
    Ref<GameObject> m_InGameUI;
    Ref<GameObject> m_SpeedXPanel;
    Ref<GameObject> m_Controls;
    Ref<Text> m_Instructions;
    Ref<Button> m_ResumeButton;
    Ref<Button> m_CamToggleButton;
    Ref<Button> m_PauseButton;
    // The animated fade-to-black overlay's object.
    Ref<GameObject> m_Fade;
    Ref<GameObject> m_MissionVictoryScreen;
    Ref<GameObject> m_MissionFailedScreen;
    Ref<GameObject> m_WarningPanel;
    Ref<GameObject> m_MissionSuccessfulPanel;
    Ref<GameObject> LoadingPanelMenuLive;
    Ref<GameObject> m_RemainingCheckpoints;
    Ref<GameObject> m_RemainingCoins;
    Ref<GameObject> m_CoinsPickedInd;
    // The "recording" frame shown while a capture sequence films.
    Ref<GameObject> m_camRecordOverlay;
    Ref<Text> m_LeftBarDesc;
    Ref<Text> m_FyingHighInformationText;
    Ref<Text> m_FyingHighWarningText;
    Ref<Text> m_PostMatchReviewText;
    Ref<Text> m_RemainingCheckpointsText;
    Ref<Text> m_RemainingCoinsText;
    Ref<Text> m_CoinsPickedIndText;
    Ref<Image> m_LeftBar;
    Ref<Button> m_ContinueButton;
    // The player marker of the minimap (a transform handed over at each aircraft announcement).
    Ref<Transform> minimapPlayer;

    // Owned by GamePlayHud, where the parts below the HUD subscribe to it.
    static inline Event<>& OnMissionRestartSelected = GamePlayHud::OnMissionRestartSelected;
    static inline Event<> OnContinueSelected;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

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
    void RestartMission() { OnMissionRestartSelected.Invoke(); }

    // Quest-facing operations.
    void InstructionUpdate(const std::string& message);
    void FadeIn();
    void EnableLeftSideBar(bool state, const std::string& desc);
    void UpdateLeftSideBar(float fill);
    void UpdateLeftSideBar(float fill, const Color& minColor, const Color& maxColor);
    void EnableFyingHighWarningText(bool state, const std::string& warning);
    void UpdatemFyingHighInformationText(const std::string& information);
    void UpdateScreenForMissionCompletion();
    void UpdateScreenForMissionFailure();
    void SetLoadingPanelLive(bool state);
    // True once an end sequence has started (it runs once per scene).
    bool MissionEnded() const { return m_EndStarted; }

    void OnNewMissionStarted(Mission* mission);
    void UpdateScreenForObjective(Objective* objective, int current, bool multi);
    void OnSingleTaskCompleted(Mission* mission);
    void OnCoinPicked(Mission* mission);
    void UpdateCheckpointsCounter(Mission* mission, int current, int required);
    void UpdateCoinsCounter(Mission* mission, int current, int required);

    SoundBase* SoundPlayer() const;
    MusicController* MusicPlayer() const;

private:
    void PlayEffect(const std::string& name) const;
    Routine MissionEndProcess(bool win);
    Routine ShowObjectiveLater(std::string description);
    bool m_EndStarted = false;
};
} // namespace sky
