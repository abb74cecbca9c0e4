/*
 * Keeps the first landing marker hidden until an aircraft is created, then turns on all of the
 * mission's markers as guidance.
 */
#include "missions/NightLandQuest.h"

#include "flight/AeroplaneController.h"

namespace sky
{
void NightLandQuest::Start()
{
    CheckpointQuest::Start();
    // The mission, its first objective or the marker may be absent; nothing is hidden then.
    if (Mission* m = m_Mission.Get())
        if (Objective* o = m->ObjectiveAt(0))
            if (GameObject* g = o->InstantiatedCheckPointObject.Get())
                g->SetActive(false);
    AeroplaneController::PlaneInstantiated.Add(this, &NightLandQuest::OnPlaneInit);
}

void NightLandQuest::Unsubscribe()
{
    CheckpointQuest::Unsubscribe();
    AeroplaneController::PlaneInstantiated.Remove(this, &NightLandQuest::OnPlaneInit);
}

void NightLandQuest::OnPlaneInit(AeroplaneController* ac)
{
    m_AeroplaneController = ac;
    if (Mission* m = m_Mission.Get())
        m->TurnOnAllObjectives();
}
} // namespace sky
