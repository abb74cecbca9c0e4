#pragma once
// Private to engine/physics (never included from outside this folder): the Bullet side of the
// physics world, the state behind each collider and body, and the step itself.
//
// Ownership: each Collider owns a ColliderImpl (its shape, and for static geometry and
// triggers its own collision object); each Rigidbody owns a BodyImpl (its Bullet body and the
// compound shape that gathers the solid colliders attached to it). PhysicsWorld owns the
// Bullet world and lists what is registered; it never owns components. Shapes replaced while
// a compound may still point at them wait in a graveyard until the next flush has rebuilt
// the compounds.

#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/HeightField.h"
#include "engine/math/MeshData.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ParticleHitEmitter.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace sky
{
struct BodyImpl;

// What a collider is made of, in its object's local space before scale.
struct ShapeDesc
{
    enum class Kind
    {
        None,
        Box,
        Sphere,
        Capsule,
        ConvexMesh,
        TriangleMesh,
        HeightField,
        Plane,
        Wheel,
    };
    Kind kind = Kind::None;
    Vector3 center;
    Vector3 size;
    float radius = 0;
    float height = 0;
    int direction = 1;
    std::shared_ptr<const MeshData> mesh;
    std::shared_ptr<const HeightField> field;
};

// Hung on every Bullet collision object as its user pointer.
struct ObjInfo
{
    enum class Kind : uint8_t
    {
        Static,
        Kinematic,
        Dynamic,
        Trigger,
    };
    Kind kind = Kind::Static;
    ColliderImpl* collider = nullptr; // objects of one collider (static geometry, triggers)
    BodyImpl* body = nullptr;         // the body itself, or the body a trigger rides on
    GameObject* gameObject = nullptr;
    uint32_t layerBits = 0; // layers present on the object
    uint32_t meets = 0;     // layers those layers collide with
    bool moved = true;      // static geometry and triggers: placed or moved since the last step
};

// The info a Bullet object carries (null for none).
inline const ObjInfo* InfoOf(const btCollisionObject* o)
{
    return o ? static_cast<const ObjInfo*>(o->getUserPointer()) : nullptr;
}

struct MeshShapeData;

struct ColliderImpl
{
    enum class Place : uint8_t
    {
        None,   // not in the world
        Object, // own collision object (static geometry or trigger)
        Child,  // part of a body's compound
        Wheel,  // a wheel of a body
    };

    explicit ColliderImpl(Collider* c) : owner(c) {}
    ~ColliderImpl();

    Collider* owner;
    bool registered = false;
    bool shapeDirty = true;
    Place place = Place::None;
    bool trigger = false;
    bool isWheel = false;
    int layer = 0;
    int listIndex = -1;
    uint32_t seenCount = 0;
    bool seenValid = false;
    Vector3 scale = Vector3::One();

    ShapeDesc desc;
    std::unique_ptr<btCollisionShape> shape; // null when the collider has nothing to contribute
    std::shared_ptr<MeshShapeData> meshShape;
    btTransform localShape = btTransform::getIdentity(); // shape frame in the object's frame (scaled)
    float volume = 0;
    bool concave = false;     // triangle mesh, height field or plane
    bool builtAsHull = false; // a triangle mesh turned into its hull for a dynamic body

    std::unique_ptr<btCollisionObject> object; // Place::Object
    ObjInfo info;
    BodyImpl* body = nullptr; // attached body (children, wheels, and triggers riding on a body)
    Vector3 relPos;           // pose relative to the body's object (Place::Child)
    Quaternion relRot;
    bool warned = false;
};

struct BodyImpl
{
    explicit BodyImpl(Rigidbody* rb);
    ~BodyImpl();

    Rigidbody* owner;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    ObjInfo info;
    bool registered = false;
    bool dirty = true;
    int listIndex = -1;
    uint32_t seenCount = 0;
    bool seenValid = false;
    std::vector<ColliderImpl*> children; // compound order
    std::vector<ColliderImpl*> wheels;
    btTransform principal = btTransform::getIdentity(); // centre-of-mass frame in the object's frame
    btVector3 unitInertia{1.0f / 6.0f, 1.0f / 6.0f, 1.0f / 6.0f};
    bool comOverride = false;
    Vector3 comLocal;
    bool movePos = false, moveRot = false;
    Vector3 movePosTarget;
    Quaternion moveRotTarget;
    bool movedThisStep = false;
    // Velocities just before the current step (relative velocity of new contacts).
    btVector3 preV{0, 0, 0}, preW{0, 0, 0}, preCom{0, 0, 0};

    bool kinematic() const { return owner->isKinematic(); }
    btTransform ObjectPose() const; // from the Bullet body
};

// The global settings outlive the world itself (they can be set before Init).
struct PhysicsSettings
{
    Vector3 gravity{0, -9.8f, 0};
    uint32_t matrix[32];
    PhysicsSettings();
    uint32_t Meets(uint32_t layerBits) const;
};
PhysicsSettings& Settings();

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// Which colliders a ray may hit.
struct RayFilter
{
    LayerMask mask = LayerMask::All();
    bool hitTriggers = false;
    const BodyImpl* ignoreBody = nullptr;
    int meetsLayer = -1; // when >= 0: only colliders whose layer collides with this one
};

// Exact ray test against a box, sphere or capsule at `world`; false for other shapes or a miss.
bool RayPrimitive(const btCollisionShape* shape, const btTransform& world, const btVector3& from, const btVector3& to,
                  float maxFraction, float& fraction, btVector3& normal);

class PhysicsWorld final : public System
{
public:
    static PhysicsWorld* Instance();
    static PhysicsWorld& Ensure();
    static void DestroyInstance();

    PhysicsWorld();
    ~PhysicsWorld() override;
    void PhysicsStep(float dt) override { Step(dt); }
    void Step(float dt);
    uint64_t StepCount() const { return m_StepCount; }

    void AddBody(BodyImpl* b);
    void RemoveBody(BodyImpl* b);
    void AddCollider(ColliderImpl* c);
    void RemoveCollider(ColliderImpl* c);
    // Delivers at once the exits still pending for a collider that is going away.
    void DeliverExitsOf(ColliderImpl* c);
    void AddEmitter(ParticleHitEmitter* e);
    void RemoveEmitter(ParticleHitEmitter* e);
    void ShapeChanged(ColliderImpl* c);
    void TriggerChanged(ColliderImpl* c);
    void BodyShapeChanged(BodyImpl* b) { b->dirty = true; }
    void KinematicChanged(BodyImpl* b);
    void GravityChanged();
    void LayersChanged() { m_RefreshAll = true; }

    // Brings Bullet up to date with components and transforms (before steps and queries).
    void Flush();

    bool Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, const RayFilter& filter,
                 RaycastHit& hit);
    int RaycastAll(const Vector3& origin, const Vector3& dir, float maxDistance, const RayFilter& filter,
                   std::vector<RaycastHit>& hits);
    int OverlapSphere(const Vector3& center, float radius, const RayFilter& filter, std::vector<Collider*>& out);

    btDiscreteDynamicsWorld* Bt() { return m_World.get(); }
    static void ApplyGravityFlag(BodyImpl* b);
    static void ApplyMassProps(BodyImpl* b);
    static void ApplyFactors(BodyImpl* b);
    void UpdateAabb(btCollisionObject* o);
    Collider* ResolveCollider(const btCollisionObject* o, int childIndex) const;
    static Rigidbody* BodyOf(const Collider* c);
    static BodyImpl* ImplOf(Rigidbody* r) { return r->m_Impl.get(); }
    static const ColliderImpl* ImplOf(const Collider* c) { return c->m_Impl.get(); }

private:
    struct RawContact
    {
        uint64_t keyA, keyB;
        uint32_t seq;
        ColliderImpl *a, *b; // a has the lower instance id
        btVector3 point;
        btVector3 normal; // from b towards a
        float separation;
    };
    struct Pair
    {
        uint64_t keyA, keyB;
        ObjectId idA, idB;
        bool trigger;
    };
    enum class EventType : uint8_t
    {
        Enter,
        Stay,
        Exit,
    };
    struct Event
    {
        EventType type;
        bool trigger;
        ObjectId idA, idB;
        uint32_t first, count; // raw contacts (none for exits)
    };

    void CreateBullet();
    void DestroyBullet();
    void ResetBulletIfEmpty();
    void ScanCollider(ColliderImpl* c);
    void BuildShape(ColliderImpl* c);
    void Place(ColliderImpl* c);
    void Detach(ColliderImpl* c);
    void RebuildBody(BodyImpl* b);
    void SyncBody(BodyImpl* b);
    void RefreshEverything();
    BodyImpl* FindBody(const ColliderImpl* c) const;
    void ApplyDrag(float dt);
    void StepWheels(float dt);
    void SolveWheels(BodyImpl* b, float dt);
    void UpdateAirborneWheel(WheelCollider* w, float dt);
    void WriteBack();
    void GatherContacts();
    void DispatchEvents();
    void DeliverNow(const Pair& p);
    void Deliver(EventType type, bool trigger, Collider* self, Collider* other, const RawContact* contacts,
                 uint32_t count, bool selfIsA);
    Vector3 PreStepPointVelocity(const ColliderImpl* c, const btVector3& p) const;
    void Bury(std::unique_ptr<btCollisionShape> s);

    std::unique_ptr<btDefaultCollisionConfiguration> m_Config;
    std::unique_ptr<btCollisionDispatcher> m_Dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_Broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_Solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_World;
    std::unique_ptr<btOverlapFilterCallback> m_Filter;
    bool m_BulletUsed = false;

    std::vector<BodyImpl*> m_Bodies;
    std::vector<ColliderImpl*> m_Colliders;
    std::vector<ParticleHitEmitter*> m_Emitters;
    std::vector<std::unique_ptr<btCollisionShape>> m_Graveyard;
    std::map<const MeshData*, std::weak_ptr<MeshShapeData>> m_MeshCache;
    bool m_TopologyDirty = false;
    bool m_ShapesDirty = false;
    bool m_RefreshAll = false;
    bool m_InFlush = false;
    uint64_t m_StepCount = 0;

    std::vector<RawContact> m_Raw;
    std::vector<Pair> m_Prev, m_Cur, m_PendingExits;
    std::vector<Event> m_Events;
    int m_DispatchDepth = 0;
    Collision m_Scratch[4];
    std::vector<ObjectId> m_Recipients[4];
};
} // namespace sky
