// The gameplay controller's announcement and drop resume, and the desktop controls.
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/Scrollbar.h"
#include "flight/ControlsController.h"
#include "flight/DesktopControls.h"
#include "flight/FlightTestSupport.h"
#include "missions/MissionsManager.h"

namespace sky::test
{
TEST_F(FlightTest, EachDropBeforeTheLastHandsTheAircraftBack)
{
    GameController* gc = GameObject::Create("GameController")->AddComponent<GameController>();
    AeroplaneController* ac = MakeAircraft();
    gc->aeroplaneController = ac;
    Mission* mission = GameObject::Create("Mission")->AddComponent<Mission>();
    mission->RequiredAmount = 3;
    MissionsManager::Instance()->currentMission = mission;
    Steps(1);
    for (int drop = 1; drop <= 3; ++drop)
    {
        ac->Immobilize();
        gc->ResumeNextDrop();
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
        bridge->SetActive(false);
        gc->GetCurrentActiveAeroplane(MakeAircraft());
        EXPECT_EQ(bridge->activeSelf(), r.bridgeUp);
    }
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
        Input::Reset();
        controls = GameObject::Create("Controls");
        cc = controls->AddComponent<ControlsController>();
        cc->m_JoyStickControls.m_ControlObject = GameObject::Create("Joy");
        cc->m_TiltControls.m_ControlObject = GameObject::Create("Tilt");
        slider = GameObject::Create("Throttle")->AddComponent<Scrollbar>();
        slider->SetValue(0.5f);
        cc->m_JoyStickControls.m_Throttle = slider;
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

TEST_F(Desktop, KeysDriveTheStickAxesOnlyWhileUsed)
{
    CrossPlatformInputManager::SetAxis("Horizontal", 0.3f); // the on-screen joystick's value
    Frame();
    EXPECT_FLOAT_EQ(CrossPlatformInputManager::GetAxis("Horizontal"), 0.3f) << "untouched keys leave it";
    Frame({Key::RightArrow, Key::S});
    EXPECT_FLOAT_EQ(CrossPlatformInputManager::GetAxis("Horizontal"), 1);
    EXPECT_FLOAT_EQ(CrossPlatformInputManager::GetAxis("Vertical"), -1) << "S pulls back";
    Frame({}, {Key::RightArrow, Key::S});
    EXPECT_FLOAT_EQ(CrossPlatformInputManager::GetAxis("Horizontal"), 0) << "released: centred once";
    CrossPlatformInputManager::SetAxis("Horizontal", -0.4f);
    Frame();
    EXPECT_FLOAT_EQ(CrossPlatformInputManager::GetAxis("Horizontal"), -0.4f);
}

TEST_F(Desktop, ShiftAndCtrlMoveTheThrottleSliderAndBHoldsTheBrake)
{
    Frame({Key::LeftShift});
    Frame();
    EXPECT_GT(slider->value(), 0.5f);
    Frame({Key::B}, {Key::LeftShift});
    EXPECT_TRUE(CrossPlatformInputManager::GetButton("Brake"));
    EXPECT_FLOAT_EQ(slider->value(), 0.2f) << "the brake pulls the slider to idle";
    Frame({}, {Key::B});
    EXPECT_FALSE(CrossPlatformInputManager::GetButton("Brake"));
    Frame({Key::LeftControl});
    Frame();
    Frame();
    EXPECT_LT(slider->value(), 0.2f);
}
} // namespace sky::test
