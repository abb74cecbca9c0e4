// What makes an aircraft look alive: the propeller and its blur stages, the rotor spin, the
// control surfaces, the landing gear, the jet exhaust and the night lights.
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "flight/AeroplaneControlSurfaceAnimator.h"
#include "flight/AeroplanePropellerAnimator.h"
#include "flight/AiAeroplaneController.h"
#include "flight/FlightTestSupport.h"
#include "flight/HeliRotorsAnimator.h"
#include "flight/JetParticleEffect.h"
#include "flight/LandingGear.h"
#include "flight/LandingGearAnimator.h"
#include "missions/Mission.h"
#include "missions/MissionsManager.h"
#include "missions/PlaneNightLightControl.h"
#include "support/LogCapture.h"

namespace sky::test
{
namespace
{
// Builds small aircraft out of bare objects and checks that their moving parts and lights follow
// the flight state. A test hangs parts under an aircraft, points an animator at them, sets
// throttle, input or altitude by hand, runs steps and then reads transforms, renderers or particle
// settings. Components are filled in before the first step, because several of them take their
// resting pose or full-throttle values from what they find at the start. Angles per step are
// compared with a rate times the fixed time step, so those tests measure between two steps and not
// from creation.
GameObject* Part(GameObject* parent, const char* name, bool renderer = false)
{
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    if (renderer)
    {
        g->AddComponent<MeshFilter>();
        g->AddComponent<MeshRenderer>();
    }
    return g;
}
} // namespace

TEST_F(FlightTest, ThePropellerShowsItsBladesUntilTheBlurStagesTakeOver)
{
    AeroplaneController* ac = MakeAircraft();
    GameObject* plane = ac->gameObject();
    GameObject* blades = Part(plane, "Propeller");
    // Two blades under one hub, so that hiding just the first would be noticed.
    GameObject* bladeA = Part(blades, "BladeA", true);
    GameObject* bladeB = Part(blades, "BladeB", true);
    GameObject* disc = Part(plane, "PropBlur", true);
    auto* p = plane->AddComponent<AeroplanePropellerAnimator>();
    p->m_PropellorModel = blades->transform();
    p->m_PropellorBlur = disc->transform();
    // Four textures give stages 0 to 3; stage 0 means the solid blades are shown and the disc is
    // hidden.
    p->m_PropellorBlurTextures = {"blur0", "blur1", "blur2", "blur3"};
    p->Awake(); // the references are set after creation here, as content sets them before
    EXPECT_EQ(disc->transform()->parent(), blades->transform()) << "the disc turns with the blades";
    struct Case
    {
        float throttle;
        int stage;
    };
    // The blades stay at 0.25, stage 1 shows at 0.4 and the last stage from 0.5 on. The closing
    // row drops from full throttle to 0.1, which proves that the change also runs backwards.
    for (Case c : {Case{0.25f, 0}, Case{0.4f, 1}, Case{0.5f, 3}, Case{1.0f, 3}, Case{0.1f, 0}})
    {
        SCOPED_TRACE(c.throttle);
        ac->Throttle = c.throttle;
        Steps(1);
        EXPECT_EQ(p->m_PropellorBlurState, c.stage);
        bool blurred = c.stage > 0;
        EXPECT_EQ(bladeA->GetComponent<MeshRenderer>()->enabled(), !blurred);
        EXPECT_EQ(bladeB->GetComponent<MeshRenderer>()->enabled(), !blurred) << "every blade, not only the first";
        EXPECT_EQ(disc->GetComponent<MeshRenderer>()->enabled(), blurred);
        if (blurred)
        {
            EXPECT_EQ(disc->GetComponent<MeshRenderer>()->sharedMaterial().texture,
                      p->m_PropellorBlurTextures[c.stage]);
        }
    }
    // The spin: m_MaxRpm x throttle x 60 degrees a second about the blades' own z.
    p->m_MaxRpm = 1;
    ac->Throttle = 0.5f;
    // One step at the new throttle passes before measuring, so the measured step runs wholly at
    // 0.5.
    Steps(1);
    float before = blades->transform()->localEulerAngles().z;
    Steps(1);
    // DeltaAngle gives the short way round, so a step that passes from 360 to 0 still measures a
    // small turn.
    float turned = Mathf::DeltaAngle(before, blades->transform()->localEulerAngles().z);
    // One turn a minute is 6 degrees a second, but the rule here is 60 per unit: 1 * 0.5 * 60 *
    // 0.02 = 0.6 degrees in a step.
    EXPECT_NEAR(turned, 1 * 0.5f * 60 * Time::kFixedDeltaTime, 1e-3f);
}

// A computer's aircraft turns its propeller by its own throttle.
TEST_F(FlightTest, AComputersPropellerTurnsWithItsThrottle)
{
    // Built by hand because MakeAircraft gives the player's controller.
    GameObject* plane = GameObject::Create("AiAircraft");
    plane->AddComponent<Rigidbody>()->SetUseGravity(false);
    AiAeroplaneController* ai = plane->AddComponent<AiAeroplaneController>();
    GameObject* blades = Part(plane, "Propeller");
    Part(blades, "Blade", true);
    auto* p = plane->AddComponent<AeroplanePropellerAnimator>();
    p->m_PropellorModel = blades->transform();
    p->m_PropellorBlurTextures = {"blur0", "blur1", "blur2", "blur3"};
    p->m_MaxRpm = 1;
    p->Awake();
    Steps(1); // its launch, which opens the throttle
    // The throttle is set after the launch step, which would otherwise overwrite it. The expected
    // turns are 0, 0.6 and 1.2 degrees a step.
    for (float throttle : {0.0f, 0.5f, 1.0f})
    {
        ai->Throttle = throttle;
        float before = blades->transform()->localEulerAngles().z;
        Steps(1);
        float turned = Mathf::DeltaAngle(before, blades->transform()->localEulerAngles().z);
        EXPECT_NEAR(turned, throttle * 60 * Time::kFixedDeltaTime, 1e-3f) << throttle;
        // No blur disc is assigned here, yet the stage still follows the throttle.
        EXPECT_EQ(p->m_PropellorBlurState, throttle < 0.5f ? 0 : 3) << throttle;
    }
}

TEST_F(FlightTest, TheRotorPartTurnsWithTheThrottle)
{
    AeroplaneController* ac = MakeAircraft();
    GameObject* hub = Part(ac->gameObject(), "Hub");
    auto* r = ac->gameObject()->AddComponent<HeliRotorsAnimator>();
    r->m_PropellorModel = hub->transform();
    r->m_MaxRpm = 2;
    ac->Throttle = 0.25f;
    Steps(1);
    float before = hub->transform()->localEulerAngles().z;
    Steps(1);
    // 2 * 0.25 * 60 * 0.02 = 0.6 degrees in one step, the same rule as for the propeller.
    EXPECT_NEAR(Mathf::DeltaAngle(before, hub->transform()->localEulerAngles().z), 2 * 0.25f * 60 * 0.02f, 1e-3f);
}

TEST_F(FlightTest, EachControlSurfaceDeflectsWithItsInput)
{
    using T = ControlSurface::Type;
    struct Case
    {
        T type;
        Vector3 expected; // for roll 0.5, pitch -0.25, yaw 1 and amount 20
    };
    // With amount 20 the aileron gives 20 * 0.5 = 10, and the elevator takes the pitch negated: 20
    // * 0.25 = 5. The two ruddervators mix yaw with pitch in opposite senses, 20 * (1 + 0.25) = 25
    // and 20 * (1 - 0.25) = 15. The faulty kinds turn about z instead of their usual axis.
    const Case cases[] = {
        {T::Aileron, {10, 0, 0}},
        {T::Elevator, {5, 0, 0}},
        {T::Rudder, {0, 20, 0}},
        {T::RuddervatorNegative, {0, 0, 25}},
        {T::RuddervatorPositive, {0, 0, 15}},
        {T::FaultyRudder, {0, 0, 25}},
        {T::FaultyElevator, {0, 0, 5}},
    };
    for (const Case& c : cases)
    {
        ControlSurface s;
        s.type = c.type;
        s.amount = 20;
        Vector3 d = s.Deflection(0.5f, -0.25f, 1);
        EXPECT_NEAR(d.x, c.expected.x, 1e-5f) << static_cast<int>(c.type);
        EXPECT_NEAR(d.y, c.expected.y, 1e-5f) << static_cast<int>(c.type);
        EXPECT_NEAR(d.z, c.expected.z, 1e-5f) << static_cast<int>(c.type);
    }

    // On an aircraft: eased from the resting pose towards the deflection.
    AeroplaneController* ac = MakeAircraft();
    GameObject* aileron = Part(ac->gameObject(), "Aileron");
    // The resting pose is not zero, so a deflection that replaced it instead of adding to it would
    // fail.
    aileron->transform()->SetLocalEulerAngles({0, 10, 0});
    auto* anim = ac->gameObject()->AddComponent<AeroplaneControlSurfaceAnimator>();
    ControlSurface s;
    s.transform = aileron->transform();
    s.amount = 20;
    s.type = T::Aileron;
    anim->m_ControlSurfaces.push_back(s);
    // A step with no input lets the animator start from the resting pose before the stick moves.
    Steps(1);
    ac->RollInput = 1;
    Steps(1);
    float early = Quaternion::Angle(aileron->transform()->localRotation(), Quaternion::Euler(0, 10, 0));
    // One step covers part of the 20 degrees: enough to see movement, less than half the way.
    EXPECT_GT(early, 0.5f);
    EXPECT_LT(early, 10) << "smoothed, not snapped";
    Seconds(3);
    // Rest first, then deflection, turns the surface about its own hinge. The other order would
    // turn it about the aircraft's axis and give a different pose here.
    Quaternion wanted = Quaternion::Euler(0, 10, 0) * Quaternion::Euler(20, 0, 0);
    EXPECT_LT(Quaternion::Angle(aileron->transform()->localRotation(), wanted), 0.1f);
}

TEST_F(FlightTest, TheGearGoesUpClimbingPastItsHeightAndDownDescendingBelowIt)
{
    AeroplaneController* ac = MakeAircraft();
    GameObject* plane = ac->gameObject();
    GameObject* leg = Part(plane, "Leg");
    auto* gearAnim = plane->AddComponent<LandingGearAnimator>();
    GearLeg l;
    l.transform = leg->transform();
    l.raisedRotation = {0, 0, 90};
    gearAnim->m_Legs.push_back(l);
    gearAnim->m_TransitionTime = 1;
    auto* gear = plane->AddComponent<LandingGear>();
    Steps(1);
    Rigidbody* rb = ac->GetRigidbody();
    using G = LandingGear::GearState;
    struct Step
    {
        float altitude, climb;
        G expected;
    };
    // Each row holds for a frame: Altitude is set by hand (the flight model is not flown).
    const Step steps[] = {{45, -2, G::Lowered}, {45, 2, G::Raised},      {45, -2, G::Raised},
                          {40, -2, G::Raised},  {39.9f, -2, G::Lowered}, {40, 2, G::Lowered}};
    for (const Step& s : steps)
    {
        ac->Altitude = s.altitude;
        rb->SetVelocity({0, s.climb, 30});
        World::Tick(1.0f / 60.0f);
        ac->Altitude = s.altitude;
        EXPECT_EQ(gear->m_State, s.expected) << s.altitude << " " << s.climb;
        // The animator receives the state as a number, so the order of the enum values matters to
        // it.
        EXPECT_EQ(gearAnim->GetInteger("GearState"), static_cast<int>(s.expected));
    }
    // Raised, the legs swing up over the transition time.
    ac->Altitude = 60;
    rb->SetVelocity({0, 2, 30});
    Steps(1);
    // An assertion, because the swing measured below means nothing if the gear has not gone up.
    ASSERT_EQ(gear->m_State, G::Raised);
    Seconds(0.5f);
    // Half of the one-second transition has passed; the wide window leaves room for the extra step
    // before it.
    EXPECT_GT(gearAnim->RaisedAmount(), 0.3f);
    EXPECT_LT(gearAnim->RaisedAmount(), 0.7f);
    ac->Altitude = 60;
    Seconds(1);
    // Exactly 1 after one and a half seconds, so the amount stops at the end of the swing.
    EXPECT_FLOAT_EQ(gearAnim->RaisedAmount(), 1);
    EXPECT_LT(Quaternion::Angle(leg->transform()->localRotation(), Quaternion::Euler(0, 0, 90)), 0.1f);
}

TEST_F(FlightTest, TheJetExhaustFollowsTheThrottle)
{
    AeroplaneController* ac = MakeAircraft();
    // The nozzle sits two levels below the aircraft, so looking at the direct parent alone would
    // not find the controller.
    GameObject* nozzle = Part(Part(ac->gameObject(), "Tail"), "Exhaust");
    auto* ps = nozzle->AddComponent<ParticleSystem>();
    // Lifetime, size and colour are set before the effect is added, as they are the values it must
    // reach at full throttle.
    ps->startLifetime = 0.5f;
    ps->startSize = 2;
    ps->startColor = Color(1, 0.6f, 0.2f, 1);
    auto* jet = nozzle->AddComponent<JetParticleEffect>();
    jet->minColour = Color(0.2f, 0.2f, 0.2f, 0);
    Steps(1);
    EXPECT_EQ(jet->m_Jet.Get(), ac) << "found up the parents";
    struct Case
    {
        float throttle, lifetime, size;
        Color colour;
    };
    // At half throttle everything is midway: lifetime 0.25, size (0.6 + 2) / 2 = 1.3, red (0.2 +
    // 1) / 2 = 0.6. A negative throttle gives the same as 0.
    for (Case c : {Case{0, 0, 0.6f, Color(0.2f, 0.2f, 0.2f, 0)}, Case{0.5f, 0.25f, 1.3f, Color(0.6f, 0.4f, 0.2f, 0.5f)},
                   Case{1, 0.5f, 2, Color(1, 0.6f, 0.2f, 1)}, Case{-0.2f, 0, 0.6f, Color(0.2f, 0.2f, 0.2f, 0)}})
    {
        SCOPED_TRACE(c.throttle);
        ac->Throttle = c.throttle;
        Steps(1);
        EXPECT_NEAR(ps->startLifetime, c.lifetime, 1e-5f);
        EXPECT_NEAR(ps->startSize, c.size, 1e-5f);
        EXPECT_NEAR(ps->startColor.r, c.colour.r, 1e-5f);
        EXPECT_NEAR(ps->startColor.g, c.colour.g, 1e-5f);
        // Blue is left out because it is 0.2 at both ends and could not show a difference.
        EXPECT_NEAR(ps->startColor.a, c.colour.a, 1e-5f);
    }

    LogCapture log;
    // An exhaust with no aircraft above it must log an error and get through the step; the text is
    // compared as it is written, leading space included.
    GameObject* stray = GameObject::Create("StrayExhaust");
    stray->AddComponent<ParticleSystem>();
    stray->AddComponent<JetParticleEffect>();
    Steps(1);
    EXPECT_TRUE(log.Contains(" AeroplaneContoller not found in object hierarchy", LogLevel::Error));
}

TEST_F(FlightTest, NightLightsComeOnForANightMissionTheFirstAircraftASecondLate)
{
    GameObject* manager = GameObject::Create("MissionsManager");
    auto* mm = manager->AddComponent<MissionsManager>();
    for (auto [name, timing] : {std::pair{"Dark", Enums::Timing::Night}, std::pair{"Bright", Enums::Timing::Day}})
    {
        Mission* m = GameObject::Create(name)->AddComponent<Mission>();
        m->name = name;
        m->Timing = timing;
        mm->mission.emplace_back(m);
    }
    // The missions are looked up by name, so the dictionary has to be built before one is made
    // current. An empty string means success.
    ASSERT_EQ(mm->ConvertToDictionary(), "");
    // The lights start in the state given, and callers pass the opposite of what they expect, so a
    // control that did nothing would fail.
    auto aircraftWithLights = [](bool lightsOn) {
        GameObject* plane = GameObject::Create("Plane");
        GameObject* lights = Part(plane, "NightLight");
        lights->SetActive(lightsOn);
        plane->AddComponent<PlaneNightLightControl>()->m_NightPlaneLight = lights;
        return lights;
    };
    mm->SetCurrentMission("Dark", false);
    StaticVariables::currentMissionName = "Dark";
    // Cleared so that the next aircraft counts as the first after launch and takes the delay.
    StaticVariables::oneTimeDelayDone = false;
    GameObject* first = aircraftWithLights(false);
    Steps(1);
    EXPECT_FALSE(first->activeSelf()) << "the first aircraft after launch waits";
    // Just past the one-second wait.
    Seconds(1.1f);
    EXPECT_TRUE(first->activeSelf());
    GameObject* second = aircraftWithLights(false);
    Steps(1);
    EXPECT_TRUE(second->activeSelf()) << "later ones at once";

    // Both the manager and the static name are changed together, to keep them on the same mission.
    mm->SetCurrentMission("Bright", false);
    StaticVariables::currentMissionName = "Bright";
    GameObject* day = aircraftWithLights(true);
    Steps(1);
    EXPECT_FALSE(day->activeSelf());
    // The name is static and would otherwise still point later tests at this mission.
    StaticVariables::currentMissionName.clear();
}
} // namespace sky::test
