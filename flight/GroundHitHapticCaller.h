#pragma once
// A heavy haptic pulse when the flying aircraft's trigger volume touches an airport surface.
// Lifecycle: a behaviour on the aircraft's trigger volume (a collider marked isTrigger).

#include "engine/core/Behaviour.h"

namespace sky
{
class GroundHitHapticCaller : public Behaviour
{
public:
    SKY_COMPONENT(GroundHitHapticCaller)
    void OnTriggerEnter(Collider* other) override;
};
} // namespace sky
