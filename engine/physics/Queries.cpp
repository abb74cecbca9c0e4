// Ray casts and overlap tests against the physics world.

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace sky
{
namespace
{
// Longest ray Bullet is handed; "infinite" rays stop here, far beyond any level.
constexpr float kMaxRay = 100000.0f;

const ObjInfo* InfoOf(const btCollisionObject* o)
{
    return o ? static_cast<const ObjInfo*>(o->getUserPointer()) : nullptr;
}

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
    if (f.meetsLayer >= 0 && ((info->meets >> f.meetsLayer) & 1u) == 0)
        return false;
    return true;
}

bool ColliderPasses(const Collider* c, const RayFilter& f)
{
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

void FillHit(RaycastHit& hit, Collider* c, const btVector3& point, const btVector3& normal, float distance)
{
    hit.point = FromBt(point);
    hit.normal = FromBt(normal.normalized());
    hit.distance = distance;
    hit.collider = c;
    hit.rigidbody = PhysicsWorld::BodyOf(c);
    hit.transform = c->transform();
}

struct ClosestCallback final : btCollisionWorld::RayResultCallback
{
    ClosestCallback(const PhysicsWorld& w, const RayFilter& f) : world(w), filter(f) {}
    const PhysicsWorld& world;
    const RayFilter& filter;
    Collider* collider = nullptr;
    btVector3 normal{0, 1, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return ObjectPasses(static_cast<btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        Collider* c = HitCollider(world, r);
        if (!c || !ColliderPasses(c, filter) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return m_closestHitFraction;
    }
};

struct AllCallback final : btCollisionWorld::RayResultCallback
{
    AllCallback(const PhysicsWorld& w, const RayFilter& f, std::vector<RaycastHit>& out, const btVector3& from,
                const btVector3& to)
        : world(w), filter(f), hits(out), m_from(from), m_to(to)
    {
    }
    const PhysicsWorld& world;
    const RayFilter& filter;
    std::vector<RaycastHit>& hits;
    btVector3 m_from, m_to;

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return ObjectPasses(static_cast<btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        Collider* c = HitCollider(world, r);
        if (!c || !ColliderPasses(c, filter))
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
        if (cp.getDistance() > 0)
            return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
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
    if (d.SqrMagnitude() == 0 || !(maxDistance > 0))
        return false;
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
    m_World->rayTest(from, to, cb);
    if (!cb.collider)
        return false;
    FillHit(hit, cb.collider, from.lerp(to, cb.m_closestHitFraction), cb.normal, length * cb.m_closestHitFraction);
    return true;
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& dir, float maxDistance, const RayFilter& filter,
                             std::vector<RaycastHit>& hits)
{
    hits.clear();
    btVector3 from, to;
    float length;
    if (!PrepareRay(origin, dir, maxDistance, from, to, length))
        return 0;
    AllCallback cb(*this, filter, hits, from, to);
    m_World->rayTest(from, to, cb);
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(hits.size());
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, const RayFilter& filter,
                                std::vector<Collider*>& out)
{
    out.clear();
    if (!(radius > 0))
        return 0;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb(filter, &probe, out);
    m_World->contactTest(&probe, cb);
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return static_cast<int>(out.size());
}
} // namespace sky
