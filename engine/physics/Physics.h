#pragma once
// The physics world as game code sees it: global settings, queries and set-up.
//
// Lifecycle: Physics::Init() creates the world and plugs it into the frame loop (World's
// physics steps); calling it again does nothing. Rigid bodies and colliders join the world
// when they are enabled on an active object and leave it when disabled, deactivated or
// destroyed (they also create the world on demand). World::Clear() leaves an empty world
// that is ready again; Physics::Shutdown() removes it entirely. Each physics step (0.02 s):
// transforms moved by game code are taken over, drag is applied, wheels push their bodies,
// the simulation runs one step, poses are written back to transforms, then trigger,
// collision and particle callbacks run.
//
// Query results (RaycastHit) are transient: the pointers in them are good for the current
// call only; keep a Ref if you need the collider later.

#include <vector>

#include "engine/core/Layers.h"
#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"

namespace sky
{
class Collider;
class Rigidbody;
class Transform;

struct RaycastHit
{
    Vector3 point;
    Vector3 normal; // surface normal at the hit, facing the ray's origin
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the collider's body, or null for static geometry
    Transform* transform = nullptr; // the collider's transform
};

// Registers every physics component type with ComponentTypes (content files name them).
void RegisterPhysicsTypes();

class Physics
{
public:
    // Every layer except "Ignore Raycast": what a query uses when given no mask.
    static constexpr LayerMask kDefaultRaycastLayers = LayerMask(~(1u << Layers::kIgnoreRaycast));

    static void Init();
    static void Shutdown();
    static bool IsInitialized();

    // One global gravity, (0, -9.8, 0) at start. Changing it wakes every sleeping body.
    static Vector3 gravity();
    static void SetGravity(const Vector3& g);

    // Whether colliders on layers a and b touch each other (all pairs do at start).
    static void SetLayerCollision(int a, int b, bool collide);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true) { SetLayerCollision(a, b, !ignore); }
    static bool GetIgnoreLayerCollision(int a, int b);
    // Every pair collides again.
    static void ResetLayerCollisions();

    // Closest hit along the ray. Triggers are skipped unless hitTriggers is set.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, LayerMask mask = kDefaultRaycastLayers,
                        bool hitTriggers = false);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                        LayerMask mask = kDefaultRaycastLayers, bool hitTriggers = false);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        LayerMask mask = kDefaultRaycastLayers, bool hitTriggers = false)
    {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, mask, hitTriggers);
    }
    // Every hit along the ray, nearest first; returns how many were written to `hits`.
    static int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                          float maxDistance = Mathf::Infinity, LayerMask mask = kDefaultRaycastLayers,
                          bool hitTriggers = false);
    // Colliders touching or inside the sphere, each once; returns how many were written to `out`.
    static int OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& out,
                             LayerMask mask = LayerMask::All(), bool hitTriggers = false);

    // Runs one physics step at once, exactly as the frame loop does (tools and tests).
    static void Simulate(float dt);
    // Physics steps run since the world was created (diagnostics).
    static uint64_t stepCount();
};
} // namespace sky
