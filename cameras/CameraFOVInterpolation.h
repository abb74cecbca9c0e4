#pragma once
// Animates a camera's field of view from one angle to another over a time in game seconds
// (boosters and manoeuvres widen the view). A new call replaces a running animation. The
// camera's own field of view, as the rig was built, is remembered on start: the boosters widen
// the view from it and give it back.
// Lifecycle: on the main camera of the gameplay rig.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "flight/FlightCameras.h"

namespace sky
{
class Camera;

class CameraFOVInterpolation : public FieldOfViewAnimator
{
public:
    SKY_COMPONENT(CameraFOVInterpolation)
    Ref<sky::Camera> camera;
    float initialFOV = 60;
    float targetFOV = 60;
    float interpolationTime = 1;
    float timer = 0;
    bool isInterpolating = false;

    void Visit(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void InterpolateCameraFOV(float initFOV, float finalFOV, float timeToInterpolate) override;
    // Ends a running animation where it is (a view that sets its own angle takes over).
    void Stop() override { isInterpolating = false; }
    // The camera's own field of view (read on start), and the one it has now.
    float RestFieldOfView() override;
    float CurrentFieldOfView() override;

private:
    void FindCamera();
    float m_RestFOV = -1;
};
} // namespace sky
