#pragma once
// A scripted aerobatic manoeuvre on a node of the aircraft's model. The aircraft's booster
// hooks start and halt it; the motion itself comes with the manoeuvres work, so for now a
// start only raises the flag and a halt clears it.
// Lifecycle: a behaviour on the aircraft template; lives and dies with the aircraft.

#include "engine/core/Behaviour.h"

namespace sky
{
class BarrelRoll : public Behaviour
{
public:
    SKY_COMPONENT(BarrelRoll)
    bool isBarrelRolling = false;

    void StartBarrelRoll() { isBarrelRolling = true; }
    void HaltBooster() { isBarrelRolling = false; }
};
} // namespace sky
