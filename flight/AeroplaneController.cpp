#include "flight/AeroplaneController.h"

#include "flight/Aerodynamics.h"
#include "flight/FlightCameras.h"
#include "flight/MissionHooks.h"
#include "progress/Screens.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "flight/AeroplaneAiControl.h"
#include "flight/AeroplaneUserControl2Axis.h"
#include "flight/BarrelRoll.h"
#include "flight/ControlsController.h"
#include "flight/GameController.h"
#include "flight/GameSpeedScaler.h"
#include "flight/Haptics.h"
#include "flight/KnifeEdgeFlight.h"
#include "flight/LayerMaskField.h"
#include "flight/LoopTheLoop.h"
#include "flight/MeshShatter.h"
#include "flight/ModelAnimator.h"
#include "flight/PugachevsCobra.h"
#include "progress/PlaneData.h"
#include "progress/StaticVariables.h"

namespace sky
{
namespace
{
// Display speed units per metre per second.
constexpr float kDisplaySpeedFactor = 3.25f;
// Wheels roll freely: no drive and no brake. (A tiny "free roll" torque is what some wheel
// models need to let a wheel turn at all; ours turns freely without it, and any torque drives
// the aircraft: 0.18 N m kept the 1 kg ZI80 rolling at a steady 25 with the engine off.)
constexpr float kFreeRollMotorTorque = 0.0f;
// The field of view the booster hooks' angles are written for.
constexpr float kDesignFieldOfView = 65;
// Metres per second below which the aircraft no longer turns into its velocity.
constexpr float kWeathervaneMinSpeed = 0.5f;

float HeadingDegrees(const Transform* t)
{
    // Rotation about world up, 0..360.
    return t->eulerAngles().y;
}
} // namespace

void AeroplaneController::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_PlaneName);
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
    SKY_FIELD(v, altitudeCoefficient);
    SKY_FIELD(v, firstFlightLimit);
    VisitLayerMask(v, "m_LayersToDetectAltitudeFrom", m_LayersToDetectAltitudeFrom);
    SKY_FIELD(v, m_IsWaterPlane);
    SKY_FIELD(v, GravityOnHitWater);
    SKY_FIELD(v, minimumCollisionForce);
    SKY_FIELD(v, m_PlaneModel);
    SKY_FIELD(v, m_PlaneFullBody);
    SKY_FIELD(v, m_PlaneTrails);
    SKY_FIELD(v, m_NightPlaneLight);
    SKY_FIELD(v, m_DayPlaneLight);
    SKY_FIELD(v, m_SpeedBoosterExaust);
    SKY_FIELD(v, m_WingSmokeObj);
    SKY_FIELD(v, m_ShieldObj);
    SKY_FIELD(v, m_BarrelRoll);
    SKY_FIELD(v, m_KnifeEdgeFlight);
    SKY_FIELD(v, m_PugachevsCobra);
    SKY_FIELD(v, m_LoopTheLoop);
    SKY_FIELD(v, m_WingSmokeBarrelRoll);
    SKY_FIELD(v, m_WingSmokeKnifeEdge);
    SKY_FIELD(v, m_WingSmokePugachevsCobra);
    SKY_FIELD(v, m_WingSmokeLoopTheLoop);
    SKY_FIELD(v, m_MissileDropPos);
}

Rigidbody* AeroplaneController::GetRigidbody() const { return m_Rigidbody.Get(); }

void AeroplaneController::OnEnable()
{
    GamePlayHud::OnMissionRestartSelected.Add(this, &AeroplaneController::OnMissionRestartSelected);
}

void AeroplaneController::OnDisable()
{
    GamePlayHud::OnMissionRestartSelected.Remove(this, &AeroplaneController::OnMissionRestartSelected);
}

void AeroplaneController::OnMissionRestartSelected() { World::Destroy(gameObject()); }

void AeroplaneController::Start()
{
    if (PlaneInstantiated.HasSubscribers() && !GetComponent<AeroplaneAiControl>())
        PlaneInstantiated.Invoke(this);

    if (PlaneData* data = GetComponent<PlaneData>())
        PlayerPrefs::SetInt(StaticVariables::VehicleTrialAwardedPrefs + std::to_string(data->PlaneId), 0);

    LoopTheLoopActive = false;
    PlaneCrashed = false;
    m_HasTakenFlight = false;
    onlyonce = false;
    WheelsGrounded = false;

    m_Rigidbody = GetComponentInChildren<Rigidbody>(true);
    wheelColliders.clear();
    for (WheelCollider* w : GetComponentsInChildren<WheelCollider>(true))
        wheelColliders.emplace_back(w);
    if (Rigidbody* rb = m_Rigidbody.Get())
    {
        m_OriginalDrag = rb->drag();
        m_OriginalAngularDrag = rb->angularDrag();
    }
    else
        Debug::LogError(gameObject()->GetName() + ": an aircraft needs a Rigidbody to fly");

    for (Transform* child : transform()->children())
        for (WheelCollider* w : child->GetComponentsInChildren<WheelCollider>(true))
            w->motorTorque = kFreeRollMotorTorque;

    if (GetComponent<AeroplaneUserControl2Axis>())
        SetPlaneModel();

    MissionRules* missions = MissionRules::Existing();
    if (Behaviour* m = missions ? missions->CurrentMission() : nullptr)
    {
        if (missions->TimingOf(m) == Enums::Timing::Night)
            SetActiveIf(m_NightPlaneLight, true);
        else if (missions->TimingOf(m) == Enums::Timing::Day)
            SetActiveIf(m_DayPlaneLight, true);
    }

    if (GamePlayHud* hud = GamePlayHud::Existing())
        hud->PressResume();
}

void AeroplaneController::Move(float rollInput, float pitchInput, float yawInput, float throttleInput, bool airBrakes)
{
    Rigidbody* rb = m_Rigidbody.Get();
    if (!rb)
        return;
    speed = rb->velocity().Magnitude() * kDisplaySpeedFactor;
    RollInput = rollInput;
    PitchInput = pitchInput;
    YawInput = yawInput;
    ThrottleInput = throttleInput;
    AirBrakes = airBrakes;

    CalculateAccess();
    ClampInputs();
    CalculateRollAndPitchAngles();
    AutoLevel();
    CalculateForwardSpeed();
    ControlThrottle();
    CalculateDrag();
    CaluclateAerodynamicEffect();
    CalculateLinearForces();
    CalculateTorque();
    CalculateAltitude();
}

void AeroplaneController::TrackFlight(float throttle)
{
    Rigidbody* rb = m_Rigidbody.Get();
    if (!rb)
        return;
    speed = rb->velocity().Magnitude() * kDisplaySpeedFactor;
    ThrottleInput = 0;
    CalculateRollAndPitchAngles();
    CalculateForwardSpeed();
    Throttle = Mathf::Clamp(throttle, -0.2f, 1.0f);
    EnginePower = Throttle * m_MaxEnginePower;
    CalculateAltitude();
}

void AeroplaneController::CalculateAccess()
{
    // The controller's switch first: looking for a quest walks the scene, so only when it matters.
    GameController* gc = GameController::Instance.Get();
    if (!gc || !gc->m_UseAccessSettings)
        return;
    MissionRules* missions = MissionRules::Existing();
    Behaviour* mission = missions ? missions->WorkingMission() : nullptr;
    if (!mission)
        return;
    if (gc->noRollAccess || missions->NoRollAccess(mission))
    {
        RollInput = 0;
        YawInput = 0;
    }
    if (gc->noPitchAccess || missions->NoPitchAccess(mission))
        PitchInput = 0;
}

void AeroplaneController::ClampInputs()
{
    RollInput = Mathf::Clamp(RollInput, -1.0f, 1.0f);
    PitchInput = Mathf::Clamp(PitchInput, -1.0f, 1.0f);
    YawInput = Mathf::Clamp(YawInput, -1.0f, 1.0f);
    ThrottleInput = Mathf::Clamp(ThrottleInput, -1.0f, 1.0f);
}

void AeroplaneController::CalculateRollAndPitchAngles()
{
    Transform* t = transform();
    Vector3 flatForward = t->forward();
    flatForward.y = 0;
    // Nose straight up or down: a flat forward too short to normalise (it would read as the
    // zero vector and give angles of 0) keeps the last angles instead.
    if (flatForward.Magnitude() <= 1e-5f)
        return;
    flatForward.Normalize();
    Vector3 localFlatForward = t->InverseTransformDirection(flatForward);
    PitchAngle = std::atan2(localFlatForward.y, localFlatForward.z);
    Vector3 flatRight = Vector3::Cross(Vector3::Up(), flatForward);
    Vector3 localFlatRight = t->InverseTransformDirection(flatRight);
    RollAngle = std::atan2(localFlatRight.y, localFlatRight.x);
}

void AeroplaneController::AutoLevel()
{
    m_BankedTurnAmount = std::sin(RollAngle);
    if (RollInput == 0.0f)
        RollInput = -RollAngle * m_AutoRollLevel;
    if (PitchInput == 0.0f)
    {
        PitchInput = -PitchAngle * m_AutoPitchLevel;
        PitchInput -= std::fabs(m_BankedTurnAmount * m_BankedTurnAmount * m_AutoTurnPitch);
    }
}

void AeroplaneController::CalculateForwardSpeed()
{
    Vector3 localVelocity = transform()->InverseTransformDirection(m_Rigidbody->velocity());
    ForwardSpeed = Mathf::Max(0.0f, localVelocity.z);
}

void AeroplaneController::ControlThrottle()
{
    if (m_Immobilized)
        ThrottleInput = -0.5f;
    Throttle = Mathf::Clamp(Throttle + ThrottleInput * Time::deltaTime() * m_ThrottleChangeSpeed, -0.2f, 1.0f);
    EnginePower = Throttle * m_MaxEnginePower;
}

void AeroplaneController::CalculateDrag()
{
    Aerodynamics::ApplyDrag(*m_Rigidbody.Get(), ForwardSpeed, AirBrakes, m_OriginalDrag, m_OriginalAngularDrag,
                            m_DragIncreaseFactor, m_AirBrakesEffect);
}

// Below a walking pace the velocity's direction is the wheels' settling jitter, not a
// flight path: turning towards it made a parked aircraft wander a few degrees a minute.
void AeroplaneController::CaluclateAerodynamicEffect()
{
    Aerodynamics::ApplyAerodynamicEffect(*m_Rigidbody.Get(), *transform(), ForwardSpeed, m_AerodynamicEffect,
                                         kWeathervaneMinSpeed, m_AeroFactor);
}

void AeroplaneController::CalculateLinearForces()
{
    Aerodynamics::ApplyLinearForces(*m_Rigidbody.Get(), *transform(), ForwardSpeed, EnginePower, m_Lift,
                                    m_ZeroLiftSpeed, m_AeroFactor);
}

void AeroplaneController::CalculateTorque()
{
    Aerodynamics::ApplyTorque(*m_Rigidbody.Get(), *transform(),
                              {PitchInput, YawInput, RollInput, m_BankedTurnAmount, m_PitchEffect, m_YawEffect,
                               m_RollEffect, m_BankedTurnEffect},
                              ForwardSpeed, m_AeroFactor);
}

void AeroplaneController::CalculateAltitude()
{
    Vector3 origin = transform()->position() + Vector3::Up() * altitudeCoefficient;
    RaycastHit hit;
    if (Physics::Raycast(origin, Vector3::Down(), hit, Mathf::Infinity, m_LayersToDetectAltitudeFrom))
        Altitude = hit.distance;
    else
        Altitude = transform()->position().y;

    if (m_HasTakenFlight)
        return;
    m_HasTakenFlight = Altitude >= firstFlightLimit;
    if (!m_HasTakenFlight)
        return;
    if (OnPlaneHasTakenFlight.HasSubscribers())
    {
        OnPlaneHasTakenFlight.Invoke();
        if (ControlsController* cc = ControlsController::Existing())
            cc->SetBoostersPanel(true);
        if (GamePlayHud* hud = GamePlayHud::Existing())
            hud->SetPanelActive(GamePlayHud::Panel::SpeedX, true);
    }
    if (m_HasTakenFlight)
    {
        if (ControlsController* cc = ControlsController::Existing())
            cc->SetBoostersPanel(true);
        WheelsGrounded = false;
    }
}

void AeroplaneController::FixedUpdate()
{
    if (!m_Immobilized)
        WatchWheels();
}

void AeroplaneController::WatchWheels()
{
    bool anyGrounded = false;
    for (const Ref<WheelCollider>& ref : wheelColliders)
    {
        WheelCollider* wheel = ref.Get();
        if (!wheel || !wheel->isGrounded() || m_Immobilized)
            continue;
        anyGrounded = true;
        WheelsGrounded = true;
        if (GameSpeedScaler* scaler = GameSpeedScaler::Existing())
            scaler->SetToNormal();
        if (!onlyonce && m_HasTakenFlight && StaticVariables::PlaneLandedOnParking)
        {
            onlyonce = true;
            Haptics::HeavyImpact();
        }
        WheelHit hit;
        if (!wheel->GetGroundHit(hit) || !hit.collider)
            continue;
        GameObject* surface = hit.collider->gameObject();
        if (surface && surface->CompareTag("Water") && !m_IsWaterPlane)
        {
            yRotation = HeadingDegrees(transform());
            CrashMethodsCall(surface);
        }
    }
    // Grounded means a wheel on the ground now: standing on the runway after a landing reads
    // true, a bounce or a touch-and-go reads false as soon as the wheels are up.
    if (!wheelColliders.empty() && !m_Immobilized)
        WheelsGrounded = anyGrounded;
}

void AeroplaneController::OnCollisionEnter(const Collision& collision)
{
    GameObject* other = collision.gameObject;
    if (other && other->CompareTag("Missile"))
        return;
    // The pieces of an aircraft shot down ahead are flown through, not crashed into.
    const int debris = Layers::NameToLayer("Debris");
    if (other && debris >= 0 && other->layer() == debris)
        return;
    if (LoopTheLoopActive)
        CrashMethodsCall(other);
    if (m_Immobilized || collision.contacts.empty())
        return;
    Vector3 r = collision.relativeVelocity;
    if (r.Magnitude() < minimumCollisionForce)
        return;
    yRotation = HeadingDegrees(transform());

    Vector3 n = collision.contacts.front().normal;
    Vector3 v = transform()->TransformDirection(m_Rigidbody ? m_Rigidbody->velocity() : Vector3());
    float k = 1.0f - std::fabs(Vector3::Dot(v, n));
    Vector3 rk = r * k;
    float impact = 0;
    float len = rk.Magnitude();
    if (len > 1e-5f)
        impact = len * std::fabs(Vector3::Dot(n.Normalized(), rk / len));
    if (impact >= minimumCollisionForce)
        CrashMethodsCall(other);
}

void AeroplaneController::CrashMethodsCall(GameObject* colliderObject)
{
    if (StaticVariables::ShieldActive)
    {
        StartCoroutine("RepositionPlane", RepositionPlane());
        return;
    }
    MissionRules* missions = MissionRules::Existing();
    if (Behaviour* working = missions ? missions->WorkingMission() : nullptr)
    {
        missions->TurnOffAllObjectives(working);
        if (missions->IsCompleted(working))
            return;
    }
    Haptics::HeavyImpact();

    WaterCrashing = colliderObject && colliderObject->CompareTag("Water");
    if (WaterCrashing)
    {
        Physics::SetGravity(Vector3::Up() * GravityOnHitWater);
        if (Collider* water = colliderObject->GetComponent<Collider>())
            water->SetEnabled(false);
    }
    PlaneCrashed = true;

    GameController* gc = GameController::Instance.Get();
    if (LoopTheLoopActive && gc && gc->aeroplaneAutoCam && m_LoopTheLoop && m_LoopTheLoop->PlaneAnimator)
        gc->aeroplaneAutoCam->SetTarget(m_LoopTheLoop->PlaneAnimator->transform());

    if (GamePlayHud* hud = GamePlayHud::Existing())
        hud->ShowCrash();
    else
        Time::SetTimeScale(1);

    if (BoosterHooks* boosters = BoosterHooks::Existing())
        boosters->ResetAllBoosters();
    if (GameSpeedScaler* scaler = GameSpeedScaler::Existing())
        scaler->SetToNormal();
    if (gc && gc->aeroplaneAutoCam)
        gc->aeroplaneAutoCam->SetTransformsForCrashCam();
    if (ControlsController* cc = ControlsController::Existing())
        cc->TurnOffControlsForGameEnd();

    Immobilize();
    DestroyInPieces();
    if (Crashed.HasSubscribers())
        Crashed.Invoke();
    Debug::Log("Crashed");
}

Routine AeroplaneController::RepositionPlane()
{
    co_await WaitForSeconds{0.75f};
    ScreenFade::TriggerFadeInOutIfAny();
    co_await WaitForSeconds{0.25f};
    newPos = transform()->position() + Vector3::Up() * 200.0f;
    Quaternion level = Quaternion::Euler(0, yRotation, 0);
    transform()->SetPositionAndRotation(newPos, level);
    if (Rigidbody* rb = m_Rigidbody.Get())
    {
        rb->SetPosition(newPos);
        rb->SetRotation(level);
    }
}

void AeroplaneController::CollidedWithObjective(GameObject* objective)
{
    if (OnObjectiveCompleted.HasSubscribers())
        OnObjectiveCompleted.Invoke(objective);
}

void AeroplaneController::SetPlaneModel()
{
    for (GameObject* g : GameObject::FindGameObjectsWithTag("PlaneModel"))
    {
        Transform* t = g->transform();
        if (t == transform() || t->IsChildOf(transform()))
        {
            m_PlaneModel = g;
            return;
        }
    }
}

void AeroplaneController::SetPlaneModelVisibility(bool state)
{
    GameObject* model = m_PlaneModel.Get();
    if (!model)
        return;
    if (GameObject* parent = model->Parent())
        parent->SetActive(state);
    model->SetActive(state);
}

void AeroplaneController::SetPlane_OnlyModelVisibility(bool state) { SetActiveIf(m_PlaneFullBody, state); }

void AeroplaneController::DestroyInPieces()
{
    GameObject* model = m_PlaneModel.Get();
    if (!model)
        return;
    Transform* t = model->transform();
    t->SetLocalScale(t->localScale() * 3.5f);
    MeshShatter::Shatter(model);
    if (GameObject* parent = model->Parent())
        parent->SetActive(false);
}

void AeroplaneController::Immobilize()
{
    m_Immobilized = true;
    if (Rigidbody* rb = m_Rigidbody.Get())
    {
        // Held in the air (a drop run, a kill film), the aircraft flies on afterwards as it was
        // flying, in its own frame: it may be put somewhere else, facing another way, meanwhile.
        if (!rb->isKinematic())
            m_HeldLocalVelocity = transform()->InverseTransformDirection(rb->velocity());
        rb->SetIsKinematic(true);
    }
}

void AeroplaneController::Mobilize()
{
    m_Immobilized = false;
    if (Rigidbody* rb = m_Rigidbody.Get())
    {
        bool wasHeld = rb->isKinematic();
        rb->SetIsKinematic(false);
        if (wasHeld && !PlaneCrashed)
            rb->SetVelocity(transform()->TransformDirection(m_HeldLocalVelocity));
    }
}

void AeroplaneController::ImmobilizeLTL()
{
    m_Immobilized = true;
    if (Rigidbody* rb = m_Rigidbody.Get())
        rb->SetConstraints(RigidbodyConstraints::FreezeAll);
}

void AeroplaneController::MobilizeLTL()
{
    m_Immobilized = false;
    if (Rigidbody* rb = m_Rigidbody.Get())
        rb->SetConstraints(RigidbodyConstraints::None);
}

// Booster hooks -------------------------------------------------------------------------

// The hooks' angles are those of a rig whose own view is kDesignFieldOfView: they widen and
// restore relative to the rig's own view, from wherever the view is at the call, so nothing
// jumps and a rig keeps its own angle once the booster is over.
void AeroplaneController::InterpolateFOV(float /*from*/, float to, float seconds)
{
    GameController* gc = GameController::Instance.Get();
    FieldOfViewAnimator* fov = gc ? gc->CameraFOVInterpolation.Get() : nullptr;
    if (!fov)
        return;
    float own = fov->RestFieldOfView();
    fov->InterpolateCameraFOV(fov->CurrentFieldOfView(), own + (to - kDesignFieldOfView), seconds);
}

void AeroplaneController::RestoreFieldOfView(float from, float to, float seconds)
{
    if (TutorialInputs::OnGoing())
        InterpolateFOV(kDesignFieldOfView, kDesignFieldOfView, 0.2f);
    else
        InterpolateFOV(from, to, seconds);
}

bool AeroplaneController::BoosterEffectOn(BoosterEffect e) const { return (m_BoosterEffects >> int(e)) & 1u; }

void AeroplaneController::SetBoosterEffect(BoosterEffect e, bool on)
{
    if (on)
        m_BoosterEffects |= 1u << int(e);
    else
        m_BoosterEffects &= ~(1u << int(e));
}

namespace
{
void BoosterSound(Behaviour* b, bool on)
{
    if (BoosterHooks* boosters = BoosterHooks::Existing())
        boosters->SetBoosterSound(b, on);
}
void GameSpeed(int factor)
{
    if (GameSpeedScaler* s = GameSpeedScaler::Existing())
        s->SetGameSpeed(factor);
}
ControlsController* Controls() { return ControlsController::Existing(); }
} // namespace

void AeroplaneController::ActivateSpeedBooster(Behaviour* b)
{
    SetBoosterEffect(BoosterEffect::Speed, true);
    BoosterSound(b, true);
    GameSpeed(3);
    InterpolateFOV(65, 75, 2);
    SetSpeedBoosterVFX(true);
}

void AeroplaneController::DeActivateSpeedBooster(Behaviour* b)
{
    SetBoosterEffect(BoosterEffect::Speed, false);
    BoosterSound(b, false);
    GameSpeed(1);
    RestoreFieldOfView(75, 65, 1);
    SetSpeedBoosterVFX(false);
}

void AeroplaneController::ActivateWingSmokeBooster(Behaviour* b)
{
    SetBoosterEffect(BoosterEffect::WingSmoke, true);
    SetActiveIf(m_PlaneTrails, false);
    BoosterSound(b, true);
    GameSpeed(2);
    InterpolateFOV(65, 75, 2);
    GameController* gc = GameController::Instance.Get();
    if (AeroplaneController* ac = gc ? gc->aeroplaneController.Get() : nullptr)
        ac->SetWingSmoke(true);
}

void AeroplaneController::DeActivateWingSmokeBooster(Behaviour* b)
{
    SetBoosterEffect(BoosterEffect::WingSmoke, false);
    SetActiveIf(m_PlaneTrails, true);
    BoosterSound(b, false);
    GameSpeed(1);
    RestoreFieldOfView(75, 65, 1);
    GameController* gc = GameController::Instance.Get();
    if (AeroplaneController* ac = gc ? gc->aeroplaneController.Get() : nullptr)
        ac->SetWingSmoke(false);
}

void AeroplaneController::ActivateShield(Behaviour* b)
{
    SetBoosterEffect(BoosterEffect::Shield, true);
    BoosterSound(b, true);
    GameSpeed(1);
    InterpolateFOV(65, 72, 1);
    GameController* gc = GameController::Instance.Get();
    if (AeroplaneController* ac = gc ? gc->aeroplaneController.Get() : nullptr)
        ac->SetShieldVFX(true);
    StaticVariables::ShieldActive = true;
}

void AeroplaneController::DeActivateShield(Behaviour* b)
{
    SetBoosterEffect(BoosterEffect::Shield, false);
    BoosterSound(b, false);
    GameSpeed(1);
    RestoreFieldOfView(72, 65, 1);
    GameController* gc = GameController::Instance.Get();
    if (AeroplaneController* ac = gc ? gc->aeroplaneController.Get() : nullptr)
        ac->SetShieldVFX(false);
    StaticVariables::ShieldActive = false;
}

// The barrel roll, knife edge and cobra start alike: trails off, the booster's sound, the
// controls handed to the manoeuvre, triple game speed and a wide view; and end alike.
void AeroplaneController::BeginFastManoeuvre(Behaviour* b)
{
    SetActiveIf(m_PlaneTrails, false);
    BoosterSound(b, true);
    if (ControlsController* cc = Controls())
        cc->TurnOffControlsForBooster();
    GameSpeed(3);
    InterpolateFOV(65, 90, 2);
}

void AeroplaneController::EndFastManoeuvre(Behaviour* b)
{
    SetActiveIf(m_PlaneTrails, true);
    BoosterSound(b, false);
    GameSpeed(1);
    RestoreFieldOfView(90, 65, 2);
}

void AeroplaneController::ActivateBarrelRoll(Behaviour* b)
{
    SetBoosterEffect(BoosterEffect::BarrelRoll, true);
    BeginFastManoeuvre(b);
    SetWingSmoke_BarrelRoll(true);
    if (m_BarrelRoll)
        m_BarrelRoll->StartBarrelRoll();
}

void AeroplaneController::DeActivateBarrelRoll(Behaviour* b)
{
    SetBoosterEffect(BoosterEffect::BarrelRoll, false);
    EndFastManoeuvre(b);
    SetWingSmoke_BarrelRoll(false);
    Halt_BarrelRoll();
    if (ControlsController* cc = Controls())
        cc->TurnOnControlsAfterBooster();
}

void AeroplaneController::ActivateKnifeEdge(Behaviour* b)
{
    SetBoosterEffect(BoosterEffect::KnifeEdge, true);
    BeginFastManoeuvre(b);
    SetWingSmoke_KnifeEdge(true);
    if (m_KnifeEdgeFlight)
        m_KnifeEdgeFlight->StartKnifeEdgeFlight();
}

void AeroplaneController::DeActivateKnifeEdge(Behaviour* b)
{
    SetBoosterEffect(BoosterEffect::KnifeEdge, false);
    EndFastManoeuvre(b);
    SetWingSmoke_KnifeEdge(false);
    Halt_KnifeEdge();
    if (ControlsController* cc = Controls())
        cc->TurnOnControlsAfterBooster();
}

void AeroplaneController::ActivatePugachevsCobra(Behaviour* b)
{
    SetBoosterEffect(BoosterEffect::PugachevsCobra, true);
    BeginFastManoeuvre(b);
    SetWingSmoke_PugachevsCobra(true);
    if (m_PugachevsCobra)
        m_PugachevsCobra->StartPugachevsCobra();
}

void AeroplaneController::DeActivatePugachevsCobra(Behaviour* b)
{
    SetBoosterEffect(BoosterEffect::PugachevsCobra, false);
    EndFastManoeuvre(b);
    SetWingSmoke_PugachevsCobra(false);
    Halt_PugachevsCobra();
    if (ControlsController* cc = Controls())
        cc->TurnOnControlsAfterBooster();
}

void AeroplaneController::ActivateLoopTheLoopBooster(Behaviour* b)
{
    SetBoosterEffect(BoosterEffect::LoopTheLoop, true);
    SetActiveIf(m_PlaneTrails, false);
    LoopTheLoopActive = true;
    BoosterSound(b, true);
    if (ControlsController* cc = Controls())
        cc->TurnOffControlsForBooster();
    GameSpeed(1);
    SetLoopTheLoopWingSmoke(true);
    if (m_LoopTheLoop)
        m_LoopTheLoop->StartLoopTheLoop();
}

void AeroplaneController::DeActivateLoopTheLoopBooster(Behaviour* b)
{
    SetBoosterEffect(BoosterEffect::LoopTheLoop, false);
    SetActiveIf(m_PlaneTrails, true);
    BoosterSound(b, false);
    // The controls come back before the smoke goes, unlike the other manoeuvres.
    if (ControlsController* cc = Controls())
        cc->TurnOnControlsAfterBooster();
    GameSpeed(1);
    SetLoopTheLoopWingSmoke(false);
    Halt_LoopTheLoop();
}

void AeroplaneController::Halt_BarrelRoll()
{
    if (m_BarrelRoll)
        m_BarrelRoll->HaltBooster();
}
void AeroplaneController::Halt_KnifeEdge()
{
    if (m_KnifeEdgeFlight)
        m_KnifeEdgeFlight->HaltBooster();
}
void AeroplaneController::Halt_PugachevsCobra()
{
    if (m_PugachevsCobra)
        m_PugachevsCobra->HaltBooster();
}
void AeroplaneController::Halt_LoopTheLoop()
{
    if (m_LoopTheLoop)
        m_LoopTheLoop->HaltBooster();
    LoopTheLoopActive = false;
}
} // namespace sky
