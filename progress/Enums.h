/*
 * Gives each shared enumeration a table of its names, and EnumName turns a value back into its
 * name through that table. The enumerations sit inside the Enums struct, while the tables are
 * registered outside it at namespace scope. A new value needs both an enumerator and a name in the
 * same position.
 */
#pragma once
// The enumerations every subsystem shares. The numbers are stored in content and saved data,
// so values are only ever appended.

#include "engine/core/Fields.h"

namespace sky
{
struct Enums
{
    enum class MissionType
    {
        Checkpoints = 0,
        MultipleCheckpoints = 1,
        StayLow = 2,
        Crash = 3,
        Secrets = 4,
        Escort = 5,
        RefuelingQuest = 6,
        AttackPlanes = 7,
        FireRescue = 8,
        FirstLanding = 9,
        BonusCoins = 10,
        NightLand = 11
    };
    enum class DropType
    {
        None = 0,
        SprayWater = 1,
        AirDrop = 2,
        Missile = 3,
        SprayPesticides = 4
    };
    enum class Timing
    {
        Day = 0,
        Night = 1
    };
    enum class ProgressionType
    {
        Start = 0,
        Complete = 1,
        Fail = 2
    };
    enum class InteractableObjectType
    {
        None = 0,
        Pick = 1,
        Drop = 2,
        ConstantDrop = 3,
        MissileFire = 4,
        DropOnce = 5
    };
    enum class ControlType
    {
        Tilt = 0,
        JoyStick = 1,
        Off = 2
    };
};

// Names are matched to values by position, so each list follows the order of its enumerators with
// no gaps: "StayLow" stands third because StayLow is 2.
SKY_ENUM_NAMES(Enums::MissionType, "Checkpoints", "MultipleCheckpoints", "StayLow", "Crash", "Secrets", "Escort",
               "RefuelingQuest", "AttackPlanes", "FireRescue", "FirstLanding", "BonusCoins", "NightLand")
SKY_ENUM_NAMES(Enums::DropType, "None", "SprayWater", "AirDrop", "Missile", "SprayPesticides")
SKY_ENUM_NAMES(Enums::Timing, "Day", "Night")
SKY_ENUM_NAMES(Enums::ProgressionType, "Start", "Complete", "Fail")
SKY_ENUM_NAMES(Enums::InteractableObjectType, "None", "Pick", "Drop", "ConstantDrop", "MissileFire", "DropOnce")
SKY_ENUM_NAMES(Enums::ControlType, "Tilt", "JoyStick", "Off")

// The enumeration's own name ("JoyStick"), as shown on labels and stored in settings.
template <class E> const char* EnumName(E value)
{
    auto info = EnumNames<E>::Info();
    // The first value is subtracted to get a position: with a first of 0, JoyStick (1) gives index
    // 1. A value below the first turns into a huge size_t, so the one bounds check catches both
    // ends and gives an empty string.
    size_t i = static_cast<size_t>(static_cast<int>(value) - info.first);
    return i < info.names.size() ? info.names[i] : "";
}
} // namespace sky
