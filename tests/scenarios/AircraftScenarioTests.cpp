// Every aircraft of the catalogue on the airfield: each stands on its wheels where it is
// placed, each fixed-wing one takes off at full throttle without crashing, and they differ the way their table says;
// the helicopter lifts off with its engine-force slider and stays down without it; a scenario naming an aircraft that
// does not exist, or one the mission does not offer, is refused with a message.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/physics/WaterCollider.h"
#include "flight/HeliRotor.h"
#include "flight/HelicopterController.h"
#include "menus/PlaneCatalogue.h"
#include "missions/CutSceneManager.h"
#include "scenarios/ScenarioTestSupport.h"

namespace sky::test
{
namespace
{
class AircraftScenarios : public Scenarios
{
public:
    // The catalogue of the gameplay scene, read as --list-aircraft reads it.
    static std::vector<PlaneCatalogue::Plane> Catalogue()
    {
        EXPECT_TRUE(SceneManager::LoadSceneNow("GamePlay").IsOk());
        PlaneCatalogue* c = PlaneCatalogue::Existing();
        EXPECT_NE(c, nullptr);
        std::vector<PlaneCatalogue::Plane> out;
        if (c)
        {
            c->ReadTemplates();
            out = c->m_Planes;
        }
        World::Clear();
        return out;
    }
    ScenarioResult Fly(const std::string& json)
    {
        World::Clear();
        Physics::Init();
        ResetProcessState();
        Scenario s;
        EXPECT_EQ(ParseScenario(json, "aircraft.json", s), "");
        return RunScenario(s, "");
    }
    static std::string TakeOff(const std::string& aircraft, float seconds)
    {
        return R"({"scene": "airfield", "aircraft": ")" + aircraft + R"(", "duration": )" + std::to_string(seconds) +
               R"(, "inputs": [{"t": 0, "axis": "Throttle", "value": 1}, {"t": 0, "axis": "Vertical", "value": -0.15}]})";
    }
};
} // namespace

TEST_F(AircraftScenarios, EveryFixedWingAircraftTakesOffAtFullThrottleAndTheyDiffer)
{
    std::vector<PlaneCatalogue::Plane> planes = Catalogue();
    ASSERT_GE(planes.size(), 6u);
    std::map<std::string, ScenarioOutcome> flown;
    for (const PlaneCatalogue::Plane& p : planes)
    {
        if (p.isHelicopter)
            continue;
        SCOPED_TRACE(p.key);
        ScenarioResult r = Fly(TakeOff(p.key, 45));
        ASSERT_EQ(r.error, "");
        EXPECT_TRUE(r.outcome.hasTakenFlight);
        EXPECT_FALSE(r.outcome.planeCrashed);
        EXPECT_GT(r.outcome.maxAltitude, 100);
        flown[p.key] = r.outcome;
    }
    // The trainer is the yardstick: the aerobatic plane leaves the ground sooner, the heavy
    // cargo plane later, and the jet is by far the fastest.
    ASSERT_EQ(flown.count("ZI80"), 1u);
    EXPECT_LT(flown["Kestrel A2"].takeOffTime, flown["ZI80"].takeOffTime);
    EXPECT_GT(flown["Atlas C4"].takeOffTime, flown["ZI80"].takeOffTime + 2);
    for (const auto& [name, o] : flown)
        if (name != "Vortex X1")
        {
            EXPECT_GT(flown["Vortex X1"].speed, 1.3f * o.speed) << name;
        }
}

TEST_F(AircraftScenarios, EveryAircraftStandsOnItsWheelsWhereItIsPlaced)
{
    // The spawn point is one height for every aircraft, set for the trainer: an aircraft on
    // longer legs is raised until its wheels feel the runway, rather than left on its belly.
    for (const PlaneCatalogue::Plane& p : Catalogue())
    {
        SCOPED_TRACE(p.key);
        ScenarioResult r = Fly(R"({"scene": "airfield", "aircraft": ")" + p.key + R"(", "duration": 3})");
        ASSERT_EQ(r.error, "");
        EXPECT_TRUE(r.outcome.wheelsGrounded);
        EXPECT_FALSE(r.outcome.planeCrashed);
        EXPECT_LT(r.outcome.velocity.Magnitude(), 0.5f) << "it stands still";
    }
}

TEST_F(AircraftScenarios, TheReadmesFirstScenarioTakesEveryFixedWingAircraftOffWithoutACrash)
{
    // The README's first example as it stands (the brake held from 20 s, a press of a button
    // the airfield does not have), with each aircraft in turn.
    for (const PlaneCatalogue::Plane& p : Catalogue())
    {
        if (p.isHelicopter)
            continue;
        SCOPED_TRACE(p.key);
        ScenarioResult r = Fly(R"({"scene": "airfield", "aircraft": ")" + p.key + R"(", "duration": 60,
            "description": "any text",
            "inputs": [{"t": 0, "axis": "Throttle", "value": 1},
                       {"t": 20, "button": "Brake", "down": true},
                       {"t": 30, "press": "SpeedX2"}]})");
        ASSERT_EQ(r.error, "");
        EXPECT_TRUE(r.outcome.hasTakenFlight);
        EXPECT_FALSE(r.outcome.planeCrashed) << "crashed at " << r.outcome.crashTime;
    }
}

TEST_F(AircraftScenarios, TheHelicopterLiftsOffWithItsEngineForceSliderAndNotWithout)
{
    const std::string heli = PlaneCatalogue::kHelicopter;
    ScenarioResult idle = Fly(R"({"scene": "airfield", "aircraft": ")" + heli +
                              R"(", "duration": 8, "inputs": [{"t": 0, "axis": "Vertical", "value": 1}]})");
    ASSERT_EQ(idle.error, "");
    EXPECT_FALSE(idle.outcome.hasTakenFlight);
    EXPECT_TRUE(idle.outcome.wheelsGrounded);
    EXPECT_LT(idle.outcome.speed, 3) << "on the ground the stick does not move it";

    ScenarioResult up = Fly(R"({"scene": "airfield", "aircraft": ")" + heli +
                            R"(", "duration": 12, "inputs": [{"t": 0, "axis": "Throttle", "value": 1}]})");
    ASSERT_EQ(up.error, "");
    EXPECT_TRUE(up.outcome.hasTakenFlight);
    EXPECT_FALSE(up.outcome.planeCrashed);
    EXPECT_LT(up.outcome.takeOffTime, 3);
    EXPECT_GT(up.outcome.maxAltitude, 100);
    EXPECT_LT(std::fabs(up.outcome.position.z - (-980)), 5) << "straight up, from where it stood";
    HelicopterController* h = FindObjectOfType<HelicopterController>();
    ASSERT_NE(h, nullptr);
    EXPECT_GT(h->EngineForce(), 0.99f * h->MaxEngineForce);
    ASSERT_NE(h->MainRotorController.Get(), nullptr);
    EXPECT_GT(h->MainRotorController->RotarSpeed(), 1000) << "the rotors spin up";
}

TEST_F(AircraftScenarios, TheSeaplaneSettlesOnTheWaterWhereTheTrainerCrashesIntoIt)
{
    for (auto [name, water] : {std::pair{"Pelican SP", true}, std::pair{"ZI80", false}})
    {
        SCOPED_TRACE(name);
        World::Clear();
        Physics::Init();
        ResetProcessState();
        GameObject* sea = GameObject::Create("Sea");
        sea->SetTag("Water");
        sea->SetLayer(Layer("Water"));
        sea->AddComponent<WaterCollider>();
        auto prefab = Prefab::Load(std::string("aircraft/") + name);
        ASSERT_TRUE(prefab.IsOk()) << prefab.Error();
        // Gliding in just above the water, engine idle, as a landing ends.
        GameObject* g = Instantiate(**prefab, Vector3(0, 2.5f, 0), Quaternion::Identity());
        ASSERT_NE(g, nullptr);
        auto* ac = g->GetComponent<AeroplaneController>();
        EXPECT_EQ(ac->m_IsWaterPlane, water);
        Steps(1);
        ac->GetRigidbody()->SetVelocity(Vector3(0, -1, 30));
        Seconds(6);
        EXPECT_EQ(ac->PlaneCrashed, !water);
        EXPECT_EQ(ac->WaterCrashing, !water);
        if (water)
        {
            EXPECT_TRUE(ac->WheelsGrounded) << "on its floats";
            EXPECT_GT(g->transform()->position().y, 0.5f) << "on the water, not in it";
        }
    }
    Physics::SetGravity(StaticVariables::NormalGravity);
}

TEST_F(AircraftScenarios, AMissionStartedWithoutTheAircraftScreenGetsTheAircraftAPlayerWould)
{
    ASSERT_TRUE(SceneManager::LoadSceneNow(kMissionScene).IsOk());
    Steps(1);
    PlaneCatalogue* c = PlaneCatalogue::Existing();
    ASSERT_NE(c, nullptr);
    CutSceneManager* cs = CutSceneManager::Existing();
    ASSERT_NE(cs, nullptr);
    EXPECT_EQ(c->PrepareMissionAircraft({PlaneCatalogue::kHelicopter}), PlaneCatalogue::kHelicopter);
    EXPECT_EQ(cs->m_PlayerAircraft.Path(), "aircraft/" + PlaneCatalogue::kHelicopter);
    EXPECT_EQ(c->PrepareMissionAircraft({}), "ZI80") << "the stored choice, which a new game has as the ZI80";
    EXPECT_EQ(cs->m_PlayerAircraft.Path(), "aircraft/ZI80");
}

TEST_F(AircraftScenarios, AnUnknownOrUnofferedAircraftIsRefusedWithAMessage)
{
    ScenarioResult unknown = Fly(TakeOff("Spitfire", 1));
    EXPECT_NE(unknown.error.find("aircraft \"Spitfire\""), std::string::npos) << unknown.error;
    EXPECT_NE(unknown.error.find("--list-aircraft"), std::string::npos) << unknown.error;

    ScenarioResult wrong = Fly(R"({"mission": "MountainRescue", "aircraft": "ZI80", "duration": 5})");
    EXPECT_NE(wrong.error.find("does not offer the aircraft \"ZI80\""), std::string::npos) << wrong.error;
    EXPECT_NE(wrong.error.find(PlaneCatalogue::kHelicopter), std::string::npos) << wrong.error;
}
} // namespace sky::test
