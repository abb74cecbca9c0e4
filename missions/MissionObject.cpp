/*
 * Pairs the restart subscription with the active state, so an object that is inactive when the
 * player restarts is not notified and stays.
 */
#include "missions/MissionObject.h"
#include "progress/Screens.h"

#include "engine/core/World.h"
#include "flight/AeroplaneController.h"

namespace sky
{
void MissionObject::OnEnable() { GamePlayHud::OnMissionRestartSelected.Add(this, &MissionObject::OnRestart); }
void MissionObject::OnDisable() { GamePlayHud::OnMissionRestartSelected.Remove(this, &MissionObject::OnRestart); }

void MissionObject::OnRestart()
{
    if (!GetComponentInParent<AeroplaneController>())
        World::Destroy(gameObject());
}
} // namespace sky
