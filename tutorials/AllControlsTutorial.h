#pragma once
// The first lesson (Tutorial mode, level 0): the throttle, the stick's pitch and roll (or
// tilting, in the tilt scheme), the loop-the-loop booster (once per player) and turning the
// camera, then the mission completes if its rings are done.
// Lifecycle: attached to the quest's object with the mission; runs once.

#include "tutorials/Tutorial.h"

namespace sky
{
class AllControlsTutorial : public Tutorial
{
public:
    SKY_COMPONENT(AllControlsTutorial)
    Routine TutorialInit() override;
};
} // namespace sky
