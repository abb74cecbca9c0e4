/*
 * Advances the shared wobble each frame, scaled by this object's steadyCamEffect.
 */
#include "flight/CameraNoise.h"

#include "flight/NoiseStep.h"

namespace sky
{
void CameraNoise::Update() { StepNoise<CameraNoise>(transform(), steadyCamEffect, 1.0f, {0.2f, 0.2f, 5.0f, 5.0f}); }
} // namespace sky
