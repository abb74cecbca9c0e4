#pragma once
// The emergency-landing lesson (any Crash mission): once the engine has failed (the first
// objective done), brake to come down and land.
// Lifecycle: attached to the quest's object with the mission; listens for the mission's
// objectives until it begins; runs once.

#include "tutorials/Tutorial.h"

namespace sky
{
class Mission;

class CrashTutorial : public Tutorial
{
public:
    SKY_COMPONENT(CrashTutorial)
    void OnEnable() override;
    void OnDisable() override;
    Routine TutorialInit() override;
    // Begins the lesson if the running mission's current amount is exactly 1.
    void TriggerCrashTutorial();

private:
    void OnTaskCompleted(Mission*) { TriggerCrashTutorial(); }
};
} // namespace sky
