/*
 * Each update runs the shared noise step with this camera's own constants.
 */
#include "cameras/CameraNoiseNew.h"

#include "flight/NoiseStep.h"

namespace sky
{
void CameraNoiseNew::Update()
{
    StepNoise<CameraNoiseNew>(transform(), steadyCamEffect, effectWeight, {0.8f, 0.4f, 15.0f, 5.0f});
}
} // namespace sky
