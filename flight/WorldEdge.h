#pragma once
// The edge of the flying world. The world is a disc (`center`, `radius`) inside the scenery;
// beyond it there is only sea and then nothing. Flying out towards the edge, the player is
// warned from `warnDistance` before it (the `warning` object shows); at the edge an aircraft
// still heading out is turned back: the stick is taken over for a banked turn towards the
// centre, the shorter way round, and handed back once the nose points inwards again.
//
// Lifecycle: one per flying scene, on its own object (the scene gives the values); while
// enabled it is the Current() edge. It watches
// the player's aircraft (GameController's) every physics step. Steer() is asked by the pilot
// input in the same step and answers from the state of that step.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"

namespace sky
{
class AeroplaneController;

class WorldEdge : public Behaviour
{
public:
    SKY_COMPONENT(WorldEdge)
    // The enabled edge of the scene, or null (asked every physics step, so no scene search).
    static WorldEdge* Current() { return s_Current.Get(); }

    // Middle of the flying world (only x and z count) and its radius, metres.
    Vector3 center;
    float radius = 3800;
    // How far inside the edge the warning starts, metres.
    float warnDistance = 500;
    // The stick held while turning back (-1..1: bank right positive, pull back negative).
    float turnBank = 0.6f;
    float turnPull = -0.25f;
    // Degrees off the way to the centre from which the aircraft counts as heading out, and
    // within which it is handed back.
    float headingOutAngle = 90;
    float handBackAngle = 30;
    // Shown while the warning is on (a HUD text).
    Ref<GameObject> warning;

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    // While the aircraft is being turned back: the stick it flies with, and true.
    bool Steer(const AeroplaneController& ac, float& horizontal, float& vertical) const;
    bool Warning() const { return m_Warning; }
    bool TurningBack() const { return m_TurningBack; }

    // The same watch without a scene (tests): one physics step of `ac`'s state.
    void Watch(const AeroplaneController& ac);

private:
    void SetWarning(bool on);
    bool m_Warning = false;
    bool m_TurningBack = false;
    float m_TurnSign = 1; // +1 right, -1 left
    static inline Ref<WorldEdge> s_Current;
};
} // namespace sky
