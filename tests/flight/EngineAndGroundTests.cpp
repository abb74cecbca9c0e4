// Engine failure, the explosion, the ground-proximity warning and the airport haptic.
#include "flight/CameraNoise.h"
#include "flight/EngineBlownController.h"
#include "flight/ExplosionController.h"
#include "flight/FlightTestSupport.h"
#include "flight/GroundDistance.h"
#include "flight/GroundHitHapticCaller.h"
#include "flight/WorldEdge.h"
#include "hud/DashboardController.h"

namespace sky::test
{
namespace
{
// Pass false for an object that something should later show, and leave it true for one that should
// later be hidden, so that the final check proves a change.
GameObject* Child(GameObject* parent, const char* name, bool active = true)
{
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    g->SetActive(active);
    return g;
}
} // namespace

// Wires the controller by hand, then checks just before and just after its wait runs out. Every
// effect starts in the opposite state to the one expected, so a pass means the failure itself
// switched it.
TEST_F(FlightTest, TheEngineFailsAfterTheInitialWait)
{
    AeroplaneController* ac = MakeAircraft();
    GameController* gc = GameObject::Create("GameController")->AddComponent<GameController>();
    gc->aeroplaneController = ac;
    GameObject* dashObj = GameObject::Create("Dashboard");
    DashboardController* dash = dashObj->AddComponent<DashboardController>();
    dash->m_EngineLostWarning = Child(dashObj, "EngineLost", false);

    GameObject* plane = ac->gameObject();
    EngineBlownController* e = plane->AddComponent<EngineBlownController>();
    e->initialWait = 1.5f;
    GameObject* shaker = Child(plane, "Shaker");
    e->TurbulanceParent = shaker->transform();
    e->PlaneTurbulance = shaker->AddComponent<CameraNoise>();
    e->PlaneTurbulance->SetEnabled(false);
    GameObject* fan = Child(plane, "Propeller");
    e->AllFans.emplace_back(fan);
    e->FireParticles = Child(plane, "Fire", false);
    GameObject* sound = Child(plane, "FailureSound", false);
    e->AllSFX.emplace_back(sound);
    // The smoke hangs under the plane at first; the parent check below passes once the failure has
    // moved it under the shaker.
    GameObject* smoke = Child(plane, "WingSmoke", false);
    ac->m_WingSmokeObj = smoke;
    Steps(1);

    e->SetEngineBlownSFX(true);
    EXPECT_FALSE(sound->activeSelf()) << "before the failure the sounds are not touched";
    e->TriggerEngineBlow();
    // 1.4 s is short of the 1.5 s wait, and the further 0.2 s makes 1.6 s, so the failure has to
    // fall between the two checks.
    Seconds(1.4f);
    EXPECT_FALSE(e->EngineBlown);
    Seconds(0.2f);
    EXPECT_TRUE(e->EngineBlown);
    EXPECT_FALSE(fan->activeSelf());
    EXPECT_TRUE(e->FireParticles->activeSelf());
    EXPECT_TRUE(e->PlaneTurbulance->enabled());
    EXPECT_TRUE(sound->activeSelf());
    EXPECT_TRUE(dash->m_EngineLostWarning->activeSelf());
    EXPECT_EQ(smoke->transform()->parent(), shaker->transform()) << "effects shake with the body";

    // The call that did nothing before the failure now works both ways, so a pause can silence the
    // sounds and a resume can bring them back.
    e->SetEngineBlownSFX(false); // pause
    EXPECT_FALSE(sound->activeSelf());
    e->SetEngineBlownSFX(true); // resume
    EXPECT_TRUE(sound->activeSelf());
    e->StopTurbulance();
    EXPECT_FALSE(e->PlaneTurbulance->enabled());
}

// Runs the same crash twice, each time in a fresh world. Whether the explosion shows depends on
// the tag of the surface hit, while the lights go out in both cases.
TEST_F(FlightTest, TheExplosionShowsOnACrashButNotOnAWaterCrash)
{
    for (bool water : {false, true})
    {
        SCOPED_TRACE(water ? "water" : "ground");
        World::Clear();
        Physics::Init();
        // This event belongs to the class, not to one aircraft, so listeners from the first pass
        // are dropped before the second aircraft is built. Otherwise they could act on objects
        // that are gone.
        AeroplaneController::Crashed.Clear();
        AeroplaneController* ac = MakeAircraft();
        GameObject* boom = Child(ac->gameObject(), "Explosion");
        // The controller is handed just the lights, so the tag is its link to this object. It is
        // set before the controller is added, to be in place when the controller starts.
        boom->SetTag("ExplosionParticles");
        GameObject* lights = Child(ac->gameObject(), "Lights");
        ExplosionController* ex = ac->gameObject()->AddComponent<ExplosionController>();
        ex->m_Lights = lights;
        Steps(1);
        EXPECT_FALSE(boom->activeSelf()) << "hidden until a crash";
        // Child leaves the scale alone, so the 2 has to come from the controller.
        EXPECT_FLOAT_EQ(boom->transform()->localScale().x, 2);
        GameObject* surface = water ? GameObject::Create("Lake") : MakeGround(0);
        if (water)
            surface->SetTag("Water");
        ac->CrashMethodsCall(surface);
        EXPECT_EQ(boom->activeSelf(), !water);
        EXPECT_FALSE(lights->activeSelf());
    }
}

namespace
{
// A sensor 2 m above its rig's root (YOffset 2), the rig `height` above flat ground.
class GroundProximity : public FlightTest
{
protected:
    // The sensor sits on a rig of its own, so a test can place it at an exact height while the
    // velocity is set on the aircraft's body. The aircraft waits at 1000 m, away from the ground
    // and the rig.
    void SetUp() override
    {
        FlightTest::SetUp();
        MakeGround(0);
        ac = MakeAircraft({0, 1000, 0});
        rb = ac->GetComponent<Rigidbody>();
        GameController* gc = GameObject::Create("GameController")->AddComponent<GameController>();
        gc->aeroplaneController = ac;
        rig = GameObject::Create("Rig");
        GameObject* sensorObj = Child(rig, "GroundSensor");
        sensorObj->transform()->SetLocalPosition({0, 2, 0});
        sensor = sensorObj->AddComponent<GroundDistance>();
        sensor->layerMask = Layers::GetMask({"Ground"});
        // Height alone does not decide the warning: with this limit at 25, the table below expects
        // a warning from 250 m and silence at 8 m.
        sensor->WarningAltitude_Upper = 25;
    }
    // Takes the height of the rig's root, so the sensor is 2 m higher. The velocity is written
    // again on every call, because the step before may have changed it, and is zero when left out.
    void At(float height, const Vector3& velocity = {})
    {
        rig->transform()->SetPosition({0, height, 0});
        rb->SetVelocity(velocity);
        Steps(1);
    }
    AeroplaneController* ac = nullptr;
    Rigidbody* rb = nullptr;
    GameObject* rig = nullptr;
    GroundDistance* sensor = nullptr;
};
} // namespace

TEST_F(GroundProximity, ShowsTheHeightAndWarnsOnlyAfterTakeOff)
{
    At(98); // the ray starts at 100
    EXPECT_NEAR(sensor->DistanceToGround, 98, 1e-3f);
    At(0.5f); // ray distance 2.5: the offset is taken off
    EXPECT_NEAR(sensor->DistanceToGround, 0.5f, 1e-3f);
    At(-0.5f); // ray distance 1.5 is within YOffset: shown as it is
    EXPECT_NEAR(sensor->DistanceToGround, 1.5f, 1e-3f);

    // A positive pitch points down, so this sinks at 123 * sin 34, about 68.8 m/s. With the sensor
    // at 42 m the ground is about 0.6 s away, which leaves the flags as the reason for any silence
    // below.
    const Vector3 dive = Quaternion::Euler(34, 0, 0) * Vector3(0, 0, 123);
    At(40, dive);
    EXPECT_FALSE(sensor->warningOn) << "before take-off the warning never changes";
    ac->m_HasTakenFlight = true;
    At(40, dive);
    EXPECT_TRUE(sensor->warningOn);
    ac->WheelsGrounded = true;
    At(40, dive);
    EXPECT_FALSE(sensor->warningOn) << "grounded wheels keep the warning off";
    EXPECT_TRUE(ac->WheelsGrounded) << "and the sensor leaves the aircraft's flag alone";
    // Cleared first, so that the drop animation is the one thing left to silence the dive.
    ac->WheelsGrounded = false;
    StaticVariables::DropAnimActive = true;
    At(40, dive);
    EXPECT_FALSE(sensor->warningOn) << "no warning during a drop animation";
}

// Ground coming at the aircraft warns; ground it flies over or lands on does not.
TEST_F(GroundProximity, WarnsOfGroundAheadNotOfGroundBelow)
{
    At(100); // started
    ac->m_HasTakenFlight = true;
    // Time to impact is height over sink rate. The dive sinks at 68.8 m/s: 300 m gives 4.4 s and
    // no warning, 250 m gives 3.6 s and a warning. Time is not the sole test: the slow sink is 10
    // / (8 * sin 40), about 1.9 s away, yet stays silent because it closes at just 5 m/s.
    struct Row
    {
        const char* what;
        float height; // of the sensor above the ground
        float pitch;  // of the flight path, degrees down
        float speed;  // metres per second
        bool warns;
    };
    // clang-format off
    const Row rows[] = {
        {"a climb after take-off",           15, -8,  60, false},
        {"a low pass",                        8,  0,  80, false},
        {"a normal approach",                20,  3,  45, false},
        {"the flare over the runway",         3,  1,  40, false},
        {"a 34 degree dive at 400 from 70",  70, 34, 123, true},
        {"the same dive 4.4 s up",          300, 34, 123, false},
        {"the same dive 3.6 s up",          250, 34, 123, true},
        {"a steep descent",                  40, 10,  80, true},
        {"a slow steep sink",                10, 40,   8, false},
    };
    // clang-format on
    for (const Row& r : rows)
    {
        // Row heights are those of the sensor, while At places the root 2 m below it. The rows
        // share one sensor, so a quiet row after a warning also proves that the warning goes off
        // again.
        At(r.height - 2, Quaternion::Euler(r.pitch, 0, 0) * Vector3(0, 0, r.speed));
        EXPECT_EQ(sensor->warningOn, r.warns)
            << r.what << ": " << sensor->timeToImpact << " s away, closing at " << sensor->closureSpeed << " m/s";
    }
}

TEST_F(GroundProximity, WarnsOfAHillsideAheadInLevelFlight)
{
    At(100); // started
    ac->m_HasTakenFlight = true;
    GameObject* hill = GameObject::Create("Hill");
    hill->SetLayer(Layer("Ground"));
    // The box spans 0 to 100 m in height and its near face is at z = 390, so level flight at 62 m
    // meets it after 390 / 120 = 3.25 s, or 6.5 s at 60 m/s.
    hill->transform()->SetPosition({0, 50, 400});
    hill->AddComponent<BoxCollider>()->SetSize({400, 100, 20});
    At(60, {0, 0, 120});
    EXPECT_TRUE(sensor->warningOn) << "a wall 3.3 s ahead";
    At(60, {0, 0, 60});
    EXPECT_FALSE(sensor->warningOn) << "6.5 s ahead at half the speed: not yet";
    At(60, {120, 0, 0});
    EXPECT_FALSE(sensor->warningOn) << "flying along it";
}

TEST_F(FlightTest, TouchingAnAirportWhileFlyingGivesAHapticPulse)
{
    AeroplaneController* ac = MakeAircraft();
    GameObject* trigger = Child(ac->gameObject(), "MissionCollider");
    GroundHitHapticCaller* caller = trigger->AddComponent<GroundHitHapticCaller>();
    struct Row
    {
        const char* tag;
        bool flying;
        int pulses;
    };
    // The three airport tags pulse in flight; the same runway touched before take-off, or a
    // surface without such a tag, does not.
    for (Row r : {Row{"Airport", false, 0}, Row{"Airport", true, 1}, Row{"AirportParking", true, 1},
                  Row{"AirportLoading", true, 1}, Row{"Untagged", true, 0}})
    {
        Haptics::ResetCount();
        ac->m_HasTakenFlight = r.flying;
        GameObject* runway = MakeGround(0, r.tag);
        // The handler is called directly, so no physics step or real overlap is needed and one
        // call can give at most the one pulse expected.
        caller->OnTriggerEnter(runway->GetComponent<Collider>());
        EXPECT_EQ(Haptics::HeavyImpactCount(), r.pulses) << r.tag << (r.flying ? " flying" : " on the ground");
    }
}
// Warned when heading out near the edge, turned back the shorter way at it, handed back once
// the nose points in again.
TEST_F(FlightTest, TheEdgeOfTheWorldWarnsThenTurnsTheAircraftBack)
{
    AeroplaneController* ac = MakeAircraft();
    Rigidbody* rb = ac->GetComponent<Rigidbody>();
    WorldEdge* edge = GameObject::Create("Edge")->AddComponent<WorldEdge>();
    GameObject* warning = GameObject::Create("Warning");
    edge->warning = warning;
    // With these values the warning band begins at 1000 - 200 = 800 m from the centre: 500 is well
    // inside, 900 is in the band and 1010 is past the edge.
    edge->radius = 1000;
    edge->warnDistance = 200;
    Steps(1);
    ac->m_HasTakenFlight = true;
    // The order of the rows matters, because one WorldEdge carries its turn from row to row. The
    // side-on row keeps the bank of -0.6 begun by the row before it, the nose-in row ends that
    // turn, and the last row can then pick the other way.
    struct Row
    {
        const char* what;
        Vector3 position, velocity;
        bool warns, turns;
        float bank; // the stick it flies with while turned (sign: the way round)
    };
    // clang-format off
    const Row rows[] = {
        {"well inside, heading out",        {0, 200, 500},  {0, 0, 80},   false, false, 0},
        {"near the edge, heading out",      {0, 200, 900},  {0, 0, 80},   true,  false, 0},
        {"near the edge, heading in",       {0, 200, 900},  {0, 0, -80},  false, false, 0},
        {"near the edge, flying along it",  {0, 200, 900},  {80, 0, 0},   false, false, 0},
        {"at the edge, out and to the left",  {0, 200, 1010}, {-30, 0, 80}, true,  true,  -0.6f},
        {"still turning left, side on",       {0, 200, 1050}, {-80, 0, 0},  true,  true,  -0.6f},
        {"nose in again",                     {0, 200, 1050}, {-10, 0, -80}, false, false, 0},
        {"at the edge, out and to the right", {0, 200, 1010}, {30, 0, 80},  true,  true,  0.6f},
    };
    // clang-format on
    for (const Row& r : rows)
    {
        // No step runs inside the loop, so position and velocity stay exactly as the row gives
        // them. The rotation is left alone: the heading is told by the velocity.
        ac->transform()->SetPosition(r.position);
        rb->SetVelocity(r.velocity);
        // Watch comes before Steer, so that the steering answers to this row's position and not to
        // the last one's.
        edge->Watch(*ac);
        float h = 0, v = 0;
        bool steered = edge->Steer(*ac, h, v);
        EXPECT_EQ(edge->Warning(), r.warns) << r.what;
        EXPECT_EQ(warning->activeSelf(), r.warns) << r.what;
        EXPECT_EQ(steered, r.turns) << r.what;
        if (r.turns)
        {
            EXPECT_FLOAT_EQ(h, r.bank) << r.what;
        }
    }
}
} // namespace sky::test
