#pragma once
// The five game modes. The numbers are stored in saved data ("isModeLock" + id, the
// selected mode), so they never change.

#include "engine/core/Fields.h"

namespace sky
{
enum class Modes
{
    Tutorial = 0,
    Cargo = 1,
    Career = 2,
    Rescue = 3,
    FreeFlight = 4
};
SKY_ENUM_NAMES(Modes, "Tutorial", "Cargo", "Career", "Rescue", "FreeFlight")

inline constexpr int kModeCount = 5;
} // namespace sky
