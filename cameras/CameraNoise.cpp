/*
 * Drifts the object's local position and angles towards random offsets that are redrawn every 0.2
 * to 0.3 seconds, with velocities kept between frames so that a new target bends the motion
 * instead of making it jump.
 */
#include "cameras/CameraNoise.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace sky
{
void CameraNoise::Update()
{
    if (steadyCamEffect <= 0)
        return;
    // An effect of 0.5 gives a smoothing time of 2 seconds and offsets within 0.3 units and 7.5
    // degrees.
    float m = Mathf::Clamp01(steadyCamEffect);
    float smoothTime = 3.0f - 2.0f * m;
    if (noiseTimer <= 0)
    {
        noiseTimer = random.Range(0.2f, 0.3f);
        noiseTargetPosOffset = random.InsideUnitSphere() * (0.2f + 0.2f * m);
        noiseTargetRotOffset = random.InsideUnitSphere() * (5.0f + 5.0f * m);
    }
    float dt = Time::deltaTime();
    noiseTimer -= dt;
    noisePosOffset = Vector3::SmoothDamp(noisePosOffset, noiseTargetPosOffset, noiseCamPosVel, smoothTime, dt);
    noiseRotOffset = Vector3::SmoothDamp(noiseRotOffset, noiseTargetRotOffset, noiseCamRotVel, smoothTime, dt);
    float w = Mathf::Clamp01(1.0f);
    transform()->SetLocalPosition(noisePosOffset * w);
    transform()->SetLocalEulerAngles(noiseRotOffset * w);
}
} // namespace sky
