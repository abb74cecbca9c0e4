/*
 * Holds the one global clock and serves its values, switching deltaTime and time to their
 * fixed-step versions while a physics step runs.
 */
#include "engine/core/Time.h"

#include "engine/core/TimeState.h"

namespace sky
{
TimeState g_Time;

namespace Time
{
float deltaTime() { return g_Time.inFixed ? kFixedDeltaTime : g_Time.deltaTime; }
float unscaledDeltaTime() { return g_Time.unscaledDeltaTime; }
float fixedDeltaTime() { return kFixedDeltaTime; }
// Seconds are summed as doubles and narrowed only here, so small steps are not lost in long runs.
float time() { return static_cast<float>(g_Time.inFixed ? g_Time.fixedTime : g_Time.time); }
float fixedTime() { return static_cast<float>(g_Time.fixedTime); }
float unscaledTime() { return static_cast<float>(g_Time.unscaledTime); }
float realtimeSinceStartup() { return static_cast<float>(g_Time.unscaledTime); }
float timeScale() { return g_Time.timeScale; }
// Negative scales become 0.
void SetTimeScale(float scale) { g_Time.timeScale = scale < 0.0f ? 0.0f : scale; }
uint64_t frameCount() { return g_Time.frameCount; }
bool inFixedTimeStep() { return g_Time.inFixed; }
void Reset() { g_Time = TimeState{}; }
} // namespace Time
} // namespace sky
