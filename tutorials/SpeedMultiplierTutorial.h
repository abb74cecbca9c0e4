#pragma once
// The speed lesson (Tutorial mode, a mission with SpeedTut): press the faster game-speed
// button; when the last objective comes up, press normal speed again.
// Lifecycle: attached to the quest's object with the mission; runs once.

#include "tutorials/Tutorial.h"

namespace sky
{
class SpeedMultiplierTutorial : public Tutorial
{
public:
    SKY_COMPONENT(SpeedMultiplierTutorial)
    Routine TutorialInit() override;
};
} // namespace sky
