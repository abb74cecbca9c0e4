#include "missions/LandingQuest.h"

#include "flight/AeroplaneController.h"

namespace sky
{
void LandingQuest::OnPlaneInstantiated(AeroplaneController* ac)
{
    m_AeroplaneController = ac;
    if (ac)
        ac->m_MaxEnginePower = m_LandingEnginePower;
    Mission* m = m_Mission.Get();
    if (!m)
        return;
    m->CurrentAmount = static_cast<int>(m->Objectives().size()) - 1;
    m->TurnOnAllObjectives();
}
} // namespace sky
