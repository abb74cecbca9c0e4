#pragma once
// The arcade flight model's forces, shared by the player's aircraft and the computer's: drag
// growing with speed, the velocity turned towards the nose, thrust and lift, and the control
// torques. Each step of a fixed update calls them in this order on the aircraft's rigid body.
#include "engine/core/Core.h"
#include "engine/physics/Rigidbody.h"

namespace sky::Aerodynamics
{
// Drag and angular drag from the aircraft's resting values and its speed.
void ApplyDrag(Rigidbody& rb, float forwardSpeed, bool airBrakes, float originalDrag, float originalAngularDrag,
               float dragIncreaseFactor, float airBrakesEffect);

// Turns the velocity towards the nose and, above `minTurnSpeed`, the nose towards the velocity.
// Gives the aerodynamic factor (how well the nose lines up with the flight path), or leaves
// `aeroFactor` as it was when the aircraft does not move.
void ApplyAerodynamicEffect(Rigidbody& rb, Transform& t, float forwardSpeed, float aerodynamicEffect,
                            float minTurnSpeed, float& aeroFactor);

// Thrust along the nose and lift across the flight path, none at and above `zeroLiftSpeed`.
void ApplyLinearForces(Rigidbody& rb, Transform& t, float forwardSpeed, float enginePower, float lift,
                       float zeroLiftSpeed, float aeroFactor);

struct ControlTorque
{
    float pitchInput, yawInput, rollInput, bankedTurnAmount;
    float pitchEffect, yawEffect, rollEffect, bankedTurnEffect;
};
// The stick's torques and the banked turn, scaled by speed and the aerodynamic factor.
void ApplyTorque(Rigidbody& rb, Transform& t, const ControlTorque& c, float forwardSpeed, float aeroFactor);
} // namespace sky::Aerodynamics
