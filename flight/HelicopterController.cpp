/*
 * Flies a helicopter from key presses by turning them into forces on its rigidbody. OnKeyPressed
 * adjusts the engine force and the smoothed stick position hMove, and FixedUpdate converts both
 * into lift, turn, forward push and tilt. SetEngineForce also drives the rotor speeds and the
 * sound pitch, so the force should be changed through it. Collision callbacks and wheel checks
 * maintain IsOnGround, which decides whether the steering keys act.
 */
#include "flight/HelicopterController.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "flight/AeroplaneController.h"
#include "flight/HeliRotor.h"

namespace sky
{
void HelicopterController::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, HelicopterRB);
    SKY_FIELD(v, TurnForce);
    SKY_FIELD(v, ForwardForce);
    SKY_FIELD(v, ForwardTiltForce);
    SKY_FIELD(v, TurnTiltForce);
    SKY_FIELD(v, EffectiveHeight);
    SKY_FIELD(v, turnTiltForcePercent);
    SKY_FIELD(v, turnForcePercent);
    SKY_FIELD(v, MainRotorController);
    SKY_FIELD(v, SubRotorController);
    SKY_FIELD(v, StationayRotorSpeed);
    SKY_FIELD(v, StationaySoundPitch);
    SKY_FIELD(v, MaxEngineForce);
}

void HelicopterController::Awake()
{
    // A body assigned in the content takes precedence; the component on this object is the
    // fallback.
    if (!HelicopterRB)
        HelicopterRB = GetComponent<Rigidbody>();
    m_Plane = GetComponent<AeroplaneController>();
    // The rotors turn at their standing speed from the start.
    SetEngineForce(_engineForce);
}

Rigidbody* HelicopterController::Body() const { return HelicopterRB.Get(); }

// Rotor speed follows the force plus a standing share: with a standing speed of 5 and a force of
// 10 the main rotor gets 1200 and the tail 600 degrees per second. The pitch is the force divided
// by 40, held between the stationary pitch and 1.2, so it stops rising at a force of 48.
void HelicopterController::SetEngineForce(float value)
{
    if (HeliRotor* main = MainRotorController.Get())
        main->SetRotarSpeed(Mathf::Clamp((StationayRotorSpeed + value) * 80, 0.0f, HeliRotor::kMaxRotarSpeed));
    if (HeliRotor* tail = SubRotorController.Get())
        tail->SetRotarSpeed(Mathf::Clamp((StationayRotorSpeed + value) * 40, 0.0f, HeliRotor::kMaxRotarSpeed));
    m_EngineSoundPitch = Mathf::Clamp(value / 40, StationaySoundPitch, 1.2f);
    _engineForce = value;
}

void HelicopterController::FixedUpdate()
{
    Rigidbody* rb = Body();
    AeroplaneController* ac = m_Plane.Get();
    IsOnGround = m_Contacts > 0 || WheelsOnGround();
    // An immobilized aircraft or a kinematic body gets no forces, but the ground state and the
    // flight tracking are still updated.
    bool held = (ac && ac->m_Immobilized) || !rb || rb->isKinematic();
    if (!held)
    {
        float m = rb->mass();
        float dt = Time::deltaTime();
        // Lift fades linearly with height: with an EffectiveHeight of 100, three quarters remain
        // at 25 and none from 100 upward. This gives the climb a natural ceiling. The mass in the
        // force makes the acceleration the same for light and heavy bodies.
        float up = EffectiveHeight > 0 ? 1 - Mathf::Clamp01(rb->position().y / EffectiveHeight) : 0.0f;
        rb->AddRelativeForce(Vector3(0, up * _engineForce * m, 0));

        // With turnTiltForcePercent at 1.5 and x at 1, the turn is the full TurnForce at y = 0 and
        // half of it at y = 1. Backward input does not weaken it, because a negative y blends by
        // zero.
        float x = hMove.x, y = hMove.y;
        // The turn weakens as the forward input grows.
        float turn =
            TurnForce * (x + (x * (turnTiltForcePercent - std::fabs(y)) - x) * Mathf::Clamp01(std::max(0.0f, y)));
        // Closes part of the gap to the wanted turn each step; the clamp stops it from
        // overshooting when TurnForce is large.
        hTurn += (turn - hTurn) * Mathf::Clamp01(Time::kFixedDeltaTime * TurnForce);
        rb->AddRelativeTorque(Vector3(0, hTurn * m, 0));

        // Backward input tilts the body but adds no reverse push, since the force is cut off at
        // zero.
        rb->AddRelativeForce(Vector3(0, 0, std::max(0.0f, y * ForwardForce * m)));

        // The tilt moves towards its target by the step time's share of the gap, 2 percent for a
        // step of 0.02 s, so the body leans gradually.
        hTilt.x += (x * TurnTiltForce - hTilt.x) * Mathf::Clamp01(dt);
        hTilt.y += (y * ForwardTiltForce - hTilt.y) * Mathf::Clamp01(dt);
        // The present yaw is read and written back, which keeps the turn made by the torque while
        // pitch and roll are replaced.
        float yaw = transform()->localEulerAngles().y;
        rb->SetRotation(Quaternion::Euler(hTilt.y, yaw, -hTilt.x));
        // The attitude is set, not flown: only the turn about the vertical is kept, so contacts
        // and the wheels cannot wind up a spin the next step would fight.
        Vector3 w = rb->angularVelocity();
        rb->SetAngularVelocity(Vector3(0, w.y, 0));
    }
    // The engine force is passed on as a share from 0 to 1, for example 20 of 40 as 0.5; a maximum
    // of zero yields 0 instead of a division by zero.
    if (ac)
        ac->TrackFlight(MaxEngineForce > 0 ? Mathf::Clamp01(_engineForce / MaxEngineForce) : 0.0f);
}

void HelicopterController::OnKeyPressed(const std::vector<PressedKeyCode>& keys)
{
    const float f = Time::kFixedDeltaTime;
    // Each axis starts with a step back towards the centre, and a steering key replaces that step
    // instead of adding to it. Without a key, 0.5 becomes 0.48 for a step of 0.02.
    float dy = hMove.y > 0 ? -f : (hMove.y < 0 ? f : 0.0f);
    float dx = hMove.x > 0 ? -f : (hMove.x < 0 ? f : 0.0f);
    Rigidbody* rb = Body();
    float m = rb ? rb->mass() : 1.0f;
    for (PressedKeyCode k : keys)
    {
        switch (k)
        {
        case PressedKeyCode::SpeedUpPressed: SetEngineForce(EngineForce() + 0.1f); break;
        case PressedKeyCode::SpeedDownPressed:
            SetEngineForce(EngineForce() - 0.12f);
            // Keeps the force from going negative: 0.05 less 0.12 is brought back to 0, and the
            // rotors and pitch follow.
            if (EngineForce() < 0)
                SetEngineForce(0);
            break;
        default: break;
        }
        // On the ground only the engine keys count, so the stick just returns to the centre.
        if (IsOnGround)
            continue;
        switch (k)
        {
        case PressedKeyCode::ForwardPressed: dy = f; break;
        case PressedKeyCode::BackPressed: dy = -f; break;
        case PressedKeyCode::LeftPressed: dx = -f; break;
        case PressedKeyCode::RightPressed: dx = f; break;
        case PressedKeyCode::TurnLeftPressed:
            // The turn keys push the body directly, without passing through hMove, and weaken as
            // the forward or backward input grows.
            if (rb)
                rb->AddRelativeTorque(Vector3(0, -(turnForcePercent - std::fabs(hMove.y)) * m, 0));
            break;
        case PressedKeyCode::TurnRightPressed:
            if (rb)
                rb->AddRelativeTorque(Vector3(0, (turnForcePercent - std::fabs(hMove.y)) * m, 0));
            break;
        default: break;
        }
    }
    hMove.x = Mathf::Clamp(hMove.x + dx, -1.0f, 1.0f);
    hMove.y = Mathf::Clamp(hMove.y + dy, -1.0f, 1.0f);
}

// One grounded wheel is enough. Empty wheel handles are skipped, and without an aircraft
// controller the answer is false.
bool HelicopterController::WheelsOnGround() const
{
    if (AeroplaneController* ac = m_Plane.Get())
        for (const Ref<WheelCollider>& w : ac->WheelColliders())
            if (w && w->isGrounded())
                return true;
    return false;
}

// On the ground while anything touches the body, or it stands on its wheels (whose springs
// hold the body off the ground, so they make no contact of their own).
void HelicopterController::OnCollisionEnter(const Collision&)
{
    // Contacts are counted because the body can touch several things at once, and leaving one must
    // not end the ground state.
    ++m_Contacts;
    IsOnGround = true;
}

void HelicopterController::OnCollisionStay(const Collision&) { IsOnGround = true; }

void HelicopterController::OnCollisionExit(const Collision&)
{
    // The floor at zero keeps an exit without a counted entry from making later contacts go
    // unnoticed.
    m_Contacts = std::max(0, m_Contacts - 1);
    IsOnGround = m_Contacts > 0 || WheelsOnGround();
}
} // namespace sky
