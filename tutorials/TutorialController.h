#pragma once
// The display and input gate of tutorial prompts. The controls report every input they make
// (ProcessThisInput with the input's key); a prompt waiting for that key counts as done.
//
// Lifecycle: a BehaviourSingleton of the gameplay HUD. Game code that reports inputs uses
// Existing(), so nothing is created outside scenes that have tutorials. The prompt display,
// highlighting and lessons come with the tutorials work.

#include <string>

#include "engine/core/Event.h"
#include "progress/BehaviourSingleton.h"

namespace sky
{
class TutorialController : public BehaviourSingleton<TutorialController>
{
public:
    SKY_COMPONENT(TutorialController)

    std::string m_CurrentTutorial;
    bool onGoingTutorial = false;

    static inline Event<> OnInteractedWithTutorial;

    void ProcessThisInput(const std::string& key);
    void InteractedWithTutorial();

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
};
} // namespace sky
