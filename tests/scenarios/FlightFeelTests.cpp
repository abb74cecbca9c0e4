// How the first minutes of flying feel, played as whole-game scenarios: an aircraft left alone
// stays at rest, a closed throttle rolls out to a stop, a key tap is a small correction and a
// held key a full one, "PULL UP" warns of ground coming at the aircraft and not of the runway
// it takes off from or lands on, and what the player does while a mission is set up counts.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "cameras/AutoCam.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "flight/ControlsController.h"
#include "flight/WorldEdge.h"
#include "hud/GamePlayUIController.h"
#include "missions/Mission.h"
#include "missions/MissionsManager.h"
#include "scenarios/ScenarioTestSupport.h"

namespace sky::test
{
namespace
{
// The airfield's spawn point and the runway it stands on (x -18..18, z -1050..650).
const Vector3 kSpawn(0, 13.15f, -980);
constexpr float kRunwayHalfWidth = 18, kRunwayEnd = 650;

// Take off, climb to about 260 m and level out at 340, then hold `key` for `seconds` at t = 26.
std::string TapScenario(const char* key, float seconds)
{
    char text[768];
    std::snprintf(text, sizeof text, R"({"scene": "airfield", "duration": 30, "inputs": [
        {"t": 0, "axis": "Throttle", "value": 1}, {"t": 0, "axis": "Vertical", "value": -0.2},
        {"t": 20, "axis": "Vertical", "value": 0}, {"t": 20, "axis": "Throttle", "value": 0.4},
        {"t": 26, "key": "%s", "down": true}, {"t": %.3f, "key": "%s", "down": false}]})",
                  key, 26 + seconds, key);
    return text;
}
} // namespace

TEST_F(Scenarios, LeftAloneForAMinuteTheAircraftStaysAtRest)
{
    ScenarioOutcome o = Run("at_rest.json");
    EXPECT_FALSE(o.hasTakenFlight);
    EXPECT_FALSE(o.planeCrashed);
    EXPECT_TRUE(o.wheelsGrounded);
    EXPECT_LT(o.speed, 0.1f);
    EXPECT_LT(Vector3::Distance(Vector3(o.position.x, 0, o.position.z), Vector3(kSpawn.x, 0, kSpawn.z)), 0.05f)
        << o.position.x << ", " << o.position.z;
    EXPECT_LT(std::fabs(o.headingChange), 0.1f) << "it does not wander either";
}

TEST_F(Scenarios, WithTheThrottleClosedTheAircraftRollsOutAndStops)
{
    ScenarioOutcome o = Run("idle_rollout.json");
    EXPECT_FALSE(o.hasTakenFlight);
    EXPECT_FALSE(o.planeCrashed);
    EXPECT_TRUE(o.wheelsGrounded);
    EXPECT_LT(o.speed, 0.1f) << "stopped";
    EXPECT_LT(std::fabs(o.position.x), kRunwayHalfWidth);
    EXPECT_LT(o.position.z, kRunwayEnd) << "before the end of the runway";
}

// A key held for a moment moves the stick a little way, as a thumb would; only a key held for
// a second or more banks the aircraft as far as the stick goes (60 degrees in this scheme).
TEST_F(Scenarios, AKeyTapBanksTheAircraftByHowLongItIsHeld)
{
    struct Row
    {
        float seconds, minBank, maxBank;
    };
    // clang-format off
    const Row rows[] = {
        {0.1f,  0,  5},
        {0.3f,  5, 20},
        {0.5f, 15, 40},
        {1.0f, 40, 62},
        {2.0f, 50, 65},
    };
    // clang-format on
    float last = 0;
    for (const Row& r : rows)
    {
        ScenarioOutcome o = RunText(TapScenario("RightArrow", r.seconds));
        World::Clear();
        EXPECT_FALSE(o.planeCrashed) << r.seconds;
        EXPECT_GE(o.maxBank, r.minBank) << "a " << r.seconds << " s tap";
        EXPECT_LE(o.maxBank, r.maxBank) << "a " << r.seconds << " s tap";
        EXPECT_GT(o.maxBank, last) << "longer taps bank further";
        last = o.maxBank;
    }
}

TEST_F(Scenarios, PullUpStaysQuietThroughATakeOffAndALanding)
{
    for (const char* file : {"takeoff.json", "landing.json"})
    {
        ScenarioOutcome o = Run(file);
        World::Clear();
        EXPECT_TRUE(o.hasTakenFlight) << file;
        EXPECT_EQ(o.pullUpTime, -1) << file << ": shown for " << o.pullUpSeconds << " s";
    }
}

TEST_F(Scenarios, PullUpWarnsOfADiveInTime)
{
    for (const char* file : {"water_crash.json", "ground_crash.json"})
    {
        ScenarioOutcome o = Run(file);
        World::Clear();
        ASSERT_TRUE(o.planeCrashed) << file;
        ASSERT_GE(o.pullUpTime, 0) << file << ": no warning";
        EXPECT_GT(o.crashTime - o.pullUpTime, 0.8f)
            << file << ": warned " << o.crashTime - o.pullUpTime << " s before the crash";
    }
}

// The aircraft appears when the mission's set-up ends (1.5 s in); the throttle the player opens
// before that counts, and the camera waits at the spawn point instead of the world's origin.
TEST_F(Scenarios, WhatThePlayerDoesDuringAMissionsSetUpCounts)
{
    // A second into the set-up: no aircraft yet (the run says so), the world left as it is:
    // the loading cover is up, and no follow camera looks out from the world's origin.
    Scenario early;
    ASSERT_EQ(ParseScenario(R"({"mission": "FirstFlight", "duration": 1.0})", "early.json", early), "");
    EXPECT_NE(RunScenario(early, "").error.find("no aircraft"), std::string::npos);
    MissionsManager* mm = MissionsManager::Existing();
    ASSERT_NE(mm, nullptr);
    Mission* m = mm->GetCurrentMission();
    ASSERT_TRUE(m && m->SpawnPoint);
    GamePlayUIController* hud = GamePlayUIController::Existing();
    ASSERT_TRUE(hud && hud->LoadingPanelMenuLive);
    EXPECT_TRUE(hud->LoadingPanelMenuLive->activeInHierarchy()) << "the set-up is covered";
    if (AutoCam* cam = FindObjectOfType<AutoCam>())
    {
        EXPECT_LT(Vector3::Distance(cam->transform()->position(), m->SpawnPoint->position()), 1.0f)
            << "a camera of the set-up waits where the aircraft will be";
    }
    World::Clear();
    // The moment the aircraft is placed, the follow camera is with it.
    Scenario placed;
    ASSERT_EQ(ParseScenario(R"({"mission": "FirstFlight", "duration": 2.6})", "placed.json", placed), "");
    ScenarioResult at = RunScenario(placed, "");
    ASSERT_EQ(at.error, "");
    AutoCam* cam = FindObjectOfType<AutoCam>();
    ASSERT_NE(cam, nullptr);
    EXPECT_LT(Vector3::Distance(cam->transform()->position(), at.outcome.position), 5.0f)
        << "the camera starts where the aircraft is";
    World::Clear();

    struct Row
    {
        const char* what;
        const char* inputs;
        float throttleAxis; // where the player left it: -1 closed .. 1 full
    };
    const Row rows[] = {
        {"the throttle slider pushed up", R"([{"t": 0.1, "axis": "Throttle", "value": 1}])", 1},
        {"Shift held for 1.3 s (half a slider a second)",
         R"([{"t": 0.2, "key": "LeftShift", "down": true}, {"t": 1.5, "key": "LeftShift", "down": false}])", 0.3f},
    };
    for (const Row& r : rows)
    {
        ScenarioOutcome run =
            RunText(std::string(R"({"mission": "FirstFlight", "duration": 6, "inputs": )") + r.inputs + "}");
        EXPECT_NEAR(CrossPlatformInputManager::GetAxis("Throttle"), r.throttleAxis, 0.02f) << r.what;
        EXPECT_GT(run.speed, 20) << r.what << ": the aircraft is rolling";
        World::Clear();
    }
}
// A desktop without a tilt sensor: the toggle says what it will do, and after a click to the
// tilt scheme the keys still steer (the tilt reading of a level device does not hold the stick).
TEST_F(Scenarios, InTheTiltSchemeTheKeysStillSteerAndTheToggleSaysWhatItWillDo)
{
    std::string text = TapScenario("RightArrow", 1.0f);
    // The tilt scheme's own slider takes over the throttle when it shows: opened again after.
    text.insert(text.find("\"inputs\": [") + 11,
                R"({"t": 0.5, "press": "ControlToggle"}, {"t": 0.6, "axis": "Throttle", "value": 1}, )");
    ScenarioOutcome o = RunText(text);
    ControlsController* cc = ControlsController::Existing();
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->m_ControlType, Enums::ControlType::Tilt);
    ASSERT_NE(cc->m_ControlToggleHint.Get(), nullptr);
    EXPECT_EQ(cc->m_ControlToggleHint->text(), "Switch to JoyStick");
    EXPECT_EQ(cc->m_ControlTypeText->text(), "Tilt");
    EXPECT_TRUE(o.failedPresses.empty());
    EXPECT_GT(o.maxBank, 40) << "a second's key press banks the aircraft in the tilt scheme too";
}

// Flying straight out to sea: turned back at the edge of the world, before the sea ends.
TEST_F(Scenarios, AtTheEdgeOfTheWorldTheAircraftIsTurnedBack)
{
    std::string trace = ::testing::TempDir() + "world_edge.jsonl";
    ScenarioOutcome o = Run("world_edge.json", trace);
    WorldEdge* edge = WorldEdge::Current();
    ASSERT_NE(edge, nullptr) << "the airfield has an edge";
    EXPECT_FALSE(o.planeCrashed);
    EXPECT_GT(std::fabs(o.headingChange), 100) << "it came round";
    float farthest = 0;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);)
    {
        nlohmann::json step = nlohmann::json::parse(line);
        farthest = std::max(farthest, std::hypot(step["position"][0].get<float>(), step["position"][2].get<float>()));
    }
    EXPECT_GT(farthest, edge->radius) << "it got to the edge";
    EXPECT_LT(farthest, edge->radius + 400) << "and no further than a turn takes (the sea ends at 4500)";
    EXPECT_LT(Vector3(o.position.x, 0, o.position.z).Magnitude(), edge->radius) << "flying in again";
}
} // namespace sky::test
