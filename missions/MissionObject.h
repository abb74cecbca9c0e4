#pragma once
// Put on templates of objects a mission creates at run time: they remove themselves when the
// player restarts the mission, unless they are part of an aircraft.
// Lifecycle: subscribed to the restart event while active.

#include "engine/core/Behaviour.h"

namespace sky
{
class MissionObject : public Behaviour
{
public:
    SKY_COMPONENT(MissionObject)
    void OnEnable() override;
    void OnDisable() override;
    void OnRestart();
};
} // namespace sky
