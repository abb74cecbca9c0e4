#pragma once
// The one display and input gate of the tutorial prompts. PlayTutorial(key, text) shows a
// prompt: the hand hint plays the key's animation, the instruction box shows the text (colour
// tags and all), the control the key names is lifted above the dark blocker (so it is the one
// thing that can be touched), and the pause and camera buttons stop answering. The controls
// report every input they make to ProcessThisInput; the input the waiting prompt asked for
// raises OnInteractedWithTutorial, on which the lesson goes on. PlayTutorial("Default", "")
// clears it all.
//
// Lifecycle: a BehaviourSingleton on the tutorial overlay of the flight HUD; every reference
// is a scene value and reads null when the scene has none. The lessons find it with
// Existing(); the controls reach it through progress/Screens.h (TutorialInputs).

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class Button;
class Image;
class RectTransform;
class TutorialHint;

class TutorialController : public BehaviourSingleton<TutorialController>
{
public:
    SKY_COMPONENT(TutorialController)

    Ref<TutorialHint> m_Animator;
    Ref<GameObject> m_TutorialText;
    Ref<GameObject> TutorialOkayButton;
    std::string m_CurrentTutorial;
    bool onGoingTutorial = false;
    Ref<RectTransform> m_JoyStickPosition;
    Ref<RectTransform> m_ThrottlePositionJT, m_ThrottlePositionTT;
    Ref<RectTransform> m_BrakePositionJT, m_BrakePositionTT;
    Ref<RectTransform> m_SpeedMultiplierPos;
    Ref<RectTransform> m_BoosterTutorialPos;
    Ref<Button> m_PauseButton, m_CameraButton;
    Ref<Image> m_JoytickCutoutImg, m_TiltCutoutImg;
    Ref<GameObject> m_ActionsBlockerImgJT, m_ActionsBlockerImgTT;
    Ref<GameObject> m_CurrentActiveBlocker;
    int m_PreviousPositionIndex = 0;
    Ref<GameObject> objectToMove;
    // Where a lifted control is drawn while its prompt is on: above the blocker, on the
    // overlay's own canvas (the controls live on several canvases of their own).
    Ref<Transform> m_LiftedControls;

    static inline Event<> OnInteractedWithTutorial;

    void Visit(FieldVisitor& v) override;

    void PlayTutorial(const std::string& key, const std::string& instructions);
    void StopTutorial();
    void ProcessThisInput(const std::string& key);
    void InteractedWithTutorial();
    void CutoutTutorial(const std::string& key);
    void ReorderTutorial();

    // The control the key highlights in the scheme in use (null: none).
    RectTransform* ControlFor(const std::string& key) const;
    // Whether the control the waiting prompt asks for can be used now: true for prompts that
    // need no control of the HUD.
    bool PromptControlAvailable() const;

    // Reports an input to the live controller, if there is one.
    static void Report(const char* key)
    {
        if (TutorialController* t = Existing())
            t->ProcessThisInput(key);
    }
    // Whether a prompt is waiting for its input right now.
    static bool OnGoing()
    {
        TutorialController* t = Existing();
        return t && t->onGoingTutorial;
    }
    // The waypoint restore of both stops: shown again if it was shown when the prompt began.
    static void RestoreWaypoint();

private:
    Ref<Transform> m_LiftedFrom;
};
} // namespace sky
