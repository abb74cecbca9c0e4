// Take-off detection, the pitch and roll lock before take-off, and the wheel watch.
#include "flight/ControlsController.h"
#include "flight/FlightTestSupport.h"
#include "flight/GameSpeedScaler.h"
#include "hud/GamePlayUIController.h"
#include "missions/Quest.h"

namespace sky::test
{
namespace
{
// Drives an aircraft through scripted heights, speeds and surfaces, and checks what the flight
// model and the game controller make of them. Two fixtures hang a StepDriver on the aircraft whose
// callback calls Move, so a test only changes a height or a speed and then steps the physics. The
// first group follows the take-off flag and its static event, counted by a listener component. The
// second follows the pitch and roll locks, which act on Move one frame after they change. The last
// tests use an aircraft with real wheel colliders and let it come down on ground or water.
class TakeOff : public FlightTest
{
protected:
    // A kinematic aircraft over flat ground whose height the test sets; Move runs every step.
    void SetUp() override
    {
        FlightTest::SetUp();
        MakeGround(0);
        ac = MakeAircraft({0, 3, 0});
        // Kinematic, so forces cannot carry the aircraft away from the height a test has just set.
        ac->GetComponent<Rigidbody>()->SetIsKinematic(true);
        ac->gameObject()->AddComponent<StepDriver>()->onStep = [this] { ac->Move(0, 0, 0, 0, false); };
    }
    // Exactly one step runs per call, so each call gives Move one altitude to judge, and a count
    // that changes belongs to that height.
    void HeightAndStep(float y)
    {
        ac->transform()->SetPosition({0, y, 0});
        Steps(1);
    }
    AeroplaneController* ac = nullptr;
    int takeOffs = 0;
};

// A subscriber for the static take-off event. The count pointer must be set before the event is
// raised, because Heard dereferences it unchecked. With clearFlight on, it also resets the flight
// flag from inside the callback, while the take-off is still being handled, and then needs ac too.
struct Listener : Behaviour
{
    SKY_COMPONENT(Listener)
    int* count = nullptr;
    bool clearFlight = false;
    Ref<AeroplaneController> ac;
    void Heard()
    {
        ++*count;
        if (clearFlight)
            ac->SetHasTakenFlight(false);
    }
};
} // namespace

TEST_F(TakeOff, TheEventIsRaisedOnceAtTheFirstCrossingOfTheFirstFlightLimit)
{
    Listener* l = GameObject::Create("Listener")->AddComponent<Listener>();
    l->count = &takeOffs;
    AeroplaneController::OnPlaneHasTakenFlight.Add(l, &Listener::Heard);

    HeightAndStep(3); // ray from 2 m above the origin: Altitude 5
    EXPECT_NEAR(ac->Altitude, 5, 1e-3f);
    EXPECT_FALSE(ac->m_HasTakenFlight);
    HeightAndStep(7.99f);
    EXPECT_FALSE(ac->m_HasTakenFlight) << "Altitude 9.99 is below the limit of 10";
    // 8 + 2 gives an altitude of exactly 10, so the limit itself already counts as take-off.
    HeightAndStep(8);
    EXPECT_TRUE(ac->m_HasTakenFlight);
    EXPECT_EQ(takeOffs, 1);
    // Down to altitude 5 and up to 32 again: the flag is still set, so this second climb is no
    // take-off.
    HeightAndStep(3);
    HeightAndStep(30);
    EXPECT_EQ(takeOffs, 1) << "later crossings do nothing";

    // The aircraft is already at 30 when the flag is cleared and stays there, so the next step
    // raises the event from the height alone, without a fresh climb through the limit.
    ac->SetHasTakenFlight(false);
    HeightAndStep(30);
    EXPECT_EQ(takeOffs, 2) << "a cleared flag raises the take-off again";
}

TEST_F(TakeOff, TheSpeedPanelAppearsOnlyWhenTheEventHasSubscribers)
{
    GameObject* hudObj = GameObject::Create("HUD");
    GameObject* speedPanel = GameObject::Create("SpeedXPanel");
    GameObject* boosterPanel = GameObject::Create("BoosterBtnsPanel");
    speedPanel->SetActive(false);
    boosterPanel->SetActive(false);
    GamePlayUIController* hud = hudObj->AddComponent<GamePlayUIController>();
    hud->m_SpeedXPanel = speedPanel;
    ControlsController* cc = hudObj->AddComponent<ControlsController>();
    cc->BoosterBtnsPanel = boosterPanel;

    for (bool subscribed : {false, true})
    {
        SCOPED_TRACE(subscribed ? "with a subscriber" : "without subscribers");
        speedPanel->SetActive(false);
        boosterPanel->SetActive(false);
        Listener* l = nullptr;
        if (subscribed)
        {
            l = GameObject::Create("Listener")->AddComponent<Listener>();
            l->count = &takeOffs;
            AeroplaneController::OnPlaneHasTakenFlight.Add(l, &Listener::Heard);
        }
        // In the second pass the aircraft still stands at 30 from the first. No step runs between
        // clearing the flag and moving down to 3, so the take-off cannot come early.
        ac->SetHasTakenFlight(false);
        HeightAndStep(3);
        // Set by hand after the low step, so that the false expected below must come from the
        // take-off step.
        ac->WheelsGrounded = true;
        HeightAndStep(30);
        EXPECT_TRUE(ac->m_HasTakenFlight);
        // Only the speed panel depends on a subscriber; the booster panel and the wheels flag
        // change in both passes.
        EXPECT_EQ(speedPanel->activeSelf(), subscribed);
        EXPECT_TRUE(boosterPanel->activeSelf());
        EXPECT_FALSE(ac->WheelsGrounded);
        if (l)
            AeroplaneController::OnPlaneHasTakenFlight.Remove(l, &Listener::Heard);
    }
}

// The counterpart of the test above: there take-off clears WheelsGrounded, here the callback has
// already withdrawn the flight flag and the wheels must keep their state. Only one step runs at
// 30, so the event is counted once.
TEST_F(TakeOff, ASubscriberThatClearsTheFlagLeavesTheWheelsAlone)
{
    Listener* l = GameObject::Create("Listener")->AddComponent<Listener>();
    l->count = &takeOffs;
    l->clearFlight = true;
    l->ac = ac;
    AeroplaneController::OnPlaneHasTakenFlight.Add(l, &Listener::Heard);
    HeightAndStep(3);
    ac->WheelsGrounded = true;
    HeightAndStep(30);
    EXPECT_EQ(takeOffs, 1);
    EXPECT_FALSE(ac->m_HasTakenFlight);
    EXPECT_TRUE(ac->WheelsGrounded);
}

TEST_F(TakeOff, WithoutGroundLayersTheAltitudeIsTheWorldHeight)
{
    ac->m_LayersToDetectAltitudeFrom = LayerMask::None();
    HeightAndStep(6);
    // With no layer for the ray to hit, the result is the plain y of 6, not the 8 that the ray's 2
    // m start would give over ground at 0.
    EXPECT_FLOAT_EQ(ac->Altitude, 6);
}

namespace
{
// Before take-off, the display speed decides the pitch lock. Aircraft 3 m over the ground (no
// take-off), flying at the display speed the test sets, with a pitch and roll input of 0.5.
class AccessLock : public FlightTest
{
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        MakeGround(0);
        gc = GameObject::Create("GameController")->AddComponent<GameController>();
        gc->m_UseAccessSettings = true;
        Quest* quest = GameObject::Create("Quest")->AddComponent<Quest>();
        quest->m_Mission = GameObject::Create("Mission")->AddComponent<Mission>();
        ac = MakeAircraft({0, 3, 0});
        Rigidbody* rb = ac->GetComponent<Rigidbody>();
        ac->gameObject()->AddComponent<StepDriver>()->onStep = [this, rb] {
            // The display speed is 3.25 times the velocity, so 250 needs about 76.9 forward. It is
            // set again before each Move, so nothing the last step did to the speed reaches the
            // rule.
            rb->SetVelocity({0, 0, displaySpeed / 3.25f});
            ac->transform()->SetPosition({0, height, 0});
            rb->SetPosition({0, height, 0});
            // Level every step, so a locked (zero) input also needs no levelling.
            ac->transform()->SetRotation(Quaternion::Identity());
            rb->SetRotation(Quaternion::Identity());
            rb->SetAngularVelocity({});
            // Inputs of 0.5 make a lock visible: a locked axis reads 0, a free one 0.5.
            ac->Move(0.5f, 0.5f, 0.5f, 0, false);
        };
        Steps(1); // starts: both flags set
        gc->aeroplaneController = ac;
    }
    // One frame: a physics step (Move with the flags of the last frame), then the rule.
    void Frame(float speed)
    {
        displaySpeed = speed;
        Steps(1);
    }
    GameController* gc = nullptr;
    AeroplaneController* ac = nullptr;
    float displaySpeed = 0;
    float height = 3;
};
} // namespace

TEST_F(AccessLock, PitchUnlocksAtDisplaySpeed250AndLocksAgainBelowBeforeTakeOff)
{
    EXPECT_TRUE(gc->noPitchAccess);
    EXPECT_TRUE(gc->noRollAccess);
    struct Row
    {
        float speed;
        bool pitchLocked;
    };
    // Going over the edge twice shows that the pitch lock follows the speed in both directions
    // before take-off, and that 250 itself is already enough.
    for (Row r : {Row{249, true}, Row{250, false}, Row{249, true}, Row{250, false}})
    {
        Frame(r.speed);
        EXPECT_EQ(gc->noPitchAccess, r.pitchLocked) << "display speed " << r.speed;
        EXPECT_TRUE(gc->noRollAccess) << "roll stays locked until take-off";
    }
    // The flight model honours the flags of the frame before.
    Frame(250);
    EXPECT_FLOAT_EQ(ac->PitchInput, 0.5f);
    // The roll lock holds the yaw at 0 as well, although Move is given 0.5 for it.
    EXPECT_FLOAT_EQ(ac->RollInput, 0.0f);
    EXPECT_FLOAT_EQ(ac->YawInput, 0.0f);
    // Two frames are needed: Move in the first still sees the open pitch, the rule then locks it,
    // and only the second Move gives 0.
    Frame(249);
    Frame(249);
    EXPECT_FLOAT_EQ(ac->PitchInput, 0.0f) << "locked: the input is 0 and level flight needs no levelling";
}

TEST_F(AccessLock, BothFlagsClearAtTakeOffAndStayClear)
{
    height = 30;
    // Altitude 32 is past the take-off limit while 100 is far below 250, so the pitch lock can
    // only have opened because of the take-off.
    Frame(100);
    EXPECT_TRUE(ac->m_HasTakenFlight);
    EXPECT_FALSE(gc->noPitchAccess);
    EXPECT_FALSE(gc->noRollAccess);
    height = 3;
    // Back at altitude 5 with the flag cleared and a speed of 100, the conditions are those that
    // kept both locks on before.
    ac->SetHasTakenFlight(false);
    Frame(100);
    EXPECT_FALSE(gc->noPitchAccess) << "once both are clear the rule is not evaluated again";
    EXPECT_FALSE(gc->noRollAccess);
    Frame(100);
    EXPECT_FLOAT_EQ(ac->RollInput, 0.5f);
}

TEST_F(AccessLock, WithoutAccessSettingsNothingIsLockedButTheMissionSwitchesStillApply)
{
    // SetUp left both locks on; with the setting off Move must pass the 0.5 through regardless.
    gc->m_UseAccessSettings = false;
    Frame(100);
    Frame(100);
    EXPECT_FLOAT_EQ(ac->PitchInput, 0.5f);
    EXPECT_FLOAT_EQ(ac->RollInput, 0.5f);
    gc->m_UseAccessSettings = true;
    gc->noPitchAccess = gc->noRollAccess = false;
    height = 30; // taken flight: the controller's own flags stay clear
    // The controller's own flags are clear here, so the zero roll and yaw below come from the
    // mission's switch, which leaves the pitch alone.
    Quest::Existing()->m_Mission->NoRollAccess = true;
    Frame(300);
    Frame(300);
    EXPECT_FLOAT_EQ(ac->RollInput, 0.0f);
    EXPECT_FLOAT_EQ(ac->YawInput, 0.0f);
    EXPECT_FLOAT_EQ(ac->PitchInput, 0.5f);
}

namespace
{
// Builds the aircraft, hands it back through ac, and returns the gear object that carries the
// wheels.
GameObject* WheeledAircraft(AeroplaneController*& ac, const Vector3& at)
{
    ac = FlightTest::MakeAircraft(at, true);
    GameObject* gear = GameObject::Create("Gear");
    gear->transform()->SetParent(ac->transform(), false);
    for (float x : {-1.0f, 1.0f})
    {
        GameObject* w = GameObject::Create("Wheel");
        w->transform()->SetParent(gear->transform(), false);
        // The wheel centre is 0.7 below the aircraft and the radius 0.3, so the tyre's lowest
        // point is 1 m below the origin. Placed at a height of 1.4, the aircraft starts with 0.4 m
        // of air under its wheels.
        w->transform()->SetLocalPosition({x, -0.7f, 0});
        WheelCollider* wc = w->AddComponent<WheelCollider>();
        wc->SetRadius(0.3f);
        wc->SetSpring(60);
        wc->SetDamper(8);
        wc->SetMass(0.05f);
    }
    return gear;
}
} // namespace

TEST_F(FlightTest, AWheelOnGroundGroundsTheAircraftAndForcesNormalGameSpeed)
{
    MakeGround(0);
    AeroplaneController* ac = nullptr;
    WheeledAircraft(ac, {0, 1.4f, 0});
    GameSpeedScaler* scaler = GameObject::Create("Speed")->AddComponent<GameSpeedScaler>();
    Steps(1);
    for (WheelCollider* w : ac->GetComponentsInChildren<WheelCollider>())
    {
        EXPECT_FLOAT_EQ(w->motorTorque, 0) << "wheels beneath a child roll freely: nothing drives them";
        EXPECT_FLOAT_EQ(w->brakeTorque, 0);
    }
    // Raised only after the first step, so the 1 expected below shows that the speed was brought
    // back during the ten steps.
    Time::SetTimeScale(3);
    Steps(10);
    EXPECT_TRUE(ac->WheelsGrounded);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    (void)scaler;
}

TEST_F(FlightTest, AWheelOnWaterCrashesALandPlaneButNotAWaterPlane)
{
    for (bool waterPlane : {false, true})
    {
        SCOPED_TRACE(waterPlane ? "water plane" : "land plane");
        // Each pass builds its own world and resets the statics, so the land plane's crash cannot
        // reach the water plane's pass.
        World::Clear();
        Physics::Init();
        StaticVariables::ResetStatics();
        GameObject* water = GameObject::Create("Lake");
        water->SetTag("Water");
        water->SetLayer(Layer("Water"));
        water->AddComponent<WaterCollider>();
        AeroplaneController* ac = nullptr;
        WheeledAircraft(ac, {0, 1.4f, 0});
        ac->m_IsWaterPlane = waterPlane;
        // A heading far from 0 shows that yRotation was really taken from the aircraft when it
        // crashed.
        ac->transform()->SetRotation(Quaternion::Euler(0, 123, 0));
        Steps(20);
        EXPECT_TRUE(ac->WheelsGrounded);
        EXPECT_EQ(ac->PlaneCrashed, !waterPlane);
        EXPECT_EQ(ac->WaterCrashing, !waterPlane);
        if (!waterPlane)
        {
            EXPECT_NEAR(ac->yRotation, 123, 0.5f);
        }
    }
}
} // namespace sky::test
