#pragma once
// The quest of markers reached in any order (all shown during the whole flight).
// Lifecycle: see Quest.

#include "missions/CheckpointQuest.h"
#include "missions/MultipleCheckpointsMission.h"

namespace sky
{
class MultipleCheckpointsQuest : public CheckpointQuest
{
public:
    SKY_COMPONENT(MultipleCheckpointsQuest)
    void MissionTypeSetup(Mission* mission) override
    {
        if (mission)
            SetWorkingCopy(Mission::Build<MultipleCheckpointsMission>(*mission));
    }
};
} // namespace sky
