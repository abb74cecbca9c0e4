#pragma once
// Working copy of a mission whose markers are all shown at once and count in any order:
// every report counts, whatever was reached.
// Lifecycle: as CheckpointMission.

#include "missions/CheckpointMission.h"

namespace sky
{
class MultipleCheckpointsMission : public CheckpointMission
{
public:
    void MissionSetup(bool state) override { CreateMarkers(state, true); }
    void CheckpointReached(GameObject* point) override;
    void SingleTaskCompleted() override;
    void SetupNextObjective() override;

    void ApplyKindSettings() override;
};
} // namespace sky
