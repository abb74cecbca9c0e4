// The same scene and inputs give the same trace, run after run, and a running scene steps
// without heap allocations.

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "PhysicsTestSupport.h"
#include "engine/core/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelCollider.h"
#include "support/AllocationCounter.h"
#include "support/PinnedHashes.h"

namespace sky::test
{
namespace
{
// Handles to what BuildScene made. The world owns the objects, so the pointers are good only until
// World::Clear. The crates are in bodies, the aircraft is kept apart, and logs stays empty when
// the scene is built without them.
struct Scene
{
    Rigidbody* aircraft = nullptr;
    std::vector<Rigidbody*> bodies;
    std::vector<ContactLog*> logs;
};

// An aircraft taxiing on a terrain's airfield, crates tumbling down the hills around it and
// trigger volumes along the way.
Scene BuildScene(bool withLogs)
{
    Scene s;
    GameObject* land = GameObject::Create("Land");
    auto* terrain = land->AddComponent<Terrain>();
    terrain->desc.sizeX = terrain->desc.sizeZ = 800;
    terrain->desc.resolution = 65;
    terrain->desc.hillHeight = 60;
    terrain->desc.seed = 3;
    // The zone lies at height 5, and the aircraft starts above it at y = 6. The description is
    // complete before Rebuild, since the crates below are placed by the terrain's sampled heights.
    terrain->desc.flatZones.push_back({Vector3(0, 5, 0), Vector2(40, 500), 0, 60});
    terrain->Rebuild();
    land->AddComponent<TerrainCollider>();

    GameObject* plane = GameObject::Create("Aircraft");
    plane->transform()->SetPosition({0, 6, -200});
    s.aircraft = plane->AddComponent<Rigidbody>();
    s.aircraft->SetMass(1200);
    GameObject* hull = GameObject::Create("Hull");
    hull->transform()->SetParent(plane->transform(), false);
    hull->transform()->SetLocalPosition({0, 0.6f, 0});
    hull->AddComponent<BoxCollider>()->SetSize({2, 1, 6});
    GameObject* sensor = GameObject::Create("Sensor");
    sensor->transform()->SetParent(plane->transform(), false);
    sensor->AddComponent<SphereCollider>()->SetRadius(3);
    sensor->GetComponent<SphereCollider>()->SetIsTrigger(true);
    // Offsets from the aircraft's origin: one wheel ahead at z = 2.5, a pair 1.5 to either side,
    // and one behind at z = -2.8.
    const Vector3 wheels[] = {{0, 0, 2.5f}, {-1.5f, 0, -0.8f}, {1.5f, 0, -0.8f}, {0, 0, -2.8f}};
    for (const Vector3& w : wheels)
    {
        GameObject* g = GameObject::Create("Wheel");
        g->transform()->SetParent(plane->transform(), false);
        g->transform()->SetLocalPosition(w);
        auto* wc = g->AddComponent<WheelCollider>();
        wc->SetRadius(0.35f);
        wc->SetSpring(50000);
        wc->SetDamper(5000);
        wc->motorTorque = 0.18f;
    }
    auto* hook = plane->AddComponent<StepHook>();
    Rigidbody* rb = s.aircraft;
    // The lambda captures the body pointer by value and not s, which is a local of this function
    // and is gone by the time the hook runs.
    hook->fn = [rb] { rb->AddForce(rb->transform()->forward() * 3000.0f + Vector3(0, 0, 0)); };
    if (withLogs)
        s.logs.push_back(sensor->AddComponent<ContactLog>());

    // The seed is fixed, and each draw moves the generator on. Adding, removing or moving a draw
    // changes the crates and gates that come after it, and with them the pinned hash.
    RandomSource rnd(11);
    for (int i = 0; i < 30; ++i)
    {
        GameObject* g = GameObject::Create("Crate");
        Vector3 p(rnd.Range(-300.0f, 300.0f), 0, rnd.Range(-300.0f, 300.0f));
        // The height is sampled at the crate's own x and z, so each one starts 2 to 20 m above the
        // ground there, whether over a hill or the field.
        p.y = terrain->SampleHeight(p) + rnd.Range(2.0f, 20.0f);
        g->transform()->SetPositionAndRotation(p, rnd.Rotation());
        // Odd crates are boxes and even ones spheres, 15 of each.
        if (i % 2)
            g->AddComponent<BoxCollider>()->SetSize({rnd.Range(0.5f, 2.0f), rnd.Range(0.5f, 2.0f), 1});
        else
            g->AddComponent<SphereCollider>()->SetRadius(rnd.Range(0.3f, 1.0f));
        auto* body = g->AddComponent<Rigidbody>();
        body->SetMass(rnd.Range(1.0f, 50.0f));
        s.bodies.push_back(body);
        if (withLogs && i < 5)
            s.logs.push_back(g->AddComponent<ContactLog>());
    }
    for (int i = 0; i < 50; ++i)
    {
        GameObject* g = GameObject::Create("Gate");
        // The gates run from z = -190 to 202 in steps of 8 and reach from y = 3 to 9, across the
        // field's height of 5. Only the first ten are logged, the ones nearest the aircraft's
        // start at z = -200.
        g->transform()->SetPosition({rnd.Range(-10.0f, 10.0f), 6, -190.0f + i * 8.0f});
        auto* c = g->AddComponent<BoxCollider>();
        c->SetSize({8, 6, 2});
        c->SetIsTrigger(true);
        if (withLogs && i < 10)
            s.logs.push_back(g->AddComponent<ContactLog>());
    }
    return s;
}

// Appends 13 words per body: position, rotation, velocity and angular velocity. The raw bits are
// kept so that comparison is exact, and even 0 and -0 count as different.
void Record(const Rigidbody* rb, std::vector<uint32_t>& out)
{
    auto put = [&](float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        out.push_back(u);
    };
    Vector3 p = rb->position(), v = rb->velocity(), w = rb->angularVelocity();
    Quaternion q = rb->rotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z, w.x, w.y, w.z})
        put(f);
}

// The trace holds 400 steps of 31 bodies with 13 words each, 161200 in all, with the aircraft
// first in every step. Events are appended one log after another once the run is over, so they are
// in time order only within a log. The scene is left in the world for the caller to clear.
std::vector<uint32_t> RunScene(std::vector<std::string>& events)
{
    Scene s = BuildScene(true);
    std::vector<uint32_t> trace;
    for (int step = 0; step < 400; ++step)
    {
        World::Tick(kDt);
        Record(s.aircraft, trace);
        for (Rigidbody* b : s.bodies)
            Record(b, trace);
    }
    for (ContactLog* l : s.logs)
        events.insert(events.end(), l->lines.begin(), l->lines.end());
    return trace;
}

TEST_F(PhysicsTest, TwoRunsOfTheSameSceneGiveTheSameTrace)
{
    std::vector<std::string> firstEvents, secondEvents;
    std::vector<uint32_t> first = RunScene(firstEvents);
    // The first scene has to go before the second is built, or both would share one world and
    // collide.
    World::Clear();
    std::vector<uint32_t> second = RunScene(secondEvents);
    ASSERT_EQ(first.size(), second.size());
    // The size stands for "no difference". A smaller index tells where the runs part: a step takes
    // 31 * 13 = 403 values, so index 403 is the aircraft's x position in the second step.
    size_t firstDiff = first.size();
    for (size_t i = 0; i < first.size(); ++i)
        if (first[i] != second[i])
        {
            firstDiff = i;
            break;
        }
    EXPECT_EQ(firstDiff, first.size()) << "traces part at value " << firstDiff;
    EXPECT_EQ(firstEvents, secondEvents);
    // The run did something worth comparing.
    EXPECT_GT(firstEvents.size(), 100u);
}

// Two runs agreeing says nothing of a change that moves every run alike: the trace of this
// scene is pinned too.
TEST_F(PhysicsTest, PinnedTraceHashOfTheTaxiAndCratesScene)
{
    std::vector<std::string> events;
    std::vector<uint32_t> trace = RunScene(events);
    uint64_t h = HashWords(trace);
    // The event text is folded in after the motion, so renaming a logged object or changing
    // ContactLog's line format changes the hash too. The cast keeps a negative char from being
    // sign-extended into the upper bits, which would make the result depend on the platform's char
    // type.
    for (const std::string& e : events)
        for (char c : e)
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    ExpectPinnedHash("physics/taxi-and-crates", HexHash(h));
}

// The scene is built without logs because ContactLog creates strings on each callback, which would
// be counted. Simulate is called directly to keep the rest of a world tick out of the measurement.
TEST_F(PhysicsTest, ASteadyStepAllocatesNothing)
{
    BuildScene(false);
    for (int i = 0; i < 200; ++i)
        Physics::Simulate(kDt);
    // The count is taken after 200 steps, so buffers that grow while the scene gets going are not
    // held against the steady state. Only the next 100 steps must add nothing.
    long long before = Allocations();
    for (int i = 0; i < 100; ++i)
        Physics::Simulate(kDt);
    EXPECT_EQ(Allocations() - before, 0);
}
} // namespace
} // namespace sky::test
