#include "missions/MissionsTypes.h"

#include "engine/core/ComponentTypes.h"
#include "missions/Mission.h"
#include "missions/MissionsManager.h"
#include "missions/Quest.h"
#include "missions/InteractionManager.h"
#include "missions/MissionWaypoint.h"

namespace sky
{
void RegisterMissionsTypes()
{
    ComponentTypes::Register<Mission>();
    ComponentTypes::Register<MissionsManager>();
    ComponentTypes::Register<Quest>();
    ComponentTypes::Register<InteractionManager>();
    ComponentTypes::Register<MissionWaypoint>();
}
} // namespace sky
