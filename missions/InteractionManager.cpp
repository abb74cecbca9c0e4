#include "missions/InteractionManager.h"
#include "progress/Screens.h"

#include "engine/core/World.h"

namespace sky
{
void InteractionManager::OnEnable() { GamePlayHud::OnMissionRestartSelected.Add(this, &InteractionManager::OnRestart); }
void InteractionManager::OnDisable()
{
    GamePlayHud::OnMissionRestartSelected.Remove(this, &InteractionManager::OnRestart);
}
void InteractionManager::OnRestart() { World::Destroy(this); }

void InteractionManager::SetupDictionary(std::vector<Objective>& objectives)
{
    m_Interactive = 0;
    for (const Objective& o : objectives)
        if (o.InteractableObjectType != Enums::InteractableObjectType::None)
            ++m_Interactive;
}
} // namespace sky
