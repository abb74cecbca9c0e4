#pragma once
// The stay-low lesson (any StayLow mission), once per player: watch the altitude meter; the
// okay button answers it.
// Lifecycle: attached to the quest's object with the mission; runs once.

#include "tutorials/Tutorial.h"

namespace sky
{
class AltitudeTutorial : public Tutorial
{
public:
    SKY_COMPONENT(AltitudeTutorial)
    Routine TutorialInit() override;
};
} // namespace sky
