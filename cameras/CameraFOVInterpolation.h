#pragma once
// Animates a camera's field of view from one angle to another over a time in game seconds
// (boosters and manoeuvres widen the view). A new call replaces a running animation.
// Lifecycle: on the main camera of the gameplay rig.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky
{
class Camera;

class CameraFOVInterpolation : public Behaviour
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
    void InterpolateCameraFOV(float initFOV, float finalFOV, float timeToInterpolate);
};
} // namespace sky
