/*
 * Adds two timed tilt hints to a checkpoint quest. MissionStarted runs the base start first, then
 * a coroutine that shows the pitch hint and, after it, the roll hint.
 */
#include "tutorials/TutorialQuest.h"

#include "flight/AeroplaneController.h"
#include "flight/GameController.h"
#include "tutorials/TutorialController.h"

namespace sky
{
void TutorialQuest::MissionStarted(AeroplaneController* aeroplaneController)
{
    CheckpointQuest::MissionStarted(aeroplaneController);
    m_Aircraft = aeroplaneController;
    StartCoroutine("TiltHints", TiltHints());
}

Routine TutorialQuest::TiltHints()
{
    // A missing GameController also ends the wait, so the coroutine can't hang here.
    co_await WaitUntil{[] {
        GameController* gc = GameController::Instance.Get();
        return !gc || !gc->noPitchAccess;
    }};
    if (TutorialController* t = TutorialController::Existing())
        t->PlayTutorial("TiltPitchAnimation", "");
    co_await WaitUntil{[] {
        GameController* gc = GameController::Instance.Get();
        return !gc || !gc->noRollAccess;
    }};
    // Even if roll was already free, the pitch hint gets two seconds before the roll hint.
    co_await WaitForSeconds{2};
    if (TutorialController* t = TutorialController::Existing())
        t->PlayTutorial("TiltRollAnimation", "");
}
} // namespace sky
