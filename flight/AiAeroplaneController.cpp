/*
 * Flies and destroys a computer-controlled aircraft. The pilot calls Move, which works out
 * attitude, levelling, speed and throttle in that order and then applies the forces through
 * Aerodynamics; the steps pass their results on in member fields, so their order matters.
 * FixedUpdate separately carries out a pending launch and removes an aircraft that has left the
 * world. A missile hit sets m_Blasted, which stops Move for good and starts the kill sequence, and
 * a delayed ObjectiveCompleted ends it.
 */
#include "flight/AiAeroplaneController.h"
#include "flight/Aerodynamics.h"
#include "progress/Screens.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "flight/AeroplaneAiControl.h"
#include "flight/AeroplaneAudio.h"
#include "flight/AeroplaneController.h"
#include "flight/GameController.h"
#include "flight/LayerMaskField.h"
#include "flight/MeshShatter.h"
#include "flight/WaypointProgressTracker.h"
#include "progress/StaticVariables.h"

namespace sky
{
namespace
{
constexpr float kAiWeathervaneMinSpeed = 1.5f;
constexpr float kAiAltitudeRayStart = 10;
constexpr float kAiBlastTimeScale = 0.75f;
// Counted in game time: at the blast's time scale of 0.75 the 3.5 s last about 4.7 real seconds.
constexpr float kAiReportDelay = 3.5f;

AeroplaneController* AiTargetPlayerPlane()
{
    GameController* gc = GameController::Instance.Get();
    return gc ? gc->aeroplaneController.Get() : nullptr;
}
} // namespace

// Lists the tuning values and the template's object handles; the flight state is left out, as
// Start, Launch and Move fill it.
void AiAeroplaneController::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_MaxEnginePower);
    SKY_FIELD(v, m_Lift);
    SKY_FIELD(v, m_ZeroLiftSpeed);
    SKY_FIELD(v, m_RollEffect);
    SKY_FIELD(v, m_PitchEffect);
    SKY_FIELD(v, m_YawEffect);
    SKY_FIELD(v, m_BankedTurnEffect);
    SKY_FIELD(v, m_AerodynamicEffect);
    SKY_FIELD(v, m_AutoTurnPitch);
    SKY_FIELD(v, m_AutoRollLevel);
    SKY_FIELD(v, m_AutoPitchLevel);
    SKY_FIELD(v, m_AirBrakesEffect);
    SKY_FIELD(v, m_ThrottleChangeSpeed);
    SKY_FIELD(v, m_DragIncreaseFactor);
    SKY_FIELD(v, m_WorldCentre);
    SKY_FIELD(v, m_WorldRadius);
    SKY_FIELD(v, m_StartSpeed);
    VisitLayerMask(v, "m_GroundLayers", m_GroundLayers);
    SKY_FIELD(v, thisPlane);
    SKY_FIELD(v, thisPlaneBody);
    SKY_FIELD(v, TargetParticles);
    SKY_FIELD(v, KillCamAnim);
    SKY_FIELD(v, explosionParticles);
    SKY_FIELD(v, tailParticles);
    SKY_FIELD(v, colliders);
}

void AiAeroplaneController::Start()
{
    m_Rigidbody = GetComponent<Rigidbody>();
    if (Rigidbody* rb = m_Rigidbody.Get())
    {
        // The drags the body came with are kept as the base values that CalculateDrag hands over
        // in each step.
        m_OriginalDrag = rb->drag();
        m_OriginalAngularDrag = rb->angularDrag();
    }
    for (Transform* child : transform()->children())
        for (WheelCollider* w : child->gameObject()->GetComponentsInChildren<WheelCollider>())
            w->motorTorque = 0.18f;
    // An empty mask would let the altitude ray hit nothing, so it falls back to ground and water.
    if (m_GroundLayers.value == 0)
        m_GroundLayers = Layers::GetMask({"Ground", "Water"});
}

void AiAeroplaneController::OnEnable()
{
    GamePlayHud::OnMissionRestartSelected.Add(this, &AiAeroplaneController::OnRestart);
    // The pose is taken on the first activation only. Later ones come after the aircraft has
    // flown, when its transform no longer holds the starting place.
    if (!m_HaveStartPose)
    {
        m_StartLocalPosition = transform()->localPosition();
        m_StartLocalRotation = transform()->localRotation();
        m_HaveStartPose = true;
    }
    // The launch waits for FixedUpdate because it needs m_Rigidbody, which Start fills. A blasted
    // aircraft is not launched again.
    m_LaunchPending = !m_Blasted;
}

// Puts the aircraft back at its start, flying. The pose is local, so under a route object it
// follows wherever that route stands. The flag is cleared first: without a rigid body the launch
// is dropped, not retried.
void AiAeroplaneController::Launch()
{
    m_LaunchPending = false;
    Rigidbody* rb = m_Rigidbody.Get();
    if (!rb)
        return;
    transform()->SetLocalPosition(m_StartLocalPosition);
    transform()->SetLocalRotation(m_StartLocalRotation);
    // The body gets the world pose the transform has just worked out from the local one, so
    // physics and scene agree before the speed is set along the new nose direction.
    rb->SetPosition(transform()->position());
    rb->SetRotation(transform()->rotation());
    rb->SetVelocity(transform()->forward() * m_StartSpeed);
    rb->SetAngularVelocity(Vector3());
    Throttle = 1;
    // Route progress and pilot start afresh too, or they would carry on from where the last flight
    // ended.
    if (WaypointProgressTracker* tracker = GetComponent<WaypointProgressTracker>())
        tracker->Reset();
    if (AeroplaneAiControl* pilot = GetComponent<AeroplaneAiControl>())
        pilot->Reset();
}
void AiAeroplaneController::OnDisable()
{
    GamePlayHud::OnMissionRestartSelected.Remove(this, &AiAeroplaneController::OnRestart);
}
void AiAeroplaneController::OnRestart() { World::Destroy(gameObject()); }

void AiAeroplaneController::FixedUpdate()
{
    if (m_LaunchPending)
        Launch();
    // Out of the world: gone, rather than flying or falling on for ever.
    Vector3 p = transform()->position();
    // The radius is measured on the map only, so height does not count. The finite test is needed
    // because comparisons with NaN are false; one bad coordinate spoils the sum and is caught.
    Vector3 flat(p.x - m_WorldCentre.x, 0, p.z - m_WorldCentre.z);
    if (flat.Magnitude() > m_WorldRadius || p.y < -100 || !std::isfinite(p.x + p.y + p.z))
        World::Destroy(gameObject());
}

// One step of the flight model, to be called once per physics step, since it moves the throttle
// and applies forces. Inputs are clamped to -1..1. It does nothing without a rigid body or after
// the blast.
void AiAeroplaneController::Move(float rollInput, float pitchInput, float yawInput, float throttleInput, bool airBrakes)
{
    Rigidbody* rb = m_Rigidbody.Get();
    if (!rb || m_Blasted)
        return;
    RollInput = Mathf::Clamp(rollInput, -1.0f, 1.0f);
    PitchInput = Mathf::Clamp(pitchInput, -1.0f, 1.0f);
    YawInput = Mathf::Clamp(yawInput, -1.0f, 1.0f);
    ThrottleInput = Mathf::Clamp(throttleInput, -1.0f, 1.0f);
    AirBrakes = airBrakes;

    CalculateRollAndPitchAngles();
    AutoLevel();
    Vector3 local = transform()->InverseTransformDirection(rb->velocity());
    // Flying backwards counts as no forward speed, so the steps below never get a negative one.
    ForwardSpeed = Mathf::Max(0.0f, local.z);
    // While held, the pilot's throttle input is overridden: at a change speed of 0.3 the throttle
    // falls by 0.15 a second, from full to closed in about 6.7 s.
    if (m_Immobilized)
        ThrottleInput = -0.5f;
    // The input is a rate of change, not a position: held at 1 with a change speed of 0.3, it
    // opens a closed throttle fully in about 3.3 s.
    Throttle = Mathf::Clamp01(Throttle + ThrottleInput * Time::deltaTime() * m_ThrottleChangeSpeed);
    EnginePower = Throttle * m_MaxEnginePower;
    CalculateDrag();
    CaluclateAerodynamicEffect();
    CalculateLinearForces();
    CalculateTorque();
    CalculateAltitude();
}

// Expresses the level heading in the aircraft's own axes and reads the angles, in radians, from
// its tilt there. Nose up by 30 degrees puts that heading below the nose, so PitchAngle is -0.52;
// right wing down by 30 degrees gives a RollAngle of +0.52.
void AiAeroplaneController::CalculateRollAndPitchAngles()
{
    Transform* t = transform();
    Vector3 flatForward = t->forward();
    flatForward.y = 0;
    // With the nose straight up or down there is no heading to normalise, so the previous angles
    // stay.
    if (flatForward.Magnitude() <= 1e-5f)
        return;
    flatForward.Normalize();
    Vector3 localFlatForward = t->InverseTransformDirection(flatForward);
    PitchAngle = std::atan2(localFlatForward.y, localFlatForward.z);
    Vector3 flatRight = Vector3::Cross(Vector3::Up(), flatForward);
    Vector3 localFlatRight = t->InverseTransformDirection(flatRight);
    RollAngle = std::atan2(localFlatRight.y, localFlatRight.x);
}

// Steers back to level on an axis whose input is exactly 0; the smallest input switches that off.
// Needs the angles of this step. Banked at 0.5 rad with no input, the roll input becomes -0.5 *
// 0.2 = -0.1.
void AiAeroplaneController::AutoLevel()
{
    m_BankedTurnAmount = std::sin(RollAngle);
    if (RollInput == 0.0f)
        RollInput = -RollAngle * m_AutoRollLevel;
    if (PitchInput == 0.0f)
    {
        PitchInput = -PitchAngle * m_AutoPitchLevel;
        // A bank also pulls the nose up, the same for left and right because the sine is squared:
        // at 0.5 rad it takes 0.23 * 0.5 = 0.115 off the pitch input.
        PitchInput -= std::fabs(m_BankedTurnAmount * m_BankedTurnAmount * m_AutoTurnPitch);
    }
}

void AiAeroplaneController::CalculateDrag()
{
    Aerodynamics::ApplyDrag(*m_Rigidbody.Get(), ForwardSpeed, AirBrakes, m_OriginalDrag, m_OriginalAngularDrag,
                            m_DragIncreaseFactor, m_AirBrakesEffect);
}

void AiAeroplaneController::CaluclateAerodynamicEffect()
{
    // Runs before the lift and torque steps, which are given m_AeroFactor as well.
    Aerodynamics::ApplyAerodynamicEffect(*m_Rigidbody.Get(), *transform(), ForwardSpeed, m_AerodynamicEffect,
                                         kAiWeathervaneMinSpeed, m_AeroFactor);
}

void AiAeroplaneController::CalculateLinearForces()
{
    Aerodynamics::ApplyLinearForces(*m_Rigidbody.Get(), *transform(), ForwardSpeed, EnginePower, m_Lift,
                                    m_ZeroLiftSpeed, m_AeroFactor);
}

void AiAeroplaneController::CalculateTorque()
{
    Aerodynamics::ApplyTorque(*m_Rigidbody.Get(), *transform(),
                              {PitchInput, YawInput, RollInput, m_BankedTurnAmount, m_PitchEffect, m_YawEffect,
                               m_RollEffect, m_BankedTurnEffect},
                              ForwardSpeed, m_AeroFactor);
}

void AiAeroplaneController::CalculateAltitude()
{
    // From above the aircraft, so a ray that starts inside a hill still finds its top; the
    // height is then that of the aircraft over the ground.
    Vector3 origin = transform()->position() + Vector3::Up() * kAiAltitudeRayStart;
    RaycastHit hit;
    // A hit 60 below the raised origin means an altitude of 50. With no ground below, the world
    // height stands in.
    if (Physics::Raycast(origin, Vector3::Down(), hit, Mathf::Infinity, m_GroundLayers))
        Altitude = hit.distance - kAiAltitudeRayStart;
    else
        Altitude = transform()->position().y;
}

void AiAeroplaneController::OnCollisionEnter(const Collision& collision)
{
    if (collision.gameObject && collision.gameObject->CompareTag("Missile"))
        HitByMissile(collision.gameObject);
}

void AiAeroplaneController::HitByMissile(GameObject* missile)
{
    // A second missile in the same step finds the aircraft already blasted and is left as it is.
    if (m_Blasted)
        return;
    if (missile)
        missile->SetActive(false);
    TriggerPlaneBlast();
}

void AiAeroplaneController::TriggerPlaneBlast()
{
    if (m_Blasted)
        return;
    // Set before anything else, so a further hit returns at once and the pilot's next Move has no
    // effect.
    m_Blasted = true;
    SetActiveIf(colliders, false);
    m_Immobilized = true;
    if (GameObject* g = tailParticles.Get())
        World::Destroy(g);
    if (GameObject* g = TargetParticles.Get())
        World::Destroy(g);
    ImmobilizePlayerPlane();
    for (const Ref<GameObject>* part : {&thisPlane, &thisPlaneBody})
        if (GameObject* g = part->Get())
            g->transform()->SetLocalScale(Vector3(3, 3, 3));
    // The parts leave the aircraft with their world pose kept, so they no longer move with it or
    // vanish when it is destroyed.
    for (const Ref<GameObject>* part : {&thisPlane, &thisPlaneBody, &KillCamAnim, &explosionParticles})
        if (GameObject* g = part->Get())
            g->transform()->SetParent(nullptr, true);
    SetActiveIf(KillCamAnim, true);
    Time::SetTimeScale(kAiBlastTimeScale);
    StaticVariables::AiPlaneDestroyed = true;
    Invoke("ObjectiveCompleted", kAiReportDelay, [this] { ObjectiveCompleted(); });
    if (AeroplaneAudio* audio = GetComponent<AeroplaneAudio>())
        audio->Crashed();
    // Its pieces are debris: the player flying on through them is not brought down.
    int debris = Layers::NameToLayer("Debris");
    // The layer is changed before the object is shattered. A project without a "Debris" layer
    // gives a negative number, and the parts then keep their own.
    for (const Ref<GameObject>* part : {&thisPlane, &thisPlaneBody})
        if (GameObject* g = part->Get())
        {
            if (debris >= 0)
                g->SetLayer(debris);
            MeshShatter::Shatter(g);
        }
    SetActiveIf(explosionParticles, true);
    // What is left of the aircraft stops where it was hit.
    if (Rigidbody* rb = m_Rigidbody.Get())
        rb->SetIsKinematic(true);
}

void AiAeroplaneController::ObjectiveCompleted()
{
    // The next missile may home again: the blast that stopped the missiles is over.
    StaticVariables::AiPlaneDestroyed = false;
    if (AeroplaneController* ac = AiTargetPlayerPlane())
        ac->CollidedWithObjective(gameObject());
}

void AiAeroplaneController::ImmobilizePlayerPlane()
{
    if (AeroplaneController* ac = AiTargetPlayerPlane())
        ac->Immobilize();
}

void AiAeroplaneController::MobilizePlayerPlane()
{
    if (AeroplaneController* ac = AiTargetPlayerPlane())
        ac->Mobilize();
}
} // namespace sky

namespace sky
{
Rigidbody* AiAeroplaneController::GetRigidbody() const { return m_Rigidbody.Get(); }
} // namespace sky
