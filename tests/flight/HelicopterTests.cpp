// The helicopter: lift fading with height, forward and backward input, the turn, the rotors'
// speeds, key input, and its pilot input reading the engine-force slider and the stick.
#include "engine/ui/Slider.h"
#include "flight/FlightTestSupport.h"
#include "flight/HeliRotor.h"
#include "flight/HelicopterController.h"
#include "flight/HelicopterInputController.h"

namespace sky::test
{
namespace
{
// Fixture that builds a helicopter body in code and, where asked, hangs rotors on it as child
// objects. Most tests write the stick vector or the engine force straight to the controller, run
// fixed steps and read back velocity, tilt, turn or rotor speed. The last two add the pilot input
// component and drive the same controller through the virtual axes instead. EffectiveHeight is
// 100, so a height in metres is also the percentage of lift lost.
class Helicopter : public FlightTest
{
public:
    // A bare helicopter body: no gravity unless asked, so each force shows on its own.
    static HelicopterController* Make(const Vector3& position, bool gravity = false, float mass = 2)
    {
        GameObject* g = GameObject::Create("Helicopter");
        g->SetLayer(Layer("Aircraft"));
        g->transform()->SetPosition(position);
        Rigidbody* rb = g->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        rb->SetUseGravity(gravity);
        g->AddComponent<BoxCollider>()->SetSize({2, 2, 8});
        HelicopterController* h = g->AddComponent<HelicopterController>();
        h->EffectiveHeight = 100;
        return h;
    }
    static HeliRotor* Rotor(HelicopterController* h, const char* name, HeliRotor::Axis axis)
    {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(h->transform(), false);
        HeliRotor* r = g->AddComponent<HeliRotor>();
        r->RotateAxis = axis;
        return r;
    }
};
} // namespace

// The lifting share is 1 - height / EffectiveHeight, held at 0 above that height: 50 m gives 0.5,
// and 160 m gives 0 instead of a downward -0.6.
TEST_F(Helicopter, LiftFadesWithHeightAndIsGoneAtTheEffectiveHeight)
{
    struct Case
    {
        float height;
        float share; // of the engine force that lifts
    };
    for (Case c : {Case{0, 1}, Case{50, 0.5f}, Case{100, 0}, Case{160, 0}})
    {
        SCOPED_TRACE(c.height);
        // A fresh world for each height, so the velocity comes from one step on a body that
        // started at rest.
        World::Clear();
        Physics::Init();
        HelicopterController* h = Make({0, c.height, 0});
        h->SetEngineForce(10);
        Steps(1);
        // One step of 0.02 s at 10 m/s^2 times the share (the force is per unit of mass).
        EXPECT_NEAR(h->Body()->velocity().y, 10 * c.share * Time::kFixedDeltaTime, 1e-3f);
    }
}

TEST_F(Helicopter, ForwardInputPushesAndTiltsBackwardOnlyTilts)
{
    // The two bodies stand 100 m apart, so they cannot touch, and at 500 m they are far above the
    // effective height, so no lift mixes with the thrust.
    HelicopterController* fwd = Make({0, 500, 0});
    HelicopterController* back = Make({100, 500, 0});
    fwd->hMove = {0, 1};
    back->hMove = {0, -1};
    Seconds(2);
    EXPECT_GT(fwd->Body()->velocity().z, 1) << "forward thrust";
    EXPECT_GT(fwd->hTilt.y, 0) << "nose down";
    Vector3 bv = back->Body()->velocity();
    EXPECT_NEAR(bv.z, 0, 1e-3f) << "no backward thrust";
    EXPECT_LT(back->hTilt.y, 0) << "nose up";
    float pitch = back->transform()->localEulerAngles().x;
    EXPECT_GT(pitch, 300) << "the body follows the tilt (nose up reads as 360 minus the angle)";
}

TEST_F(Helicopter, TheTurnWeakensAsForwardInputGrows)
{
    HelicopterController* hover = Make({0, 500, 0});
    HelicopterController* cruise = Make({100, 500, 0});
    hover->hMove = {1, 0};
    cruise->hMove = {1, 1};
    // Six seconds let hTurn settle to within 0.05 of its target. For x = 1 and y = 1 the formula
    // gives 1 + (0.5 - 1) * 1 = 0.5, half of the hovering turn.
    Seconds(6);
    // turn = TurnForce * (x + (x * (1.5 - |y|) - x) * y): 3 hovering, 1.5 at full forward input.
    EXPECT_NEAR(hover->hTurn, 3.0f, 0.05f);
    EXPECT_NEAR(cruise->hTurn, 1.5f, 0.05f);
    EXPECT_GT(hover->hTilt.x, 15) << "it banks into the turn";
}

TEST_F(Helicopter, RotorSpeedsFollowTheEngineForceWithinTheirLimit)
{
    HelicopterController* h = Make({0, 500, 0});
    h->StationayRotorSpeed = 2;
    h->MainRotorController = Rotor(h, "Main", HeliRotor::Axis::Y);
    h->SubRotorController = Rotor(h, "Tail", HeliRotor::Axis::X);
    struct Case
    {
        float force, main, tail;
    };
    // The main rotor runs at (force + StationayRotorSpeed) * 80 and the tail at half that factor,
    // 40. Force 10 gives 12 * 80 = 960 and 480. Force 100 would give 8160 and 4080, so both stop
    // at the limit of 3000. At force 0 the stationary speed keeps them turning.
    for (Case c : {Case{0, 160, 80}, Case{10, 960, 480}, Case{100, 3000, 3000}})
    {
        h->SetEngineForce(c.force);
        EXPECT_FLOAT_EQ(h->MainRotorController->RotarSpeed(), c.main) << c.force;
        EXPECT_FLOAT_EQ(h->SubRotorController->RotarSpeed(), c.tail) << c.force;
    }
    h->MainRotorController->SetRotarSpeed(-5);
    EXPECT_FLOAT_EQ(h->MainRotorController->RotarSpeed(), 0);
}

TEST_F(Helicopter, ARotorTurnsAboutItsAxisKeepingItsOtherAngles)
{
    HelicopterController* h = Make({0, 500, 0});
    HeliRotor* r = Rotor(h, "Main", HeliRotor::Axis::Y);
    r->transform()->SetLocalEulerAngles({0, 0, 10});
    r->SetRotarSpeed(90);
    Steps(1);
    // With the step before it this makes 1.02 s, so 90 degrees a second turn the rotor by up to
    // 91.8 degrees, inside the 2.5 degree margin.
    Seconds(1);
    Vector3 e = r->transform()->localEulerAngles();
    EXPECT_NEAR(e.y, 90, 2.5f);
    EXPECT_NEAR(e.z, 10, 0.01f);
    EXPECT_NEAR(r->rotateDegree, e.y, 0.01f);
}

TEST_F(Helicopter, KeysStepTheEngineAndMoveOnlyInTheAir)
{
    HelicopterController* h = Make({0, 500, 0});
    using K = HelicopterController::PressedKeyCode;
    // Set by hand: no step runs in this test, so the flag stays as written and OnKeyPressed is the
    // one thing that acts.
    h->IsOnGround = true;
    h->OnKeyPressed({K::SpeedUpPressed, K::ForwardPressed});
    EXPECT_FLOAT_EQ(h->EngineForce(), 0.1f);
    EXPECT_FLOAT_EQ(h->hMove.y, 0) << "on the ground the stick keys do nothing";
    h->OnKeyPressed({K::SpeedDownPressed});
    EXPECT_FLOAT_EQ(h->EngineForce(), 0) << "never below zero";
    h->IsOnGround = false;
    h->OnKeyPressed({K::ForwardPressed, K::LeftPressed});
    EXPECT_FLOAT_EQ(h->hMove.y, Time::kFixedDeltaTime);
    EXPECT_FLOAT_EQ(h->hMove.x, -Time::kFixedDeltaTime);
    // A call without keys moves the stick back towards the centre. It was one step of 0.02 away,
    // so one call is enough.
    h->OnKeyPressed({});
    EXPECT_FLOAT_EQ(h->hMove.y, 0) << "back to the centre";
}

TEST_F(Helicopter, ThePilotInputFliesItByTheSliderAndTheStick)
{
    HelicopterController* h = Make({0, 500, 0});
    h->MaxEngineForce = 20;
    GameObject* sliderObj = GameObject::Create("EngineForceSlider");
    Slider* slider = sliderObj->AddComponent<Slider>();
    slider->SetMaxValue(20);
    HelicopterInputController* input = h->gameObject()->AddComponent<HelicopterInputController>();
    input->EngineForceSlider = slider;
    EXPECT_FLOAT_EQ(CrossPlatformInputManager::GetAxis("Throttle"), -1) << "the engine starts at idle";
    struct Case
    {
        float axis, force;
    };
    // The axis runs from -1 to 1 and the force from 0 to the maximum: force = (axis + 1) / 2 * 20,
    // so axis 0 gives 10. The drag below goes the other way: 15 / 20 * 2 - 1 = 0.5.
    for (Case c : {Case{1, 20}, Case{0, 10}, Case{-1, 0}})
    {
        CrossPlatformInputManager::SetAxis("Throttle", c.axis);
        Steps(1);
        EXPECT_FLOAT_EQ(slider->value(), c.force) << "the slider shows the axis";
        EXPECT_FLOAT_EQ(h->EngineForce(), c.force);
    }
    // A drag of the slider writes the axis.
    slider->SetValue(15);
    EXPECT_FLOAT_EQ(CrossPlatformInputManager::GetAxis("Throttle"), 0.5f);
    Steps(1);
    EXPECT_FLOAT_EQ(h->EngineForce(), 15);

    CrossPlatformInputManager::SetAxis("Horizontal", -0.5f);
    CrossPlatformInputManager::SetAxis("Vertical", 0.75f);
    Steps(1);
    EXPECT_FALSE(h->IsOnGround);
    EXPECT_FLOAT_EQ(h->hMove.x, -0.5f);
    EXPECT_FLOAT_EQ(h->hMove.y, 0.75f);
}

TEST_F(Helicopter, OnTheGroundTheStickDoesNothing)
{
    MakeGround(0);
    // The box is 2 m high, so its underside starts 0.2 m above the ground and gravity settles it
    // well within the first second.
    HelicopterController* h = Make({0, 1.2f, 0}, true);
    h->gameObject()->AddComponent<HelicopterInputController>();
    Seconds(1);
    // Asserted, because the stick checks below mean nothing unless the body is known to have
    // landed.
    ASSERT_TRUE(h->IsOnGround);
    CrossPlatformInputManager::SetAxis("Vertical", 1);
    CrossPlatformInputManager::SetAxis("Horizontal", 1);
    Seconds(1);
    EXPECT_EQ(h->hMove.x, 0);
    EXPECT_EQ(h->hMove.y, 0);
    EXPECT_LT(h->Body()->velocity().Magnitude(), 0.5f);
}
} // namespace sky::test
