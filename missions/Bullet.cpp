/*
 * Steers a missile through its Rigidbody and finds its own hits by testing the path between
 * physics steps. Start picks the target once and sets the timers; FixedUpdate then checks the
 * world's limits, the ground and the aircraft, in that order, before it steers. Collision
 * callbacks are a second way to hit, and all endings except the timed one go through Explode.
 */
#include "missions/Bullet.h"

#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "flight/AiAeroplaneController.h"
#include "missions/ObjectiveRange.h"
#include "missions/Quest.h"
#include "progress/StaticVariables.h"

namespace sky
{
namespace
{
// Distance from point p to the segment a-b.
float SegmentDistance(const Vector3& p, const Vector3& a, const Vector3& b)
{
    Vector3 ab = b - a;
    float len2 = Vector3::Dot(ab, ab);
    // Clamping keeps the nearest point on the segment: for a = (0,0,0), b = (10,0,0) and p =
    // (13,4,0), t falls from 1.3 to 1 and the distance is 5. A segment of no length gives the
    // distance to a.
    float t = len2 > 0 ? Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2) : 0.0f;
    return (a + ab * t - p).Magnitude();
}
} // namespace

void Bullet::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_Delay);
    SKY_FIELD(v, m_DelayBeforeTarget);
    SKY_FIELD(v, angleChangingSpeed);
    SKY_FIELD(v, movementSpeed);
    SKY_FIELD(v, m_HitRadius);
    SKY_FIELD(v, m_WorldRadius);
}

AiAeroplaneController* Bullet::ChooseTarget(const Vector3& from, const Vector3& forward)
{
    Quest* q = Quest::Existing();
    // The mission's current target wins whatever its distance or direction; the search below runs
    // only without a live one.
    if (GameObject* current = ObjectiveRange::CurrentTarget(q ? q->m_Mission.Get() : nullptr))
        if (AiAeroplaneController* ai = current->GetComponentInChildren<AiAeroplaneController>())
            if (!ai->Destroyed())
                return ai;
    AiAeroplaneController* best = nullptr;
    float bestScore = Mathf::Infinity;
    for (AiAeroplaneController* ai : FindObjectsOfType<AiAeroplaneController>())
    {
        if (ai->Destroyed())
            continue;
        Vector3 d = ai->transform()->position() - from;
        float dist = d.Magnitude();
        // Nearest, counting one behind as twice as far.
        float score = dist * (Vector3::Dot(d, forward) >= 0 ? 1.0f : 2.0f);
        // An aircraft 300 m behind scores 600 and loses to one 500 m ahead.
        if (score < bestScore)
        {
            bestScore = score;
            best = ai;
        }
    }
    return best;
}

void Bullet::Start()
{
    allowTarget = false;
    if (!rigidBody)
        rigidBody = GetComponent<Rigidbody>();
    if (AiAeroplaneController* ai = ChooseTarget(transform()->position(), transform()->forward()))
        target = ai->transform();
    if (!GetComponent<Collider>())
        gameObject()->AddComponent<BoxCollider>();
    // Gives the first physics step a path that begins at the launch point.
    m_LastPosition = transform()->position();
    World::Destroy(gameObject(), m_Delay);
    Invoke("AllowTarget", m_DelayBeforeTarget, [this] { allowTarget = true; });
}

void Bullet::Explode()
{
    // A path hit and a collision can both end the missile, so only the first call acts.
    if (m_Exploded)
        return;
    m_Exploded = true;
    // Switched off at once so no further contact is made while the object waits to be destroyed.
    if (Collider* c = GetComponent<Collider>())
        c->SetEnabled(false);
    World::Destroy(gameObject());
}

void Bullet::FixedUpdate()
{
    if (m_Exploded)
        return;
    Rigidbody* rb = rigidBody.Get();
    Vector3 now = transform()->position();
    Vector3 flat(now.x, 0, now.z);
    // The distance is horizontal, from the world origin. The finite test is needed because every
    // comparison with NaN is false and would let a broken position through.
    if (flat.Magnitude() > m_WorldRadius || now.y < -100 || now.y > 5000 || !std::isfinite(now.x + now.y + now.z))
    {
        Explode();
        return;
    }
    // The path of the last step: into the ground, or past an aircraft.
    static const LayerMask ground = Layers::GetMask({"Ground", "Water"});
    Vector3 step = now - m_LastPosition;
    RaycastHit hit;
    // A step of no length has no direction to cast along. Ground comes before aircraft, so a step
    // that meets both ends without a hit.
    if (step.Magnitude() > 0 && Physics::Raycast(m_LastPosition, step.Normalized(), hit, step.Magnitude(), ground))
    {
        Explode();
        return;
    }
    // Any live aircraft near the path is hit, not just the chosen target.
    for (AiAeroplaneController* ai : FindObjectsOfType<AiAeroplaneController>())
        if (!ai->Destroyed() && SegmentDistance(ai->transform()->position(), m_LastPosition, now) < m_HitRadius)
        {
            ai->HitByMissile(gameObject());
            Explode();
            return;
        }
    // Moved on only after both path tests, which need the old position.
    m_LastPosition = now;
    Transform* t = target.Get();
    // Also reached when the target disappears in flight: the missile keeps its heading and does
    // not choose again.
    if (!t || !rb)
    {
        if (rb)
            rb->SetVelocity(transform()->forward() * movementSpeed);
        return;
    }
    if (StaticVariables::AiPlaneDestroyed)
    {
        Explode();
        return;
    }
    // Uses the heading from before this step's turn, so a turn shows in the velocity one step
    // later.
    rb->SetVelocity(transform()->forward() * movementSpeed);
    if (allowTarget)
    {
        Vector3 to = t->position() - transform()->position();
        // Too close to the target there is no usable direction to look along.
        if (to.Magnitude() > 1e-3f)
        {
            Quaternion look = Quaternion::LookRotation(to.Normalized());
            // The limit is per step and not scaled by time, so changing the physics rate changes
            // how tightly the missile turns.
            Quaternion turned = Quaternion::RotateTowards(rb->rotation(), look, angleChangingSpeed);
            rb->SetRotation(turned);
            transform()->SetRotation(turned);
        }
    }
}

void Bullet::OnCollisionEnter(const Collision& collision)
{
    if (collision.gameObject)
        if (AiAeroplaneController* ai = collision.gameObject->GetComponentInParent<AiAeroplaneController>())
            ai->HitByMissile(gameObject());
    Explode();
}
} // namespace sky
