// The gameplay controller's announcement and drop resume, and the desktop controls.
#include <cmath>
#include <filesystem>

#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Scrollbar.h"
#include "flight/ControlsController.h"
#include "flight/DesktopControls.h"
#include "flight/FlightTestSupport.h"
#include "flight/Joystick.h"
#include "missions/MissionsManager.h"
#include "progress/PersistenGameData.h"

namespace sky::test
{
// Checks how the gameplay controller hands an aircraft back between drops and sets up a rescue
// level, then how keyboard and pointer turn into flight controls. Keys are fed in at the start of
// a frame, the world ticks 0.1 s, and the result is read from the shared input axes, the brake
// button or the throttle slider. The keys own an axis while they are in use and until it has run
// back to the centre; after that another source's value stands. Input, axes and selected mode are
// global, so the tests put them back.
TEST_F(FlightTest, EachDropBeforeTheLastHandsTheAircraftBack)
{
    GameController* gc = GameObject::Create("GameController")->AddComponent<GameController>();
    AeroplaneController* ac = MakeAircraft();
    gc->aeroplaneController = ac;
    Mission* mission = GameObject::Create("Mission")->AddComponent<Mission>();
    mission->RequiredAmount = 3;
    MissionsManager::Instance()->currentMission = mission;
    Steps(1);
    // Three drops are needed. The first two count to 1 and 2 and free the aircraft; the third
    // leaves the count at 2 and the aircraft held.
    for (int drop = 1; drop <= 3; ++drop)
    {
        ac->Immobilize();
        gc->ResumeNextDrop();
        // Long enough for the delayed resume to have happened, so a held aircraft is really being
        // kept and is not just waiting.
        Seconds(0.6f);
        bool resumed = drop < 3;
        EXPECT_EQ(mission->CurrentAmount, resumed ? drop : 2) << "drop " << drop;
        EXPECT_EQ(ac->m_Immobilized, !resumed) << "drop " << drop;
    }
}

TEST_F(FlightTest, RescueLevelThreeSwitchesTheBridgeOnAndStraightOffAgain)
{
    GameController* gc = GameObject::Create("GameController")->AddComponent<GameController>();
    GameObject* bridge = GameObject::Create("Bridge_A");
    gc->Bridge_A = bridge;
    struct Row
    {
        Modes mode;
        int level;
        bool bridgeUp;
    };
    for (Row r : {Row{Modes::Rescue, 3, false}, Row{Modes::Rescue, 2, true}, Row{Modes::Career, 3, true}})
    {
        StaticVariables::currentSelectedMode = r.mode;
        StaticVariables::LevelId = r.level;
        // Switched off before each row, so true shows that the call turned it on.
        bridge->SetActive(false);
        gc->GetCurrentActiveAeroplane(MakeAircraft());
        EXPECT_EQ(bridge->activeSelf(), r.bridgeUp);
    }
    // The mode and level are static and must not carry over into other tests.
    StaticVariables::currentSelectedMode = Modes::Tutorial;
    StaticVariables::LevelId = 0;
}

namespace
{
class Desktop : public FlightTest
{
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        // Keys held by an earlier test would still count as held, so input is cleared here and
        // again at the end.
        Input::Reset();
        controls = GameObject::Create("Controls");
        cc = controls->AddComponent<ControlsController>();
        cc->m_JoyStickControls.m_ControlObject = GameObject::Create("Joy");
        cc->m_TiltControls.m_ControlObject = GameObject::Create("Tilt");
        slider = GameObject::Create("Throttle")->AddComponent<Scrollbar>();
        // Halfway, so the slider has room to move both ways.
        slider->SetValue(0.5f);
        cc->m_JoyStickControls.m_Throttle = slider;
        // Added last, when the controls it works on already have their objects and slider.
        controls->AddComponent<DesktopControls>();
    }
    void TearDown() override
    {
        Input::Reset();
        FlightTest::TearDown();
    }
    // One frame with the keys of `down` held since the frame before.
    void Frame(std::initializer_list<Key> down = {}, std::initializer_list<Key> up = {})
    {
        // The frame is begun before the key events, so they belong to it. A key stays held through
        // later calls until it is listed in `up`.
        InputFeed::BeginFrame();
        for (Key k : down)
            InputFeed::KeyDown(k);
        for (Key k : up)
            InputFeed::KeyUp(k);
        World::Tick(0.1f);
    }
    GameObject* controls = nullptr;
    ControlsController* cc = nullptr;
    Scrollbar* slider = nullptr;
};
} // namespace

TEST_F(Desktop, KeysMoveTheStickLikeAThumbAndOnlyWhileUsed)
{
    CrossPlatformInputManager::SetAxis("Horizontal", 0.3f); // the on-screen joystick's value
    Frame();
    EXPECT_FLOAT_EQ(CrossPlatformInputManager::GetAxis("Horizontal"), 0.3f) << "untouched keys leave it";
    // Frames of 0.1 s: a second from centre to full while held, 0.3 s back once let go.
    Frame({Key::RightArrow, Key::S});
    EXPECT_NEAR(CrossPlatformInputManager::GetAxis("Horizontal"), 0.1f, 1e-5f) << "a tap is a small deflection";
    EXPECT_NEAR(CrossPlatformInputManager::GetAxis("Vertical"), -0.1f, 1e-5f) << "S pulls back";
    // Four more frames with nothing listed: the keys are still held, so 0.1 grows to 0.5.
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_NEAR(CrossPlatformInputManager::GetAxis("Horizontal"), 0.5f, 1e-5f);
    // Ten more frames would reach 1.5; the axis stops at 1.
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_FLOAT_EQ(CrossPlatformInputManager::GetAxis("Horizontal"), 1) << "held: full deflection, no further";
    EXPECT_FLOAT_EQ(CrossPlatformInputManager::GetAxis("Vertical"), -1);
    Frame({}, {Key::RightArrow, Key::S});
    // Returning takes 0.3 s for the full way, so one frame of 0.1 s leaves 1 - 0.1 / 0.3.
    EXPECT_NEAR(CrossPlatformInputManager::GetAxis("Horizontal"), 2.0f / 3, 1e-5f) << "let go: on its way back";
    Frame();
    Frame();
    EXPECT_NEAR(CrossPlatformInputManager::GetAxis("Horizontal"), 0, 1e-5f) << "centred";
    EXPECT_NEAR(CrossPlatformInputManager::GetAxis("Vertical"), 0, 1e-5f);
    // Once centred, the keys write no more zeros, or this value would be lost in the next frame.
    CrossPlatformInputManager::SetAxis("Horizontal", -0.4f);
    Frame();
    EXPECT_FLOAT_EQ(CrossPlatformInputManager::GetAxis("Horizontal"), -0.4f) << "and then left alone";
}

// A step stops at its target: 0.9 towards 1 ends at 1 and not 1.15. Reversing uses both rates in
// one step: from 0.2 towards -1 the return rate of 4 reaches the centre in 0.05 s, and the other
// 0.05 s at rate 1 gives -0.05.
TEST(DesktopStick, AKeyAxisRampsOutReturnsFasterAndCrossesCentreWhenReversed)
{
    struct Row
    {
        float value, target, dt, expected;
    };
    // ramp 1 per second, return 4 per second
    const Row rows[] = {
        {0, 1, 0.25f, 0.25f},    {0.9f, 1, 0.25f, 1},      {1, 0, 0.1f, 0.6f},     {0.2f, 0, 0.1f, 0},
        {-0.5f, 0, 0.1f, -0.1f}, {0.2f, -1, 0.1f, -0.05f}, {0.6f, -1, 0.1f, 0.2f}, {0, 0, 0.1f, 0},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(DesktopControls::StepKeyAxis(r.value, r.target, 1, 4, r.dt), r.expected, 1e-5f)
            << r.value << " towards " << r.target << " for " << r.dt << " s";
}

TEST_F(Desktop, SensitivityQuickensTheKeysAndInvertPitchTurnsTheStickRoundBothSaved)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("skyward-stick-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Anything left in the folder by an earlier run would be read as saved settings.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    PlayerPrefs::Open(dir.string());
    // The destructor closes the store before deleting its folder, and runs even when the test ends
    // early.
    struct CloseStore
    {
        std::filesystem::path dir;
        ~CloseStore()
        {
            PlayerPrefs::Close();
            std::filesystem::remove_all(dir);
        }
    } closeStore{dir};
    GameObject::Create("Saved")->AddComponent<PersistenGameData>();
    cc->SetStickSensitivity(2);
    cc->SetInvertPitch(true);
    Frame({Key::LeftArrow, Key::UpArrow});
    // Sensitivity 2 doubles the ramp, so one frame moves the stick 0.2 instead of 0.1.
    EXPECT_NEAR(CrossPlatformInputManager::GetAxis("Horizontal"), -0.2f, 1e-5f);
    EXPECT_NEAR(CrossPlatformInputManager::GetAxis("Vertical"), -0.2f, 1e-5f) << "up pulls the nose up when inverted";
    cc->SetStickSensitivity(100);
    EXPECT_FLOAT_EQ(cc->StickSensitivity(), ControlsController::kMaxStickSensitivity);
    // A separate case from the limit above, since comparisons with a NaN are false and a range
    // check can let it through.
    cc->SetStickSensitivity(std::nanf(""));
    EXPECT_FLOAT_EQ(cc->StickSensitivity(), 1) << "not a number: the designed feel";
    cc->SetStickSensitivity(0.75f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("StickSensitivity"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetInt("InvertPitch"), 1);

    // The next flight's scene takes them from the saved settings.
    World::Clear();
    // The controls come first and the saved data is loaded second, so the values checked below
    // have been handed over by the load.
    cc = GameObject::Create("Controls2")->AddComponent<ControlsController>();
    GameObject::Create("Saved2")->AddComponent<PersistenGameData>()->EnsureLoaded();
    EXPECT_FLOAT_EQ(cc->StickSensitivity(), 0.75f);
    EXPECT_TRUE(cc->InvertPitch());
}

TEST_F(Desktop, TheKnobShowsTheKeysAndAPointerOnItWins)
{
    GameObject* base = GameObject::Create("Joystick");
    GameObject* handle = GameObject::Create("Handle");
    Joystick* stick = base->AddComponent<Joystick>();
    stick->MovementRange = 80;
    stick->handle = handle;
    Frame();
    // Repeating the key-down of a held key does not restart the ramp: five frames give 0.5, and
    // 0.5 * 80 = 40.
    for (int i = 0; i < 5; ++i)
        Frame({Key::D});
    EXPECT_NEAR(handle->transform()->position().x, 40, 1e-3f) << "half way out after half a second";
    EXPECT_NEAR(CrossPlatformInputManager::GetAxis("Horizontal"), 0.5f, 1e-5f);
    PointerEventData drag;
    // The full movement range to the left, while D is still held to the right.
    drag.position = {-80, 0};
    stick->OnPointerDown(drag);
    stick->OnDrag(drag);
    Frame();
    EXPECT_FLOAT_EQ(CrossPlatformInputManager::GetAxis("Horizontal"), -1) << "the pointer holds the knob";
    // The pointer lets go before the key does, which gives the axis back to the keys.
    stick->OnPointerUp(drag);
    Frame({}, {Key::D});
    EXPECT_LT(CrossPlatformInputManager::GetAxis("Horizontal"), 0.5f) << "the keys' stick, returning";
}

TEST_F(Desktop, ShiftAndCtrlMoveTheThrottleSliderAndBHoldsTheBrake)
{
    Frame({Key::LeftShift});
    Frame();
    EXPECT_GT(slider->value(), 0.5f);
    // Shift is released in the same frame, so the slider's drop is the brake's work and nothing
    // pushes it up again.
    Frame({Key::B}, {Key::LeftShift});
    EXPECT_TRUE(CrossPlatformInputManager::GetButton("Brake"));
    // Idle is 0.2, not 0; the control key below can still pull the slider under it.
    EXPECT_FLOAT_EQ(slider->value(), 0.2f) << "the brake pulls the slider to idle";
    Frame({}, {Key::B});
    EXPECT_FALSE(CrossPlatformInputManager::GetButton("Brake"));
    Frame({Key::LeftControl});
    Frame();
    Frame();
    EXPECT_LT(slider->value(), 0.2f);
}
} // namespace sky::test
