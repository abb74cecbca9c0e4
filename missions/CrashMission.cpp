#include "missions/CrashMission.h"

#include "flight/EngineBlownController.h"
#include "flight/GameController.h"
#include "missions/Quest.h"

namespace sky
{
void CrashMission::SingleTaskCompleted()
{
    if (Objective* o = ObjectiveAt(CurrentAmount))
        if (GameObject* g = o->InstantiatedCheckPointObject.Get())
            g->SetActive(false);
    ++CurrentAmount;
    OnSingleTaskCompleted.Invoke(this);
    if (CurrentAmount >= RequiredAmount)
        Complete();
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
