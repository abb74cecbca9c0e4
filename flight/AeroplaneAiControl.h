#pragma once
// Marks an aircraft flown by the computer: such an aircraft does not announce itself as the
// player's. The AI pilot comes with the AI aircraft work.

#include "engine/core/Behaviour.h"

namespace sky
{
class AeroplaneAiControl : public Behaviour
{
public:
    SKY_COMPONENT(AeroplaneAiControl)
};
} // namespace sky
