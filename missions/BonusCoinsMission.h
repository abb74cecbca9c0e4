#pragma once
// Working copy of a free coin collection: every coin is shown from the start, any report
// counts and pays a coin at once, and no objective indicator is shown.
// Lifecycle: as CheckpointMission.

#include "missions/CheckpointMission.h"

namespace sky
{
class BonusCoinsMission : public CheckpointMission
{
public:
    void MissionSetup(bool state) override;
    void CheckpointReached(GameObject* point) override;
    void SingleTaskCompleted() override;

    void ApplyKindSettings() override { InteractionRange = 10000; }
};
} // namespace sky
