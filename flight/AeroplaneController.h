#pragma once
// The player's aircraft (and every aircraft that flies with the same model).
//
// Lifecycle: a behaviour on the aircraft template's root, next to its Rigidbody. On Start it
// announces itself (PlaneInstantiated), gathers its rigid body and wheels and clears the
// per-flight state. The pilot input calls Move once per physics step; the wheel watch runs
// in this behaviour's own FixedUpdate. A crash immobilises it for good; a mission restart
// destroys its object. Published state (Altitude, speed, ForwardSpeed, the inputs...) is
// rewritten every step and is read directly by the HUD, the quests and the camera.
//
// Changing how it flies (forces, drag, wheels, the aircraft's content values) changes the
// pinned run hashes: run scripts/pin-hashes.sh and commit tests/pinned-hashes.txt with it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"

namespace sky
{
class Rigidbody;
class WheelCollider;
class BarrelRoll;
class KnifeEdgeFlight;
class PugachevsCobra;
class LoopTheLoop;

class AeroplaneController : public Behaviour
{
public:
    SKY_COMPONENT(AeroplaneController)

    // What the booster hooks switch on, so that ending everything (a crash, a completion, a
    // trigger volume) undoes only what is running.
    enum class BoosterEffect : uint8_t
    {
        Speed,
        WingSmoke,
        Shield,
        BarrelRoll,
        KnifeEdge,
        PugachevsCobra,
        LoopTheLoop
    };

    // Tuning (per aircraft template).
    std::string m_PlaneName;
    float m_MaxEnginePower = 40;
    float m_Lift = 0.002f;
    float m_ZeroLiftSpeed = 300;
    float m_RollEffect = 1;
    float m_PitchEffect = 1;
    float m_YawEffect = 0.2f;
    float m_BankedTurnEffect = 0.5f;
    float m_AerodynamicEffect = 0.02f;
    float m_AutoTurnPitch = 0.5f;
    float m_AutoRollLevel = 0.2f;
    float m_AutoPitchLevel = 0.2f;
    float m_AirBrakesEffect = 3;
    float m_ThrottleChangeSpeed = 0.3f;
    float m_DragIncreaseFactor = 0.001f;
    float altitudeCoefficient = 2;
    float firstFlightLimit = 10;
    LayerMask m_LayersToDetectAltitudeFrom;
    bool m_IsWaterPlane = false;
    float GravityOnHitWater = -9.8f;
    float minimumCollisionForce = 50;

    // Published state.
    float Altitude = 0;
    bool m_HasTakenFlight = false;
    float Throttle = 0;
    bool AirBrakes = false;
    float ForwardSpeed = 0;
    float EnginePower = 0;
    float RollAngle = 0;
    float PitchAngle = 0;
    float RollInput = 0;
    float PitchInput = 0;
    float YawInput = 0;
    float ThrottleInput = 0;
    float speed = 0;
    bool WheelsGrounded = false;
    bool m_Immobilized = false;

    // Effects and parts (references on the template).
    Ref<GameObject> m_PlaneModel;
    Ref<GameObject> m_PlaneFullBody;
    Ref<GameObject> m_PlaneTrails;
    Ref<GameObject> m_NightPlaneLight;
    Ref<GameObject> m_DayPlaneLight;
    Ref<GameObject> m_SpeedBoosterExaust;
    Ref<GameObject> m_WingSmokeObj;
    Ref<GameObject> m_ShieldObj;
    Ref<BarrelRoll> m_BarrelRoll;
    Ref<KnifeEdgeFlight> m_KnifeEdgeFlight;
    Ref<PugachevsCobra> m_PugachevsCobra;
    Ref<LoopTheLoop> m_LoopTheLoop;
    Ref<GameObject> m_WingSmokeBarrelRoll;
    Ref<GameObject> m_WingSmokeKnifeEdge;
    Ref<GameObject> m_WingSmokePugachevsCobra;
    Ref<GameObject> m_WingSmokeLoopTheLoop;
    Ref<Transform> m_MissileDropPos;

    bool LoopTheLoopActive = false;
    bool PlaneCrashed = false;
    bool WaterCrashing = false;
    float yRotation = 0;
    Vector3 newPos;

    static inline Event<AeroplaneController*> PlaneInstantiated;
    static inline Event<> OnPlaneHasTakenFlight;
    static inline Event<GameObject*> OnObjectiveCompleted;
    static inline Event<> Crashed;
    static inline Event<> StuckInside;

    void Visit(FieldVisitor& v) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    virtual void Move(float rollInput, float pitchInput, float yawInput, float throttleInput, bool airBrakes);
    // For an aircraft that another flight model moves (the helicopter): the published state
    // (speeds, attitude, throttle, altitude and the take-off) measured, and no force applied.
    void TrackFlight(float throttle);
    virtual void Reset() { m_Immobilized = false; }
    void OnCollisionEnter(const Collision& collision) override;
    virtual void Immobilize();
    virtual void Mobilize();
    virtual void ImmobilizeLTL();
    virtual void MobilizeLTL();

    void SetHasTakenFlight(bool state) { m_HasTakenFlight = state; }
    void CrashMethodsCall(GameObject* colliderObject);
    void CollidedWithObjective(GameObject* objective);
    void SetPlaneModel();
    void SetPlaneModelVisibility(bool state);
    void SetPlane_OnlyModelVisibility(bool state);
    void DestroyInPieces();

    // Booster effect switches.
    void SetSpeedBoosterVFX(bool state) { SetActiveIf(m_SpeedBoosterExaust, state); }
    void SetWingSmoke(bool state) { SetActiveIf(m_WingSmokeObj, state); }
    void SetShieldVFX(bool state) { SetActiveIf(m_ShieldObj, state); }
    void SetWingSmoke_BarrelRoll(bool state) { SetActiveIf(m_WingSmokeBarrelRoll, state); }
    void SetWingSmoke_KnifeEdge(bool state) { SetActiveIf(m_WingSmokeKnifeEdge, state); }
    void SetWingSmoke_PugachevsCobra(bool state) { SetActiveIf(m_WingSmokePugachevsCobra, state); }
    void SetLoopTheLoopWingSmoke(bool state) { SetActiveIf(m_WingSmokeLoopTheLoop, state); }

    // Booster and manoeuvre hooks (called by the boosters).
    void ActivateSpeedBooster(Behaviour* b);
    void DeActivateSpeedBooster(Behaviour* b);
    void ActivateWingSmokeBooster(Behaviour* b);
    void DeActivateWingSmokeBooster(Behaviour* b);
    void ActivateShield(Behaviour* b);
    void DeActivateShield(Behaviour* b);
    void ActivateBarrelRoll(Behaviour* b);
    void DeActivateBarrelRoll(Behaviour* b);
    void ActivateKnifeEdge(Behaviour* b);
    void DeActivateKnifeEdge(Behaviour* b);
    void ActivatePugachevsCobra(Behaviour* b);
    void DeActivatePugachevsCobra(Behaviour* b);
    void ActivateLoopTheLoopBooster(Behaviour* b);
    void DeActivateLoopTheLoopBooster(Behaviour* b);
    void Halt_BarrelRoll();
    void Halt_KnifeEdge();
    void Halt_PugachevsCobra();
    void Halt_LoopTheLoop();
    // Between a booster's activation hook and its deactivation hook.
    bool BoosterEffectOn(BoosterEffect e) const;

    // Read-only views for the trace, tests and instruments.
    float AeroFactor() const { return m_AeroFactor; }
    float BankedTurnAmount() const { return m_BankedTurnAmount; }
    float OriginalDrag() const { return m_OriginalDrag; }
    float OriginalAngularDrag() const { return m_OriginalAngularDrag; }
    Rigidbody* GetRigidbody() const;
    const std::vector<Ref<WheelCollider>>& WheelColliders() const { return wheelColliders; }

protected:
    // The velocity, in the aircraft's own frame, when it was last held (Immobilize).
    Vector3 m_HeldLocalVelocity;
    // One step of the flight model, in order.
    void CalculateAccess();
    void ClampInputs();
    void CalculateRollAndPitchAngles();
    void AutoLevel();
    void CalculateForwardSpeed();
    void ControlThrottle();
    void CalculateDrag();
    void CaluclateAerodynamicEffect();
    void CalculateLinearForces();
    void CalculateTorque();
    void CalculateAltitude();
    void WatchWheels();

private:
    void OnMissionRestartSelected();
    void RestoreFieldOfView(float from, float to, float seconds);
    void BeginFastManoeuvre(Behaviour* b);
    void EndFastManoeuvre(Behaviour* b);
    void InterpolateFOV(float from, float to, float seconds);
    Routine RepositionPlane();

    float m_OriginalDrag = 0;
    float m_OriginalAngularDrag = 0;
    float m_AeroFactor = 0;
    float m_BankedTurnAmount = 0;
    Ref<Rigidbody> m_Rigidbody;
    std::vector<Ref<WheelCollider>> wheelColliders;
    bool onlyonce = false;
    uint32_t m_BoosterEffects = 0;
    void SetBoosterEffect(BoosterEffect e, bool on);
};
} // namespace sky
