/*
 * Connects a collider component to the physics world through m_Impl, which records whether it is
 * registered and where its shape lives. Enabling adds it to the world and disabling removes it;
 * changes in between are passed on while registered. Queries flush the world before reading Bullet
 * objects. A shape is either in a collision object of its own or a child of a body's compound, and
 * both bounds and Raycast handle the two cases.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Transform.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace sky
{
Collider::Collider() : m_Impl(std::make_unique<ColliderImpl>(this)) {}

Collider::~Collider()
{
    // The world must let go of m_Impl before it is freed. Instance can be null here, in which case
    // there is nothing to remove from.
    if (m_Impl->registered)
        if (PhysicsWorld* w = PhysicsWorld::Instance())
            w->RemoveCollider(m_Impl.get());
}

void Collider::Visit(FieldVisitor& v)
{
    // The visitor gets a copy because SetIsTrigger compares against m_IsTrigger. Writing the
    // member directly would make the setter return early, and the world would not be told.
    bool trigger = m_IsTrigger;
    SKY_FIELD_NAMED(v, "isTrigger", trigger);
    SKY_FIELD_NAMED(v, "friction", m_Friction);
    SKY_FIELD_NAMED(v, "bounciness", m_Bounciness);
    if (v.Writes())
    {
        SetIsTrigger(trigger);
        // Visited values bypass the setters, so the same limits are applied again here.
        m_Friction = Mathf::Max(0.0f, m_Friction);
        m_Bounciness = Mathf::Clamp01(m_Bounciness);
        MarkShapeDirty();
    }
}

void Collider::SetIsTrigger(bool trigger)
{
    if (trigger == m_IsTrigger)
        return;
    m_IsTrigger = trigger;
    if (m_Impl->registered)
        PhysicsWorld::Ensure().TriggerChanged(m_Impl.get());
}

void Collider::SetFriction(float f) { m_Friction = Mathf::Max(0.0f, f); }
void Collider::SetBounciness(float b) { m_Bounciness = Mathf::Clamp01(b); }

void Collider::MarkShapeDirty()
{
    // A registered collider reports the change to the world; otherwise the flag records it on
    // m_Impl.
    if (m_Impl->registered)
        PhysicsWorld::Ensure().ShapeChanged(m_Impl.get());
    else
        m_Impl->shapeDirty = true;
}

void Collider::OnEnable() { PhysicsWorld::Ensure().AddCollider(m_Impl.get()); }

void Collider::OnDisable()
{
    if (PhysicsWorld* w = PhysicsWorld::Instance())
        w->RemoveCollider(m_Impl.get());
}

void Collider::OnDestroy()
{
    // Exits still owed from an earlier disable go out while this collider can still be named.
    if (PhysicsWorld* w = PhysicsWorld::Instance())
        w->DeliverExitsOf(m_Impl.get());
}

Rigidbody* Collider::attachedRigidbody() const
{
    if (m_Impl->registered)
    {
        // The flush comes first because it may change which body this collider belongs to.
        PhysicsWorld::Ensure().Flush();
        return m_Impl->body ? m_Impl->body->owner : nullptr;
    }
    // An unregistered collider has no link to a body, so the hierarchy is searched instead.
    return GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const
{
    const ColliderImpl* c = m_Impl.get();
    if (c->registered)
        PhysicsWorld::Ensure().Flush();
    btVector3 lo, hi;
    // A collider with its own collision object gets its box directly from that object's world
    // transform.
    if (c->place == ColliderImpl::Place::Object && c->object)
        c->object->getCollisionShape()->getAabb(c->object->getWorldTransform(), lo, hi);
    else if (c->place == ColliderImpl::Place::Child && c->body)
    {
        const btCompoundShape* comp = c->body->compound.get();
        // The child's index is not stored here, so it is found by comparing shape pointers. Its
        // world pose is the body's transform times the child's local one.
        for (int i = 0; i < comp->getNumChildShapes(); ++i)
            if (comp->getChildShape(i) == c->shape.get())
            {
                c->shape->getAabb(c->body->rb->getWorldTransform() * comp->getChildTransform(i), lo, hi);
                return Bounds::FromMinMax(FromBt(lo), FromBt(hi));
            }
        // Without a shape to measure, the answer is a box of zero size at the object's position.
        return Bounds(transform()->position(), Vector3());
    }
    else
        return Bounds(transform()->position(), Vector3());
    return Bounds::FromMinMax(FromBt(lo), FromBt(hi));
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const
{
    const ColliderImpl* c = m_Impl.get();
    if (!c->registered)
        return false;
    PhysicsWorld::Ensure().Flush();
    const btCollisionObject* obj = nullptr;
    btTransform where;
    if (c->place == ColliderImpl::Place::Object && c->object)
    {
        obj = c->object.get();
        where = obj->getWorldTransform();
    }
    else if (c->place == ColliderImpl::Place::Child && c->body)
    {
        obj = c->body->rb.get();
        const btCompoundShape* comp = c->body->compound.get();
        for (int i = 0; i < comp->getNumChildShapes(); ++i)
            if (comp->getChildShape(i) == c->shape.get())
                where = c->body->rb->getWorldTransform() * comp->getChildTransform(i);
    }
    if (!obj || !c->shape)
        return false;
    Vector3 d = ray.direction.Normalized();
    // The cap keeps the end point finite when maxDistance is infinite. The same length later turns
    // hit fractions back into distances.
    float length = Mathf::Min(maxDistance, 100000.0f);
    // Written as a negated comparison so that a NaN length is rejected along with zero and
    // negative ones.
    if (d.SqrMagnitude() == 0 || !(length > 0))
        return false;
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + d * length);
    float fraction;
    btVector3 normal;
    // The fraction runs from 0 at `from` to 1 at `to`: with length 20, a fraction of 0.25 is a
    // distance of 5.
    if (RayPrimitive(c->shape.get(), where, from, to, 1.0f, fraction, normal))
    {
        hit.point = FromBt(from.lerp(to, fraction));
        hit.normal = FromBt(normal.normalized());
        hit.distance = length * fraction;
        // The hit holds a non-const pointer, although the query itself leaves the collider
        // unchanged.
        hit.collider = const_cast<Collider*>(this);
        hit.rigidbody = PhysicsWorld::BodyOf(this);
        hit.transform = transform();
        return true;
    }
    int type = c->shape->getShapeType();
    // For these three shapes a miss above is final; other shapes go on to Bullet's general ray
    // test.
    if (type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE)
        return false;
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    // The wrapper pairs this collider's own shape with its world pose, so sibling shapes in the
    // same compound are not tested.
    btCollisionObjectWrapper wrap(nullptr, c->shape.get(), obj, where, -1, -1);
    btCollisionWorld::rayTestSingleInternal(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to), &wrap, cb);
    // On a miss `hit` keeps whatever the caller had in it, so check the return value first.
    if (!cb.hasHit())
        return false;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld.normalized());
    hit.distance = length * cb.m_closestHitFraction;
    hit.collider = const_cast<Collider*>(this);
    hit.rigidbody = PhysicsWorld::BodyOf(this);
    hit.transform = transform();
    return true;
}
} // namespace sky
