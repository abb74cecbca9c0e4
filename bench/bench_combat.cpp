// A combat mission's frame, headless and without drawing (what the simulation costs): the
// Squadron mission flown by the autopilot with eight computer-flown aircraft on their routes
// and ten homing missiles in flight at every frame (a missile that ends is replaced by a new
// one launched 1.5 km behind an aircraft). Each iteration is one 60 Hz frame of the game
// (World::Tick of 1/60 s: input, the physics steps with the flight models, pilots and
// missiles, the quests, the HUD, the autopilot). Counters: median and p95 frame time (ms),
// aircraft and missiles alive.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/GameTypes.h"
#include "autopilot/Autopilot.h"
#include "engine/content/Content.h"
#include "engine/core/Core.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "flight/AiAeroplaneController.h"
#include "flight/AircraftSpawner.h"
#include "menus/MissionLauncher.h"
#include "missions/Bullet.h"

using namespace sky;

namespace
{
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kAircraft = 8;
constexpr int kMissiles = 10;

const char* const kRoutes[] = {"missions/routes/Squadron1",      "missions/routes/Squadron2",
                               "missions/routes/Intercept0",     "missions/routes/DoubleTrouble0",
                               "missions/routes/DoubleTrouble1", "missions/routes/ShadowRun0",
                               "missions/routes/TankerLink0",    "missions/routes/SpyFlight0"};
const Vector3 kRouteAt[] = {{-900, 360, 900}, {900, 340, 600}, {0, 320, 1500},  {-400, 320, 1000},
                            {800, 360, 1700}, {500, 270, 900}, {300, 300, 900}, {-700, 300, 600}};

bool StartMission()
{
    RegisterGameTypes();
    Log::SetStderr(false);
    Content::SetRoot(SKYWARD_CONTENT_DIR);
    if (!Content::Install())
        return false;
    PlayerPrefs::OpenInMemory();
    Physics::Init();
    AircraftSpawner::TemplateOverride = "aircraft/Vortex X1";
    if (!SceneManager::LoadSceneNow("GamePlay"))
        return false;
    World::Tick(kFrame);
    if (!StartMissionWithoutMenus("Squadron").empty())
        return false;
    GameObject* pilot = GameObject::Create("Autopilot");
    pilot->AddComponent<Autopilot>();
    // The set-up, the take-off and the climb-out: the first target is up.
    for (int i = 0; i < 60 * 25; ++i)
        World::Tick(kFrame);
    return true;
}

std::vector<AiAeroplaneController*> Aircraft()
{
    std::vector<AiAeroplaneController*> out;
    for (AiAeroplaneController* ai : FindObjectsOfType<AiAeroplaneController>())
        if (!ai->Destroyed())
            out.push_back(ai);
    return out;
}

// Up to eight aircraft flying, ten missiles in flight.
void TopUp(const std::shared_ptr<Prefab>& missile, int& next)
{
    std::vector<AiAeroplaneController*> flying = Aircraft();
    for (size_t i = 0; flying.size() < static_cast<size_t>(kAircraft) && i < std::size(kRoutes); ++i)
    {
        size_t k = (static_cast<size_t>(next++) + i) % std::size(kRoutes);
        if (std::shared_ptr<Prefab> p = PrefabRef(kRoutes[k]).Get())
            Instantiate(*p, kRouteAt[k], Quaternion::Identity());
        flying = Aircraft();
    }
    size_t missiles = FindObjectsOfType<Bullet>().size();
    for (size_t i = missiles; i < static_cast<size_t>(kMissiles) && !flying.empty(); ++i)
    {
        AiAeroplaneController* target = flying[static_cast<size_t>(next++) % flying.size()];
        Vector3 at = target->transform()->position() - target->transform()->forward() * 1500 + Vector3(0, 40, 0);
        Instantiate(*missile, at, Quaternion::LookRotation(target->transform()->position() - at));
    }
}
} // namespace

static void BM_CombatFrame(benchmark::State& state)
{
    static bool started = StartMission();
    if (!started)
    {
        state.SkipWithError("the Squadron mission did not start");
        return;
    }
    std::shared_ptr<Prefab> missile = PrefabRef("missions/objects/Missile").Get();
    int next = 0;
    TopUp(missile, next);
    std::vector<double> ms;
    size_t aircraft = 0, missiles = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        TopUp(missile, next);
        aircraft += Aircraft().size();
        missiles += FindObjectsOfType<Bullet>().size();
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        World::Tick(kFrame);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty())
    {
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
        state.counters["aircraft"] = static_cast<double>(aircraft) / static_cast<double>(ms.size());
        state.counters["missiles"] = static_cast<double>(missiles) / static_cast<double>(ms.size());
    }
}
BENCHMARK(BM_CombatFrame)->Iterations(1200)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
