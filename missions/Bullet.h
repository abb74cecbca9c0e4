#pragma once
// The homing missile. Launched from the aircraft's missile mount, it flies straight for
// m_DelayBeforeTarget seconds, then turns towards its target by at most angleChangingSpeed
// degrees a physics step, always at movementSpeed along its nose. Its target is the locked
// one: the running mission's current target aircraft, else the nearest computer-flown
// aircraft ahead of it. It hits when it comes within m_HitRadius of an aircraft (the step's
// whole path is checked, so it cannot fly through one between two steps), and ends on the
// ground. It is destroyed after m_Delay seconds, when it hits, and when it leaves the flying
// world; a missile without a target flies on straight until its time is up.
//
// Lifecycle: a behaviour on the missile template's root, beside its Rigidbody. Start picks
// the target and schedules the end; the target is a handle.

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace sky
{
class Rigidbody;
class AiAeroplaneController;

class Bullet : public Behaviour
{
public:
    SKY_COMPONENT(Bullet)

    float m_Delay = 8;
    float m_DelayBeforeTarget = 0.3f;
    Ref<Transform> target;
    Ref<Rigidbody> rigidBody;
    float angleChangingSpeed = 100;
    float movementSpeed = 500;
    bool allowTarget = false;
    // How near it must pass an aircraft to hit it (metres), and the world it stays in.
    float m_HitRadius = 7;
    float m_WorldRadius = 4500;

    void Visit(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    // The aircraft it homes on (the locked target), or null.
    static AiAeroplaneController* ChooseTarget(const Vector3& from, const Vector3& forward);
    bool Exploded() const { return m_Exploded; }

private:
    void Explode();
    Vector3 m_LastPosition;
    bool m_Exploded = false;
};
} // namespace sky
