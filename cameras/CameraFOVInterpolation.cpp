/*
 * Blends a camera's field of view linearly between two angles, one Update at a time.
 * InterpolateCameraFOV stores the end points and restarts the timer; Update advances it until the
 * end value is written, then goes idle. The camera is looked up on demand, so the queries also
 * work before Start.
 */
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

void CameraFOVInterpolation::FindCamera()
{
    if (!camera)
        camera = GetComponent<sky::Camera>();
    // Read once, while the marker is still negative, so an angle set by a later animation cannot
    // replace the rest angle.
    if (m_RestFOV < 0)
        if (sky::Camera* cam = camera.Get())
            m_RestFOV = cam->fieldOfView;
}

void CameraFOVInterpolation::Start()
{
    FindCamera();
    timer = 0;
}

float CameraFOVInterpolation::RestFieldOfView()
{
    FindCamera();
    return m_RestFOV >= 0 ? m_RestFOV : targetFOV;
}

float CameraFOVInterpolation::CurrentFieldOfView()
{
    FindCamera();
    sky::Camera* cam = camera.Get();
    return cam ? cam->fieldOfView : RestFieldOfView();
}

void CameraFOVInterpolation::InterpolateCameraFOV(float initFOV, float finalFOV, float timeToInterpolate)
{
    FindCamera();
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
    // From 60 to 80 over 2 seconds, half a second in gives k = 0.25 and 65 degrees.
    if (cam)
        cam->fieldOfView = initialFOV + (targetFOV - initialFOV) * k;
}
} // namespace sky
