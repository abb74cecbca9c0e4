// Cost of one physics step of the player's aircraft in steady flight: the pilot input (which
// calls Move) and the wheel watch, with a count of heap allocations per step (expected 0).
// The ZI80 template is instantiated high above an empty world, so no wheel touches anything.
// And whole flights: the scenario files the tests fly (tests/scenarios/takeoff.json, turn.json,
// landing.json), each played through the scenario runner in the airfield scene.

#include "app/GameTypes.h"
#include "app/Scenario.h"
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "boosters/BoostersTypes.h"
#include "cameras/CamerasTypes.h"
#include "engine/content/Content.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "flight/AeroplaneController.h"
#include "flight/AeroplaneUserControl2Axis.h"
#include "flight/CrossPlatformInputManager.h"
#include "flight/FlightTypes.h"
#include "flight/Haptics.h"
#include "hud/HudTypes.h"
#include "menus/MenusTypes.h"
#include "missions/MissionsTypes.h"
#include "progress/StaticVariables.h"
#include "support/AllocationCounter.h"

using namespace sky;

namespace
{
struct FlyingAircraft
{
    AeroplaneController* ac = nullptr;
    AeroplaneUserControl2Axis* input = nullptr;
};

FlyingAircraft Setup()
{
    static bool registered = false;
    if (!registered)
    {
        registered = true;
        RegisterGameTypes();
        Log::SetStderr(false);
        Content::SetRoot(SKYWARD_CONTENT_DIR);
        Content::Install().IgnoreError(); // the flight below fails visibly without it
    }
    World::Clear();
    Physics::Init();
    FlyingAircraft f;
    std::shared_ptr<Prefab> prefab = Prefab::Load("aircraft/ZI80").ValueOr(nullptr);
    if (!prefab)
        return f;
    GameObject* plane = Instantiate(*prefab, Vector3(0, 1500, 0), Quaternion::Identity());
    f.ac = plane->GetComponent<AeroplaneController>();
    f.input = plane->GetComponent<AeroplaneUserControl2Axis>();
    CrossPlatformInputManager::SetAxis("Throttle", 0.6f);
    CrossPlatformInputManager::SetAxis("Horizontal", 0.1f);
    CrossPlatformInputManager::SetAxis("Vertical", -0.05f);
    World::Tick(Time::kFixedDeltaTime); // starts
    f.ac->GetRigidbody()->SetVelocity({0, 0, 90});
    for (int i = 0; i < 50; ++i)
        World::Tick(Time::kFixedDeltaTime);
    return f;
}

void BM_AircraftPhysicsStep(benchmark::State& state)
{
    FlyingAircraft f = Setup();
    if (!f.ac || !f.input)
    {
        state.SkipWithError("the ZI80 template did not load");
        return;
    }
    // Steps first, so that what is made while the new body settles (the physics world rebuilds
    // it a few times in its first hundred or so queries) is not counted as steady flight.
    for (int i = 0; i < 300; ++i)
    {
        f.input->FixedUpdate();
        f.ac->FixedUpdate();
    }
    long long before = sky::test::Allocations();
    for (auto _ : state)
    {
        f.input->FixedUpdate(); // reads the axes and calls Move
        f.ac->FixedUpdate();    // the wheel watch
        benchmark::DoNotOptimize(f.ac->Altitude);
    }
    long long allocations = sky::test::Allocations() - before;
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    World::Clear();
}
BENCHMARK(BM_AircraftPhysicsStep);
// A fixed count, to compare with the empty loop below.
BENCHMARK(BM_AircraftPhysicsStep)->Iterations(113125);

// The same loop with nothing in it: what the benchmark harness itself allocates around a run,
// to read the counter above against.
void BM_EmptyLoop(benchmark::State& state)
{
    long long before = sky::test::Allocations();
    int x = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(++x);
    state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(sky::test::Allocations() - before) /
                                                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_EmptyLoop)->Iterations(113125);

// The same aircraft through the whole frame loop: one frame = one physics step (simulation
// included) plus the per-frame behaviours of the aircraft.
void BM_AircraftFrame(benchmark::State& state)
{
    FlyingAircraft f = Setup();
    if (!f.ac)
    {
        state.SkipWithError("the ZI80 template did not load");
        return;
    }
    long long before = sky::test::Allocations();
    for (auto _ : state)
    {
        World::Tick(Time::kFixedDeltaTime);
        if (f.ac->transform()->position().y < 500)
        {
            // Keep it in steady flight however long the run.
            f.ac->transform()->SetPosition({0, 1500, 0});
            f.ac->GetRigidbody()->SetPosition({0, 1500, 0});
        }
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(sky::test::Allocations() - before) /
                                                            static_cast<double>(state.iterations()));
    World::Clear();
}
BENCHMARK(BM_AircraftFrame);

// One whole scenario flight per iteration, from the file the scenario tests play; the counters
// are the physics steps flown and the game seconds per real second.
void BM_ScenarioFlight(benchmark::State& state, const char* file)
{
    Setup(); // the types and content, once
    World::Clear();
    Scenario scenario;
    if (std::string err = LoadScenarioFile(std::string(SKYWARD_SCENARIO_DIR) + "/" + file, scenario); !err.empty())
    {
        state.SkipWithError(err.c_str());
        return;
    }
    UI::Init();
    int steps = 0;
    float gameSeconds = 0;
    for (auto _ : state)
    {
        World::Clear();
        Physics::Init();
        CrossPlatformInputManager::Reset();
        StaticVariables::ResetStatics();
        Time::SetTimeScale(1);
        Haptics::ResetCount();
        ScenarioResult r = RunScenario(scenario, "");
        if (!r.error.empty())
        {
            state.SkipWithError(r.error.c_str());
            break;
        }
        steps = r.outcome.steps;
        gameSeconds = r.outcome.time;
    }
    state.counters["steps"] = steps;
    state.counters["game_s_per_s"] =
        benchmark::Counter(gameSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    World::Clear();
    UI::Shutdown();
}
BENCHMARK_CAPTURE(BM_ScenarioFlight, takeoff, "takeoff.json")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScenarioFlight, turn, "turn.json")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScenarioFlight, landing, "landing.json")->Unit(benchmark::kMillisecond);
} // namespace
