#pragma once
// The landing lesson (Tutorial mode, level 2). It begins when the aircraft nears the last
// objective but one (or the only one): close the throttle, push the stick forward (or tilt
// the device down) to come down, and brake to a stop.
// Lifecycle: attached to the quest's object with the mission; listens to the objective
// indicator's PlaneNearby until it begins; runs once.

#include "tutorials/Tutorial.h"

namespace sky
{
class LandingTutorial : public Tutorial
{
public:
    SKY_COMPONENT(LandingTutorial)
    void OnEnable() override;
    void OnDisable() override;
    Routine TutorialInit() override;
    void OnPlaneNearby();
};
} // namespace sky
