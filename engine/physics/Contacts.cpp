// Trigger and collision bookkeeping: which collider pairs touch after each step, and the
// enter / stay / exit callbacks that follow from it.

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace sky
{
namespace
{
// Solid contacts count a little before the surfaces meet; trigger overlaps only when they do.
constexpr float kContactSlop = 0.01f;

// The cast is unchecked, so this is only for ids taken from a Collider. An id that no longer
// resolves gives null.
Collider* ColliderOf(ObjectId id) { return static_cast<Collider*>(Object::Resolve(id)); }
} // namespace

// A registered collider answers with the body it is attached to in the world, null meaning static.
// Any other collider has no such link, so the hierarchy is searched instead.
Rigidbody* PhysicsWorld::BodyOf(const Collider* c)
{
    const ColliderImpl* impl = c->m_Impl.get();
    if (impl->registered)
        return impl->body ? impl->body->owner : nullptr;
    return c->GetComponentInParent<Rigidbody>();
}

// Turns one side of a Bullet contact into a Collider. An object whose info names a collider
// answers directly; one that stands for a body is shared by several children, and the contact's
// child index picks among them.
Collider* PhysicsWorld::ResolveCollider(const btCollisionObject* o, int childIndex) const
{
    auto* info = static_cast<const ObjInfo*>(o->getUserPointer());
    if (!info)
        return nullptr;
    if (info->collider)
        return info->collider->owner;
    const BodyImpl* b = info->body;
    if (!b || b->children.empty())
        return nullptr;
    if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size()))
        return b->children[static_cast<size_t>(childIndex)]->owner;
    // With a single child a useless index such as -1 still has one possible answer. With several,
    // null makes GatherContacts drop the point instead of blaming the wrong collider.
    return b->children.size() == 1 ? b->children[0]->owner : nullptr;
}

// Runs in three stages: collect every touching point into m_Raw, sort the points by collider pair,
// then compare the pairs with those of the previous step to write the events that DispatchEvents
// delivers.
void PhysicsWorld::GatherContacts()
{
    m_Raw.clear();
    m_Cur.clear();
    uint32_t seq = 0;
    int n = m_Dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i)
    {
        btPersistentManifold* m = m_Dispatcher->getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0)
            continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int k = 0; k < points; ++k)
        {
            const btManifoldPoint& pt = m->getContactPoint(k);
            Collider* c0 = ResolveCollider(o0, pt.m_index0);
            Collider* c1 = ResolveCollider(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1)
                continue;
            bool trigger = c0->isTrigger() || c1->isTrigger();
            // A gap of 0.005 is kept for a solid pair and dropped when either side is a trigger.
            if (pt.getDistance() > (trigger ? 0.0f : kContactSlop))
                continue;
            RawContact rc;
            btVector3 normal = pt.m_normalWorldOnB; // from body1 towards body0
            // The lower instance id always becomes side a, so a pair has the same key whichever
            // way round Bullet reports it. The normal is flipped along with the sides and
            // therefore points from b towards a in every RawContact.
            if (c0->GetInstanceID() < c1->GetInstanceID())
            {
                rc.a = c0->m_Impl.get();
                rc.b = c1->m_Impl.get();
                rc.normal = normal;
            }
            else
            {
                rc.a = c1->m_Impl.get();
                rc.b = c0->m_Impl.get();
                rc.normal = -normal;
            }
            rc.keyA = rc.a->owner->GetInstanceID();
            rc.keyB = rc.b->owner->GetInstanceID();
            rc.seq = seq++;
            rc.point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            rc.separation = pt.getDistance();
            m_Raw.push_back(rc);
        }
    }
    // Sorting puts all points of one pair next to each other and the pairs in ascending order,
    // which the merge below depends on. std::sort is not stable, so seq keeps points of a pair in
    // the order they were collected.
    std::sort(m_Raw.begin(), m_Raw.end(), [](const RawContact& x, const RawContact& y) {
        if (x.keyA != y.keyA)
            return x.keyA < y.keyA;
        if (x.keyB != y.keyB)
            return x.keyB < y.keyB;
        return x.seq < y.seq;
    });

    m_Events.clear();
    // Exits owed by colliders that left the world since the last step come first.
    for (const Pair& p : m_PendingExits)
        m_Events.push_back({EventType::Exit, p.trigger, p.idA, p.idB, 0, 0});
    m_PendingExits.clear();

    // Both lists ascend by key, so one pass finds all differences. With 1-2 and 1-5 before and 1-3
    // and 1-5 now, 1-2 gets Exit, 1-3 gets Enter and 1-5 gets Stay.
    size_t prev = 0;
    for (size_t i = 0; i < m_Raw.size();)
    {
        size_t j = i;
        while (j < m_Raw.size() && m_Raw[j].keyA == m_Raw[i].keyA && m_Raw[j].keyB == m_Raw[i].keyB)
            ++j;
        const RawContact& r = m_Raw[i];
        Pair cur{r.keyA, r.keyB, r.a->owner->Id(), r.b->owner->Id(), r.a->trigger || r.b->trigger};
        while (prev < m_Prev.size() &&
               (m_Prev[prev].keyA < cur.keyA || (m_Prev[prev].keyA == cur.keyA && m_Prev[prev].keyB < cur.keyB)))
        {
            const Pair& old = m_Prev[prev++];
            m_Events.push_back({EventType::Exit, old.trigger, old.idA, old.idB, 0, 0});
        }
        bool existed = prev < m_Prev.size() && m_Prev[prev].keyA == cur.keyA && m_Prev[prev].keyB == cur.keyB;
        if (existed)
            ++prev;
        // The event refers to its points by first index and count in m_Raw, so m_Raw has to stay
        // as it is until the events are delivered.
        m_Events.push_back({existed ? EventType::Stay : EventType::Enter, cur.trigger, cur.idA, cur.idB,
                            static_cast<uint32_t>(i), static_cast<uint32_t>(j - i)});
        m_Cur.push_back(cur);
        i = j;
    }
    for (; prev < m_Prev.size(); ++prev)
        m_Events.push_back({EventType::Exit, m_Prev[prev].trigger, m_Prev[prev].idA, m_Prev[prev].idB, 0, 0});
    // This step's pairs become the baseline for the next; the old list's storage is reused after
    // the clear at the top.
    m_Prev.swap(m_Cur);
}

// Velocity of the body at world point p: linear part plus spin crossed with the arm from the
// centre of mass. A body spinning at 2 rad/s about y moves a point 3 m along x at 6 m/s. Static
// colliders give zero.
Vector3 PhysicsWorld::PreStepPointVelocity(const ColliderImpl* c, const btVector3& p) const
{
    // Triggers riding on a body move with it too.
    const BodyImpl* b = c ? c->body : nullptr;
    if (!b || !b->registered)
        return {};
    if (b->kinematic())
    {
        // A kinematic body's velocity is the move it made during this step.
        const btRigidBody* rb = b->rb.get();
        return FromBt(rb->getLinearVelocity() + rb->getAngularVelocity().cross(p - rb->getCenterOfMassPosition()));
    }
    // The saved values are used because the step has already changed the live velocities, and an
    // impact would show its result rather than its approach.
    return FromBt(b->preV + b->preW.cross(p - b->preCom));
}

void PhysicsWorld::DispatchEvents()
{
    // Callbacks may destroy, disable or create colliders: events name colliders by id and
    // are looked up again before each call.
    for (size_t e = 0; e < m_Events.size(); ++e)
    {
        Event ev = m_Events[e];
        Collider* a = ColliderOf(ev.idA);
        Collider* b = ColliderOf(ev.idB);
        if (!a || !b)
            continue;
        // What is about to be destroyed only says goodbye (when it is freed).
        if (ev.type != EventType::Exit && (a->IsDestroying() || b->IsDestroying()))
            continue;
        const RawContact* contacts = ev.count ? &m_Raw[ev.first] : nullptr;
        // Side a hears first, then side b, both with the same contact points; the last argument
        // tells Deliver whether the stored normals fit or need turning.
        Deliver(ev.type, ev.trigger, a, b, contacts, ev.count, true);
        // The first side's handlers may have freed the second (DestroyImmediate).
        a = ColliderOf(ev.idA);
        b = ColliderOf(ev.idB);
        if (!a || !b)
            continue;
        Deliver(ev.type, ev.trigger, b, a, contacts, ev.count, false);
    }
    m_Events.clear();
}

// Sends an Exit to both sides without going through m_Events. As in DispatchEvents, both ids are
// resolved again between the two calls, since the first handlers may free either collider.
void PhysicsWorld::DeliverNow(const Pair& p)
{
    Collider* a = ColliderOf(p.idA);
    Collider* b = ColliderOf(p.idB);
    if (!a || !b)
        return;
    Deliver(EventType::Exit, p.trigger, a, b, nullptr, 0, true);
    a = ColliderOf(p.idA);
    b = ColliderOf(p.idB);
    if (!a || !b)
        return;
    Deliver(EventType::Exit, p.trigger, b, a, nullptr, 0, false);
}

void PhysicsWorld::Deliver(EventType type, bool trigger, Collider* self, Collider* other, const RawContact* contacts,
                           uint32_t count, bool selfIsA)
{
    if (m_DispatchDepth >= 4)
        return; // callbacks nesting this deep are a loop in game code
    // Each nesting level, 0 to 3, has its own recipient list and Collision, so a callback that
    // triggers another delivery does not overwrite what the outer loop is still using.
    int depth = m_DispatchDepth++;
    std::vector<ObjectId>& who = m_Recipients[depth];
    who.clear();
    GameObject* go = self->gameObject();
    Rigidbody* body = BodyOf(self);
    // The body's object is added only when it differs from the collider's own; otherwise its
    // components would be called twice.
    GameObject* targets[2] = {go, body && body->gameObject() != go ? body->gameObject() : nullptr};
    for (GameObject* g : targets)
    {
        if (!g || !g->activeInHierarchy() || g->IsDestroying())
            continue;
        // Ids are collected before any handler runs, because handlers may add or remove components
        // while the list is being walked.
        for (Component* c : g->Components())
            if (!c->IsDestroying())
                who.push_back(c->Id());
    }
    if (who.empty())
    {
        // Every way out after the increment must undo it, or the depth limit would be reached
        // early and callbacks would stop.
        --m_DispatchDepth;
        return;
    }
    ObjectId otherId = other->Id();
    Collision& col = m_Scratch[depth];
    if (!trigger)
    {
        col.collider = other;
        col.gameObject = other->gameObject();
        col.rigidbody = BodyOf(other);
        col.transform = other->transform();
        col.contacts.clear();
        col.relativeVelocity = Vector3();
        for (uint32_t i = 0; i < count; ++i)
        {
            const RawContact& r = contacts[i];
            ContactPoint cp;
            cp.point = FromBt(r.point);
            // Stored normals point towards a, and a receiver expects them to point towards itself,
            // so they are negated for b.
            cp.normal = FromBt(selfIsA ? r.normal : -r.normal);
            cp.thisCollider = self;
            cp.otherCollider = other;
            cp.separation = r.separation;
            col.contacts.push_back(cp);
        }
        if (count > 0)
        {
            // Only the first contact point is used for the velocity. If self rests and other falls
            // at 5 m/s, the result is (0, -5, 0).
            const btVector3& p = contacts[0].point;
            col.relativeVelocity =
                PreStepPointVelocity(other->m_Impl.get(), p) - PreStepPointVelocity(self->m_Impl.get(), p);
        }
    }
    for (ObjectId id : who)
    {
        // An earlier handler in this loop may have freed this component or the other collider, so
        // both are looked up before each call.
        auto* c = static_cast<Component*>(Object::Resolve(id));
        if (!c || c->IsDestroying() || !Object::Resolve(otherId))
            continue;
        switch (type)
        {
        case EventType::Enter: trigger ? c->OnTriggerEnter(other) : c->OnCollisionEnter(col); break;
        case EventType::Stay: trigger ? c->OnTriggerStay(other) : c->OnCollisionStay(col); break;
        case EventType::Exit: trigger ? c->OnTriggerExit(other) : c->OnCollisionExit(col); break;
        }
    }
    --m_DispatchDepth;
}
} // namespace sky
