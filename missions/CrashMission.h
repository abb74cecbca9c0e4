#pragma once
// Working copy of an emergency landing: objectives count in order, and the engine fails as
// soon as the first task is done.
// Lifecycle: as CheckpointMission.

#include "missions/CheckpointMission.h"

namespace sky
{
class CrashMission : public CheckpointMission
{
public:
    void SingleTaskCompleted() override;
};
} // namespace sky
