/*
 * Keeps the camera rig on the aircraft and turns it towards the nose, the velocity or an
 * objective, unless a drag has put it into orbit. Update smooths the aircraft's speed, and
 * FollowTarget, called from the base class's Step, uses that to decide when an orbit ends. Drags
 * and AssignObjective only set state that the next FollowTarget acts on. The pivot's offset within
 * the rig comes from the aircraft's CameraConfig, at Start and again for the crash view.
 */
#include "cameras/AutoCam.h"
#include "progress/Screens.h"

#include <algorithm>
#include <cmath>

#include "cameras/AlternateCam.h"
#include "cameras/CameraFOVInterpolation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "flight/AeroplaneController.h"
#include "flight/CameraConfig.h"
#include "flight/GameController.h"
#include "flight/GroundDistance.h"
#include "flight/MissionHooks.h"

namespace sky
{
void AutoCam::Visit(FieldVisitor& v)
{
    AbstractTargetFollower::Visit(v);
    SKY_FIELD(v, m_MoveSpeed);
    SKY_FIELD(v, m_TurnSpeed);
    SKY_FIELD(v, m_RollSpeed);
    SKY_FIELD(v, m_FollowVelocity);
    SKY_FIELD(v, m_FollowTilt);
    SKY_FIELD(v, m_SpinTurnLimit);
    SKY_FIELD(v, m_TargetVelocityLowerLimit);
    SKY_FIELD(v, m_SmoothTurnTime);
    SKY_FIELD(v, WindFX);
    SKY_FIELD(v, m_AlternateCam);
    SKY_FIELD(v, GroundDistance);
    SKY_FIELD(v, orbitXSpeed);
    SKY_FIELD(v, orbitYSpeed);
}

void AutoCam::OnEnable() { GamePlayHud::OnMissionRestartSelected.Add(this, &AutoCam::OnMissionRestartSelected); }

void AutoCam::OnDisable() { GamePlayHud::OnMissionRestartSelected.Remove(this, &AutoCam::OnMissionRestartSelected); }

void AutoCam::OnMissionRestartSelected()
{
    // The rig hangs under a parent object, so destroying the parent removes the whole camera
    // assembly.
    if (Transform* parent = transform()->parent())
        World::Destroy(parent->gameObject());
}

void AutoCam::Start()
{
    AbstractTargetFollower::Start();
    ResetOrbits();
    orbitable = false;
    Transform* target = m_Target.Get();
    if (!target)
        return;
    playerVehicle = target->GetComponent<AeroplaneController>();
    CameraConfig* config = target->GetComponent<CameraConfig>();
    Transform* pivot = m_Pivot.Get();
    // The placement is the pivot's own, relative to the rig: a rig already standing at the
    // spawn point (a mission places it there before it starts) keeps its camera behind the
    // aircraft rather than near the world's origin.
    if (config && pivot)
    {
        pivot->SetLocalPosition(config->GetStartPosition());
        pivot->SetLocalEulerAngles(config->GetStartRotation());
    }
}

void AutoCam::Update()
{
    // Closes a share of the gap each frame: at 0.02 s the share is 0.1, so 0 heading for 100
    // becomes 10. The clamp makes a frame of 0.2 s or longer land on the speed instead of
    // overshooting.
    if (AeroplaneController* ac = playerVehicle.Get())
        m_PlayerSpeed += (ac->speed - m_PlayerSpeed) * Mathf::Clamp01(Time::deltaTime() * 5.0f);
}

void AutoCam::ResetOrbits()
{
    Vector3 e = transform()->eulerAngles();
    orbitX = e.y;
    orbitY = e.x;
}

void AutoCam::OnDrag(Vector2 delta)
{
    // The first drag starts from the rig's present angles, so the view does not jump.
    if (!orbitable)
        ResetOrbits();
    orbitable = true;
    orbitX += delta.x * orbitXSpeed * 0.02f;
    orbitResetTimer = 0;
    orbitY -= delta.y * orbitYSpeed * 0.02f;
}

// Leaves orbitable set: the view holds until FollowTarget's timer ends the orbit.
void AutoCam::OnEndDrag() { ResetOrbits(); }

void AutoCam::FollowTarget(float deltaTime)
{
    Transform* target = m_Target.Get();
    AlternateCam* alternate = m_AlternateCam.Get();
    // The mounted viewpoint writes the same rig transform, so both must not run together. The time
    // step is a divisor further down, hence the test for zero.
    if (deltaTime <= 0 || !target || (alternate && alternate->enabled()))
        return;
    Transform* rig = transform();
    Vector3 targetForward = target->forward();
    Vector3 targetUp = target->up();

    // Two seconds without a drag end the orbit, but only above speed 10, so a parked aircraft can
    // be viewed for as long as the player likes.
    if (m_PlayerSpeed > 10 && orbitResetTimer >= 2)
    {
        orbitX = 0;
        orbitY = 0;
        orbitResetTimer = 0;
        orbitable = false;
    }

    if (orbitable)
    {
        AeroplaneController* ac = playerVehicle.Get();
        // Near the ground the pitch stays between level and 45 degrees, which keeps the camera
        // from swinging below the aircraft: -20 becomes 0, 60 becomes 45.
        if (ac && ac->Altitude <= 10)
            orbitY = Mathf::Clamp(orbitY, 0.0f, 45.0f);
        rig->SetRotation(Quaternion::Euler(orbitY, orbitX, 0));
        rig->SetPosition(target->position());
        if (m_PlayerSpeed > 10 && std::fabs(orbitX) > 1)
            orbitResetTimer += deltaTime;
        return;
    }

    if (m_FollowVelocity)
    {
        Rigidbody* rb = targetRigidbody.Get();
        // At low speed the velocity's direction means little, so the nose direction stays in use.
        if (rb && rb->velocity().Magnitude() > m_TargetVelocityLowerLimit)
            targetForward = rb->velocity().Normalized();
        targetUp = Vector3::Up();
        m_CurrentTurnAmount =
            Mathf::SmoothDamp(m_CurrentTurnAmount, 1.0f, m_TurnSpeedVelocityChange, m_SmoothTurnTime, deltaTime);
    }
    else
    {
        float currentFlatAngle = std::atan2(targetForward.x, targetForward.z) * Mathf::Rad2Deg;
        if (m_SpinTurnLimit > 0)
        {
            float targetSpinSpeed = std::fabs(Mathf::DeltaAngle(m_LastFlatAngle, currentFlatAngle)) / deltaTime;
            // Turning fades out as the aircraft spins faster. With a limit of 90 degrees per
            // second, a spin of 90 gives 0, 78.75 gives 0.5 and 67.5 gives 1.
            float desiredTurnAmount = Mathf::InverseLerp(m_SpinTurnLimit, m_SpinTurnLimit * 0.75f, targetSpinSpeed);
            // Lets go quickly when a spin starts and takes up the chase slowly afterwards.
            float turnReactSpeed = m_CurrentTurnAmount > desiredTurnAmount ? 0.1f : 1.0f;
            m_CurrentTurnAmount = Mathf::SmoothDamp(m_CurrentTurnAmount, desiredTurnAmount, m_TurnSpeedVelocityChange,
                                                    turnReactSpeed, deltaTime);
        }
        else
            m_CurrentTurnAmount = 1;
        m_LastFlatAngle = currentFlatAngle;
    }

    rig->SetPosition(target->position());

    // Comes after the heading choice so that it overrides it. An objective within one unit gives
    // no usable direction and leaves the heading alone.
    if (Transform* objective = m_CurrentObjective.Get(); objective && m_LookTimer > 0)
    {
        // A look at the objective: level, from the aircraft towards it, turning at full rate.
        m_LookTimer = std::max(0.0f, m_LookTimer - deltaTime);
        Vector3 toObjective = objective->position() - target->position();
        if (toObjective.SqrMagnitude() > 1)
        {
            targetForward = toObjective.Normalized();
            targetUp = Vector3::Up();
            m_CurrentTurnAmount = 1;
        }
    }

    if (!m_FollowTilt)
    {
        targetForward.y = 0;
        // A nose pointing straight up or down flattens to nothing, and LookRotation needs a
        // direction, so the rig keeps its own.
        if (targetForward.SqrMagnitude() < Mathf::Epsilon)
            targetForward = rig->forward();
    }
    // Uses the up vector left by the previous step, so a roll change shows one step later. A roll
    // speed of 0 keeps the horizon level.
    Quaternion rollRotation = Quaternion::LookRotation(targetForward, m_RollUp);
    m_RollUp = m_RollSpeed > 0 ? Vector3::Slerp(m_RollUp, targetUp, m_RollSpeed * deltaTime) : Vector3::Up();
    // With turn speed 2, turn amount 0.5 and a step of 0.02 s, the rig covers 0.02 of the
    // remaining rotation.
    rig->SetRotation(
        Quaternion::Lerp(rig->rotation(), rollRotation, Mathf::Clamp01(m_TurnSpeed * m_CurrentTurnAmount * deltaTime)));
}

void AutoCam::AssignObjective(Transform* objective, float durationOfLook)
{
    m_CurrentObjective = objective;
    m_LookDuration = std::max(0.0f, durationOfLook);
    StartLookingAtTarget();
}

// The duration is kept apart from the timer, so calling this again replays the look in full.
void AutoCam::StartLookingAtTarget() { m_LookTimer = m_CurrentObjective ? m_LookDuration : 0; }

// Places the rig at once, without smoothing, and takes only the heading from the rotation. One
// that points straight up or down has no heading and is used whole. Resetting the up vector and
// the orbit angles stops the old roll and view from carrying over.
void AutoCam::PlaceAt(const Vector3& position, const Quaternion& rotation)
{
    Vector3 forward = rotation * Vector3::Forward();
    forward.y = 0;
    Quaternion heading = forward.SqrMagnitude() > 1e-8f ? Quaternion::LookRotation(forward, Vector3::Up()) : rotation;
    transform()->SetPositionAndRotation(position, heading);
    m_RollUp = Vector3::Up();
    ResetOrbits();
}

void AutoCam::SetTransformsForCrashCam()
{
    MissionRules* missions = MissionRules::Existing();
    Behaviour* working = missions ? missions->WorkingMission() : nullptr;
    // A completed mission keeps its normal view even if the aircraft then crashes.
    if (working && missions->IsCompleted(working))
        return;
    Debug::LogVerbose("Set Transforms For Crash Cam");
    GameController* gc = GameController::Instance.Get();
    if (!gc)
        return;
    if (CameraConfig* config = gc->cameraConfig.Get())
    {
        _cameraConfig = config;
        if (Transform* pivot = m_Pivot.Get())
        {
            pivot->SetLocalPosition(config->GetCrashPosition());
            pivot->SetLocalEulerAngles(config->GetCrashRotation());
        }
    }
    // The crash view has its own angle: a booster's view animation still running would take it.
    if (FieldOfViewAnimator* fov = gc->CameraFOVInterpolation.Get())
        fov->Stop();
    if (Camera* cam = gc->aeroplaneMainCamera.Get())
        cam->fieldOfView = gc->crashCamFieldofView;
}
void AutoCam::SetPlayerVehicle(AeroplaneController* aircraft) { playerVehicle = aircraft; }
void AutoCam::SetWindEffect(bool on) { SetActiveIf(WindFX, on); }
} // namespace sky
