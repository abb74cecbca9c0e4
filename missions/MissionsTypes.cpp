/*
 * Enters the component classes of the mission subsystem in the engine's type registry, binds two
 * cut-scene methods to the names UI content calls them by, then installs the mission hooks and the
 * analytics. One function does all of it in a single straight pass, and no state is kept here.
 * Types are registered by class alone, while UI methods also need a name and a member pointer. A
 * new component that content files should be able to name needs its own line in this list.
 */
#include "missions/MissionsTypes.h"

#include "engine/core/ComponentTypes.h"
#include "engine/ui/UiMethods.h"
#include "flight/DayNightController.h"
#include "missions/AirPortPremisesControl.h"
#include "missions/AngleCheckpoint.h"
#include "missions/AnimCamContoller.h"
#include "missions/AttackPlanesQuest.h"
#include "missions/Bob.h"
#include "missions/BonusCoinsQuest.h"
#include "missions/Bullet.h"
#include "missions/BulletManager.h"
#include "missions/CrashQuest.h"
#include "missions/CurrentMissionController.h"
#include "missions/CutSceneManager.h"
#include "missions/FilmFlight.h"
#include "missions/FireRescueQuest.h"
#include "missions/InteractionManager.h"
#include "missions/LandingQuest.h"
#include "missions/LevelAttributes.h"
#include "missions/LookAtConstraint.h"
#include "missions/Mission.h"
#include "missions/MissionAnalytics.h"
#include "missions/MissionCollider.h"
#include "missions/MissionColliderFire.h"
#include "missions/MissionColliderPesticide.h"
#include "missions/MissionObject.h"
#include "missions/MissionObjects.h"
#include "missions/MissionWaypoint.h"
#include "missions/MissionsManager.h"
#include "missions/MultipleCheckpointsQuest.h"
#include "missions/NightLandQuest.h"
#include "missions/PesticidesSprayControl.h"
#include "missions/PlaceOnGround.h"
#include "missions/PlaneFollowQuest.h"
#include "missions/PlaneNightLightControl.h"
#include "missions/Quest.h"
#include "missions/RefuelingQuest.h"
#include "missions/RescueAnimControl.h"
#include "missions/SpawnerControl.h"
#include "missions/StealthCheckpointQuest.h"
#include "missions/WavesController.h"
#include "missions/WaypointController.h"

namespace sky
{
void RegisterMissionsTypes()
{
    ComponentTypes::Register<Mission>();
    ComponentTypes::Register<MissionsManager>();
    // Base quests are registered next to the quests derived from them, since each class needs its
    // own entry. Working missions such as MultipleCheckpointsMission are not in the list: their
    // quests build them in code with Mission::Build.
    ComponentTypes::Register<Quest>();
    ComponentTypes::Register<CheckpointQuest>();
    ComponentTypes::Register<MultipleCheckpointsQuest>();
    ComponentTypes::Register<StealthCheckpointQuest>();
    ComponentTypes::Register<CrashQuest>();
    ComponentTypes::Register<LandingQuest>();
    ComponentTypes::Register<NightLandQuest>();
    ComponentTypes::Register<BonusCoinsQuest>();
    ComponentTypes::Register<FireRescueQuest>();
    ComponentTypes::Register<RefuelingQuest>();
    ComponentTypes::Register<PlaneFollowQuest>();
    // The escort quest is declared in the follow quest's header, so it has no include of its own
    // above.
    ComponentTypes::Register<PlaneEscortQuest>();
    ComponentTypes::Register<AttackPlanesQuest>();
    ComponentTypes::Register<Bullet>();
    ComponentTypes::Register<BulletManager>();
    ComponentTypes::Register<WavesController>();
    ComponentTypes::Register<SpawnerControl>();
    ComponentTypes::Register<AnimCamContoller>();
    ComponentTypes::Register<RescueAnimControl>();
    ComponentTypes::Register<Bob>();
    ComponentTypes::Register<FilmFlight>();
    ComponentTypes::Register<PlaceOnGround>();
    ComponentTypes::Register<BobNew>();
    ComponentTypes::Register<InteractionManager>();
    ComponentTypes::Register<MissionWaypoint>();
    ComponentTypes::Register<CurrentMissionController>();
    ComponentTypes::Register<WaypointController>();
    ComponentTypes::Register<MissionObject>();
    ComponentTypes::Register<MissionObjects>();
    ComponentTypes::Register<MissionCollider>();
    ComponentTypes::Register<MissionColliderFire>();
    ComponentTypes::Register<MissionColliderPesticide>();
    ComponentTypes::Register<PesticidesSprayControl>();
    ComponentTypes::Register<AngleCheckpoint>();
    ComponentTypes::Register<AirPortPremisesControl>();
    ComponentTypes::Register<LevelAttributes>();
    ComponentTypes::Register<LookAtConstraint>();
    ComponentTypes::Register<CutSceneManager>();
    // The quoted names are plain strings, apart from the C++ identifiers. Renaming a method leaves
    // its string unchanged, and changing the string breaks any UI content that still uses the old
    // one.
    UiMethods::Register<CutSceneManager>("Skip", &CutSceneManager::Skip);
    UiMethods::Register<CutSceneManager>("SetCutScene", &CutSceneManager::SetCutScene);
    ComponentTypes::Register<PlaneNightLightControl>();
    // Hooks and analytics go in last, when every component type above is already registered.
    InstallMissionHooks();
    InstallMissionAnalytics();
}
} // namespace sky
