#pragma once
// The helicopter's flight model, separate from the aeroplanes': each physics step the engine
// force lifts the body (less and less towards EffectiveHeight, a height above the world's
// zero), sideways input turns and banks it, forward input pushes it along and tilts the nose
// down (backward input only tilts the nose up: there is no backward thrust). The engine
// force also sets the rotors' speeds and the engine sound's pitch.
//
// The AeroplaneController on the same object stays the aircraft the rest of the game talks
// to (crash, objectives, HUD, camera, quests): after its own step this model has it measure
// its published state (speed, altitude, take-off) without a force of its own, with the
// engine force as its throttle.
//
// Lifecycle: on the helicopter template's root, next to its Rigidbody and AeroplaneController;
// the input controller writes EngineForce and hMove. Nothing moves while the aircraft is
// held (a crash, a cut scene).

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/math/Vector.h"

namespace sky
{
class Rigidbody;
class HeliRotor;
class AeroplaneController;

class HelicopterController : public Behaviour
{
public:
    SKY_COMPONENT(HelicopterController)

    enum class PressedKeyCode
    {
        SpeedUpPressed,
        SpeedDownPressed,
        ForwardPressed,
        BackPressed,
        LeftPressed,
        RightPressed,
        TurnLeftPressed,
        TurnRightPressed
    };

    Ref<Rigidbody> HelicopterRB;
    float TurnForce = 3;
    float ForwardForce = 10;
    float ForwardTiltForce = 20;
    float TurnTiltForce = 30;
    float EffectiveHeight = 100;
    float turnTiltForcePercent = 1.5f;
    float turnForcePercent = 1.3f;
    Ref<HeliRotor> MainRotorController;
    Ref<HeliRotor> SubRotorController;
    float StationayRotorSpeed = 0;
    float StationaySoundPitch = 0;
    // The engine force of a full slider: the throttle the rest of the game reads is the
    // engine force over this.
    float MaxEngineForce = 25;

    Vector2 hMove;
    Vector2 hTilt;
    float hTurn = 0;
    bool IsOnGround = true;

    float EngineForce() const { return _engineForce; }
    // Sets the rotor speeds and the engine sound's pitch with the force.
    void SetEngineForce(float value);
    // The engine sound's pitch the engine force asks for.
    float EngineSoundPitch() const { return m_EngineSoundPitch; }

    // Key-driven input: `keys` are the keys held this step.
    void OnKeyPressed(const std::vector<PressedKeyCode>& keys);

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

    Rigidbody* Body() const;

private:
    bool WheelsOnGround() const;

    float _engineForce = 0;
    float m_EngineSoundPitch = 0;
    Ref<AeroplaneController> m_Plane;
    int m_Contacts = 0;
};
} // namespace sky
