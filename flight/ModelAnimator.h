#pragma once
// The animation of the aircraft's model during the loop the loop: the model node flies a
// vertical circle ahead of and above the frozen body, pitching along it, and comes back to
// its rest pose. It stands in for an animation state machine with one state ("LoopTheLoop"):
// Play starts it, StopPlayback holds it where it is, Rebind puts the node back at rest.
//
// The circle's size follows the aircraft's speed when the loop starts (the model keeps the
// speed it had, so nothing jumps), within m_MinRadius..m_MaxRadius; a loop takes m_Duration
// game seconds (the game runs at normal speed during it).
//
// Lifecycle: a behaviour on the model node of the aircraft template; the rest pose is the
// node's local pose when it starts. Enabled only while the loop plays.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace sky
{
class ModelAnimator : public Behaviour
{
public:
    SKY_COMPONENT(ModelAnimator)
    float m_Duration = 4;
    float m_MinRadius = 25;
    float m_MaxRadius = 90;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    // Starts the named state; false when there is no such state.
    bool Play(const std::string& state);
    void StopPlayback() { m_Playing = false; }
    // The node back at its rest pose, the state at its start.
    void Rebind();
    // Advances the state by dt seconds (0 applies the pose where it is).
    void UpdateBy(float dt);
    bool Playing() const { return m_Playing; }
    // The circle of the loop now playing (metres) and how far round it is (0..1).
    float Radius() const { return m_Radius; }
    float Progress() const { return m_Duration > 0 ? m_Time / m_Duration : 1.0f; }

private:
    void Apply();
    Vector3 m_RestPosition;
    Quaternion m_RestRotation;
    float m_Radius = 0;
    float m_Time = 0;
    bool m_Playing = false;
    bool m_HaveRest = false;
};
} // namespace sky
