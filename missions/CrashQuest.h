#pragma once
// The quest of an emergency landing: the engine fails after the first task.
// Lifecycle: see Quest.

#include "missions/CheckpointQuest.h"
#include "missions/CrashMission.h"

namespace sky
{
class CrashQuest : public CheckpointQuest
{
public:
    SKY_COMPONENT(CrashQuest)
    void MissionTypeSetup(Mission* mission) override
    {
        if (mission)
            SetWorkingCopy(Mission::Build<CrashMission>(*mission));
    }
};
} // namespace sky
