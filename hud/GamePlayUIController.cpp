#include "hud/GamePlayUIController.h"

#include <algorithm>

#include "audio/MusicController.h"
#include "audio/SoundsController.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flight/AeroplaneAudio.h"
#include "flight/AeroplaneController.h"
#include "flight/ControlsController.h"
#include "flight/GameController.h"
#include "flight/GameSpeedScaler.h"
#include "missions/Mission.h"
#include "missions/Quest.h"
#include "progress/PersistenGameData.h"
#include "progress/StaticVariables.h"

namespace sky
{
void GamePlayUIController::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_SoundController);
    SKY_FIELD(v, m_MusicController);
    SKY_FIELD(v, m_instructionPanel);
    SKY_FIELD(v, m_GameDragCanvas);
    SKY_FIELD(v, m_CutSceneBorder);
    SKY_FIELD(v, m_PlaneCrashedPanel);
    SKY_FIELD(v, m_InGameUI);
    SKY_FIELD(v, m_SpeedXPanel);
    SKY_FIELD(v, m_Controls);
    SKY_FIELD(v, m_Instructions);
    SKY_FIELD(v, m_ResumeButton);
    SKY_FIELD(v, m_CamToggleButton);
    SKY_FIELD(v, m_PauseButton);
    SKY_FIELD(v, m_Fade);
    SKY_FIELD(v, m_MissionVictoryScreen);
    SKY_FIELD(v, m_MissionFailedScreen);
    SKY_FIELD(v, m_WarningPanel);
    SKY_FIELD(v, m_MissionSuccessfulPanel);
    SKY_FIELD(v, LoadingPanelMenuLive);
    SKY_FIELD(v, m_RemainingCheckpoints);
    SKY_FIELD(v, m_RemainingCoins);
    SKY_FIELD(v, m_CoinsPickedInd);
    SKY_FIELD(v, m_camRecordOverlay);
    SKY_FIELD(v, m_LeftBarDesc);
    SKY_FIELD(v, m_FyingHighInformationText);
    SKY_FIELD(v, m_FyingHighWarningText);
    SKY_FIELD(v, m_PostMatchReviewText);
    SKY_FIELD(v, m_RemainingCheckpointsText);
    SKY_FIELD(v, m_RemainingCoinsText);
    SKY_FIELD(v, m_CoinsPickedIndText);
    SKY_FIELD(v, m_LeftBar);
    SKY_FIELD(v, m_ContinueButton);
}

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

namespace
{
void SetText(const Ref<Text>& t, const std::string& s)
{
    if (Text* x = t.Get())
        if (x->text() != s)
            x->SetText(s);
}
} // namespace

void GamePlayUIController::InstructionUpdate(const std::string& message) { SetText(m_Instructions, message); }

void GamePlayUIController::FadeIn() { SetActiveIf(m_Fade, true); }

void GamePlayUIController::EnableLeftSideBar(bool state, const std::string& desc)
{
    if (Image* bar = m_LeftBar.Get())
        if (Transform* frame = bar->transform()->parent())
            frame->gameObject()->SetActive(state);
    if (Text* t = m_LeftBarDesc.Get())
    {
        t->gameObject()->SetActive(state);
        SetText(m_LeftBarDesc, desc);
    }
}

void GamePlayUIController::UpdateLeftSideBar(float fill)
{
    if (Image* bar = m_LeftBar.Get())
        bar->SetFillAmount(fill);
}

void GamePlayUIController::UpdateLeftSideBar(float fill, const Color& minColor, const Color& maxColor)
{
    UpdateLeftSideBar(fill);
    if (Image* bar = m_LeftBar.Get())
        bar->SetColor(Color::Lerp(minColor, maxColor, Mathf::Clamp01(fill)));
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

void GamePlayUIController::SetLoadingPanelLive(bool state) { SetActiveIf(LoadingPanelMenuLive, state); }

void GamePlayUIController::OnNewMissionStarted(Mission* mission)
{
    Physics::SetGravity(Vector3(0, -9.81f, 0));
    EnableFyingHighWarningText(false, "");
    UpdateLeftSideBar(0);
    if (!mission)
        return;
    SetText(m_Instructions, mission->Description);
    SetActiveIf(m_GameDragCanvas, true);
    SetActiveIf(m_InGameUI, true);
    UpdateCheckpointsCounter(mission, mission->CurrentAmount, mission->RequiredAmount);
    UpdateCoinsCounter(mission, mission->CurrentAmount, mission->RequiredAmount);
    SetInstructionsVisible(true);
    SetActiveIf(m_MissionVictoryScreen, false);
}

void GamePlayUIController::UpdateScreenForObjective(Objective* objective, int, bool)
{
    if (objective)
        StartCoroutine(ShowObjectiveLater(objective->ObjectiveDescription));
}

Routine GamePlayUIController::ShowObjectiveLater(std::string description)
{
    co_await WaitForSeconds{1};
    if (Text* t = m_Instructions.Get(); t && t->text() == description)
        co_return;
    PlayEffect("NewObjective");
    SetText(m_Instructions, description);
}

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
    SetActiveIf(m_CoinsPickedInd, true);
    PlayEffect("CoinPick");
}

void GamePlayUIController::UpdateScreenForMissionCompletion()
{
    if (!m_EndStarted)
        StartCoroutine(MissionEndProcess(true));
}

void GamePlayUIController::UpdateScreenForMissionFailure()
{
    if (!m_EndStarted)
        StartCoroutine(MissionEndProcess(false));
}

Routine GamePlayUIController::MissionEndProcess(bool win)
{
    m_EndStarted = true;
    Physics::SetGravity(Vector3(0, -9.81f, 0));
    if (ControlsController* cc = ControlsController::Existing())
        cc->TurnOffControlsForGameEnd();
    SetActiveIf(m_Fade, false);
    Time::SetTimeScale(1);
    SetActiveIf(m_GameDragCanvas, false);
    SetActiveIf(m_InGameUI, false);
    if (GameSpeedScaler* s = GameSpeedScaler::Existing())
        s->SetToNormal();
    SetInstructionsVisible(false);
    if (win)
    {
        SetText(m_PostMatchReviewText, "干得好，飞行员！");
        PersistenGameData::Instance()->RewardPlayerForTheMission(StaticVariables::LevelReward);
        if (MusicController* m = MusicPlayer())
            m->PlayWinSound();
    }
    else
    {
        if (MusicController* m = MusicPlayer())
            m->PlayLoseSound();
        if (Button* b = m_ContinueButton.Get())
            b->gameObject()->SetActive(false);
    }
    co_await WaitForEndOfFrame{};
    if (win)
        if (Button* b = m_ContinueButton.Get())
            b->gameObject()->SetActive(true);
    if (GameObject* screen = (win ? m_MissionVictoryScreen : m_MissionFailedScreen).Get())
        if (Transform* parent = screen->transform()->parent())
            parent->gameObject()->SetActive(true);
    SetActiveIf(m_CutSceneBorder, false);
    StaticVariables::CutSceneActive = false;
    SetActiveIf(m_MissionSuccessfulPanel, false);
    GameController* gc = GameController::Instance.Get();
    if (AeroplaneController* ac = gc ? gc->aeroplaneController.Get() : nullptr)
        if (Rigidbody* rb = ac->GetRigidbody())
            rb->SetIsKinematic(true);
    if (AeroplaneAudio* audio = gc ? gc->aeroplaneAudio.Get() : nullptr)
        audio->SetPlaneAudio_Mute();
    SetActiveIf(m_PlaneCrashedPanel, false);
    SetActiveIf(m_MissionFailedScreen, !win);
    SetActiveIf(m_MissionVictoryScreen, win);
    if (Quest* q = Quest::Existing())
        q->SetRunwayLights(false);
    SetActiveIf(m_CutSceneBorder, false);
}

void GamePlayUIController::SetMinimapPlayer(Transform* t) { minimapPlayer = t; }

void GamePlayUIController::PressResume()
{
    if (Button* b = m_ResumeButton.Get())
        b->onClick.Invoke();
}

void GamePlayUIController::SetInstructionsVisible(bool state)
{
    if (Text* t = m_Instructions.Get())
        if (Transform* parent = t->transform()->parent())
            parent->gameObject()->SetActive(state);
}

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
