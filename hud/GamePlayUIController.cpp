#include "hud/GamePlayUIController.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progress/StaticVariables.h"

namespace sky
{
namespace
{
void SetActiveIf(const Ref<GameObject>& g, bool state)
{
    if (GameObject* o = g.Get())
        o->SetActive(state);
}
} // namespace

void GamePlayUIController::Visit(FieldVisitor& v)
{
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
