#pragma once
// Game time. The frame loop (World::Tick) advances it; everything here reads the values of
// the current frame or physics step. Scaled values follow the time scale; unscaled ones
// follow real frame time (in headless runs, the fixed frame time, so runs repeat exactly).

#include <cstdint>

namespace sky::Time
{
// Length of one physics step in scaled seconds.
inline constexpr float kFixedDeltaTime = 0.02f;
// Most game time one frame may advance by.
inline constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

// Scaled frame time; inside FixedUpdate and physics callbacks, the physics step length.
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
// Scaled seconds since start (inside physics steps, the time of the step).
float time();
float fixedTime();
// Unscaled seconds since start.
float unscaledTime();
float realtimeSinceStartup();
float timeScale();
// Any value >= 0. At 0 no physics steps run and scaled waits stand still.
void SetTimeScale(float scale);
uint64_t frameCount();
bool inFixedTimeStep();

// Back to the state of a new process (tests).
void Reset();
} // namespace sky::Time
