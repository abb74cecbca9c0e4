#pragma once
// Working copy of a landing approach: the landing spot (the last objective) is the current one
// from the moment the aircraft is created (LandingQuest sets the count).
// Lifecycle: as CheckpointMission.

#include "missions/CheckpointMission.h"

namespace sky
{
class LandingMission : public CheckpointMission
{
public:
    void ApplyKindSettings() override { InteractionRange = 1500; }
};
} // namespace sky
