#pragma once
// The take-off lesson (Tutorial mode, level 1): open the throttle, then, once the speed lets
// the nose come up, pull the stick back (or tilt the device) to lift off.
// Lifecycle: attached to the quest's object with the mission; runs once.

#include "tutorials/Tutorial.h"

namespace sky
{
class TakeOffTutorial : public Tutorial
{
public:
    SKY_COMPONENT(TakeOffTutorial)
    Routine TutorialInit() override;
};
} // namespace sky
