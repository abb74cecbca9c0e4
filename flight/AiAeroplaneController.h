#pragma once
// An aircraft flown by the computer: a leaner copy of the player's flight model (no display
// speed, no access locks, no take-off events, no reverse thrust) that its pilot
// (AeroplaneAiControl) drives once per physics step. A missile hit blows it up in a short
// slow-motion sequence: the aircraft stops, the kill camera films the blast at three-quarter
// speed, the player's aircraft is held meanwhile, and 3.5 s of game time later the aircraft
// reports itself to the player's aircraft as a reached objective.
//
// Lifecycle: a behaviour on the AI aircraft's root, beside its Rigidbody (often a child of a
// route, WaypointCircuit). Start gathers the rigid body and its drags. It destroys its object
// when the mission restarts, and when it leaves the flying world (past `m_WorldRadius` from
// the middle, or below the ground), so nothing falls for ever. The kill-sequence objects are
// handles on the template; after the blast the pieces are scene objects of their own.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"

namespace sky
{
class Rigidbody;

class AiAeroplaneController : public Behaviour
{
public:
    SKY_COMPONENT(AiAeroplaneController)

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
    // The flying world (its middle in x and z, its radius): an aircraft beyond it is removed.
    Vector3 m_WorldCentre;
    float m_WorldRadius = 4500;
    // Speed (m/s, along its nose) it has whenever it is switched on: each activation starts the
    // flight again from where the template placed it.
    float m_StartSpeed = 60;
    // The ground the altitude is measured to (the aircraft's own colliders are not ground).
    LayerMask m_GroundLayers = LayerMask(0);

    // Published state.
    float Altitude = 0;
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
    float MaxEnginePower() const { return m_MaxEnginePower; }

    // The kill sequence's objects (on the template).
    Ref<GameObject> thisPlane;
    Ref<GameObject> thisPlaneBody;
    Ref<GameObject> TargetParticles;
    Ref<GameObject> KillCamAnim;
    Ref<GameObject> explosionParticles;
    Ref<GameObject> tailParticles;
    Ref<GameObject> colliders;

    void Visit(FieldVisitor& v) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    void Move(float rollInput, float pitchInput, float yawInput, float throttleInput, bool airBrakes);
    void Immobilize() { m_Immobilized = true; }
    void Reset() { m_Immobilized = false; }
    bool Immobilized() const { return m_Immobilized; }
    // A missile reached this aircraft: the missile goes and the kill sequence starts (once).
    void HitByMissile(GameObject* missile);
    void TriggerPlaneBlast();
    bool Destroyed() const { return m_Blasted; }
    void ObjectiveCompleted();
    static void ImmobilizePlayerPlane();
    static void MobilizePlayerPlane();
    Rigidbody* GetRigidbody() const;

private:
    void OnRestart();
    void CalculateRollAndPitchAngles();
    void AutoLevel();
    void CalculateDrag();
    void CaluclateAerodynamicEffect();
    void CalculateLinearForces();
    void CalculateTorque();
    void CalculateAltitude();

    void Launch();
    Ref<Rigidbody> m_Rigidbody;
    Vector3 m_StartLocalPosition;
    Quaternion m_StartLocalRotation;
    bool m_HaveStartPose = false;
    bool m_LaunchPending = true;
    float m_OriginalDrag = 0;
    float m_OriginalAngularDrag = 0;
    float m_AeroFactor = 0;
    bool m_Immobilized = false;
    float m_BankedTurnAmount = 0;
    bool m_Blasted = false;
};
} // namespace sky
