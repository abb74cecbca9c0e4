#pragma once
// A scripted aerobatic manoeuvre on a node of the aircraft's model. The aircraft's booster
// hooks start and halt it; the motion itself comes with the manoeuvres work, so for now a
// start only raises the flag and a halt clears it.
// Lifecycle: a behaviour on the aircraft template; lives and dies with the aircraft.

#include "engine/core/Behaviour.h"

namespace sky
{
class KnifeEdgeFlight : public Behaviour
{
public:
    SKY_COMPONENT(KnifeEdgeFlight)
    bool isKnifeEdgeFlying = false;

    void StartKnifeEdgeFlight() { isKnifeEdgeFlying = true; }
    void HaltBooster() { isKnifeEdgeFlying = false; }
};
} // namespace sky
