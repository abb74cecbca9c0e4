/*
 * Start-up wiring for the booster row. RegisterBoostersTypes registers the component types, ties
 * the row's button methods to string names, then installs the mission hooks and the reward owners.
 * The manoeuvre and wing smoke components from the flight folder are registered here too.
 */
#include "boosters/BoostersTypes.h"

#include "boosters/Booster.h"
#include "boosters/BoosterPrefs.h"
#include "boosters/BoostersController.h"
#include "engine/core/ComponentTypes.h"
#include "engine/ui/UiMethods.h"
#include "flight/BarrelRoll.h"
#include "flight/KnifeEdgeFlight.h"
#include "flight/LoopTheLoop.h"
#include "flight/ModelAnimator.h"
#include "flight/PugachevsCobra.h"
#include "flight/WingSmokeControl.h"

namespace sky
{
void RegisterBoostersTypes()
{
    ComponentTypes::Register<Booster>();
    ComponentTypes::Register<BoostersController>();
    ComponentTypes::Register<BoosterPrefs>();
    using B = BoostersController;
    // The quoted string is the lookup name, separate from the C++ identifier. The Award_ methods
    // have no entry because the reward relay calls them.
    UiMethods::Register<B>("Activate_SpeedBooster", &B::Activate_SpeedBooster);
    UiMethods::Register<B>("Activate_WingSmoke", &B::Activate_WingSmoke);
    UiMethods::Register<B>("Activate_Shield", &B::Activate_Shield);
    UiMethods::Register<B>("Activate_BarrelRoll", &B::Activate_BarrelRoll);
    UiMethods::Register<B>("Activate_KnifeEdge", &B::Activate_KnifeEdge);
    UiMethods::Register<B>("Activate_PugachevsCobra", &B::Activate_PugachevsCobra);
    UiMethods::Register<B>("Activate_LoopTheLoop", &B::Activate_LoopTheLoop);
    UiMethods::Register<B>("WatchBoosterVideo", &B::WatchBoosterVideo);
    ComponentTypes::Register<BarrelRoll>();
    ComponentTypes::Register<KnifeEdgeFlight>();
    ComponentTypes::Register<PugachevsCobra>();
    ComponentTypes::Register<LoopTheLoop>();
    ComponentTypes::Register<ModelAnimator>();
    ComponentTypes::Register<WingSmokeControl>();
    // Neither call needs a BoostersController instance, so both can run before a gameplay scene
    // exists.
    InstallBoosterHooks();
    BoostersController::InstallRewardOwners();
}
} // namespace sky
