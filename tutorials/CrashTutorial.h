#pragma once
// A tutorial lesson, attached to the quest's object by the mission set-up. Its prompts and
// steps come with the tutorials work; attached now so the set-up is complete and the
// lesson's place in the flow is fixed.
// Lifecycle: lives and dies with the quest's object.

#include "engine/core/Behaviour.h"

namespace sky
{
class CrashTutorial : public Behaviour
{
public:
    SKY_COMPONENT(CrashTutorial)
};
} // namespace sky
