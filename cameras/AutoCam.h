#pragma once
// The follow camera of the flying aircraft. The rig takes the aircraft's position exactly and
// its attitude with a lag, rolls with it, stops turning while the aircraft spins fast, lets the
// player orbit the view by dragging and swings back two seconds after the drag once the
// aircraft is fast again, and moves to a crash placement when the aircraft crashes.
//
// Lifecycle: on the root of the MainPlaneCam rig (root -> pivot -> camera). GameController sets
// playerVehicle at each aircraft announcement. A mission restart destroys the rig's parent.
// The follow step runs in the physics step unless m_UpdateType says otherwise.

#include "cameras/PivotBasedCameraRig.h"

namespace sky
{
class AeroplaneController;
class AlternateCam;
class GroundDistance;
class CameraConfig;

class AutoCam : public PivotBasedCameraRig
{
public:
    SKY_COMPONENT(AutoCam)

    float m_MoveSpeed = 3;
    float m_TurnSpeed = 1;
    float m_RollSpeed = 0.2f;
    bool m_FollowVelocity = false;
    bool m_FollowTilt = true;
    float m_SpinTurnLimit = 90;
    float m_TargetVelocityLowerLimit = 4;
    float m_SmoothTurnTime = 0.2f;
    float m_PlayerSpeed = 0;
    float m_LastFlatAngle = 0;
    float m_CurrentTurnAmount = 0;
    float m_TurnSpeedVelocityChange = 0;
    Vector3 m_RollUp = Vector3::Up();
    Ref<GameObject> WindFX;
    Ref<AeroplaneController> playerVehicle;
    Ref<AlternateCam> m_AlternateCam;
    Ref<sky::GroundDistance> GroundDistance;
    Ref<CameraConfig> _cameraConfig;
    bool orbitable = false;
    float orbitX = 0;
    float orbitY = 0;
    float orbitXSpeed = 7.5f;
    float orbitYSpeed = 5;
    float orbitResetTimer = 0;
    // The objective the demonstration cycler points out. For the look's duration after
    // StartLookingAtTarget the rig turns from the aircraft towards it, then follows again.
    Ref<Transform> m_CurrentObjective;
    float m_LookDuration = 5;
    float m_LookTimer = 0;

    void Visit(FieldVisitor& v) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void FollowTarget(float deltaTime) override;
    // A drag of the view by `delta` screen pixels.
    void OnDrag(Vector2 delta);
    void OnEndDrag();
    void ResetOrbits();
    // Makes `objective` the one to look at and looks at it for `durationOfLook` seconds.
    void AssignObjective(Transform* objective, float durationOfLook);
    // Looks at the current objective for the look's duration (nothing without one).
    void StartLookingAtTarget();
    bool LookingAtTarget() const { return m_LookTimer > 0 && m_CurrentObjective; }
    void SetTransformsForCrashCam() override;
    void SetPlayerVehicle(AeroplaneController* aircraft) override;
    void SetWindEffect(bool on) override;
    // Puts the rig where an aircraft about to appear at `position`, facing along `rotation`'s
    // heading, will be followed from, so the first frames do not look out from the world's
    // origin or swing round to the aircraft.
    void PlaceAt(const Vector3& position, const Quaternion& rotation);

private:
    void OnMissionRestartSelected();
};
} // namespace sky
