/*
 * Counts the finished task and, when that makes CurrentAmount 1, blows the engine and calls the
 * quest's MakeItCrash, all before the next objective is set up.
 */
#include "missions/CrashMission.h"

#include "flight/EngineBlownController.h"
#include "flight/GameController.h"
#include "missions/Quest.h"

namespace sky
{
void CrashMission::SingleTaskCompleted()
{
    CountCompletedTask();
    if (CurrentAmount == 1)
    {
        GameController* gc = GameController::Instance.Get();
        if (EngineBlownController* e = gc ? gc->engineBlownController.Get() : nullptr)
            e->TriggerEngineBlow();
        if (Quest* q = Quest::Existing())
            q->MakeItCrash();
    }
    SetupNextObjective();
}
} // namespace sky
