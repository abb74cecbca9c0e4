#include "boosters/BoostersTypes.h"

#include "boosters/Booster.h"
#include "boosters/BoostersController.h"
#include "engine/core/ComponentTypes.h"
#include "flight/BarrelRoll.h"
#include "flight/KnifeEdgeFlight.h"
#include "flight/LoopTheLoop.h"
#include "flight/PugachevsCobra.h"

namespace sky
{
void RegisterBoostersTypes()
{
    ComponentTypes::Register<Booster>();
    ComponentTypes::Register<BoostersController>();
    ComponentTypes::Register<BarrelRoll>();
    ComponentTypes::Register<KnifeEdgeFlight>();
    ComponentTypes::Register<PugachevsCobra>();
    ComponentTypes::Register<LoopTheLoop>();
    InstallBoosterHooks();
}
} // namespace sky
