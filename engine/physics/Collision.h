#pragma once
// What collision callbacks receive. A Collision and its contact points describe one pair of
// colliders during one physics step, from the point of view of the object whose callback is
// running: `collider` and friends are the other side. They are transient: the engine reuses
// them for the next callback, so copy what you need and keep no pointer into them.

#include <vector>

#include "engine/math/Vector.h"

namespace sky
{
class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint
{
    Vector3 point;
    // Points from the other collider towards this one (the way this object is pushed out).
    Vector3 normal;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    // Signed distance between the surfaces; negative while they overlap.
    float separation = 0;
};

struct Collision
{
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr; // the other collider's body, or null for static geometry
    Transform* transform = nullptr;
    std::vector<ContactPoint> contacts; // empty in OnCollisionExit
    // The other object's velocity relative to this one at the contact, taken just before the
    // step in which the contact was found (so at first contact it is the impact velocity).
    Vector3 relativeVelocity;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};
} // namespace sky
