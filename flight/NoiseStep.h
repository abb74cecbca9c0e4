#pragma once
// One frame of a hand-held wobble, shared by the shake behaviours. `Noise` is the behaviour's
// class: its class-wide wobble state (timer, offsets, their targets and smoothing velocities,
// random source) is what moves, so every instance of one class wobbles together.

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace sky
{
// How far a new wobble target may lie: base + gain × strength, for position (metres) and
// rotation (degrees).
struct NoiseReach
{
    float positionBase, positionGain, rotationBase, rotationGain;
};

template <class Noise> void StepNoise(Transform* t, float steadyCamEffect, float weight, const NoiseReach& reach)
{
    if (steadyCamEffect <= 0)
        return;
    float m = Mathf::Clamp01(steadyCamEffect);
    float smoothTime = 3.0f - 2.0f * m;
    if (Noise::noiseTimer <= 0)
    {
        Noise::noiseTimer = Noise::random.Range(0.2f, 0.3f);
        Noise::noiseTargetPosOffset = Noise::random.InsideUnitSphere() * (reach.positionBase + reach.positionGain * m);
        Noise::noiseTargetRotOffset = Noise::random.InsideUnitSphere() * (reach.rotationBase + reach.rotationGain * m);
    }
    float dt = Time::deltaTime();
    Noise::noiseTimer -= dt;
    Noise::noisePosOffset =
        Vector3::SmoothDamp(Noise::noisePosOffset, Noise::noiseTargetPosOffset, Noise::noiseCamPosVel, smoothTime, dt);
    Noise::noiseRotOffset =
        Vector3::SmoothDamp(Noise::noiseRotOffset, Noise::noiseTargetRotOffset, Noise::noiseCamRotVel, smoothTime, dt);
    float w = Mathf::Clamp01(weight);
    t->SetLocalPosition(Noise::noisePosOffset * w);
    t->SetLocalEulerAngles(Noise::noiseRotOffset * w);
}
} // namespace sky
