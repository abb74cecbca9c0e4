// Ray casts and overlap tests against the physics world.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace sky
{
namespace
{
// Longest ray Bullet is handed; "infinite" rays stop here, far beyond any level.
constexpr float kMaxRay = 100000.0f;
// The GJK cast meets convex shapes to about a millimetre (the default, to about a centimetre,
// which is too coarse for a wheel's suspension).
constexpr unsigned kRayFlags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

// These are exactly the types RayPrimitive has a case for, and the two lists must stay in step. A
// type added only here would be withheld from Bullet and then fall into RayPrimitive's default, so
// rays would pass through it.
bool IsPrimitive(const btCollisionShape* s)
{
    int t = s->getShapeType();
    return t == BOX_SHAPE_PROXYTYPE || t == SPHERE_SHAPE_PROXYTYPE || t == CAPSULE_SHAPE_PROXYTYPE;
}

// First entry of the ray p + t d (t in 0..maxT) into a sphere at the origin; rays that start
// inside do not hit.
bool RaySphere(const btVector3& p, const btVector3& d, float r, float maxT, float& t)
{
    // Points on the sphere satisfy a t^2 + b t + c = 0. d need not be a unit vector, as t is a
    // fraction of it. With p = (-5, 0, 0), d = (10, 0, 0) and r = 1: a = 100, b = -100, c = 24,
    // disc = 400 and t = (100 - 20) / 200 = 0.4, which is x = -1.
    float a = d.length2(), b = 2 * p.dot(d), c = p.length2() - r * r;
    // A negative c means the start is inside. A ray of no length is refused too, since a is
    // divided by below.
    if (c < 0 || a <= 0)
        return false;
    float disc = b * b - 4 * a * c;
    if (disc < 0)
        return false;
    t = (-b - std::sqrt(disc)) / (2 * a);
    // From outside, both roots have the same sign, so a negative smaller root means the whole
    // sphere lies behind the start and the larger one need not be looked at.
    return t >= 0 && t <= maxT;
}

} // namespace

// Exact ray tests for boxes, spheres and capsules (Bullet's general convex cast is only
// good to a few millimetres, and worse on long boxes such as runways).
bool RayPrimitive(const btCollisionShape* shape, const btTransform& world, const btVector3& from, const btVector3& to,
                  float maxFraction, float& fraction, btVector3& normal)
{
    // The ray is moved into the shape's own space. The transform only turns and shifts, so
    // fractions along the ray mean the same there as in the world. On a miss, fraction and normal
    // are left as they were.
    btTransform inv = world.inverse();
    btVector3 p = inv * from, d = inv * to - p;
    btVector3 n(0, 0, 0);
    float t = 0;
    switch (shape->getShapeType())
    {
    case BOX_SHAPE_PROXYTYPE:
    {
        btVector3 he = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        // The box is the overlap of three slabs: t0 is the latest entry into a slab and t1 the
        // earliest exit. With he = (1, 1, 1), p = (-5, 0.5, 0) and d = (10, 0, 0), x gives 0.4 to
        // 0.6 and the other axes set no limit, so the hit is at 0.4 with normal -x.
        float t0 = -BT_LARGE_FLOAT, t1 = BT_LARGE_FLOAT;
        int axis = -1;
        float sign = 0;
        for (int i = 0; i < 3; ++i)
        {
            // Parallel to this pair of faces: the ray is between them for its whole length or
            // never, and dividing by d[i] would blow up.
            if (std::fabs(d[i]) < 1e-12f)
            {
                if (std::fabs(p[i]) > he[i])
                    return false;
                continue;
            }
            float ta = (-he[i] - p[i]) / d[i], tb = (he[i] - p[i]) / d[i];
            // Moving up an axis, the ray enters by the low face, whose outward normal is negative.
            // Moving down it, ta and tb come out in reverse order, and the entry is by the high
            // face.
            float s = -1;
            if (ta > tb)
            {
                std::swap(ta, tb);
                s = 1;
            }
            if (ta > t0)
            {
                t0 = ta;
                axis = i;
                sign = s;
            }
            t1 = std::min(t1, tb);
        }
        // axis stays -1 when the ray has no length. A negative t0 means that the ray starts inside
        // the box or that the box is behind it.
        if (axis < 0 || t0 > t1 || t0 < 0 || t0 > maxFraction)
            return false;
        t = t0;
        n[axis] = sign;
        break;
    }
    case SPHERE_SHAPE_PROXYTYPE:
    {
        float r = static_cast<const btSphereShape*>(shape)->getRadius();
        if (!RaySphere(p, d, r, maxFraction, t))
            return false;
        n = (p + d * t) / r;
        break;
    }
    case CAPSULE_SHAPE_PROXYTYPE:
    {
        auto* cap = static_cast<const btCapsuleShape*>(shape);
        int up = cap->getUpAxis();
        float r = cap->getRadius(), h = cap->getHalfHeight();
        // Inside already?
        btVector3 onAxis(0, 0, 0);
        // Nearest point to the start on the capsule's inner segment. Without this test a ray
        // starting mid-cylinder and running along the axis would report the far end sphere,
        // although it never enters the capsule from outside.
        onAxis[up] = std::clamp(p[up], -h, h);
        if ((p - onAxis).length2() < r * r)
            return false;
        float best = BT_LARGE_FLOAT;
        btVector3 pp = p, dd = d;
        // With the axis component dropped, the side becomes a circle in the plane across the axis,
        // and the same quadratic applies.
        pp[up] = 0;
        dd[up] = 0;
        float a = dd.length2();
        // A ray along the axis never crosses the side, so only the end spheres can be hit.
        if (a > 1e-12f)
        {
            float b = 2 * pp.dot(dd), c = pp.length2() - r * r;
            float disc = b * b - 4 * a * c;
            if (disc >= 0)
            {
                float tc = (-b - std::sqrt(disc)) / (2 * a);
                // The quadratic knows nothing of the capsule's length. A crossing beyond h along
                // the axis is not on the side and is left to the end spheres.
                float y = p[up] + d[up] * tc;
                if (tc >= 0 && tc <= maxFraction && std::fabs(y) <= h)
                {
                    best = tc;
                    n = (pp + dd * tc) / r;
                }
            }
        }
        // Whole spheres are tested, though half of each is buried in the cylinder. The start is
        // outside every part, so the smallest entry of the three is the entry into the capsule.
        for (float end : {-h, h})
        {
            btVector3 c(0, 0, 0);
            c[up] = end;
            float ts;
            if (RaySphere(p - c, d, r, maxFraction, ts) && ts < best)
            {
                best = ts;
                n = (p + d * ts - c) / r;
            }
        }
        if (best == BT_LARGE_FLOAT)
            return false;
        t = best;
        break;
    }
    default: return false;
    }
    fraction = t;
    // A normal is a direction, so it is turned by the basis and not shifted by the origin.
    normal = world.getBasis() * n;
    return true;
}

namespace
{
// Cheap test of a whole object before its shapes are looked at. A body's layerBits join the layers
// of all its colliders, so passing means only that some collider may qualify; ColliderPasses then
// decides for each one. The callbacks also rely on this to rule out objects without an ObjInfo.
bool ObjectPasses(const btCollisionObject* o, const RayFilter& f)
{
    const ObjInfo* info = InfoOf(o);
    if (!info)
        return false;
    if (info->kind == ObjInfo::Kind::Trigger && !f.hitTriggers)
        return false;
    if (f.ignoreBody && info->body == f.ignoreBody)
        return false;
    if ((info->layerBits & f.mask.value) == 0)
        return false;
    // A negative meetsLayer switches this test off; otherwise the object must have that layer's
    // bit among those it collides with.
    if (f.meetsLayer >= 0 && ((info->meets >> f.meetsLayer) & 1u) == 0)
        return false;
    return true;
}

bool ColliderPasses(const Collider* c, const RayFilter& f)
{
    // Kept in 0..31 so that the shift below stays within a 32-bit row of the matrix.
    int layer = c->gameObject()->layer() & 31;
    if (!f.mask.Contains(layer))
        return false;
    if (f.meetsLayer >= 0 && ((Settings().matrix[f.meetsLayer] >> layer) & 1u) == 0)
        return false;
    return f.hitTriggers || !c->isTrigger();
}

// Which collider of an object a ray hit. A compound reports its child's index, unless the
// child is a triangle mesh (then the index is a triangle's): take the body's first mesh.
Collider* HitCollider(const PhysicsWorld& w, const btCollisionWorld::LocalRayResult& r)
{
    const ObjInfo* info = InfoOf(r.m_collisionObject);
    if (!info)
        return nullptr;
    if (info->collider)
        return info->collider->owner;
    // Stays -1 when Bullet names no shape part, or when a mesh was hit and the body has no concave
    // child.
    int child = -1;
    if (r.m_localShapeInfo)
    {
        if (r.m_localShapeInfo->m_shapePart == -1)
            child = r.m_localShapeInfo->m_triangleIndex;
        else if (info->body)
            for (size_t i = 0; i < info->body->children.size(); ++i)
                if (info->body->children[i]->concave)
                {
                    child = static_cast<int>(i);
                    break;
                }
    }
    return w.ResolveCollider(r.m_collisionObject, child);
}

// c must not be null. The normal may have any length but zero, and distance is in world units, so
// callers multiply the ray fraction by the ray's length first.
void FillHit(RaycastHit& hit, Collider* c, const btVector3& point, const btVector3& normal, float distance)
{
    hit.point = FromBt(point);
    hit.normal = FromBt(normal.normalized());
    hit.distance = distance;
    hit.collider = c;
    hit.rigidbody = PhysicsWorld::BodyOf(c);
    hit.transform = c->transform();
}

// Keeps the nearest hit from two sources, the exact tests made in needsCollision and the results
// Bullet reports. Both compare against and lower the same m_closestHitFraction, which works
// because both use the same from and to. from and to must be set before the callback is passed to
// rayTest.
struct ClosestCallback final : btCollisionWorld::RayResultCallback
{
    ClosestCallback(const PhysicsWorld& w, const RayFilter& f) : world(w), filter(f) { m_flags = kRayFlags; }
    const PhysicsWorld& world;
    const RayFilter& filter;
    btVector3 from, to;
    // Mutable because needsCollision is const in Bullet's interface yet records hits here.
    mutable Collider* collider = nullptr;
    mutable btVector3 normal{0, 1, 0};

    // Boxes, spheres and capsules are tested here exactly; Bullet sees only what is left.
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // Must come first: ForEachPrimitive uses the object's ObjInfo without checking it for
        // null.
        if (!ObjectPasses(o, filter))
            return false;
        // The fraction and the object belong to Bullet's base class and are not mutable, so the
        // const is cast away to write them.
        auto* self = const_cast<ClosestCallback*>(this);
        return ForEachPrimitive(o, [&](Collider* c, float f, const btVector3& n) {
            if (ColliderPasses(c, filter) && f < self->m_closestHitFraction)
            {
                self->m_closestHitFraction = f;
                self->m_collisionObject = o;
                collider = c;
                normal = n;
            }
        });
    }
    // Calls found for each primitive the ray enters and returns whether Bullet must still test the
    // object. A body with a box and a mesh child has its box tested here and returns true for the
    // sake of the mesh.
    template <class F> bool ForEachPrimitive(const btCollisionObject* o, F&& found) const
    {
        const ObjInfo* info = InfoOf(o);
        float f;
        btVector3 n;
        if (info->collider)
        {
            if (!IsPrimitive(o->getCollisionShape()))
                return true;
            if (RayPrimitive(o->getCollisionShape(), o->getWorldTransform(), from, to, 1.0f, f, n))
                found(info->collider->owner, f, n);
            return false;
        }
        // No collider of its own, so this is a body. Child i of its compound belongs to
        // children[i], as RebuildBody adds them in that order.
        const BodyImpl* b = info->body;
        const btCompoundShape* comp = b->compound.get();
        bool rest = false;
        for (int i = 0; i < comp->getNumChildShapes() && i < static_cast<int>(b->children.size()); ++i)
        {
            const btCollisionShape* cs = comp->getChildShape(i);
            if (!IsPrimitive(cs))
            {
                rest = true;
                continue;
            }
            if (RayPrimitive(cs, o->getWorldTransform() * comp->getChildTransform(i), from, to, 1.0f, f, n))
                found(b->children[static_cast<size_t>(i)]->owner, f, n);
        }
        return rest;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        Collider* c = HitCollider(world, r);
        // When one child of a compound needs Bullet, Bullet tests all of them, so primitives
        // already handled in needsCollision come back here and are dropped.
        if (!c || !PhysicsWorld::ImplOf(c)->shape || IsPrimitive(PhysicsWorld::ImplOf(c)->shape.get()) ||
            !ColliderPasses(c, filter) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        // Bullet may give the normal in the object's space, while RayPrimitive's normals are in
        // world space; both must end up the same.
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return m_closestHitFraction;
    }
};

// Gathers hits from the same two sources, but never lowers m_closestHitFraction, so nothing
// farther along is cut off. A triangle mesh may therefore add a hit for more than one of its
// triangles.
struct AllCallback final : btCollisionWorld::RayResultCallback
{
    AllCallback(const PhysicsWorld& w, const RayFilter& f, std::vector<RaycastHit>& out, const btVector3& from,
                const btVector3& to)
        : world(w), filter(f), hits(out), m_from(from), m_to(to)
    {
        m_flags = kRayFlags;
    }
    const PhysicsWorld& world;
    const RayFilter& filter;
    std::vector<RaycastHit>& hits;
    btVector3 m_from, m_to;

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!ObjectPasses(o, filter))
            return false;
        const ObjInfo* info = InfoOf(o);
        float f;
        btVector3 n;
        // f and n are scratch values shared by the calls. The fraction becomes a distance through
        // the ray's length: 0.4 of a 50 m ray is 20 m.
        auto add = [&](Collider* c, const btCollisionShape* s, const btTransform& t) {
            if (ColliderPasses(c, filter) && RayPrimitive(s, t, m_from, m_to, 1.0f, f, n))
            {
                RaycastHit hit;
                FillHit(hit, c, m_from.lerp(m_to, f), n, (m_to - m_from).length() * f);
                hits.push_back(hit);
            }
        };
        if (info->collider)
        {
            if (!IsPrimitive(o->getCollisionShape()))
                return true;
            add(info->collider->owner, o->getCollisionShape(), o->getWorldTransform());
            return false;
        }
        const BodyImpl* b = info->body;
        const btCompoundShape* comp = b->compound.get();
        bool rest = false;
        for (int i = 0; i < comp->getNumChildShapes() && i < static_cast<int>(b->children.size()); ++i)
        {
            if (!IsPrimitive(comp->getChildShape(i)))
                rest = true;
            else
                add(b->children[static_cast<size_t>(i)]->owner, comp->getChildShape(i),
                    o->getWorldTransform() * comp->getChildTransform(i));
        }
        return rest;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        Collider* c = HitCollider(world, r);
        if (!c || !PhysicsWorld::ImplOf(c)->shape || IsPrimitive(PhysicsWorld::ImplOf(c)->shape.get()) ||
            !ColliderPasses(c, filter))
            return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit hit;
        btVector3 p = m_from.lerp(m_to, r.m_hitFraction);
        FillHit(hit, c, p, n, (m_to - m_from).length() * r.m_hitFraction);
        hits.push_back(hit);
        return m_closestHitFraction; // keep going: every hit is wanted
    }
};

// Collects the colliders touching the probe. Bullet reports contact points, not objects, so one
// collider can arrive several times and is added once.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback
{
    OverlapCallback(const RayFilter& f, const btCollisionObject* probe, std::vector<Collider*>& out)
        : filter(f), self(probe), found(out)
    {
    }
    const RayFilter& filter;
    const btCollisionObject* self;
    std::vector<Collider*>& found;

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return ObjectPasses(static_cast<btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override
    {
        // Bullet also reports points that are close but still apart; a positive distance is such a
        // gap.
        if (cp.getDistance() > 0)
            return 0;
        // The probe may be on either side of the pair.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
        // BuildShape stores the collider in its shape's user pointer, so a contact with one child
        // of a compound leads to that child's own collider.
        auto* impl = static_cast<const ColliderImpl*>(other->getCollisionShape()->getUserPointer());
        if (!impl || !impl->registered || !ColliderPasses(impl->owner, filter))
            return 0;
        if (std::find(found.begin(), found.end(), impl->owner) == found.end())
            found.push_back(impl->owner);
        return 0;
    }
};

bool PrepareRay(const Vector3& origin, const Vector3& dir, float maxDistance, btVector3& from, btVector3& to,
                float& length)
{
    Vector3 d = dir.Normalized();
    // Written as a negation so that a NaN distance is refused as well.
    if (d.SqrMagnitude() == 0 || !(maxDistance > 0))
        return false;
    // An infinite distance becomes kMaxRay. Callers must scale fractions by this length and not by
    // the distance they were given.
    length = std::min(maxDistance, kMaxRay);
    from = ToBt(origin);
    to = ToBt(origin + d * length);
    return true;
}
} // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, const RayFilter& filter,
                           RaycastHit& hit)
{
    btVector3 from, to;
    float length;
    if (!PrepareRay(origin, dir, maxDistance, from, to, length))
        return false;
    ClosestCallback cb(*this, filter);
    cb.from = from;
    cb.to = to;
    m_World->rayTest(from, to, cb);
    // On a miss hit keeps its old contents.
    if (!cb.collider)
        return false;
    FillHit(hit, cb.collider, from.lerp(to, cb.m_closestHitFraction), cb.normal, length * cb.m_closestHitFraction);
    return true;
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& dir, float maxDistance, const RayFilter& filter,
                             std::vector<RaycastHit>& hits)
{
    // Cleared before the ray is checked, so a refused ray leaves no hits of an earlier query
    // behind.
    hits.clear();
    btVector3 from, to;
    float length;
    if (!PrepareRay(origin, dir, maxDistance, from, to, length))
        return 0;
    AllCallback cb(*this, filter, hits, from, to);
    m_World->rayTest(from, to, cb);
    // Hits arrive in the order objects are visited, with primitives ahead of the rest of their
    // body. Hits at equal distance have no fixed order.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(hits.size());
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, const RayFilter& filter,
                                std::vector<Collider*>& out)
{
    out.clear();
    if (!(radius > 0))
        return 0;
    btSphereShape sphere(radius);
    // The probe is never added to the world; contactTest only compares it with what is there, so
    // it and its sphere can live on the stack.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb(filter, &probe, out);
    m_World->contactTest(&probe, cb);
    // Contacts come in no useful order; sorting by instance ID makes the result repeatable.
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return static_cast<int>(out.size());
}
} // namespace sky
