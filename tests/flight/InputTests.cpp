// The chain from the controls to the flight model: virtual axes, the two-axis pilot input,
// joystick, tilt, throttle slider, brake, control schemes and the game-speed multiplier.
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/Scrollbar.h"
#include "flight/AeroplaneUserControl2Axis.h"
#include "flight/BrakeButton.h"
#include "flight/ControlsController.h"
#include "flight/FlightTestSupport.h"
#include "flight/GameSpeedScaler.h"
#include "flight/InputAxisScrollbar.h"
#include "flight/Joystick.h"
#include "flight/TiltInput.h"
#include "menus/SceneController.h"

namespace sky::test
{
using Input2 = FlightTest;

// Reading an axis has a side effect: a missing one is registered with value 0, so AxisExists turns
// true after GetAxis. ClearAll removes the axes but leaves button states alone, so a held brake
// survives it.
TEST_F(Input2, ReadingAMissingAxisCreatesItAtZeroAndClearAllKeepsButtons)
{
    EXPECT_FALSE(CrossPlatformInputManager::AxisExists("Horizontal"));
    EXPECT_EQ(CrossPlatformInputManager::GetAxis("Horizontal"), 0);
    EXPECT_TRUE(CrossPlatformInputManager::AxisExists("Horizontal"));
    CrossPlatformInputManager::SetAxisNegative("Vertical");
    EXPECT_EQ(CrossPlatformInputManager::GetAxis("Vertical"), -1);
    CrossPlatformInputManager::SetButtonDown("Brake");
    CrossPlatformInputManager::ClearAll();
    EXPECT_FALSE(CrossPlatformInputManager::AxisExists("Vertical"));
    EXPECT_TRUE(CrossPlatformInputManager::GetButton("Brake"));
}

namespace
{
struct TwoAxisRow
{
    const char* what;
    // The virtual axes as the controls would leave them, each from -1 to 1.
    float horizontal, vertical, throttleAxis;
    // The state of the flight model just before the measured step, angles in radians.
    float rollAngleBefore, pitchAngleBefore, throttleBefore;
    // What the pilot input must hand to the model in that step.
    float RollInput, PitchInput, YawInput, ThrottleInput;
};
// Full stick asks for 80 degrees of bank or pitch, about 1.396 radians.
const float k80 = 80 * Mathf::Deg2Rad;
// Roll and pitch inputs are stick * k80 minus the present angle, clamped to 1: half stick from
// level gives 0.698, full stick would give 1.396 and becomes 1. Yaw is 0.7 times the raw
// horizontal stick, so 0.25 gives 0.175 even when no roll is left to make. The throttle input is
// (axis + 1) / 2 minus the present throttle: axis 1 at 0.3 gives 0.7, axis -1 gives -0.3.
const TwoAxisRow kTwoAxis[] = {
    {"stick half right, quarter forward, throttle slider in the middle", 0.5f, 0.25f, 0, 0, 0, 0, 0.5f * k80,
     0.25f * k80, 0.35f, 0.5f},
    {"full right: the angle error clamps at 1, yaw from the raw stick", 1, 0, 0, 0, 0, 0.5f, 1, 0, 0.7f, 0},
    {"stick centred in a 30 degree bank: the error levels the wings", 0, 0, 0, -0.5236f, 0, 0.5f, 0.5236f, 0, 0, 0},
    {"target bank already reached: no roll input left (then the model levels)", 0.25f, 0, 0, 0.25f * k80, 0, 0.5f, 0, 0,
     0.175f, 0},
    {"slider at the top with the throttle at 0.3", 0, 0, 1, 0, 0, 0.3f, 0, 0, 0, 0.7f},
    {"slider at the bottom with the throttle at 0.3", 0, 0, -1, 0, 0, 0.3f, 0, 0, 0, -0.3f},
    {"nose 10 degrees down and the stick centred", 0, 0, 0, 0, 0.1745f, 0.5f, 0, -0.1745f, 0, 0},
};
} // namespace

TEST_F(Input2, TwoAxisInputSendsTheAngleErrorAndTheThrottleTarget)
{
    for (const TwoAxisRow& r : kTwoAxis)
    {
        SCOPED_TRACE(r.what);
        World::Clear();
        Physics::Init();
        AeroplaneController* ac = MakeAircraft();
        AeroplaneUserControl2Axis* input = ac->gameObject()->AddComponent<AeroplaneUserControl2Axis>();
        // Lets the components start first. The attitude, speed and angles are written after this
        // step, so that it cannot disturb them.
        Steps(1);
        Rigidbody* rb = ac->GetComponent<Rigidbody>();
        ac->transform()->SetRotation(Quaternion::Identity());
        rb->SetRotation(Quaternion::Identity());
        rb->SetAngularVelocity({});
        rb->SetVelocity({0, 0, 50});
        // Written by hand while the body itself is level. The expected errors come from these
        // values, so the input has to read them before the model works the angles out again from
        // the attitude.
        ac->RollAngle = r.rollAngleBefore;
        ac->PitchAngle = r.pitchAngleBefore;
        ac->Throttle = r.throttleBefore;
        // The axes are process-wide and outlive World::Clear, so all three are written for every
        // row.
        CrossPlatformInputManager::SetAxis("Horizontal", r.horizontal);
        CrossPlatformInputManager::SetAxis("Vertical", r.vertical);
        CrossPlatformInputManager::SetAxis("Throttle", r.throttleAxis);
        Steps(1);
        EXPECT_NEAR(input->yaw, r.YawInput, 1e-4f);
        EXPECT_NEAR(ac->YawInput, r.YawInput, 1e-4f);
        EXPECT_NEAR(ac->ThrottleInput, r.ThrottleInput, 1e-4f);
        // Inputs of exactly 0 are levelled by the model from the (level) attitude: still 0.
        EXPECT_NEAR(ac->RollInput, r.RollInput, 1e-3f);
        EXPECT_NEAR(ac->PitchInput, r.PitchInput, 1e-3f);
    }
}

TEST_F(Input2, TheBrakeButtonHoldsBrakePullsBothSlidersBackToIdleAndOpensTheAirBrakes)
{
    GameObject* controls = GameObject::Create("Controls");
    ControlsController* cc = controls->AddComponent<ControlsController>();
    Scrollbar* joyThrottle = GameObject::Create("JoyThrottle")->AddComponent<Scrollbar>();
    Scrollbar* tiltThrottle = GameObject::Create("TiltThrottle")->AddComponent<Scrollbar>();
    cc->m_JoyStickControls.m_Throttle = joyThrottle;
    cc->m_TiltControls.m_Throttle = tiltThrottle;
    AeroplaneController* ac = MakeAircraft();
    ac->gameObject()->AddComponent<AeroplaneUserControl2Axis>();
    Steps(1);
    EXPECT_FLOAT_EQ(joyThrottle->value(), 0) << "a new flight starts with the throttle closed";

    // Back to idle from above it; a throttle closed below idle stays where it is.
    struct Row
    {
        float before, after;
    };
    // The result is the smaller of the old value and 0.2: 0.9 drops to 0.2, while 0.1 stays, so
    // braking cannot open a throttle.
    for (Row r : {Row{0.9f, 0.2f}, Row{0.6f, 0.2f}, Row{0.2f, 0.2f}, Row{0.1f, 0.1f}, Row{0, 0}})
    {
        joyThrottle->SetValue(r.before);
        tiltThrottle->SetValue(r.before);
        // Press changes the button and both sliders at once, whichever scheme is in use. The air
        // brakes follow one step later, when the pilot input has run.
        BrakeButton::Press();
        EXPECT_TRUE(CrossPlatformInputManager::GetButton("Brake"));
        EXPECT_FLOAT_EQ(joyThrottle->value(), r.after) << r.before;
        EXPECT_FLOAT_EQ(tiltThrottle->value(), r.after) << r.before;
        Steps(1);
        EXPECT_TRUE(ac->AirBrakes);
        BrakeButton::Release();
        Steps(1);
        EXPECT_FALSE(CrossPlatformInputManager::GetButton("Brake"));
        EXPECT_FALSE(ac->AirBrakes);
    }
}

// Below 0.1 the slider counts as fully closed and gives -1; from there on the axis is 2 * slider -
// 1. The axis therefore jumps from -1 to -0.8 at 0.1.
TEST_F(Input2, TheThrottleSliderIdlesBelowATenthAndMapsToMinusOneToOne)
{
    GameObject* g = GameObject::Create("Throttle");
    Scrollbar* bar = g->AddComponent<Scrollbar>();
    InputAxisScrollbar* axis = g->AddComponent<InputAxisScrollbar>();
    struct Row
    {
        float slider, axis;
    };
    for (Row r : {Row{0, -1}, Row{0.05f, -1}, Row{0.0999f, -1}, Row{0.1f, -0.8f}, Row{0.5f, 0}, Row{1, 1}})
    {
        // Set without notifying, so that the axis is written by the HandleInput call below and not
        // by a change event.
        bar->SetValueWithoutNotify(r.slider);
        axis->HandleInput();
        EXPECT_NEAR(CrossPlatformInputManager::GetAxis("Throttle"), r.axis, 1e-5f) << "slider " << r.slider;
    }
}

namespace
{
struct JoystickRig
{
    Joystick* stick;
    GameObject* handle;
};
JoystickRig MakeJoystick(AxisOption axes = AxisOption::Both)
{
    GameObject* base = GameObject::Create("Joystick");
    base->transform()->SetPosition({200, 150, 0});
    GameObject* handle = GameObject::Create("Handle");
    handle->transform()->SetParent(base->transform(), false);
    Joystick* j = base->AddComponent<Joystick>();
    j->handle = handle;
    j->axesToUse = axes;
    // axesToUse is chosen after the component was added, so it is disabled and enabled by hand to
    // take up the new choice.
    j->OnDisable();
    j->OnEnable();
    return {j, handle};
}
PointerEventData At(float x, float y)
{
    PointerEventData e;
    e.position = {x, y};
    return e;
}
} // namespace

TEST_F(Input2, TheJoystickClampsEachAxisSeparately)
{
    JoystickRig rig = MakeJoystick();
    Steps(1);
    ASSERT_FLOAT_EQ(rig.stick->m_StartPos.x, 200);
    struct Row
    {
        Vector2 pointer;
        float h, v;
    };
    for (Row r : {Row{{200, 150}, 0, 0}, Row{{240.7f, 130}, 0.4f, -0.2f}, Row{{500, 450}, 1, 1},
                  Row{{-100, 250}, -1, 1}, Row{{260, 0}, 0.6f, -1}})
    {
        rig.stick->OnDrag(At(r.pointer.x, r.pointer.y));
        EXPECT_NEAR(CrossPlatformInputManager::GetAxis("Horizontal"), r.h, 1e-5f) << r.pointer.x << "," << r.pointer.y;
        EXPECT_NEAR(CrossPlatformInputManager::GetAxis("Vertical"), r.v, 1e-5f) << r.pointer.x << "," << r.pointer.y;
    }
    // The pointer position on release does not matter: (0, 0) would be full deflection on both
    // axes as a drag, yet both return to 0 and the handle to its start.
    rig.stick->OnPointerUp(At(0, 0));
    EXPECT_EQ(CrossPlatformInputManager::GetAxis("Horizontal"), 0);
    EXPECT_EQ(CrossPlatformInputManager::GetAxis("Vertical"), 0);
    EXPECT_FLOAT_EQ(rig.handle->transform()->position().x, 200);
}

TEST_F(Input2, AHorizontalOnlyJoystickLeavesTheVerticalAxisAloneAndDeactivationClearsAxes)
{
    JoystickRig rig = MakeJoystick(AxisOption::OnlyHorizontal);
    Steps(1);
    CrossPlatformInputManager::SetAxis("Vertical", 0.3f);
    // The pointer is 150 above the start, which would be a full vertical deflection, but the 0.3
    // written before has to survive.
    rig.stick->OnDrag(At(250, 300));
    EXPECT_NEAR(CrossPlatformInputManager::GetAxis("Horizontal"), 0.5f, 1e-5f);
    EXPECT_NEAR(CrossPlatformInputManager::GetAxis("Vertical"), 0.3f, 1e-5f);
    CrossPlatformInputManager::SetAxis("Throttle", 0.4f);
    // Turning the joystick off clears the virtual axes as a whole, including Throttle, which this
    // stick does not write.
    rig.stick->gameObject()->SetActive(false);
    EXPECT_FALSE(CrossPlatformInputManager::AxisExists("Throttle"));
}

TEST_F(Input2, TiltMapsTheFullTiltAngleToPlusMinusOne)
{
    TiltInput* tilt = GameObject::Create("Tilt")->AddComponent<TiltInput>();
    // Builds the acceleration for a device rolled by the given angle; 0 degrees gives (0, -1, 0),
    // gravity straight down.
    auto reading = [](float degrees) {
        float r = degrees * Mathf::Deg2Rad;
        return Vector3(std::sin(r), -std::cos(r), 0);
    };
    EXPECT_NEAR(tilt->ValueFor(reading(0)), 0, 1e-5f);
    // The full tilt angle is 25 degrees by default here, so 12.5 gives 0.5 and -60 is clamped to
    // -1.
    EXPECT_NEAR(tilt->ValueFor(reading(12.5f)), 0.5f, 1e-4f);
    EXPECT_NEAR(tilt->ValueFor(reading(25)), 1, 1e-4f);
    EXPECT_NEAR(tilt->ValueFor(reading(-60)), -1, 1e-4f);
    EXPECT_NEAR(tilt->ValueFor(Vector3()), 0, 1e-5f) << "no reading: level";
    // The offset is added to the measured angle, so a level device now reads as 12.5 degrees.
    tilt->centreAngleOffset = 12.5f;
    EXPECT_NEAR(tilt->ValueFor(reading(0)), 0.5f, 1e-4f);
    // With no range to map over, the result is the low end, -1, and not an infinity or NaN.
    tilt->fullTiltAngle = 0;
    EXPECT_EQ(tilt->ValueFor(reading(0)), -1);
}

TEST_F(Input2, SpeedFactorsChangeTimeScaleAndEnginePowerTogether)
{
    AeroplaneController* ac = MakeAircraft();
    GameSpeedScaler* s = GameObject::Create("Speed")->AddComponent<GameSpeedScaler>();
    // Three speeds, 1 to 3, with power factors 1, 1.5 and 2. Speed 3 is at index 2 and raises the
    // reference power of 40 to 80.
    for (int i = 1; i <= 3; ++i)
    {
        SpeedXButton b;
        b.XScale = static_cast<float>(i);
        b.EnginePowerFactor = 1 + 0.5f * static_cast<float>(i - 1);
        s->SpeedXBtns.push_back(b);
    }
    s->SetReferences(ac, nullptr, nullptr, 40);
    s->SetGameSpeed(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 3);
    EXPECT_FLOAT_EQ(StaticVariables::currentTimeScale, 3);
    EXPECT_FLOAT_EQ(ac->m_MaxEnginePower, 80);
    EXPECT_EQ(s->currentPressedSpeedXButton, 2);
    ac->m_MaxEnginePower = 25; // a quest's change after the announcement
    s->SetToNormal();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(ac->m_MaxEnginePower, 40) << "factor 1 restores the power captured at the announcement";
}

TEST_F(Input2, TogglingSchemesCopiesTheThrottleAndDoesNothingFromOff)
{
    GameObject::Create("Screens")->AddComponent<SceneController>()->m_CurrentScreenName = "GamePlay";
    ControlsController* cc = GameObject::Create("Controls")->AddComponent<ControlsController>();
    Scrollbar* joy = GameObject::Create("JoyThrottle")->AddComponent<Scrollbar>();
    Scrollbar* tilt = GameObject::Create("TiltThrottle")->AddComponent<Scrollbar>();
    cc->m_JoyStickControls.m_Throttle = joy;
    cc->m_TiltControls.m_Throttle = tilt;
    cc->m_JoyStickControls.m_ControlObject = GameObject::Create("JoyControls");
    cc->m_TiltControls.m_ControlObject = GameObject::Create("TiltControls");
    cc->m_ControlType = Enums::ControlType::JoyStick;
    joy->SetValue(0.7f);
    cc->ToggleControlls();
    EXPECT_EQ(cc->m_ControlType, Enums::ControlType::Tilt);
    // The throttle is copied during the toggle itself, so the new scheme carries on at 0.7 instead
    // of jumping to its own slider's old value.
    EXPECT_FLOAT_EQ(tilt->value(), 0.7f);
    EXPECT_EQ(cc->GetThrottle(), tilt);
    Steps(1); // after the frame the schemes are shown and hidden to match
    EXPECT_TRUE(cc->m_TiltControls.m_ControlObject->activeSelf());
    EXPECT_FALSE(cc->m_JoyStickControls.m_ControlObject->activeSelf());
    cc->m_ControlType = Enums::ControlType::Off;
    cc->ToggleControlls();
    EXPECT_EQ(cc->m_ControlType, Enums::ControlType::Off);
    EXPECT_EQ(cc->GetThrottle(), nullptr);
}
TEST_F(Input2, WithNothingToTiltByTheStickFliesAndTheToggleStaysOnIt)
{
    // Restores the input state from a destructor, so it also happens when the ASSERT below leaves
    // the test early. ResetProcessState does not name Input, and a changed tilt setting would
    // otherwise reach later tests.
    struct ResetInput
    {
        ~ResetInput() { Input::Reset(); }
    } resetInput;
    ControlsController* cc = GameObject::Create("Controls")->AddComponent<ControlsController>();
    cc->m_JoyStickControls.m_ControlObject = GameObject::Create("JoyControls");
    cc->m_TiltControls.m_ControlObject = GameObject::Create("TiltControls");
    TiltEmulation noKeys = Input::tiltEmulation();
    noKeys.enabled = false; // a touch screen, as the browser sets it up
    Input::SetTiltEmulation(noKeys);
    ASSERT_FALSE(Input::tiltAvailable());
    cc->m_ControlType = Enums::ControlType::Tilt; // as a saved setting loads it
    // The fallback happens in the frame update: a loaded Tilt setting is turned into JoyStick when
    // no tilt source exists, and the shown controls follow.
    Steps(1);
    EXPECT_EQ(cc->m_ControlType, Enums::ControlType::JoyStick);
    EXPECT_TRUE(cc->m_JoyStickControls.m_ControlObject->activeSelf());
    EXPECT_FALSE(cc->m_TiltControls.m_ControlObject->activeSelf());
    cc->ToggleControlls();
    EXPECT_EQ(cc->m_ControlType, Enums::ControlType::JoyStick);

    // The sensor reports (the player allowed it): tilt is there to choose.
    InputFeed::Acceleration({0, -1, 0});
    EXPECT_TRUE(Input::tiltAvailable());
    cc->ToggleControlls();
    Steps(1);
    EXPECT_EQ(cc->m_ControlType, Enums::ControlType::Tilt);
    EXPECT_TRUE(cc->m_TiltControls.m_ControlObject->activeSelf());
}
} // namespace sky::test
