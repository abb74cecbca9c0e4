#pragma once
// The helicopter's chase camera: each physics step it glides to the camera anchor it
// follows (Target, one of the anchors the helicopter carries) and turns to look level along
// the helicopter's heading, so the view neither pitches nor rolls with the tilting body.
// ChangeCam switches between the first two anchors.
//
// It shares the flying world's camera rig with the aeroplanes' follow camera: when a
// helicopter announces itself it puts the rig's AutoCam aside and follows, keeping the rig's
// root on the helicopter (where the rig's ground sensor measures from) and moving the
// camera's pivot to the anchor; when an aeroplane announces itself it hands the rig back as
// it was. While the camera button's viewpoint (AlternateCam) holds the rig it waits.
//
// Lifecycle: on the MainPlaneCam rig's root, next to AutoCam; subscribed to the aircraft
// announcement while active. The anchors are gathered from the helicopter's "CamPositions"
// object at each announcement and read null once the helicopter is destroyed.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace sky
{
class AeroplaneController;
class AutoCam;

class FollowTargetCamera : public Behaviour
{
public:
    SKY_COMPONENT(FollowTargetCamera)
    Ref<Transform> Target;
    float PositionFolowForce = 5;
    float RotationFolowForce = 5;
    std::vector<Ref<Transform>> CamPositions;
    int camNexPosNum = 0;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void FixedUpdate() override;

    void ChangeCam();
    // One follow step of length dt.
    void Follow(float dt);
    bool Following() const { return m_Following; }

private:
    void OnPlaneInstantiated(AeroplaneController* ac);
    void TakeRig(bool take);

    // The camera's pivot: what moves to the anchor.
    Transform* Camera() const;

    bool m_Following = false;
    Ref<Transform> m_Helicopter;
    Ref<AutoCam> m_PlaneCamera;
    Vector3 m_PivotPosition;
    Quaternion m_PivotRotation;
};
} // namespace sky
