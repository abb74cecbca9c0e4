#include "boosters/BoostersTypes.h"

#include "boosters/BarrelRoll.h"
#include "boosters/Booster.h"
#include "boosters/BoostersController.h"
#include "boosters/KnifeEdgeFlight.h"
#include "boosters/LoopTheLoop.h"
#include "boosters/PugachevsCobra.h"
#include "engine/core/ComponentTypes.h"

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
}
} // namespace sky
