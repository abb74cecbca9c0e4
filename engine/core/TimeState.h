#pragma once
// Private: the clock the frame loop writes and Time:: reads.

#include <cstdint>

namespace sky
{
struct TimeState
{
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double fixedTime = 0;
    double unscaledTime = 0;
    double accumulator = 0;
    float timeScale = 1;
    uint64_t frameCount = 0;
    bool inFixed = false;
};
extern TimeState g_Time;
} // namespace sky
