/*
 * Keeps one Bullet world in step with the registered bodies and colliders and runs the physics
 * step on it. Adding, removing or changing a component mostly sets dirty flags; Flush turns these
 * into Bullet state in a fixed order: scan transforms, rebuild shapes, place colliders, refresh
 * layer data, then rebuild and sync bodies. Step flushes first, then applies drag and wheel
 * forces, simulates, writes poses back to transforms and delivers contacts. Bullet objects carry a
 * pointer to an ObjInfo, from which the pair filter and the dispatcher decide what meets. Lists
 * hold plain pointers to components' data, so a component must be removed before it goes.
 */
#include "engine/physics/detail/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace sky
{
namespace
{
// Null until Ensure() is first called and again after DestroyInstance(), so callers of Instance()
// must be ready for null.
std::unique_ptr<PhysicsWorld> g_World;

// The one rule for which objects may pair. OverlapFilter applies it to new pairs and
// RemoveFiltered to existing ones, so both give the same answer.
bool InfosMeet(const ObjInfo& a, const ObjInfo& b)
{
    // A trigger mounted on a body has its own Bullet object but shares the body pointer, so it
    // does not report the body it rides on.
    if (a.body && a.body == b.body)
        return false;
    // Both sides are masks, because a body can span several layers. This is a coarse test: one
    // matching layer lets the pair through, and ChildShapesMeet then sorts out the single
    // children. Only one direction is tested, which relies on a symmetric layer matrix.
    if ((a.layerBits & b.meets) == 0)
        return false;
    // Triggers also pair with static and kinematic objects and with each other, but not with a
    // collider on their own game object.
    if (a.kind == ObjInfo::Kind::Trigger || b.kind == ObjInfo::Kind::Trigger)
        return a.gameObject != b.gameObject;
    // Without a trigger, at least one side must be dynamic: static against kinematic, for example,
    // has nothing that could be pushed.
    return a.kind == ObjInfo::Kind::Dynamic || b.kind == ObjInfo::Kind::Dynamic;
}

struct OverlapFilter final : btOverlapFilterCallback
{
    // Bullet asks this when two bounding boxes begin to overlap. An installed callback replaces
    // its built-in group and mask test, so the filter groups given when an object is added do not
    // decide pairs here.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
    {
        const ObjInfo* a = InfoOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const ObjInfo* b = InfoOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        // Objects without an ObjInfo are let through rather than filtered.
        if (!a || !b)
            return true;
        return InfosMeet(*a, *b);
    }
};

// Trigger pairs are looked at every step, even when neither side moves (Bullet skips pairs
// of two resting objects, which would stop trigger stays).
class Dispatcher final : public btCollisionDispatcher
{
    static bool Moves(const btCollisionObject* o, const ObjInfo& info)
    {
        // Kinematic bodies are set to DISABLE_DEACTIVATION and so count as moving on every step; a
        // dynamic body counts until it falls asleep.
        if (info.kind == ObjInfo::Kind::Dynamic || info.kind == ObjInfo::Kind::Kinematic)
            return o->isActive();
        // Static objects and triggers are put to sleep when placed, so their activation state says
        // nothing. The moved flag stands in for it, and Step clears it after each simulation.
        return info.moved;
    }

public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override
    {
        const ObjInfo* ia = InfoOf(a);
        const ObjInfo* ib = InfoOf(b);
        if (ia && ib && (ia->kind == ObjInfo::Kind::Trigger || ib->kind == ObjInfo::Kind::Trigger))
            return Moves(a, *ia) || Moves(b, *ib); // otherwise the overlap found before still holds
        return btCollisionDispatcher::needsCollision(a, b);
    }
};

// Colliders of one body may sit on different layers; the layer matrix is applied per child.
bool ChildShapesMeet(const btCollisionShape* s0, const btCollisionShape* s1)
{
    auto* c0 = static_cast<const ColliderImpl*>(s0->getUserPointer());
    auto* c1 = static_cast<const ColliderImpl*>(s1->getUserPointer());
    if (!c0 || !c1)
        return true;
    // Row of one layer, bit of the other: for layers 2 and 5 this reads bit 5 of matrix[2].
    return (Settings().matrix[c0->layer] >> c1->layer) & 1u;
}

// Friction and bounciness per collider, children of compounds included.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int)
{
    // Bullet calls this only for contacts where at least one object has
    // CF_CUSTOM_MATERIAL_CALLBACK, which is why bodies and static objects both set that flag. The
    // wrapper holds the child shape, not the whole compound.
    auto* c0 = static_cast<const ColliderImpl*>(w0->getCollisionShape()->getUserPointer());
    auto* c1 = static_cast<const ColliderImpl*>(w1->getCollisionShape()->getUserPointer());
    // A shape with no collider behind it counts as friction 0.6 and bounciness 0.
    float f0 = c0 ? c0->owner->friction() : 0.6f, f1 = c1 ? c1->owner->friction() : 0.6f;
    float b0 = c0 ? c0->owner->bounciness() : 0.0f, b1 = c1 ? c1->owner->bounciness() : 0.0f;
    // Friction is averaged and the larger bounciness wins: 0.6 against 0.2 gives friction 0.4, and
    // 0 against 0.5 gives bounciness 0.5.
    cp.m_combinedFriction = (f0 + f1) * 0.5f;
    cp.m_combinedRestitution = std::max(b0, b1);
    return true;
}

// Returning true makes the pair cache drop the pair. It is needed after a layer change, because
// the overlap filter is asked only when a pair is formed.
struct RemoveFiltered final : btOverlapCallback
{
    bool processOverlap(btBroadphasePair& pair) override
    {
        const ObjInfo* a = InfoOf(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject));
        const ObjInfo* b = InfoOf(static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject));
        return a && b && !InfosMeet(*a, *b);
    }
};

// Bodies that crawl along (a taxiing aircraft at walking pace) must keep being simulated.
constexpr float kSleepLinear = 0.03f;
// In radians per second, about 1.7 degrees. A body has to stay below both limits for a while
// before Bullet lets it sleep.
constexpr float kSleepAngular = 0.03f;
} // namespace

PhysicsSettings::PhysicsSettings()
{
    for (uint32_t& m : matrix)
        m = 0xFFFFFFFFu;
}

// Joins the matrix rows of all layers in the mask: with bits 3 and 5 set the result is matrix[3] |
// matrix[5]. An empty mask meets nothing.
uint32_t PhysicsSettings::Meets(uint32_t layerBits) const
{
    uint32_t m = 0;
    for (int i = 0; i < 32; ++i)
        if ((layerBits >> i) & 1u)
            m |= matrix[i];
    return m;
}

// Kept apart from the world, so gravity and the layer matrix can be set before a world exists and
// survive DestroyInstance(); CreateBullet reads gravity from here.
PhysicsSettings& Settings()
{
    static PhysicsSettings s;
    return s;
}

ColliderImpl::~ColliderImpl() = default;

BodyImpl::BodyImpl(Rigidbody* r) : owner(r)
{
    compound = std::make_unique<btCompoundShape>(false, 0);
    // Mass 1 with the inertia of a solid unit cube, 1/6 per axis, until ApplyMassProps sets the
    // real values. There is no motion state: SyncBody and WriteBack carry poses across by hand.
    btRigidBody::btRigidBodyConstructionInfo ci(1.0f, nullptr, compound.get(), btVector3(1, 1, 1) / 6.0f);
    // Bullet's own damping stays off because ApplyDrag slows bodies; with both, drag would count
    // twice.
    ci.m_linearDamping = 0;
    ci.m_angularDamping = 0;
    ci.m_linearSleepingThreshold = kSleepLinear;
    ci.m_angularSleepingThreshold = kSleepAngular;
    rb = std::make_unique<btRigidBody>(ci);
    // Torque and inertia obey the plain law; the gyroscopic term only adds surprises here.
    rb->setFlags(0);
    rb->setUserPointer(&info);
    rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    info.body = this;
    info.kind = ObjInfo::Kind::Dynamic;
}

BodyImpl::~BodyImpl() = default;

// Bullet's transform sits at the centre of mass, turned to the principal axes, and equals object
// pose times principal. Undoing principal gives the object's pose: with the centre 1 unit above an
// unrotated object at y = 5, Bullet holds y = 6 and this returns y = 5.
btTransform BodyImpl::ObjectPose() const { return rb->getWorldTransform() * principal.inverse(); }

PhysicsWorld* PhysicsWorld::Instance() { return g_World.get(); }

PhysicsWorld& PhysicsWorld::Ensure()
{
    if (!g_World)
    {
        g_World = std::make_unique<PhysicsWorld>();
        // The frame loop gets a plain pointer, so DestroyInstance must unregister the world before
        // freeing it.
        World::AddSystem(g_World.get());
    }
    return *g_World;
}

void PhysicsWorld::DestroyInstance()
{
    if (!g_World)
        return;
    World::RemoveSystem(g_World.get());
    g_World.reset();
}

PhysicsWorld::PhysicsWorld()
{
    // These three hooks are Bullet globals, shared by every Bullet world in the process.
    gCompoundChildShapePairCallback = &ChildShapesMeet;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMeet;
    gContactAddedCallback = &CombineMaterials;
    m_Raw.reserve(256);
    m_Prev.reserve(128);
    m_Cur.reserve(128);
    m_Events.reserve(128);
    for (auto& s : m_Scratch)
        s.contacts.reserve(16);
    for (auto& r : m_Recipients)
        r.reserve(16);
    CreateBullet();
}

PhysicsWorld::~PhysicsWorld()
{
    // Components outlive us only at shutdown; leave them unregistered and self-contained.
    for (ColliderImpl* c : m_Colliders)
    {
        if (c->object)
            m_World->removeCollisionObject(c->object.get());
        c->object.reset();
        // With registered off, a later RemoveCollider or RemoveBody for the component returns at
        // once and touches none of the lists.
        c->registered = false;
        c->place = ColliderImpl::Place::None;
        c->body = nullptr;
        c->listIndex = -1;
    }
    for (BodyImpl* b : m_Bodies)
    {
        if (b->rb->isInWorld())
            m_World->removeRigidBody(b->rb.get());
        b->registered = false;
        b->children.clear();
        b->wheels.clear();
        b->listIndex = -1;
    }
    for (ParticleHitEmitter* e : m_Emitters)
        e->Clear();
    DestroyBullet();
}

void PhysicsWorld::CreateBullet()
{
    // Bullet's default pools hold 4,096 contact manifolds and pair algorithms (4 MB) from the
    // start; a flight has a few dozen touching pairs at most. Past the pool Bullet allocates
    // from the heap, so a smaller pool only saves memory.
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    m_Config = std::make_unique<btDefaultCollisionConfiguration>(info);
    m_Dispatcher = std::make_unique<Dispatcher>(m_Config.get());
    m_Broadphase = std::make_unique<btDbvtBroadphase>();
    m_Solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m_World = std::make_unique<btDiscreteDynamicsWorld>(m_Dispatcher.get(), m_Broadphase.get(), m_Solver.get(),
                                                        m_Config.get());
    m_Filter = std::make_unique<OverlapFilter>();
    m_World->getPairCache()->setOverlapFilterCallback(m_Filter.get());
    m_World->setGravity(ToBt(Settings().gravity));
    // Static geometry and triggers have their boxes updated when they move, not every step.
    m_World->setForceUpdateAllAabbs(false);
    btContactSolverInfo& si = m_World->getSolverInfo();
    // Constraints are solved in a fixed order instead of a shuffled one, which keeps repeated runs
    // alike.
    si.m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    m_BulletUsed = false;
}

void PhysicsWorld::DestroyBullet()
{
    // The order matters: the world uses the solver, broadphase and dispatcher, the dispatcher uses
    // the pools of the configuration, and the pair cache holds a plain pointer to the filter.
    // Users go before what they use.
    m_World.reset();
    m_Solver.reset();
    m_Broadphase.reset();
    m_Dispatcher.reset();
    m_Config.reset();
    m_Filter.reset();
}

// A world that has emptied starts again from scratch, so a scene built twice simulates the
// same both times (Bullet's internal ids and tree layouts depend on its whole history).
void PhysicsWorld::ResetBulletIfEmpty()
{
    // The flag is set once an object has been added, so an untouched world is not rebuilt for each
    // component registered into it.
    if (!m_BulletUsed || m_World->getNumCollisionObjects() != 0)
        return;
    DestroyBullet();
    CreateBullet();
    m_Prev.clear();
}

// --- registration -----------------------------------------------------------------------

void PhysicsWorld::AddBody(BodyImpl* b)
{
    if (b->registered)
        return;
    // Has to come before the body is added, since it may replace m_World altogether.
    ResetBulletIfEmpty();
    b->registered = true;
    b->listIndex = static_cast<int>(m_Bodies.size());
    m_Bodies.push_back(b);
    b->dirty = true;
    b->seenValid = false;
    // Bullet reads the mass and the kinematic flag while adding a body to choose its lists and
    // collision group, so they must be set first.
    ApplyMassProps(b);
    Transform* t = b->owner->transform();
    btTransform pose = ToBt(t->position(), t->rotation()) * b->principal;
    b->rb->setWorldTransform(pose);
    b->rb->setInterpolationWorldTransform(pose);
    b->rb->setInterpolationLinearVelocity(b->rb->getLinearVelocity());
    b->rb->setInterpolationAngularVelocity(b->rb->getAngularVelocity());
    b->info.gameObject = b->owner->gameObject();
    // Only the body's own layer for now; the dirty flag set above has the next Flush rebuild the
    // body.
    b->info.layerBits = 1u << (b->owner->gameObject()->layer() & 31);
    b->info.meets = Settings().Meets(b->info.layerBits);
    m_World->addRigidBody(b->rb.get());
    m_BulletUsed = true;
    // Adding a body gives it the world's gravity unless it opted out, so the body's own setting is
    // applied afterwards.
    ApplyGravityFlag(b);
    ApplyFactors(b);
    b->rb->activate(true);
    // Marks the current pose as taken over; otherwise the next SyncBody would treat it as a move
    // by game code.
    b->seenCount = t->ChangeCount();
    b->seenValid = true;
    // Colliders at or below this object may now belong to this body, so the next Flush places them
    // again.
    m_TopologyDirty = true;
}

void PhysicsWorld::RemoveBody(BodyImpl* b)
{
    if (!b->registered)
        return;
    if (b->rb->isInWorld())
        m_World->removeRigidBody(b->rb.get());
    // The colliders stay registered. Children and wheels become unplaced, and the next Flush finds
    // them another body above or, for solid shapes, makes them static. Triggers keep their Bullet
    // object and only lose the link to the body.
    for (ColliderImpl* c : m_Colliders)
        if (c->body == b)
        {
            if (c->place == ColliderImpl::Place::Child || c->place == ColliderImpl::Place::Wheel)
                c->place = ColliderImpl::Place::None;
            c->body = nullptr;
            if (c->object)
                c->info.body = nullptr;
        }
    b->children.clear();
    b->wheels.clear();
    b->registered = false;
    // The compound still names the children's shapes; empty it before they can go.
    auto fresh = std::make_unique<btCompoundShape>(false, 0);
    b->rb->setCollisionShape(fresh.get());
    b->compound = std::move(fresh);
    b->dirty = true;
    // Removal in constant time: the last body takes the free slot. Removing index 1 of 4 moves
    // body 3 to slot 1. If b is itself the last, it is written over itself, so its own index is
    // reset only afterwards.
    int i = b->listIndex;
    m_Bodies[static_cast<size_t>(i)] = m_Bodies.back();
    m_Bodies[static_cast<size_t>(i)]->listIndex = i;
    m_Bodies.pop_back();
    b->listIndex = -1;
    m_TopologyDirty = true;
}

// Only queues the collider. It has no shape and no Bullet object until the next Flush builds and
// places it.
void PhysicsWorld::AddCollider(ColliderImpl* c)
{
    if (c->registered)
        return;
    ResetBulletIfEmpty();
    c->registered = true;
    c->listIndex = static_cast<int>(m_Colliders.size());
    m_Colliders.push_back(c);
    c->shapeDirty = true;
    c->seenValid = false;
    c->trigger = c->owner->isTrigger();
    c->isWheel = dynamic_cast<WheelCollider*>(c->owner) != nullptr;
    c->layer = c->owner->gameObject()->layer() & 31;
    m_ShapesDirty = true;
    m_TopologyDirty = true;
}

void PhysicsWorld::RemoveCollider(ColliderImpl* c)
{
    if (!c->registered)
        return;
    // Pairs from the last step that include this collider move to the pending exits, while the
    // others slide down in order: [A, B, C] with B affected becomes [A, C].
    uint64_t key = c->owner->GetInstanceID();
    size_t w = 0;
    for (size_t r = 0; r < m_Prev.size(); ++r)
    {
        const Pair p = m_Prev[r];
        if (p.keyA == key || p.keyB == key)
            m_PendingExits.push_back(p);
        else
            m_Prev[w++] = p;
    }
    m_Prev.resize(w);
    // Must come before the shape goes, because the collider's Bullet object points to it.
    Detach(c);
    if (c->shape)
    {
        // The buried shape can outlive the collider while a compound still names it; a cleared
        // pointer keeps the callbacks from reaching a collider that is gone.
        c->shape->setUserPointer(nullptr);
        Bury(std::move(c->shape));
    }
    c->meshShape.reset();
    c->shapeDirty = true;
    int i = c->listIndex;
    m_Colliders[static_cast<size_t>(i)] = m_Colliders.back();
    m_Colliders[static_cast<size_t>(i)]->listIndex = i;
    m_Colliders.pop_back();
    c->listIndex = -1;
    c->registered = false;
    c->body = nullptr;
    m_TopologyDirty = true;

    // Contacts it had end: at the next step normally, at once when it is being destroyed
    // (nothing of it is left by then to hand to the other side).
    if (c->owner->IsDestroying())
        DeliverExitsOf(c);
}

void PhysicsWorld::DeliverExitsOf(ColliderImpl* c)
{
    uint64_t key = c->owner->GetInstanceID();
    // The pairs are taken out of the pending list before the first one is delivered, so delivery
    // does not run while that list is being walked and no pair is left there to be reported again.
    std::vector<Pair> mine;
    std::erase_if(m_PendingExits, [&](const Pair& p) {
        if (p.keyA != key && p.keyB != key)
            return false;
        mine.push_back(p);
        return true;
    });
    for (const Pair& p : mine)
        DeliverNow(p);
}

void PhysicsWorld::AddEmitter(ParticleHitEmitter* e)
{
    if (std::find(m_Emitters.begin(), m_Emitters.end(), e) == m_Emitters.end())
        m_Emitters.push_back(e);
}

void PhysicsWorld::RemoveEmitter(ParticleHitEmitter* e) { std::erase(m_Emitters, e); }

// Safe to call repeatedly: it only sets flags, and the next Flush rebuilds the shape once.
void PhysicsWorld::ShapeChanged(ColliderImpl* c)
{
    c->shapeDirty = true;
    m_ShapesDirty = true;
}

void PhysicsWorld::TriggerChanged(ColliderImpl* c)
{
    // A collider that turns into a trigger (or back) ends its contacts and starts afresh.
    RemoveCollider(c);
    // Adding reads the trigger setting afresh, and the next Flush builds and places the collider
    // accordingly.
    AddCollider(c);
}

void PhysicsWorld::KinematicChanged(BodyImpl* b)
{
    if (!b->registered)
        return;
    // Bullet sorts a body into lists and groups by its kinematic state when it is added, so the
    // body leaves the world while that state changes and is added again afterwards.
    bool inWorld = b->rb->isInWorld();
    if (inWorld)
        m_World->removeRigidBody(b->rb.get());
    ApplyMassProps(b);
    // A kinematic body has no velocity of its own until it is moved.
    b->rb->setInterpolationWorldTransform(b->rb->getWorldTransform());
    if (inWorld)
        m_World->addRigidBody(b->rb.get());
    ApplyGravityFlag(b);
    ApplyFactors(b);
    b->rb->activate(true);
    // Triangle meshes are kept as triangles only on kinematic bodies.
    for (ColliderImpl* c : b->children)
        if (c->desc.kind == ShapeDesc::Kind::TriangleMesh)
            ShapeChanged(c);
    b->dirty = true;
    m_TopologyDirty = true;
}

void PhysicsWorld::GravityChanged()
{
    m_World->setGravity(ToBt(Settings().gravity));
    for (BodyImpl* b : m_Bodies)
    {
        ApplyGravityFlag(b);
        // A sleeping body would otherwise hang where it came to rest under the old gravity.
        if (!b->kinematic())
            b->rb->activate(true);
    }
}

void PhysicsWorld::ApplyGravityFlag(BodyImpl* b)
{
    btRigidBody* rb = b->rb.get();
    if (b->owner->useGravity() && !b->kinematic())
    {
        rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(ToBt(Settings().gravity));
    }
    else
    {
        // The flag makes Bullet skip this body when the world's gravity is set or the body is
        // added; without it the zero set below would be overwritten.
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::ApplyMassProps(BodyImpl* b)
{
    btRigidBody* rb = b->rb.get();
    int flags = rb->getCollisionFlags();
    if (b->kinematic())
    {
        rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet takes zero mass as infinite, so contacts cannot push a kinematic body.
        rb->setMassProps(0, btVector3(0, 0, 0));
        rb->forceActivationState(DISABLE_DEACTIVATION);
        b->info.kind = ObjInfo::Kind::Kinematic;
    }
    else
    {
        rb->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // A mass of 0 would make Bullet treat the body as static, so a tiny mass is the floor.
        float m = std::max(1e-7f, b->owner->mass());
        // unitInertia is the inertia for mass 1 and scales with mass: 1/6 per axis becomes 1/3 at
        // mass 2.
        rb->setMassProps(m, b->unitInertia * m);
        // A body that was kinematic would otherwise stay awake for good. The forced call is needed
        // because the ordinary setter refuses to leave this state.
        if (rb->getActivationState() == DISABLE_DEACTIVATION)
            rb->forceActivationState(ACTIVE_TAG);
        b->info.kind = ObjInfo::Kind::Dynamic;
    }
    rb->updateInertiaTensor();
}

void PhysicsWorld::ApplyFactors(BodyImpl* b)
{
    RigidbodyConstraints c = b->owner->constraints();
    auto f = [&](RigidbodyConstraints flag) { return HasAny(c, flag) ? 0.0f : 1.0f; };
    btVector3 lin(f(RigidbodyConstraints::FreezePositionX), f(RigidbodyConstraints::FreezePositionY),
                  f(RigidbodyConstraints::FreezePositionZ));
    btVector3 ang(f(RigidbodyConstraints::FreezeRotationX), f(RigidbodyConstraints::FreezeRotationY),
                  f(RigidbodyConstraints::FreezeRotationZ));
    btRigidBody* rb = b->rb.get();
    rb->setLinearFactor(lin);
    rb->setAngularFactor(ang);
    // The factors affect only later changes, so speed already present along a frozen axis has to
    // be removed here.
    rb->setLinearVelocity(rb->getLinearVelocity() * lin);
    rb->setAngularVelocity(rb->getAngularVelocity() * ang);
}

void PhysicsWorld::UpdateAabb(btCollisionObject* o)
{
    // No broadphase handle means the object is not in the world, and there is no box to update.
    if (o->getBroadphaseHandle())
        m_World->updateSingleAabb(o);
}

// Holds a replaced shape until the end of Flush, after the dirty bodies have been rebuilt, because
// a compound may still point to it.
void PhysicsWorld::Bury(std::unique_ptr<btCollisionShape> s)
{
    if (s)
        m_Graveyard.push_back(std::move(s));
}

// --- keeping Bullet in step with the components ----------------------------------------

BodyImpl* PhysicsWorld::FindBody(const ColliderImpl* c) const
{
    // The nearest registered Rigidbody wins, starting with the collider's own object. One that is
    // not registered is passed over, so the collider goes to the next body further up.
    for (Transform* t = c->owner->transform(); t; t = t->parent())
        for (Component* comp : t->gameObject()->Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp); rb && rb->m_Impl->registered)
                return rb->m_Impl.get();
    return nullptr;
}

void PhysicsWorld::ScanCollider(ColliderImpl* c)
{
    GameObject* go = c->owner->gameObject();
    int layer = go->layer() & 31;
    if (layer != c->layer)
    {
        c->layer = layer;
        m_RefreshAll = true;
    }
    Transform* t = c->owner->transform();
    // An unchanged count means the transform has not changed since the last scan, which keeps
    // resting colliders cheap.
    if (c->seenValid && t->ChangeCount() == c->seenCount)
        return;
    c->seenCount = t->ChangeCount();
    c->seenValid = true;
    if (c->isWheel)
    {
        // A wheel has no shape here to scale or move; only a change of the body above it matters.
        if (FindBody(c) != c->body)
            m_TopologyDirty = true;
        return;
    }
    Vector3 s = t->lossyScale();
    if (!(s == c->scale))
    {
        c->scale = s;
        ShapeChanged(c);
    }
    if (FindBody(c) != c->body)
        m_TopologyDirty = true;
    if (c->place == ColliderImpl::Place::Object && c->object)
    {
        c->object->setWorldTransform(ToBt(t->position(), t->rotation()) * c->localShape);
        UpdateAabb(c->object.get());
        c->info.moved = true;
    }
    else if (c->place == ColliderImpl::Place::Child && c->body)
    {
        Transform* bt = c->body->owner->transform();
        // Compares the pose relative to the body, so a child that merely travels with its body
        // causes no rebuild. The limits are about 0.00001 units and 0.05 degrees; Abs is there
        // because q and -q are the same rotation.
        Quaternion inv = Quaternion::Inverse(bt->rotation());
        Vector3 relPos = inv * (t->position() - bt->position());
        Quaternion relRot = inv * t->rotation();
        if ((relPos - c->relPos).SqrMagnitude() > 1e-10f || Mathf::Abs(Quaternion::Dot(relRot, c->relRot)) < 0.9999999f)
            c->body->dirty = true;
    }
}

// Leaves c->body as it is, since the lists of the old body are reached through it; callers set it
// afterwards.
void PhysicsWorld::Detach(ColliderImpl* c)
{
    switch (c->place)
    {
    case ColliderImpl::Place::Object:
        if (c->object)
        {
            m_World->removeCollisionObject(c->object.get());
            c->object.reset();
        }
        break;
    case ColliderImpl::Place::Child:
        if (c->body)
        {
            std::erase(c->body->children, c);
            c->body->dirty = true;
        }
        break;
    case ColliderImpl::Place::Wheel:
        if (c->body)
            std::erase(c->body->wheels, c);
        break;
    case ColliderImpl::Place::None: break;
    }
    c->place = ColliderImpl::Place::None;
}

void PhysicsWorld::Place(ColliderImpl* c)
{
    BodyImpl* b = FindBody(c);
    ColliderImpl::Place want;
    // A wheel needs a body, and any other collider needs a shape. Triggers get their own object
    // even below a body, as do solid colliders without one. The remaining shapes become children
    // of the body, except that a height field or water plane can join only a kinematic one.
    if (c->isWheel)
        want = b ? ColliderImpl::Place::Wheel : ColliderImpl::Place::None;
    else if (!c->shape)
        want = ColliderImpl::Place::None;
    else if (c->trigger || !b)
        want = ColliderImpl::Place::Object;
    else if (c->concave && c->desc.kind != ShapeDesc::Kind::TriangleMesh && !b->kinematic())
    {
        if (!c->warned)
        {
            c->warned = true;
            Debug::LogWarning("Collider on '" + c->owner->gameObject()->GetName() +
                              "': a height field or water plane cannot move with a dynamic body; it is ignored");
        }
        want = ColliderImpl::Place::None;
    }
    else
        want = ColliderImpl::Place::Child;
    if (c->isWheel && !b && !static_cast<WheelCollider*>(c->owner)->m_WarnedNoBody)
    {
        static_cast<WheelCollider*>(c->owner)->m_WarnedNoBody = true;
        Debug::LogWarning("WheelCollider on '" + c->owner->gameObject()->GetName() +
                          "' has no Rigidbody above it and does nothing");
    }

    if (want == c->place && b == c->body)
    {
        if (c->object)
            c->info.body = b;
        return;
    }
    Detach(c);
    c->body = b;
    c->place = want;
    switch (want)
    {
    case ColliderImpl::Place::Object:
    {
        c->object = std::make_unique<btCollisionObject>();
        btCollisionObject* o = c->object.get();
        o->setCollisionShape(c->shape.get());
        int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        // Bullet still finds the overlap but applies no push.
        if (c->trigger)
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o->setCollisionFlags(flags);
        o->setUserPointer(&c->info);
        c->info.collider = c;
        c->info.body = b;
        c->info.kind = c->trigger ? ObjInfo::Kind::Trigger : ObjInfo::Kind::Static;
        c->info.gameObject = c->owner->gameObject();
        // Makes the dispatcher look at a new trigger's pairs in the coming step even if nothing
        // moves.
        c->info.moved = true;
        c->info.layerBits = 1u << c->layer;
        c->info.meets = Settings().Meets(c->info.layerBits);
        o->setFriction(c->owner->friction());
        o->setRestitution(c->owner->bounciness());
        Transform* t = c->owner->transform();
        o->setWorldTransform(ToBt(t->position(), t->rotation()) * c->localShape);
        m_World->addCollisionObject(o, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
        // Resting geometry costs nothing per step; it is updated when it moves.
        o->forceActivationState(ISLAND_SLEEPING);
        m_BulletUsed = true;
        break;
    }
    case ColliderImpl::Place::Child:
        b->children.push_back(c);
        b->dirty = true;
        break;
    case ColliderImpl::Place::Wheel:
        b->wheels.push_back(c);
        // Sorting by instance ID keeps the wheel order independent of the order in which the
        // wheels were enabled.
        std::sort(b->wheels.begin(), b->wheels.end(), [](const ColliderImpl* x, const ColliderImpl* y) {
            return x->owner->GetInstanceID() < y->owner->GetInstanceID();
        });
        break;
    case ColliderImpl::Place::None: break;
    }
}

void PhysicsWorld::RefreshEverything()
{
    m_RefreshAll = false;
    for (ColliderImpl* c : m_Colliders)
        if (c->object)
        {
            c->info.layerBits = 1u << c->layer;
            c->info.meets = Settings().Meets(c->info.layerBits);
        }
    for (BodyImpl* b : m_Bodies)
        b->dirty = true; // recomputes the layers of the body
    RemoveFiltered remover;
    // Existing pairs that no longer meet are thrown out here, as the overlap filter is not asked
    // about them again.
    m_World->getPairCache()->processAllOverlappingPairs(&remover, m_Dispatcher.get());
    btCollisionObjectArray& objs = m_World->getCollisionObjectArray();
    // Making the broadphase entries anew has Bullet ask the filter again, so overlapping pairs
    // that were refused before can now form.
    for (int i = 0; i < objs.size(); ++i)
        m_World->refreshBroadphaseProxy(objs[i]);
    for (ColliderImpl* c : m_Colliders)
        c->info.moved = true;
    // A body asleep on a floor it no longer collides with must wake up to fall.
    for (BodyImpl* b : m_Bodies)
        if (!b->kinematic())
            b->rb->activate(true);
}

void PhysicsWorld::Flush()
{
    // A nested call returns at once, leaving the lists to the flush that is already walking them.
    if (m_InFlush)
        return;
    m_InFlush = true;
    // Scanning comes first because it raises the shape, topology and refresh flags that the steps
    // below consume.
    for (ColliderImpl* c : m_Colliders)
        ScanCollider(c);
    if (m_ShapesDirty)
    {
        m_ShapesDirty = false;
        for (ColliderImpl* c : m_Colliders)
            if (c->shapeDirty && !c->isWheel)
            {
                // Gaining or losing a shape changes where the collider belongs, so that case also
                // asks for a new placement.
                bool had = c->shape != nullptr;
                BuildShape(c);
                if (c->place == ColliderImpl::Place::Object && c->object)
                {
                    if (c->shape)
                    {
                        c->object->setCollisionShape(c->shape.get());
                        Transform* t = c->owner->transform();
                        c->object->setWorldTransform(ToBt(t->position(), t->rotation()) * c->localShape);
                        // The pairs hold contact algorithms chosen for the old shape; dropping
                        // them makes Bullet choose again.
                        m_World->getPairCache()->cleanProxyFromPairs(c->object->getBroadphaseHandle(),
                                                                     m_Dispatcher.get());
                        UpdateAabb(c->object.get());
                        c->info.moved = true;
                    }
                    else
                        m_TopologyDirty = true;
                }
                else if (c->place == ColliderImpl::Place::Child && c->body)
                    c->body->dirty = true;
                if (had != (c->shape != nullptr))
                    m_TopologyDirty = true;
            }
    }
    if (m_TopologyDirty)
    {
        m_TopologyDirty = false;
        for (ColliderImpl* c : m_Colliders)
            Place(c);
    }
    if (m_RefreshAll)
        RefreshEverything();
    for (BodyImpl* b : m_Bodies)
    {
        if (b->dirty)
            RebuildBody(b);
        SyncBody(b);
    }
    m_Graveyard.clear();
    m_InFlush = false;
}

void PhysicsWorld::SyncBody(BodyImpl* b)
{
    Transform* t = b->owner->transform();
    btRigidBody* rb = b->rb.get();
    bool moved = !b->seenValid || t->ChangeCount() != b->seenCount;
    if (!moved && !b->movePos && !b->moveRot)
        return;
    Vector3 p = t->position();
    Quaternion q = t->rotation();
    // A pending move overrides only its own part: with just movePos set, the rotation still comes
    // from the transform.
    if (b->movePos)
        p = b->movePosTarget;
    if (b->moveRot)
        q = b->moveRotTarget;
    bool viaMove = b->movePos || b->moveRot;
    b->movePos = b->moveRot = false;
    btTransform com = ToBt(p, q) * b->principal;
    rb->setWorldTransform(com);
    // For a kinematic body the interpolation transform keeps the old pose, and Bullet derives the
    // velocity from the difference: 0.1 units in a 0.02 s step gives 5 units per second.
    if (b->kinematic())
    {
        // The step turns the move into the body's velocity, so it pushes what it meets.
        b->movedThisStep = viaMove;
    }
    else
    {
        // For a dynamic body both transforms jump together, so a teleport leaves no false motion
        // between them.
        rb->setInterpolationWorldTransform(com);
        rb->activate(true);
        if (viaMove)
            b->movedThisStep = true;
    }
    UpdateAabb(rb);
    b->seenCount = t->ChangeCount();
    b->seenValid = true;
}

// --- the step ------------------------------------------------------------------------------

void PhysicsWorld::ApplyDrag(float dt)
{
    for (BodyImpl* b : m_Bodies)
    {
        btRigidBody* rb = b->rb.get();
        if (b->kinematic() || !rb->isActive())
            continue;
        const Rigidbody* o = b->owner;
        // With drag 0.5 and a step of 0.02 s the factor is 0.99. The clamp at 0 stops the body
        // when drag * dt exceeds 1, instead of reversing it.
        float kl = std::max(0.0f, 1.0f - o->drag() * dt);
        float ka = std::max(0.0f, 1.0f - o->angularDrag() * dt);
        btVector3 w = rb->getAngularVelocity() * ka;
        float maxW = o->maxAngularVelocity();
        // Comparing squares avoids a root for most bodies, and the scaling keeps the axis. A
        // resting body does not get in, so there is no division by zero.
        if (w.length2() > maxW * maxW)
            w *= maxW / w.length();
        rb->setLinearVelocity(rb->getLinearVelocity() * kl * rb->getLinearFactor());
        rb->setAngularVelocity(w * rb->getAngularFactor());
    }
}

void PhysicsWorld::Step(float dt)
{
    Flush();
    ++m_StepCount;
    ApplyDrag(dt);
    StepWheels(dt);
    for (BodyImpl* b : m_Bodies)
    {
        // Kept from before the solver runs, since the simulation overwrites these velocities and
        // the position.
        b->preV = b->rb->getLinearVelocity();
        b->preW = b->rb->getAngularVelocity();
        b->preCom = b->rb->getCenterOfMassPosition();
    }
    // Zero substeps makes Bullet take one step of exactly dt, with no time carried over to the
    // next call. With dt = 0 nothing is simulated, but the rest of the step still runs.
    if (dt > 0)
        m_World->stepSimulation(dt, 0, dt);
    // Queries between steps should see the bodies where they are now.
    m_World->updateAabbs();
    // Cleared only now, because the dispatcher reads these flags during the simulation.
    for (ColliderImpl* c : m_Colliders)
        c->info.moved = false;
    // Poses are written before events go out, so callbacks see the transforms as the step left
    // them.
    WriteBack();
    GatherContacts();
    DispatchEvents();
    if (!m_Emitters.empty())
        Flush(); // callbacks may have changed the world the particles fly through
    // Goes by index and rereads the size each time, so the loop holds no iterator that a change to
    // the list could break.
    for (size_t i = 0; i < m_Emitters.size(); ++i)
        m_Emitters[i]->Step(dt);
}

void PhysicsWorld::WriteBack()
{
    for (BodyImpl* b : m_Bodies)
    {
        btRigidBody* rb = b->rb.get();
        // A kinematic body follows its transform, so only a requested move has to be written back.
        // Sleeping bodies are skipped unless one was moved in this step.
        bool write = b->kinematic() ? b->movedThisStep : (rb->isActive() || b->movedThisStep);
        b->movedThisStep = false;
        if (!write)
            continue;
        btTransform pose = b->ObjectPose();
        Transform* t = b->owner->transform();
        t->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        // Writing the pose raises the change count; without this line the next SyncBody would take
        // it for a move by game code and wake the body.
        b->seenCount = t->ChangeCount();
        b->seenValid = true;
        // Our own write moved the children too; that is not game code moving them.
        for (ColliderImpl* c : b->children)
            c->seenCount = c->owner->transform()->ChangeCount();
        for (ColliderImpl* c : b->wheels)
            c->seenCount = c->owner->transform()->ChangeCount();
    }
}
} // namespace sky
