#pragma once
// What the three scripted rotations (barrel roll, knife edge, cobra) share: a node of the
// aircraft's model is turned while the body keeps flying under the flight model, and then
// eased back to its rest rotation.
//
// A start halts any run in progress (node back at rest) and starts two routines at once: the
// perform step (an initial delay, then the manoeuvre's flag is set and Update drives the node
// each frame) and the finish step (the hold time in real seconds, then the flag clears and the
// node returns to rest over rotationDuration real seconds, after which the manoeuvre halts).
// A halt stops both, clears the flag and puts the node at rest at once. All motion runs on
// unscaled time, so the booster's game-speed step does not hurry it.
//
// Lifecycle: a behaviour on the aircraft's manoeuvre node; the rest rotation is the node's
// local rotation when the behaviour starts. Lives and dies with the aircraft.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/math/Quaternion.h"

namespace sky
{
class RotationManoeuvre : public Behaviour
{
public:
    Quaternion originalRotation;
    float rotationTime = 0;
    float rotationDuration = 1.5f;

    void Start() override;
    void Update() override;
    // Whether any step runs (delayed, active or returning).
    bool Running() const { return m_Running; }
    bool Returning() const { return m_Returning; }

protected:
    // Both steps, from rest.
    void Begin();
    void Halt();
    virtual bool& Flag() = 0;
    // The perform step's wait before the flag is set.
    virtual Routine Delay() = 0;
    // Seconds (real) from the start to the return phase.
    virtual float HoldTime() const = 0;
    // Called once when the flag is set, and each frame while it is.
    virtual void OnFlagSet() {}
    virtual void Drive(float unscaledDt) = 0;

private:
    void AtRest();
    Routine PerformStep();
    Routine FinishStep();
    bool m_Started = false;
    bool m_Running = false;
    bool m_Returning = false;
};
} // namespace sky
