#include "missions/LandingQuest.h"

#include "flight/AeroplaneController.h"
#include "flight/GameSpeedScaler.h"

namespace sky
{
void LandingQuest::OnPlaneInstantiated(AeroplaneController* ac)
{
    m_AeroplaneController = ac;
    if (ac)
    {
        ac->m_MaxEnginePower = m_LandingEnginePower;
        // The game-speed multiplier may have taken this aircraft's power before us (the
        // announcement reaches the gameplay controller first); without this its next return to
        // normal speed, which every wheel contact makes, would restore the full power.
        if (GameSpeedScaler* s = GameSpeedScaler::Existing())
            if (s->aeroplaneController.Get() == ac)
                s->normalEnginePower = m_LandingEnginePower;
    }
    Mission* m = m_Mission.Get();
    if (!m)
        return;
    m->CurrentAmount = static_cast<int>(m->Objectives().size()) - 1;
    m->TurnOnAllObjectives();
}
} // namespace sky
