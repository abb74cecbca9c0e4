/*
 * Registers the tutorial components with the engine's type registry, then installs the hook
 * through which controls reach the prompts.
 */
#include "tutorials/TutorialsTypes.h"

#include "engine/core/ComponentTypes.h"
#include "engine/ui/UiMethods.h"
#include "tutorials/Lessons.h"
#include "tutorials/TutorialController.h"
#include "tutorials/TutorialHint.h"
#include "tutorials/TutorialHooks.h"
#include "tutorials/TutorialQuest.h"

namespace sky
{
void RegisterTutorialsTypes()
{
    ComponentTypes::Register<TutorialController>();
    ComponentTypes::Register<TutorialHint>();
    ComponentTypes::Register<TutorialQuest>();
    ComponentTypes::Register<AllControlsTutorial>();
    ComponentTypes::Register<TakeOffTutorial>();
    ComponentTypes::Register<LandingTutorial>();
    ComponentTypes::Register<SpeedMultiplierTutorial>();
    ComponentTypes::Register<AltitudeTutorial>();
    ComponentTypes::Register<CrashTutorial>();
    // Only stores a finder function; the controller is looked up when that function is called, so
    // none has to exist yet.
    InstallTutorialHooks();
}
} // namespace sky
