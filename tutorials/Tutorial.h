#pragma once
// The base of the six lessons. A lesson is attached to the quest's object when a mission
// starts; when the player's aircraft appears it runs its script (TutorialInit) once. The
// script is made of four steps: wait game seconds; show a prompt; freeze the game (time scale
// 0) until the prompt's input arrives; stop the prompt (the game runs again at the game
// speed). The mission's end stops the script and unfreezes the game; a crash or a restart
// destroys the lesson, clearing a prompt it left on screen.
//
// A freeze whose control the HUD cannot offer (missing, hidden, no control scheme) would
// never end: the lesson stops the prompt and ends itself instead, and says so in the log.
//
// Lifecycle: a behaviour added by CheckpointQuest::TutorialsSetup; subscribes while active and
// destroys itself on deactivation. The aircraft is a handle (null once it is gone).

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class AeroplaneController;

class Tutorial : public Behaviour
{
public:
    Ref<AeroplaneController> m_aeroplaneController;
    bool m_InteractedWithTutorial = false;
    bool m_BeginTutorial = false;

    void OnEnable() override;
    void OnDisable() override;
    virtual void PlaneInstantiated(AeroplaneController* ac);
    // The lesson's script; the base one only waits 0 s.
    virtual Routine TutorialInit();

    void PlayTutorial(const std::string& animationName, const std::string& inst);
    void StopTutorial();
    void BeginTutorial() { m_BeginTutorial = true; }
    void DestroyMe();
    // The script ended itself because a control it asked for was not there.
    bool Abandoned() const { return m_Abandoned; }

protected:
    // The scripts' steps.
    static Routine Wait(float seconds);
    Routine FreezeAndWait();
    // A prompt answered by the player: shown with its text ("Tutorial.<key>", or `textKey`),
    // `readTime` game seconds to read it, the freeze until its input, the stop. After it the
    // script checks Abandoned().
    Routine Ask(const char* key, float readTime = 1, const char* textKey = nullptr);
    // A prompt that only shows: `seconds` of game time, then the stop.
    Routine Show(const char* key, float seconds);
    // The prompt's text in the player's language (a key of content/ui/texts.json).
    static std::string Text(const char* key);
    // The control scheme in use.
    static int Scheme();

private:
    void OnInteracted() { m_InteractedWithTutorial = true; }
    void OnCrashed();
    void OnMissionStatusChanged(std::string status, int number);
    void Abandon();
    bool m_Abandoned = false;
    bool m_Destroying = false;
};
} // namespace sky
