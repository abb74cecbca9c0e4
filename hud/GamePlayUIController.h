#pragma once
// The in-flight interface of the gameplay scene. Only what the flight code drives is here so
// far (the crash banner, the panels the crash hides, the speed panel, the resume button, the
// restart event); the HUD work adds the objective panel, counters and result screens.
//
// Lifecycle: a BehaviourSingleton of the gameplay HUD; every field is a scene reference and
// reads null when the scene does not have it.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class Button;
class Text;
class Transform;

class GamePlayUIController : public BehaviourSingleton<GamePlayUIController>
{
public:
    SKY_COMPONENT(GamePlayUIController)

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
    // The player marker of the minimap (a transform handed over at each aircraft announcement).
    Ref<Transform> minimapPlayer;

    static inline Event<> OnMissionRestartSelected;
    static inline Event<> OnContinueSelected;

    void Visit(FieldVisitor& v) override;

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
};
} // namespace sky
