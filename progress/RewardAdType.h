#pragma once
// Purposes of a reward video. Shared by the menus, boosters, fuel, HUD and the ads subsystem;
// the names are sent to analytics ("Rewarded_Done_" + name), so they never change.

#include "engine/core/Fields.h"

namespace sky
{
enum class RewardAdType
{
    CashReward = 0,
    TrippleCompReward = 1,
    TryPlane = 2,
    UnlockPlane = 3,
    UnlockLevel = 4,
    PlayLevelOnce = 5,
    GiftReward = 6,
    UnlockMode = 7,
    SpeedBooster = 8,
    WingSmoke = 9,
    Shield = 10,
    BarrelRoll = 11,
    KnifeEdgeFlight = 12,
    PugachevsCobra = 13,
    LoopTheLoop = 14,
    FillFuel = 15,
    UnlockAllPlanes = 16
};
SKY_ENUM_NAMES(RewardAdType, "CashReward", "TrippleCompReward", "TryPlane", "UnlockPlane", "UnlockLevel",
               "PlayLevelOnce", "GiftReward", "UnlockMode", "SpeedBooster", "WingSmoke", "Shield", "BarrelRoll",
               "KnifeEdgeFlight", "PugachevsCobra", "LoopTheLoop", "FillFuel", "UnlockAllPlanes")

// The name as analytics and logs spell it.
inline const char* RewardAdTypeName(RewardAdType t)
{
    auto info = EnumNames<RewardAdType>::Info();
    size_t i = static_cast<size_t>(t);
    return i < info.names.size() ? info.names[i] : "Unknown";
}
} // namespace sky
