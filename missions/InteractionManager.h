#pragma once
// Drops and pick-ups of the running mission. Attached by the mission manager with each
// mission; only what the flight code calls is here yet (the drops work finishes it).

#include "engine/core/Behaviour.h"

namespace sky
{
class InteractionManager : public Behaviour
{
public:
    SKY_COMPONENT(InteractionManager)
    bool onceDroped = false;
    bool constantDropOn = false;

    void SetCurrentConstantDrop_OFF() { constantDropOn = false; }
};
} // namespace sky
