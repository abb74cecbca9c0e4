/*
 * Feeds raw device events in and checks what game code reads back for keys, touches, pointers,
 * mouse and tilt. InputFeed is the writing side and Input the reading side, both global, so the
 * fixture resets them around each test. BeginFrame ends the one-frame states such as "down" and
 * "began", so the order of feeds relative to it decides every result. Most tests call it directly;
 * the tilt key test lets world ticks do it, because easing needs time to pass.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"

namespace sky
{
namespace
{
class InputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        World::Clear();
        Input::Reset();
        Log::SetStderr(false);
    }
    void TearDown() override
    {
        // Done for every test, though one alone adds the feeder. The feeder is a member of this
        // fixture, so the world must let go of it before the fixture is destroyed.
        World::RemoveSystem(&m_Feeder);
        Input::Reset();
        World::Clear();
        Log::SetStderr(true);
    }

    // Stands in for the platform: opens each input frame the way its event pump would.
    struct Feeder : System
    {
        void PollInput() override { InputFeed::BeginFrame(); }
    } m_Feeder;
};

TEST_F(InputTest, KeyDownAndUpLastOneFrame)
{
    // The rows are consecutive frames on one key, not separate cases: each starts from the state
    // the row before left, so their order matters.
    struct Frame
    {
        const char* what;
        int feed; // +1 press, -1 release, 0 nothing, 2 press and release in the frame
        bool held, down, up;
    };
    const Frame frames[] = {
        {"idle", 0, false, false, false},
        {"press", +1, true, true, false},
        {"hold", 0, true, false, false},
        {"repeat press from key repeat", +1, true, false, false},
        {"release", -1, false, false, true},
        {"after release", 0, false, false, false},
        {"tap inside one frame", 2, false, true, true},
        {"after tap", 0, false, false, false},
    };
    for (const Frame& f : frames)
    {
        // Clears the down and up marks of the row before; whether the key is held carries over.
        InputFeed::BeginFrame();
        if (f.feed == 1 || f.feed == 2)
            InputFeed::KeyDown(Key::Space);
        if (f.feed == -1 || f.feed == 2)
            InputFeed::KeyUp(Key::Space);
        // A tap inside one frame reads as not held, yet both down and up are true, so a quick
        // press is not lost.
        EXPECT_EQ(Input::GetKey(Key::Space), f.held) << f.what;
        EXPECT_EQ(Input::GetKeyDown(Key::Space), f.down) << f.what;
        EXPECT_EQ(Input::GetKeyUp(Key::Space), f.up) << f.what;
        // A key that is never fed must stay up, which catches events landing on the wrong key.
        EXPECT_FALSE(Input::GetKey(Key::Return)) << f.what;
    }
}

TEST_F(InputTest, KeyNamesRoundTrip)
{
    // Going through all values also catches two keys sharing a name, since the name could lead
    // back to just one of them.
    for (int i = 0; i < static_cast<int>(Key::Count); ++i)
        EXPECT_EQ(KeyFromName(KeyName(static_cast<Key>(i))), static_cast<Key>(i)) << KeyName(static_cast<Key>(i));
    EXPECT_EQ(KeyFromName("space"), Key::Space);
    EXPECT_EQ(KeyFromName("NoSuchKey"), Key::None);
    EXPECT_EQ(GamepadButtonFromName("LeftShoulder"), GamepadButton::LeftShoulder);
    EXPECT_EQ(GamepadAxisFromName("RightTrigger"), GamepadAxis::RightTrigger);
}

TEST_F(InputTest, FingerPhasesAcrossFrames)
{
    InputFeed::WindowSize(800, 600);
    InputFeed::BeginFrame();
    // Feeds use window pixels counted from the top, so y = 50 in a window 600 high is read as 550.
    InputFeed::FingerDown(7, 100, 50);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    // y is flipped to grow upwards from the bottom edge.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 550));

    InputFeed::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // Going from 50 to 40 in window pixels is upwards, hence a delta of +10 in y as well as in x.
    InputFeed::FingerMove(7, 110, 40);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 10));

    InputFeed::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
    // A lifted finger stays in the list as Ended for the rest of this frame and is gone after the
    // next BeginFrame.
    InputFeed::FingerUp(7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    InputFeed::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TapWithinOneFrameIsSeenAsBeganThenEnded)
{
    InputFeed::BeginFrame();
    InputFeed::FingerDown(3, 10, 10);
    // The touch has one phase per frame, so Began is kept for this frame and Ended is put off to
    // the next. Code that polls touches therefore sees both.
    InputFeed::FingerUp(3);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The UI gets both changes of the frame, in order.
    ASSERT_EQ(Input::FramePointerEvents().size(), 2u);
    EXPECT_EQ(Input::FramePointerEvents()[0].type, PointerInput::Type::Down);
    EXPECT_EQ(Input::FramePointerEvents()[1].type, PointerInput::Type::Up);
    EXPECT_TRUE(Input::HeldPointers().empty());

    InputFeed::BeginFrame();
    // The touch outlives the finger by one frame, but the pointer events were delivered already
    // and must not come twice.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::FramePointerEvents().empty());
    InputFeed::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TwoFingersAreTrackedSeparately)
{
    InputFeed::WindowSize(1000, 500);
    InputFeed::BeginFrame();
    InputFeed::FingerDown(1, 100, 400);
    InputFeed::FingerDown(2, 900, 400);
    InputFeed::BeginFrame();
    // Window y falls from 400 to 300, which reads as 100 upwards.
    InputFeed::FingerMove(2, 900, 300);
    InputFeed::FingerUp(1);
    const auto& t = Input::touches();
    ASSERT_EQ(t.size(), 2u);
    // The touches are in the order the fingers went down, and one that ended keeps its place until
    // the next frame.
    EXPECT_EQ(t[0].phase, TouchPhase::Ended);
    EXPECT_EQ(t[1].phase, TouchPhase::Moved);
    EXPECT_EQ(t[1].deltaPosition, Vector2(0, 100));
    // The held list drops a finger as soon as it lifts, while the touch list still shows it as
    // Ended.
    ASSERT_EQ(Input::HeldPointers().size(), 1u);
    EXPECT_EQ(Input::HeldPointers()[0].pointerId, 2);
}

TEST_F(InputTest, FirstFingerActsAsLeftMouseButtonUnlessSwitchedOff)
{
    InputFeed::WindowSize(800, 600);
    InputFeed::BeginFrame();
    InputFeed::FingerDown(5, 200, 100);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(200, 500));
    // The UI must not see the finger a second time as the mouse.
    ASSERT_EQ(Input::FramePointerEvents().size(), 1u);
    EXPECT_EQ(Input::FramePointerEvents()[0].pointerId, 5);

    InputFeed::BeginFrame();
    InputFeed::FingerMove(5, 230, 100);
    // The axis is scaled: 30 pixels of movement read as 3.0, a tenth per pixel.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
    InputFeed::FingerUp(5);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    // Turned off before a new finger goes down, so the check below is about a fresh press and not
    // the one just released.
    Input::SetSimulateMouseWithTouches(false);
    InputFeed::BeginFrame();
    InputFeed::FingerDown(6, 10, 10);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, MouseIsPointerMinusOneWhileItsLeftButtonIsHeld)
{
    InputFeed::WindowSize(640, 480);
    InputFeed::BeginFrame();
    InputFeed::MouseMove(10, 20); // not pressed: no pointer event
    InputFeed::MouseButton(MouseButton::Left, true);
    InputFeed::MouseMove(30, 20);
    InputFeed::MouseButton(MouseButton::Right, true); // not a UI pointer
    InputFeed::MouseButton(MouseButton::Left, false);
    const auto& e = Input::FramePointerEvents();
    // Five feeds, three events: the move before the press and the right button are left out. The
    // press carries the place of that earlier move, (10, 480 - 20).
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].type, PointerInput::Type::Down);
    EXPECT_EQ(e[0].position, Vector2(10, 460));
    EXPECT_EQ(e[1].type, PointerInput::Type::Move);
    EXPECT_EQ(e[2].type, PointerInput::Type::Up);
    EXPECT_EQ(e[2].pointerId, -1);
    // Button 1 is the right one. It was never released, and leaving it out of the pointer events
    // does not hide it from the mouse state.
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mouseDelta(), Vector2(20, 0)); // the first report is a place, not a move
}

TEST_F(InputTest, TiltKeysEaseTheEmulatedDeviceOverAndBack)
{
    // From here on each tick opens an input frame through the feeder, so no BeginFrame is called
    // by hand.
    World::AddSystem(&m_Feeder);
    // A level device reads (0, -1, 0). Rolled right by an angle r it reads (sin r, -cos r, 0), and
    // atan2 gives r back in degrees.
    auto rollDegrees = [] {
        Vector3 a = Input::acceleration();
        return std::atan2(a.x, -a.y) * Mathf::Rad2Deg;
    };
    World::Tick(0.1f);
    EXPECT_EQ(Input::acceleration(), Vector3(0, -1, 0));

    InputFeed::KeyDown(Input::tiltEmulation().rollRight);
    World::Tick(0.1f); // 120 degrees per second: 12 degrees
    EXPECT_NEAR(rollDegrees(), 12.0f, 0.01f);
    // Without a limit six ticks would reach 72 degrees.
    for (int i = 0; i < 5; ++i)
        World::Tick(0.1f);
    EXPECT_NEAR(rollDegrees(), 30.0f, 0.01f); // held at the maximum angle

    InputFeed::KeyUp(Input::tiltEmulation().rollRight);
    World::Tick(0.1f);
    EXPECT_NEAR(rollDegrees(), 18.0f, 0.01f);
    // The first tick back went from 30 to 18. Three more could take off 36, so this also shows
    // that the tilt stops at level instead of swinging to the other side.
    for (int i = 0; i < 3; ++i)
        World::Tick(0.1f);
    EXPECT_NEAR(rollDegrees(), 0.0f, 0.01f);
}

TEST_F(InputTest, ControllerStickTiltsAndARealAccelerometerTakesOver)
{
    InputFeed::BeginFrame();
    // The stick acts at once, with no tick in between: full left is the whole 30 degrees, whereas
    // the keys ease towards it.
    InputFeed::GamepadAxis(GamepadAxis::LeftX, -1.0f);
    Vector3 a = Input::acceleration();
    EXPECT_NEAR(std::atan2(a.x, -a.y) * Mathf::Rad2Deg, -30.0f, 0.01f);
    EXPECT_NEAR(a.Magnitude(), 1.0f, 1e-5f);

    // The dead zone is judged on both axes together: the length here is about 0.11.
    InputFeed::GamepadAxis(GamepadAxis::LeftX, 0.1f);
    InputFeed::GamepadAxis(GamepadAxis::LeftY, -0.05f); // together inside the dead zone
    EXPECT_EQ(Input::acceleration(), Vector3(0, -1, 0));

    // An axis keeps its last value until it is fed again, so the sideways part is zeroed before
    // the forward one is tested.
    InputFeed::GamepadAxis(GamepadAxis::LeftX, 0.0f);
    InputFeed::GamepadAxis(GamepadAxis::LeftY, 0.575f); // half way between dead zone and edge
    a = Input::acceleration();
    EXPECT_NEAR(a.x, 0.0f, 1e-6f);
    // Half of the usable stick travel gives half of the maximum angle, 15 of 30 degrees.
    EXPECT_NEAR(std::atan2(a.z, -a.y) * Mathf::Rad2Deg, 15.0f, 0.01f);
    EXPECT_GT(Input::GetAxis("Vertical"), 0.49f);

    InputFeed::Acceleration({0.2f, -0.9f, 0.1f});
    EXPECT_TRUE(Input::accelerometerPresent());
    // The stick is still pushed, yet the reading comes through unchanged, without being blended or
    // brought to length 1.
    EXPECT_EQ(Input::acceleration(), Vector3(0.2f, -0.9f, 0.1f));
}

TEST_F(InputTest, UnknownAxisReadsZeroAndIsReportedOnce)
{
    int warnings = 0;
    int sink = Log::AddSink([&](LogLevel level, std::string_view line) {
        // Counts just the warnings that name this axis, so unrelated messages cannot change the
        // result.
        if (level == LogLevel::Warning && line.find("Throttle") != std::string_view::npos)
            ++warnings;
    });
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
    // The sink refers to a local counter, so it has to be removed before the test returns.
    Log::RemoveSink(sink);
    EXPECT_EQ(warnings, 1);
}

TEST_F(InputTest, WindowResizeKeepsPointersUnderTheSamePixels)
{
    InputFeed::WindowSize(800, 600);
    InputFeed::BeginFrame();
    InputFeed::FingerDown(1, 100, 100);
    // No new finger report follows. The position is worked out again from the same window pixel:
    // 400 - 100 = 300, where it was 500 before.
    InputFeed::WindowSize(800, 400);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 300));
    EXPECT_EQ(Input::screenHeight(), 400);
}
} // namespace
} // namespace sky
