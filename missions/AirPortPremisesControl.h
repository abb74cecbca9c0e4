#pragma once
// Marks an airport's grounds: while the aircraft's collider (the object named
// "PlaneCollider") is inside this volume, StaticVariables::inAirPortPremises is set, so the
// cockpit knows the aircraft is at an airport.
// Lifecycle: a behaviour on a trigger volume; no state of its own.

#include "engine/core/Behaviour.h"

namespace sky
{
class AirPortPremisesControl : public Behaviour
{
public:
    SKY_COMPONENT(AirPortPremisesControl)
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
};
} // namespace sky
