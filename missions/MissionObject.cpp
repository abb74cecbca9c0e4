#include "missions/MissionObject.h"

#include "engine/core/World.h"
#include "flight/AeroplaneController.h"
#include "hud/GamePlayUIController.h"

namespace sky
{
void MissionObject::OnEnable() { GamePlayUIController::OnMissionRestartSelected.Add(this, &MissionObject::OnRestart); }
void MissionObject::OnDisable()
{
    GamePlayUIController::OnMissionRestartSelected.Remove(this, &MissionObject::OnRestart);
}

void MissionObject::OnRestart()
{
    if (!GetComponentInParent<AeroplaneController>())
        World::Destroy(gameObject());
}
} // namespace sky
