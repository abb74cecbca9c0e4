#pragma once
// Per-aircraft camera placement: where the follow camera's pivot sits at start and after a
// crash, the garage camera's distance, the post-mission camera point, and the viewpoint
// mounts the camera-toggle button cycles through.
// Lifecycle: on each aircraft template's root; the mounts are gathered on creation.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace sky
{
class CameraConfig : public Behaviour
{
public:
    SKY_COMPONENT(CameraConfig)
    float xAxis = 0;
    float height = 5;
    float distance = -10;
    Vector3 rotation;
    float height_crashCam = 5;
    float distance_crashCam = -10;
    Vector3 rotation_crashCam;
    float HangerCamDistance = -10;
    Vector3 compCamTransformPoint{-30, -5, 300};
    std::vector<Ref<GameObject>> m_cameras;
    int m_CurrentCam = 0;

    void Visit(FieldVisitor& v) override;
    void Awake() override;

    Vector3 GetStartPosition() const { return {xAxis, height, distance}; }
    Vector3 GetStartRotation() const { return rotation; }
    Vector3 GetCrashPosition() const { return {xAxis, height_crashCam, distance_crashCam}; }
    Vector3 GetCrashRotation() const { return rotation_crashCam; }
    // The next viewpoint mount, or null for the main follow view.
    Transform* ToggleCam();
    Transform* ResetCam();
};
} // namespace sky
