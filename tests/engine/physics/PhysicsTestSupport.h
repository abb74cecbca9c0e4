/*
 * Sets up a clean physics world around each test and gives tests the means to fill it, run it and
 * see what it reported. PhysicsTest resets the shared world, gravity and layer collisions before
 * and after a test, since these are global and would leak into the next one. Its helpers build on
 * each other: Ground and BodyBox both start from StaticBox. Steps then advances the world by whole
 * fixed steps, during which StepHook can apply forces and ContactLog records callbacks as text for
 * the test to compare.
 */
#pragma once
// Shared fixture and scene helpers for the physics tests: every test starts from an empty
// world with default gravity and layer matrix, and leaves one behind.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace sky::test
{
inline constexpr float kDt = Time::kFixedDeltaTime;

// Writes every physics callback it receives as "<object>.<Callback>(<other>)".
class ContactLog : public Behaviour
{
public:
    SKY_COMPONENT(ContactLog)
    std::vector<std::string> lines;
    std::vector<Collision> collisions; // copies of what OnCollisionEnter received
    int particleHits = 0;
    std::string lastParticleOther;

    void OnTriggerEnter(Collider* o) override { Note("TriggerEnter", o); }
    void OnTriggerStay(Collider* o) override { Note("TriggerStay", o); }
    void OnTriggerExit(Collider* o) override { Note("TriggerExit", o); }
    void OnCollisionEnter(const Collision& c) override
    {
        Note("CollisionEnter", c.collider);
        collisions.push_back(c);
    }
    void OnCollisionStay(const Collision& c) override { Note("CollisionStay", c.collider); }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c.collider); }
    // Particle hits are only counted and never added to lines, so Count finds none of them.
    void OnParticleCollision(GameObject* other) override
    {
        ++particleHits;
        lastParticleOther = other ? other->GetName() : "null";
    }
    // The dot and the bracket make the match cover a whole callback name: "TriggerEnter" finds
    // "Gate.TriggerEnter(Crate)", while "Enter" finds nothing.
    int Count(const std::string& what) const
    {
        int n = 0;
        for (const std::string& l : lines)
            if (l.find("." + what + "(") != std::string::npos)
                ++n;
        return n;
    }

private:
    // Names are copied into the line at once, so a log stays readable after the objects in it are
    // destroyed.
    void Note(const char* what, Collider* other)
    {
        lines.push_back(gameObject()->GetName() + "." + what + "(" + (other ? other->gameObject()->GetName() : "null") +
                        ")");
    }
};

// Calls a function every FixedUpdate (forces from game code).
class StepHook : public Behaviour
{
public:
    SKY_COMPONENT(StepHook)
    std::function<void()> fn;
    void FixedUpdate() override
    {
        // Calling an empty std::function throws, so a hook without a function has to be skipped.
        if (fn)
            fn();
    }
};

class PhysicsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Whatever an earlier test left is removed before physics is initialised and its settings
        // are put back.
        World::Clear();
        Log::SetStderr(false);
        Physics::Init();
        Physics::SetGravity({0, -9.8f, 0});
        Physics::ResetLayerCollisions();
    }
    // The settings are restored here as well, because tests that don't use this fixture share the
    // same globals.
    void TearDown() override
    {
        World::Clear();
        Physics::ResetLayerCollisions();
        Physics::SetGravity({0, -9.8f, 0});
        Log::SetStderr(true);
    }
    // Frames of exactly one physics step each.
    static void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            World::Tick(kDt);
    }

    // Without a Rigidbody the box stays where it is put. Position is the centre, so a box of
    // height 1 at y = 0.5 stands on a ground at 0.
    static GameObject* StaticBox(const std::string& name, const Vector3& pos, const Vector3& size, bool trigger = false)
    {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(pos);
        auto* c = g->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        return g;
    }
    // A 400 m square slab whose top is at height y.
    static GameObject* Ground(float y = 0) { return StaticBox("Ground", {0, y - 0.5f, 0}, {400, 1, 400}); }
    static GameObject* BodyBox(const std::string& name, const Vector3& pos, const Vector3& size, float mass,
                               bool gravity = true)
    {
        GameObject* g = StaticBox(name, pos, size);
        auto* rb = g->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        rb->SetUseGravity(gravity);
        return g;
    }
    // Null when the object has no Rigidbody of its own.
    static Rigidbody* RB(GameObject* g) { return g->GetComponent<Rigidbody>(); }
};

// Degrees from +z towards +x, between -180 and 180. Facing +x gives atan2(1, 0), which is 90.
// Pitch drops out because f.y is not used.
inline float Heading(const Quaternion& q)
{
    Vector3 f = q * Vector3::Forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}
} // namespace sky::test
