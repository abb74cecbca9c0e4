#include "cameras/CameraFOVInterpolation.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace sky
{
void CameraFOVInterpolation::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, camera);
    SKY_FIELD(v, targetFOV);
    SKY_FIELD(v, interpolationTime);
}

void CameraFOVInterpolation::Start()
{
    if (!camera)
        camera = GetComponent<sky::Camera>();
    timer = 0;
}

void CameraFOVInterpolation::InterpolateCameraFOV(float initFOV, float finalFOV, float timeToInterpolate)
{
    if (!camera)
        camera = GetComponent<sky::Camera>();
    initialFOV = initFOV;
    targetFOV = finalFOV;
    interpolationTime = timeToInterpolate;
    timer = 0;
    isInterpolating = true;
}

void CameraFOVInterpolation::Update()
{
    if (!isInterpolating)
        return;
    timer += Time::deltaTime();
    // A zero duration jumps straight to the end instead of dividing by zero.
    float k = interpolationTime > 0 ? Mathf::Clamp01(timer / interpolationTime) : 1.0f;
    sky::Camera* cam = camera.Get();
    if (k >= 1)
    {
        isInterpolating = false;
        if (cam)
            cam->fieldOfView = targetFOV;
        return;
    }
    if (cam)
        cam->fieldOfView = initialFOV + (targetFOV - initialFOV) * k;
}
} // namespace sky
