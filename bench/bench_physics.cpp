// Cost of one physics step in a scene like a mission's: an aircraft (1200 kg, four wheels)
// taxiing and taking thrust over a 2 km height-field terrain, 30 other bodies (boxes and
// balls) on the hills, and 50 trigger volumes (checkpoints, airfield zones, coins).
//
//   Settled:  the bodies have come to rest and sleep; the aircraft rolls through the triggers.
//   Tumbling: the bodies are thrown up again every second, so all of them stay awake and
//             keep hitting the terrain and each other.

#include <benchmark/benchmark.h>

#include "engine/core/Core.h"
#include "engine/core/Terrain.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelCollider.h"

namespace
{
using namespace sky;
constexpr float kDt = Time::kFixedDeltaTime;

struct Scene
{
    Rigidbody* aircraft = nullptr;
    std::vector<Rigidbody*> bodies;
    RandomSource rnd{5};
};

Scene Build()
{
    World::Clear();
    Log::SetStderr(false);
    Physics::Init();
    Scene s;
    GameObject* land = GameObject::Create("Land");
    auto* terrain = land->AddComponent<Terrain>();
    terrain->desc.sizeX = terrain->desc.sizeZ = 2000;
    terrain->desc.resolution = 129;
    terrain->desc.hillHeight = 120;
    terrain->desc.flatZones.push_back({Vector3(0, 8, 0), Vector2(60, 1200), 0, 80});
    terrain->Rebuild();
    land->AddComponent<TerrainCollider>();

    GameObject* plane = GameObject::Create("Aircraft");
    plane->transform()->SetPosition({0, 9, -500});
    s.aircraft = plane->AddComponent<Rigidbody>();
    s.aircraft->SetMass(1200);
    GameObject* hull = GameObject::Create("PlaneCollider");
    hull->transform()->SetParent(plane->transform(), false);
    hull->transform()->SetLocalPosition({0, 0.6f, 0});
    hull->AddComponent<BoxCollider>()->SetSize({2, 1, 6});
    GameObject* wing = GameObject::Create("Wing");
    wing->transform()->SetParent(plane->transform(), false);
    wing->transform()->SetLocalPosition({0, 1.0f, 0.5f});
    wing->AddComponent<BoxCollider>()->SetSize({10, 0.2f, 1.5f});
    GameObject* sensor = GameObject::Create("PlaneMissionCollider");
    sensor->transform()->SetParent(plane->transform(), false);
    auto* trigger = sensor->AddComponent<SphereCollider>();
    trigger->SetRadius(4);
    trigger->SetIsTrigger(true);
    const Vector3 wheels[] = {{0, 0, 2.5f}, {-1.5f, 0, -0.8f}, {1.5f, 0, -0.8f}, {0, 0, -2.8f}};
    for (const Vector3& p : wheels)
    {
        GameObject* g = GameObject::Create("Wheel");
        g->transform()->SetParent(plane->transform(), false);
        g->transform()->SetLocalPosition(p);
        auto* w = g->AddComponent<WheelCollider>();
        w->SetRadius(0.35f);
        w->SetSpring(50000);
        w->SetDamper(5000);
        w->motorTorque = 0.18f;
    }

    for (int i = 0; i < 30; ++i)
    {
        GameObject* g = GameObject::Create("Crate");
        Vector3 p(s.rnd.Range(-400.0f, 400.0f), 0, s.rnd.Range(-400.0f, 400.0f));
        p.y = terrain->SampleHeight(p) + s.rnd.Range(1.0f, 10.0f);
        g->transform()->SetPositionAndRotation(p, s.rnd.Rotation());
        if (i % 2)
            g->AddComponent<BoxCollider>()->SetSize({s.rnd.Range(0.5f, 2.0f), s.rnd.Range(0.5f, 2.0f), 1});
        else
            g->AddComponent<SphereCollider>()->SetRadius(s.rnd.Range(0.3f, 1.0f));
        auto* rb = g->AddComponent<Rigidbody>();
        rb->SetMass(s.rnd.Range(1.0f, 50.0f));
        s.bodies.push_back(rb);
    }
    for (int i = 0; i < 50; ++i)
    {
        GameObject* g = GameObject::Create("Checkpoint");
        // Half along the runway where the aircraft rolls, half in the sky.
        Vector3 p =
            i % 2 ? Vector3(s.rnd.Range(-15.0f, 15.0f), 10, -450.0f + i * 18.0f)
                  : Vector3(s.rnd.Range(-800.0f, 800.0f), s.rnd.Range(150.0f, 400.0f), s.rnd.Range(-800.0f, 800.0f));
        g->transform()->SetPosition(p);
        auto* c = g->AddComponent<BoxCollider>();
        c->SetSize({12, 8, 2});
        c->SetIsTrigger(true);
    }
    return s;
}

void Drive(Scene& s)
{
    Rigidbody* rb = s.aircraft;
    rb->AddForce(rb->transform()->forward() * 2400.0f);
    if (rb->position().z > 500) // end of the runway: back to its start, as a new take-off run
    {
        rb->SetPosition({0, 9, -500});
        rb->SetVelocity({});
    }
}

void BM_PhysicsStepSettled(benchmark::State& state)
{
    Scene s = Build();
    for (int i = 0; i < 300; ++i)
    {
        Drive(s);
        Physics::Simulate(kDt);
    }
    for (auto _ : state)
    {
        Drive(s);
        Physics::Simulate(kDt);
    }
    int awake = 0;
    for (Rigidbody* b : s.bodies)
        awake += b->IsSleeping() ? 0 : 1;
    state.counters["awakeBodies"] = awake;
    World::Clear();
}
BENCHMARK(BM_PhysicsStepSettled)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepTumbling(benchmark::State& state)
{
    Scene s = Build();
    int step = 0;
    auto toss = [&] {
        if (step++ % 50 != 0)
            return;
        for (Rigidbody* b : s.bodies)
        {
            b->SetVelocity({s.rnd.Range(-5.0f, 5.0f), s.rnd.Range(4.0f, 8.0f), s.rnd.Range(-5.0f, 5.0f)});
            b->SetAngularVelocity(s.rnd.InsideUnitSphere() * 3.0f);
        }
    };
    for (int i = 0; i < 100; ++i)
    {
        toss();
        Drive(s);
        Physics::Simulate(kDt);
    }
    for (auto _ : state)
    {
        toss();
        Drive(s);
        Physics::Simulate(kDt);
    }
    World::Clear();
}
BENCHMARK(BM_PhysicsStepTumbling)->Unit(benchmark::kMicrosecond);
} // namespace
