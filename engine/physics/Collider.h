#pragma once
// Colliders: the shapes of the physics world. A collider belongs to the nearest enabled
// Rigidbody on its object or above it in the hierarchy (its shapes then move with that body);
// without one it is static geometry. It takes part in the world while it is enabled and its
// object is active: disabling it, deactivating its object or destroying it takes it out of
// every query at once, and any trigger or collision contact it had ends with an exit
// callback (at the next physics step, or at once when it is being destroyed).
//
// A trigger (isTrigger) pushes nothing; it reports OnTriggerEnter, OnTriggerStay (every
// physics step while overlapping, even when nothing moves) and OnTriggerExit with every
// collider it overlaps, static, kinematic or moving, triggers included. Solid colliders
// report OnCollisionEnter/Stay/Exit when at least one side is a moving (dynamic) body.
// Callbacks go to every component of the collider's object and, when different, of the
// attached body's object, as long as the object is active and the component not destroyed.
//
// Which layers meet is decided by Physics::SetLayerCollision; each collider uses its
// object's layer. Pointers handed to callbacks are good for that call only.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Ray.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"

namespace sky
{
class Rigidbody;
struct ColliderImpl;
struct ShapeDesc;

class Collider : public Component
{
public:
    ~Collider() override;
    void Visit(FieldVisitor& v) override;

    bool isTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);
    // Friction coefficient (a pair uses the mean of its two) and bounciness 0..1 (the larger wins).
    float friction() const { return m_Friction; }
    void SetFriction(float f);
    float bounciness() const { return m_Bounciness; }
    void SetBounciness(float b);

    // The body this collider moves with, or null when it is static.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider (empty, at the object's position, when not in the world).
    Bounds bounds() const;
    // Casts against this collider alone (enabled or not, as long as it has a shape).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider();
    // Fills the shape in the collider object's own space (scale not applied). Returns false
    // when the collider has nothing to contribute (missing mesh or terrain).
    virtual bool Describe(ShapeDesc& out) const = 0;
    // Call after changing anything Describe reads.
    void MarkShapeDirty();

private:
    friend class PhysicsWorld;
    friend struct ColliderImpl;
    std::unique_ptr<ColliderImpl> m_Impl;
    bool m_IsTrigger = false;
    float m_Friction = 0.6f;
    float m_Bounciness = 0.0f;
};
} // namespace sky
