#include "missions/MultipleCheckpointsMission.h"

#include "progress/StaticVariables.h"

namespace sky
{
void MultipleCheckpointsMission::ApplyKindSettings()
{
    if (StaticVariables::currentSelectedMode != Modes::Cargo && StaticVariables::LevelId != 0)
        InteractionRange = 10000;
}

void MultipleCheckpointsMission::CheckpointReached(GameObject* /*point*/) { SingleTaskCompleted(); }

void MultipleCheckpointsMission::SingleTaskCompleted()
{
    ++CurrentAmount;
    // The HUD's counter and its chime follow every report, as for rings flown in order.
    OnSingleTaskCompleted.Invoke(this);
    if (CurrentAmount >= RequiredAmount)
        Complete();
    SetupNextObjective();
}

void MultipleCheckpointsMission::SetupNextObjective()
{
    if (IsCompleted)
        return;
    if (Objective* o = ObjectiveAt(CurrentAmount))
        ObjectiveUpdatedCallback.Invoke(o, CurrentAmount, true);
}
} // namespace sky
