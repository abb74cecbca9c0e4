#pragma once
// The quest of free coin collection: each coin pays at once; completion hides the rest.
// Lifecycle: see Quest.

#include "missions/BonusCoinsMission.h"
#include "missions/CheckpointQuest.h"

namespace sky
{
class BonusCoinsQuest : public CheckpointQuest
{
public:
    SKY_COMPONENT(BonusCoinsQuest)
    void MissionTypeSetup(Mission* mission) override
    {
        if (mission)
            SetWorkingCopy(Mission::Build<BonusCoinsMission>(*mission));
    }
};
} // namespace sky
