#include "missions/LandingQuest.h"

#include "engine/math/Mathf.h"
#include "flight/AeroplaneController.h"
#include "flight/GameSpeedScaler.h"

namespace sky
{
void LandingQuest::OnPlaneInstantiated(AeroplaneController* ac)
{
    m_AeroplaneController = ac;
    if (ac)
    {
        // The game-speed multiplier may have taken this aircraft's power before us (the
        // announcement reaches the gameplay controller first), and may be holding it scaled:
        // its record is the aircraft's own full power then. Without writing the landing power
        // there too, its next return to normal speed, which every wheel contact makes, would
        // restore the full power.
        GameSpeedScaler* s = GameSpeedScaler::Existing();
        bool scaled = s && s->aeroplaneController.Get() == ac;
        float landing =
            Mathf::Clamp01(m_LandingEnginePowerShare) * (scaled ? s->normalEnginePower : ac->m_MaxEnginePower);
        ac->m_MaxEnginePower = landing;
        if (scaled)
            s->normalEnginePower = landing;
    }
    Mission* m = m_Mission.Get();
    if (!m)
        return;
    m->CurrentAmount = static_cast<int>(m->Objectives().size()) - 1;
    m->TurnOnAllObjectives();
}
} // namespace sky
