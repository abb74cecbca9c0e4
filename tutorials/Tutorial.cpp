/*
 * Runs a lesson's script as a coroutine and ties its life to the flight. The aircraft's arrival
 * starts TutorialInit, whose steps show prompts through TutorialController and then wait for
 * m_InteractedWithTutorial, which the controller's event raises. StopTutorial lowers that flag and
 * restores the time scale, so it has to close a prompt before the next one begins. A mission's
 * end, a crash, a restart or deactivation stops the script from outside, while Abandon ends it
 * from within.
 */
#include "tutorials/Tutorial.h"

#include "engine/core/Log.h"
#include "engine/core/Texts.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "flight/AeroplaneController.h"
#include "flight/ControlsController.h"
#include "missions/Quest.h"
#include "progress/Screens.h"
#include "progress/StaticVariables.h"
#include "tutorials/TutorialController.h"

namespace sky
{
void Tutorial::OnEnable()
{
    AeroplaneController::PlaneInstantiated.Add(this, &Tutorial::PlaneInstantiated);
    TutorialController::OnInteractedWithTutorial.Add(this, &Tutorial::OnInteracted);
    GamePlayHud::OnMissionRestartSelected.Add(this, &Tutorial::DestroyMe);
    AeroplaneController::Crashed.Add(this, &Tutorial::OnCrashed);
    Quest::OnMissionStatusChanged.Add(this, &Tutorial::OnMissionStatusChanged);
}

// DestroyMe comes first and may already have run; m_Destroying then turns this call into a no-op.
void Tutorial::OnDisable()
{
    DestroyMe();
    AeroplaneController::PlaneInstantiated.Remove(this, &Tutorial::PlaneInstantiated);
    TutorialController::OnInteractedWithTutorial.Remove(this, &Tutorial::OnInteracted);
    GamePlayHud::OnMissionRestartSelected.Remove(this, &Tutorial::DestroyMe);
    AeroplaneController::Crashed.Remove(this, &Tutorial::OnCrashed);
    Quest::OnMissionStatusChanged.Remove(this, &Tutorial::OnMissionStatusChanged);
}

// The script starts only from this event, so the lesson must be enabled before the aircraft is
// created.
void Tutorial::PlaneInstantiated(AeroplaneController* ac)
{
    m_aeroplaneController = ac;
    StartCoroutine("TutorialInit", TutorialInit());
}

Routine Tutorial::TutorialInit() { co_await WaitForSeconds{0}; }

void Tutorial::PlayTutorial(const std::string& animationName, const std::string& inst)
{
    if (TutorialController* t = TutorialController::Existing())
        t->PlayTutorial(animationName, inst);
}

void Tutorial::StopTutorial()
{
    if (TutorialController* t = TutorialController::Existing())
    {
        t->PlayTutorial("Default", "");
        if (GameObject* ok = t->TutorialOkayButton.Get())
            ok->SetActive(false);
    }
    TutorialController::RestoreWaypoint();
    // Left raised, the flag would let the next FreezeAndWait fall straight through.
    m_InteractedWithTutorial = false;
    // The chosen game speed comes back, not a fixed 1.
    Time::SetTimeScale(StaticVariables::currentTimeScale);
    if (AeroplaneController* ac = m_aeroplaneController.Get(); ac && ac->m_HasTakenFlight)
        if (ControlsController* cc = ControlsController::Existing())
            cc->SetBoostersPanel(true);
}

void Tutorial::DestroyMe()
{
    if (m_Destroying)
        return;
    m_Destroying = true;
    StopAllCoroutines();
    // A prompt left on screen would cover the crash or the result for ever.
    if (TutorialController* t = TutorialController::Existing();
        t && t->m_CurrentTutorial != "Default" && !t->m_CurrentTutorial.empty())
        t->PlayTutorial("Default", "");
    World::Destroy(this);
}

void Tutorial::OnCrashed()
{
    m_InteractedWithTutorial = true;
    DestroyMe();
}

void Tutorial::OnMissionStatusChanged(std::string status, int)
{
    if (status == "Start")
        return;
    // The script may be cut off in the middle of a freeze, where its own StopTutorial will never
    // run, so the prompt and the time scale are put right here. Unlike a crash, this leaves the
    // component alive.
    StopAllCoroutines();
    m_InteractedWithTutorial = true;
    if (TutorialController* t = TutorialController::Existing();
        t && t->m_CurrentTutorial != "Default" && !t->m_CurrentTutorial.empty())
        t->PlayTutorial("Default", "");
    Time::SetTimeScale(StaticVariables::currentTimeScale);
}

Routine Tutorial::Wait(float seconds) { co_await WaitForSeconds{seconds}; }

Routine Tutorial::FreezeAndWait()
{
    Time::SetTimeScale(0);
    // Tested every frame, at any time scale.
    while (!m_InteractedWithTutorial)
    {
        // Tested again on each frozen frame, so a control that disappears during the freeze also
        // ends it. An answer given during the read time skips the loop altogether.
        TutorialController* t = TutorialController::Existing();
        if (!t || !t->PromptControlAvailable())
        {
            Abandon();
            co_return;
        }
        co_await NextFrame{};
    }
}

Routine Tutorial::Ask(const char* key, float readTime, const char* textKey)
{
    // Without textKey, "BoosterTutorial" reads the text "Tutorial.BoosterTutorial".
    PlayTutorial(key, Text(textKey ? textKey : (std::string("Tutorial.") + key).c_str()));
    if (readTime > 0)
        co_await Wait(readTime);
    co_await FreezeAndWait();
    // Abandon has already stopped the prompt.
    if (!Abandoned())
        StopTutorial();
}

Routine Tutorial::Show(const char* key, float seconds)
{
    PlayTutorial(key, Text((std::string("Tutorial.") + key).c_str()));
    co_await Wait(seconds);
    StopTutorial();
}

void Tutorial::Abandon()
{
    TutorialController* t = TutorialController::Existing();
    // The prompt's name is logged before StopTutorial resets it to "Default".
    Debug::LogWarning(std::string("tutorial: the prompt \"") + (t ? t->m_CurrentTutorial : std::string("?")) +
                      "\" asks for a control the screen does not show; the lesson ends here");
    m_Abandoned = true;
    StopTutorial();
    // Set by hand instead of calling DestroyMe, which would stop the coroutine this call is
    // running in. The script leaves by its own Abandoned() checks.
    m_Destroying = true;
    World::Destroy(this);
}

std::string Tutorial::Text(const char* key) { return Texts::Get(key); }

int Tutorial::Scheme()
{
    ControlsController* cc = ControlsController::Existing();
    return static_cast<int>(cc ? cc->ControlType() : Enums::ControlType::Off);
}
} // namespace sky
