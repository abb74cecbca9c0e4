/*
 * Connects the input reports of the controls to the current TutorialController, through one shared
 * adapter that FindPrompts hands out.
 */
#include "tutorials/TutorialHooks.h"

#include "progress/Screens.h"
#include "tutorials/TutorialController.h"

namespace sky
{
namespace
{
class LivePrompts final : public TutorialInputs
{
public:
    Ref<TutorialController> prompts;

    void ProcessThisInput(const std::string& key) override
    {
        if (TutorialController* t = prompts.Get())
            t->ProcessThisInput(key);
    }
    bool PromptWaiting() override { return prompts && prompts->onGoingTutorial; }
};

TutorialInputs* FindPrompts()
{
    static LivePrompts live;
    // Looked up again on each call, so the adapter follows the controller that exists now; with
    // none, callers get null.
    live.prompts = TutorialController::Existing();
    return live.prompts ? &live : nullptr;
}
} // namespace

void InstallTutorialHooks() { TutorialInputs::Install(&FindPrompts); }
} // namespace sky
