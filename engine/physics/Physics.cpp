/*
 * Public entry points that check arguments, keep the settings and pass the work to the single
 * PhysicsWorld. Queries, Init and Simulate create the world when there is none, while the setters,
 * IsInitialized and stepCount only look for an existing one. Gravity and the layer matrix live in
 * Settings(), apart from the world, so they can be changed before it exists; a running world is
 * notified of the change.
 */
#include "engine/physics/Physics.h"

#include "engine/core/ComponentTypes.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WaterCollider.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace sky
{
void RegisterPhysicsTypes()
{
    ComponentTypes::Register<Rigidbody>();
    ComponentTypes::Register<BoxCollider>();
    ComponentTypes::Register<SphereCollider>();
    ComponentTypes::Register<CapsuleCollider>();
    ComponentTypes::Register<MeshCollider>();
    ComponentTypes::Register<TerrainCollider>();
    ComponentTypes::Register<WaterCollider>();
    ComponentTypes::Register<WheelCollider>();
    ComponentTypes::Register<ParticleHitEmitter>();
}

namespace
{
bool ValidLayer(int layer, const char* what)
{
    if (layer >= 0 && layer < 32)
        return true;
    Debug::LogError(std::string(what) + ": layer " + std::to_string(layer) + " is not in 0..31");
    return false;
}

RayFilter Filter(LayerMask mask, bool hitTriggers)
{
    RayFilter f;
    f.mask = mask;
    f.hitTriggers = hitTriggers;
    return f;
}
} // namespace

void Physics::Init() { PhysicsWorld::Ensure(); }
void Physics::Shutdown() { PhysicsWorld::DestroyInstance(); }
bool Physics::IsInitialized() { return PhysicsWorld::Instance() != nullptr; }

Vector3 Physics::gravity() { return Settings().gravity; }

void Physics::SetGravity(const Vector3& g)
{
    Settings().gravity = g;
    if (PhysicsWorld* w = PhysicsWorld::Instance())
        w->GravityChanged();
}

void Physics::SetLayerCollision(int a, int b, bool collide)
{
    if (!ValidLayer(a, "Physics::SetLayerCollision") || !ValidLayer(b, "Physics::SetLayerCollision"))
        return;
    PhysicsSettings& s = Settings();
    // Row a, bit b tells whether the two layers meet. The matrix is kept symmetric, which is why
    // reading one half is enough: turning off 2 and 5 clears bit 5 of row 2 and bit 2 of row 5.
    bool was = (s.matrix[a] >> b) & 1u;
    if (was == collide)
        return;
    if (collide)
    {
        s.matrix[a] |= 1u << b;
        s.matrix[b] |= 1u << a;
    }
    else
    {
        s.matrix[a] &= ~(1u << b);
        s.matrix[b] &= ~(1u << a);
    }
    if (PhysicsWorld* w = PhysicsWorld::Instance())
        w->LayersChanged();
}

// Answers the opposite of the stored bit: true means the layers pass through each other. An
// invalid layer logs an error and gives false.
bool Physics::GetIgnoreLayerCollision(int a, int b)
{
    if (!ValidLayer(a, "Physics::GetIgnoreLayerCollision") || !ValidLayer(b, "Physics::GetIgnoreLayerCollision"))
        return false;
    return ((Settings().matrix[a] >> b) & 1u) == 0;
}

void Physics::ResetLayerCollisions()
{
    PhysicsSettings& s = Settings();
    bool changed = false;
    for (uint32_t& m : s.matrix)
    {
        // Notes whether some row differed from all ones before it is overwritten, so a reset that
        // changes nothing does not disturb the world.
        changed |= m != 0xFFFFFFFFu;
        m = 0xFFFFFFFFu;
    }
    if (changed)
        if (PhysicsWorld* w = PhysicsWorld::Instance())
            w->LayersChanged();
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, bool hitTriggers)
{
    PhysicsWorld& w = PhysicsWorld::Ensure();
    // Flush has to stay ahead of the query, here and in RaycastAll and OverlapSphere.
    w.Flush();
    return w.Raycast(origin, direction, maxDistance, Filter(mask, hitTriggers), hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                      bool hitTriggers)
{
    // For callers that need only yes or no; the hit details are discarded.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, mask, hitTriggers);
}

int Physics::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                        float maxDistance, LayerMask mask, bool hitTriggers)
{
    PhysicsWorld& w = PhysicsWorld::Ensure();
    w.Flush();
    return w.RaycastAll(origin, direction, maxDistance, Filter(mask, hitTriggers), hits);
}

int Physics::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& out, LayerMask mask,
                           bool hitTriggers)
{
    PhysicsWorld& w = PhysicsWorld::Ensure();
    w.Flush();
    return w.OverlapSphere(center, radius, Filter(mask, hitTriggers), out);
}

void Physics::Simulate(float dt) { PhysicsWorld::Ensure().Step(dt); }

// Gives 0 when there is no world, and asking does not create one.
uint64_t Physics::stepCount()
{
    PhysicsWorld* w = PhysicsWorld::Instance();
    return w ? w->StepCount() : 0;
}
} // namespace sky
