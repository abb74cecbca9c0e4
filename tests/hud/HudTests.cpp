// The flight HUD and the result screens: the counters and bars the quests drive, the end
// sequence, the count-up, and the HUD's texts fitting their panels from a phone's landscape
// to a wide desktop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "engine/content/Content.h"
#include "engine/core/Core.h"
#include "engine/core/Texts.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "flight/AeroplaneController.h"
#include "flight/BrakeButton.h"
#include "flight/GameController.h"
#include "hud/DashboardController.h"
#include "hud/FillLerp.h"
#include "hud/GamePlayUIController.h"
#include "hud/NumberCounter.h"
#include "menus/MissionLauncher.h"
#include "menus/SceneController.h"
#include "missions/Quest.h"
#include "progress/PersistenGameData.h"
#include "progress/StaticVariables.h"
#include "support/GameScene.h"

namespace sky::test
{
namespace
{
// Loads the real main scene, drives the flight screen through its public calls, and measures or
// reads what the player would see. FlightScreen loads the scene and returns the HUD controller;
// the layout tests then feed a window size, draw once and compare screen rectangles, in that
// order, because the rectangles are read from the drawn layout. Other tests tick the world to
// watch a mission's warning, the coin count-up and the fills run over time. The last ones follow a
// mission's end, from the reward to the moment the clock stops behind the result screen.
class HudTest : public GameScene
{
public:
    void SetUp() override
    {
        GameScene::SetUp();
        // This flag is static and not tied to a scene, so every test starts with it off.
        StaticVariables::RestartedFromGamePlay = false;
    }
    // The main scene, showing the flight screen as it is after a mission's intro.
    GamePlayUIController* FlightScreen()
    {
        // EXPECT is used here because ASSERT can only stand in a function that returns void;
        // callers check the returned pointer themselves.
        EXPECT_TRUE(SceneManager::LoadSceneNow("GamePlay").IsOk());
        // Gives the new scene a few frames to start before the screen is switched.
        Seconds(0.1f);
        if (SceneController* sc = SceneController::Existing())
            sc->ToggleScreenEditor("GamePlay");
        return GamePlayUIController::Existing();
    }
};

// Screen-pixel box of a label's glyphs (origin bottom-left, y up).
Rect GlyphBox(Text* t)
{
    // The glyph list belongs to the last layout, so it is brought up to date before it is read.
    t->UpdateLayout();
    Rect r = t->GetComponent<RectTransform>()->screenRect();
    // Glyph positions count down from the label's top edge while screen rectangles count up from
    // the bottom. For a label at y 100 with height 40 the top is 140, and a glyph at 5 with height
    // 20 covers y 115 to 135.
    float top = r.y + r.height;
    // The bounds start inverted so that the first glyph replaces all four. With no glyphs they
    // stay so, and the width comes out as -2e9.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const Text::Glyph& g : t->glyphs())
    {
        x0 = std::min(x0, r.x + g.pixels.x);
        x1 = std::max(x1, r.x + g.pixels.x + g.pixels.width);
        y1 = std::max(y1, top - g.pixels.y);
        y0 = std::min(y0, top - g.pixels.y - g.pixels.height);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The slack allows one pixel of rounding on each side: against an outer box from 0 to 100, an
// inner one from -1 to 101 still passes and one from -2 does not.
bool Inside(const Rect& inner, const Rect& outer, float slack = 1.0f)
{
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

struct Size2
{
    int w, h;
};

// The comparisons are strict, so boxes that only share an edge do not overlap: one ending at x 10
// and one starting at 10 pass. There is no slack here, unlike Inside.
bool Overlap(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The casts drop the fractions, so a box at 12.9 is printed as 12 and a miss of less than a pixel
// may not show in the numbers.
std::string Describe(const Rect& r)
{
    return "(" + std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) + " " +
           std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height)) + ")";
}

Rect ScreenRect(GameObject* g) { return g->GetComponent<RectTransform>()->screenRect(); }

TEST_F(HudTest, ObjectiveAndWarningTextsFitTheirPanelsOnAPhoneAndADesktop)
{
    GamePlayUIController* hud = FlightScreen();
    ASSERT_TRUE(hud);
    // The longest objective of the content, and a longer one than any.
    std::string longest;
    for (const char* k : {"Mission.ShortHop.Description", "Mission.LowPass.Description",
                          "Mission.LandingPractice.Description", "Mission.Medevac.Description"})
        if (Texts::Get(k).size() > longest.size())
            longest = Texts::Get(k);
    // The Chinese line has no spaces to break at, and the third text is longer than any mission
    // needs, so wrapping and shrinking are both put to work.
    const std::string texts[] = {longest, "优秀工作，试飞任务完成",
                                 longest + " Then fly it all again, twice as low and twice as fast."};
    struct Size
    {
        int w, h;
    };
    // The shapes run from 4:3 (1024x768) to about 2.37:1 (2560x1080), with a phone's 844x390 as
    // the smallest in pixels.
    for (Size s : {Size{1280, 720}, Size{844, 390}, Size{2560, 1080}, Size{1024, 768}})
    {
        InputFeed::WindowSize(s.w, s.h);
        for (const std::string& t : texts)
        {
            hud->InstructionUpdate(t);
            hud->SetInstructionsVisible(true);
            // Lays out and draws without a world tick, so the rectangles below belong to this
            // window size and this text.
            UI::DrawNow();
            Text* label = hud->m_Instructions.Get();
            ASSERT_TRUE(label);
            Rect panel = ScreenRect(label->transform()->parent()->gameObject());
            Rect glyphs = GlyphBox(label);
            EXPECT_TRUE(Inside(glyphs, panel)) << s.w << "x" << s.h << ": \"" << t << "\" " << Describe(glyphs)
                                               << " outside the banner " << Describe(panel);
            // Shrinking the font would satisfy the fit check at any length, so a lower bound on
            // the size keeps the text legible.
            EXPECT_GE(label->fittedFontSize(), 13) << s.w << "x" << s.h << ": still readable";
        }
        // The warning has to be shown before the draw, so that its panel and both labels are
        // measured as the player sees them.
        hud->EnableFyingHighWarningText(true, Texts::Get("StayLow.Warning"));
        hud->UpdatemFyingHighInformationText(Texts::Format("StayLow.Countdown", {"10"}));
        UI::DrawNow();
        Rect warning = ScreenRect(hud->m_WarningPanel.Get());
        for (Text* t : {hud->m_FyingHighWarningText.Get(), hud->m_FyingHighInformationText.Get()})
            EXPECT_TRUE(Inside(GlyphBox(t), warning)) << s.w << "x" << s.h << ": " << t->text();
        // Hidden again, so that the next window size starts from the same state.
        hud->EnableFyingHighWarningText(false, "");
    }
}

TEST_F(HudTest, TheInstrumentsShowUnitsAndFitTheirPanel)
{
    GamePlayUIController* hud = FlightScreen();
    DashboardController* dash = DashboardController::Existing();
    ASSERT_TRUE(hud && dash);
    // Only the leading digits are compared, because the unit follows them in the same string.
    EXPECT_EQ(DashboardController::SpeedReading(276.4f).substr(0, 3), "276");
    EXPECT_NE(DashboardController::SpeedReading(276.4f).find(Texts::Get("Hud.UnitSpeed")), std::string::npos);
    EXPECT_EQ(DashboardController::SpeedReading(2.5f).substr(0, 1), "0") << "creeping reads as standing";
    // Whole metres to the nearest, so the same height reads the same on both instruments.
    EXPECT_EQ(DashboardController::MetresReading(56.6f), DashboardController::MetresReading(57.2f));
    // A height just under zero must read 0, with no minus sign in front.
    EXPECT_EQ(DashboardController::MetresReading(-0.4f).substr(0, 1), "0");
    dash->SetGroundText(1234.6f);
    for (Size2 s : {Size2{1280, 720}, Size2{844, 390}})
    {
        InputFeed::WindowSize(s.w, s.h);
        for (Text* t : {dash->m_HSpeedText.Get(), dash->m_AltitudeText.Get(), dash->m_GroundText.Get()})
        {
            // All three labels get the same four-digit reading with its unit, a wide case, and no
            // world tick comes before the measurement to replace it with the aircraft's own
            // values.
            t->SetText(DashboardController::SpeedReading(1234));
            UI::DrawNow();
            Rect panel = ScreenRect(t->transform()->parent()->gameObject());
            EXPECT_TRUE(Inside(GlyphBox(t), panel)) << s.w << "x" << s.h;
        }
    }
}

TEST_F(HudTest, TheHeldBrakeLightsItsButtonInEitherScheme)
{
    ASSERT_TRUE(FlightScreen());
    DashboardController* dash = DashboardController::Existing();
    ASSERT_TRUE(dash);
    ASSERT_EQ(dash->m_BrakeOnObjects.size(), 2u) << "one lamp on each scheme's brake button";
    auto lit = [dash] {
        int n = 0;
        // A missing lamp counts as off. activeSelf is asked rather than activeInHierarchy, so the
        // lamp of the control scheme that is hidden is counted too.
        for (const Ref<GameObject>& lamp : dash->m_BrakeOnObjects)
            n += lamp && lamp->activeSelf();
        return n;
    };
    EXPECT_EQ(lit(), 0) << "off for a new aircraft";
    // Press and Release are static and name no button, which is why both lamps must follow.
    BrakeButton::Press();
    EXPECT_EQ(lit(), 2);
    BrakeButton::Release();
    EXPECT_EQ(lit(), 0);
}

TEST_F(HudTest, TheFlightScreensPanelsDoNotOverlapFromAPhoneToAWideDesktop)
{
    GamePlayUIController* hud = FlightScreen();
    ASSERT_TRUE(hud);
    std::vector<std::string> names = {"HUD/InGameUI/Instruments",
                                      "HUD/InGameUI/ObjectivePanel",
                                      "HUD/InGameUI/ControlToggle",
                                      "HUD/InGameUI/PauseButton",
                                      "HUD/InGameUI/SpeedXPanel/SpeedX1",
                                      "HUD/InGameUI/SpeedXPanel/SpeedX3",
                                      "HUD/InGameUI/MissionHud/Checkpoints",
                                      "HUD/InGameUI/MissionHud/Warning",
                                      "HUD/InGameUI/MissionHud/MidBar",
                                      "HUD/InGameUI/MissionHud/Timer",
                                      "HUD/InGameUI/MissionHud/LeftBar",
                                      "HUD/JoyStickControls/Inner/Joystick",
                                      "HUD/JoyStickControls/Inner/Throttle"};
    std::vector<GameObject*> parts;
    for (const std::string& n : names)
    {
        // Every part shown at once, the ones that come and go with the mission too.
        Transform* at = nullptr;
        // Walks the path one name at a time. For HUD/InGameUI/Instruments it finds HUD by name in
        // the scene, then InGameUI and Instruments as children, and the last step ends the loop
        // because no slash follows.
        size_t from = 0;
        while (from != std::string::npos)
        {
            size_t to = n.find('/', from);
            std::string step = n.substr(from, to == std::string::npos ? std::string::npos : to - from);
            at = at ? at->Find(step) : (GameObject::Find(step) ? GameObject::Find(step)->transform() : nullptr);
            if (!at)
                break;
            // Each object on the way is switched on before its child is looked up, since a part
            // under an inactive parent would not be shown or laid out.
            at->gameObject()->SetActive(true);
            from = to == std::string::npos ? to : to + 1;
        }
        // A name that is not found leaves the pointer null, and the test stops with the full path
        // in the message.
        ASSERT_TRUE(at) << n;
        parts.push_back(at->gameObject());
    }
    for (Size2 s : {Size2{1280, 720}, Size2{844, 390}, Size2{2560, 1080}, Size2{1024, 768}, Size2{1920, 1200}})
    {
        InputFeed::WindowSize(s.w, s.h);
        UI::DrawNow();
        for (size_t i = 0; i < parts.size(); ++i)
        {
            Rect a = ScreenRect(parts[i]);
            EXPECT_TRUE(Inside(a, Rect{0, 0, static_cast<float>(s.w), static_cast<float>(s.h)}))
                << s.w << "x" << s.h << ": " << names[i] << " " << Describe(a) << " leaves the window";
            // Starting at i + 1 compares each pair once: 13 parts give 78 pairs for every window
            // size.
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(Overlap(a, ScreenRect(parts[j])))
                    << s.w << "x" << s.h << ": " << names[i] << " " << Describe(a) << " overlaps " << names[j] << " "
                    << Describe(ScreenRect(parts[j]));
        }
    }
}

TEST_F(HudTest, AStayLowMissionWarnsAndCountsDownBeforeItFails)
{
    FlightScreen();
    // Each status is kept with the game time at which it came, so that the length of the countdown
    // can be measured afterwards.
    std::vector<std::pair<std::string, float>> statuses;
    Quest::OnMissionStatusChanged.Add(&statuses, [&statuses](std::string s, int) {
        statuses.push_back({s, Time::time()});
    });
    // A player who has had the stay-low lesson: its prompt would stop the clock.
    PlayerPrefs::SetInt("AltitudeTutorial", 1);
    // The launcher returns an error text; an empty one means that the mission started.
    ASSERT_EQ(StartMissionWithoutMenus("UnderTheRadar"), "");
    Seconds(3);
    GameController* gc = GameController::Instance.Get();
    AeroplaneController* ac = gc ? gc->aeroplaneController.Get() : nullptr;
    ASSERT_TRUE(ac) << "the aircraft is placed after the set-up";
    // Held 300 m over the valley, far above the radar's limit.
    ac->GetRigidbody()->SetIsKinematic(true);
    ac->transform()->SetPosition(ac->transform()->position() + Vector3(0, 300, 0));
    GamePlayUIController* hud = GamePlayUIController::Existing();
    // A negative time means that the warning has not been seen yet.
    float warnedAt = -1;
    std::string countdownAtFive;
    // Ends at the first Failed status, or after 800 fixed steps, so a mission that does not fail
    // ends in the assertions below and not in an endless loop.
    for (int i = 0; i < 50 * 16 && (statuses.empty() || statuses.back().first != "Failed"); ++i)
    {
        World::Tick(Time::kFixedDeltaTime);
        if (warnedAt < 0 && hud->m_WarningPanel->activeInHierarchy())
            warnedAt = Time::time();
        // Takes the label once, at the first step five seconds or more after the warning. A
        // countdown that starts at 10 must then read 5.
        if (warnedAt >= 0 && countdownAtFive.empty() && Time::time() - warnedAt >= 5.0f)
            countdownAtFive = hud->m_FyingHighInformationText->text();
    }
    ASSERT_FALSE(statuses.empty());
    ASSERT_EQ(statuses.back().first, "Failed");
    ASSERT_GE(warnedAt, 0) << "the warning was never shown";
    // Half a second less than the full ten leaves room for the steps between the start of the
    // countdown and the panel being seen.
    EXPECT_GT(statuses.back().second - warnedAt, 9.5f) << "the player had the whole countdown to get low";
    EXPECT_EQ(hud->m_FyingHighWarningText->text(), Texts::Get("StayLow.Warning"));
    EXPECT_EQ(countdownAtFive, Texts::Format("StayLow.Countdown", {"5"}));
}

// Adds nothing to the fixture; it gives the result-screen tests a suite name of their own.
class ResultTest : public HudTest
{
};

// The expected labels fit a step of the difference divided by 30, rounded up. From 100 to 300 that
// is 200 / 30, so 7: 28 steps reach 296 and the 29th lands on 300. From 0 to 2500 it is 84: 29
// steps reach 2436 and the 30th lands on 2500. From 0 to 10 it is 1, hence ten steps.
TEST_F(ResultTest, TheCoinCountUpStepsAsTheRulesSay)
{
    GameObject* g = GameObject::Create("Coins");
    Text* t = g->AddComponent<Text>();
    NumberCounter* n = g->AddComponent<NumberCounter>();
    struct Case
    {
        int from, to;
        std::vector<std::string> first; // the first labels shown
        int steps;
    };
    // clang-format off
    const Case cases[] = {
        {0,   10,  {"1", "2", "3"},       10},
        {100, 300, {"107", "114", "121"}, 29},
        {0,   2500, {"84", "168"},         30},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        n->SetValue(c.from);
        // Lets any count towards the start value finish, so that the label stands at it when the
        // real count begins.
        Seconds(2);
        n->SetValue(c.to);
        std::vector<std::string> shown;
        std::string last = t->text();
        for (int i = 0; i < 200 && n->Counting(); ++i)
        {
            // Ticks of 1/120 s are short enough to see each label of these counts separately; a
            // tick that leaves the text alone adds nothing to the list.
            World::Tick(1.0f / 120.0f);
            if (t->text() != last)
                shown.push_back(last = t->text());
        }
        ASSERT_GE(shown.size(), c.first.size()) << c.to;
        for (size_t i = 0; i < c.first.size(); ++i)
            EXPECT_EQ(shown[i], c.first[i]) << c.from << " to " << c.to;
        EXPECT_EQ(static_cast<int>(shown.size()), c.steps) << c.from << " to " << c.to;
        EXPECT_EQ(t->text(), n->Format(c.to));
        EXPECT_EQ(n->Value(), c.to);
    }
    EXPECT_EQ(n->Format(2500), "2,500");
    // A label that is not shown starts no count and keeps its text.
    g->SetActive(false);
    // The text still shows the end of the last case, so any write to the hidden label would be
    // noticed.
    n->UpdateText(50);
    EXPECT_FALSE(n->Counting());
    EXPECT_EQ(t->text(), "2,500");
}

TEST_F(ResultTest, AFillEasesInRealTimeEvenInAPausedGame)
{
    GameObject* g = GameObject::Create("Ring");
    Image* img = g->AddComponent<Image>();
    FillLerp* f = g->AddComponent<FillLerp>();
    // From full to empty in two seconds.
    f->TriggerFillLerp(1, 0, 2);
    // With the time scale at 0 scaled time stands still, so any movement of the fill must come
    // from real time.
    Time::SetTimeScale(0);
    for (int i = 0; i < 60; ++i)
        World::Tick(1.0f / 60.0f);
    // 60 ticks of 1/60 s are one second, half of the two, so the fill should be about halfway.
    EXPECT_NEAR(img->fillAmount(), 0.5f, 0.03f);
    // 130 ticks in all make about 2.17 s, past the end, so the fill must have stopped at exactly 0
    // and not run on below it.
    for (int i = 0; i < 70; ++i)
        World::Tick(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.0f);
    EXPECT_FALSE(f->Running());
}

TEST_F(ResultTest, CountersAndBarsShowWhatTheQuestsHandThem)
{
    GamePlayUIController* hud = FlightScreen();
    ASSERT_TRUE(hud);
    Mission m;
    m.NeedCheckpointsCounter = true;
    m.NeedCoinsCounter = false;
    // Seven of five is more than the mission has, and the label must cap it at the total.
    hud->UpdateCheckpointsCounter(&m, 7, 5);
    EXPECT_EQ(hud->m_RemainingCheckpointsText->text(), "5 / 5");
    EXPECT_TRUE(hud->m_RemainingCheckpoints->activeSelf());
    hud->UpdateCoinsCounter(&m, 1, 6);
    EXPECT_FALSE(hud->m_RemainingCoins->activeSelf()) << "the mission has no coin counter";
    // A distance bar for a target that is neither secrets nor escort shows bar and caption only.
    hud->EnableMidScreenBar(true, "Distance", "Other");
    EXPECT_TRUE(hud->m_MidScreenBar->activeSelf());
    EXPECT_EQ(hud->m_MidScreenBarDesc->text(), "Distance");
    EXPECT_FALSE(hud->SecretsBar->activeSelf());
    EXPECT_FALSE(hud->EscortBar->activeSelf());
    // Called while the bar is already up, so this also checks that the escort part joins a bar
    // shown before for another target.
    hud->EnableMidScreenBar(true, "Follow", "Escort");
    EXPECT_TRUE(hud->EscortBar->activeSelf());
    EXPECT_FALSE(hud->SecretsBar->activeSelf());
    hud->UpdateLeftSideBar(0.5f, Color(0, 1, 0, 1), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(hud->m_LeftBar->fillAmount(), 0.5f);
    // At a fill of 0.5 the colour lies halfway between the green and the red that were passed in,
    // so its red part is 0.5.
    EXPECT_NEAR(hud->m_LeftBar->color().r, 0.5f, 1e-4f);
    struct Level
    {
        int levelID, achievement;
    };
    // Odd levels from 1 to 19 map to (level - 1) / 2, so 3 gives 1 and 19 gives 9. Even levels
    // have no achievement and give -1, and so does 21, which is past the last.
    for (Level l : {Level{1, 0}, Level{3, 1}, Level{19, 9}, Level{2, -1}, Level{20, -1}, Level{21, -1}})
        EXPECT_EQ(GamePlayUIController::AchievementIndexForLevel(l.levelID), l.achievement) << l.levelID;
}

TEST_F(ResultTest, VictoryPaysOnceCountsUpAndFailurePaysNothing)
{
    GamePlayUIController* hud = FlightScreen();
    ASSERT_TRUE(hud);
    // The saved progress is loaded before the reward is paid, so that the payment adds to a known
    // state.
    PersistenGameData::Instance()->EnsureLoaded();
    // The headline as the game gives it: in the Chinese texts.
    Texts::SetLanguage("zh");
    StaticVariables::LevelReward = 300;
    // Reported twice on purpose: paying both times would leave 600 in the wallet.
    hud->UpdateScreenForMissionCompletion();
    hud->UpdateScreenForMissionCompletion();
    Seconds(0.5f);
    EXPECT_TRUE(hud->m_MissionVictoryScreen->activeInHierarchy());
    EXPECT_FALSE(hud->m_MissionFailedScreen->activeInHierarchy());
    // The wallet already holds the full 300 after half a second, while the visible count-up is
    // only checked after three more.
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 300) << "two reports, one reward";
    EXPECT_EQ(hud->m_PostMatchReviewText->text(), "干得好，飞行员！");
    // The language is a static setting, so English is put back before the remaining checks and
    // later tests.
    Texts::SetLanguage("en");
    // Three times the reward of 300.
    EXPECT_EQ(hud->ThreeXRewardValueTxt->text(), "900");
    EXPECT_TRUE(hud->m_ContinueButton->gameObject()->activeInHierarchy());
    Seconds(3);
    EXPECT_EQ(hud->m_NumberCounter->Value(), 300);
    EXPECT_EQ(hud->m_NumberCounter->GetComponent<Text>()->text(), "300");

    // A failure in a fresh scene.
    hud = FlightScreen();
    // Set again so that there is a reward which could be paid by mistake; the wallet, which lives
    // in the saved prefs and survives the scene change, must stay at 300.
    StaticVariables::LevelReward = 300;
    hud->UpdateScreenForMissionFailure();
    Seconds(2);
    EXPECT_TRUE(hud->m_MissionFailedScreen->activeInHierarchy());
    EXPECT_FALSE(hud->m_MissionVictoryScreen->activeInHierarchy());
    EXPECT_FALSE(hud->m_ContinueButton->gameObject()->activeInHierarchy());
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 300) << "no reward for a failure";
    EXPECT_EQ(hud->m_GamePlayRankSlider->fillAmount(), 0.0f);
}

// A finished result screen is a still one: once the camera is placed and the coins and the
// rank bar have counted, the world's clock stops behind it; each way out starts it again, and
// a way out taken before then keeps the freeze from coming at all.
TEST_F(ResultTest, AFinishedResultStandsStillUntilThePlayerLeavesIt)
{
    GamePlayUIController* hud = FlightScreen();
    ASSERT_TRUE(hud);
    PersistenGameData::Instance()->EnsureLoaded();
    StaticVariables::LevelReward = 300;
    hud->UpdateScreenForMissionCompletion();
    // One and a half seconds fall inside the count-up, so the clock must still run at this point.
    Seconds(1.5f);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "still counting";
    Seconds(5);
    // By 6.5 seconds the coins and the rank bar are done and the freeze has come.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(hud->m_NumberCounter->GetComponent<Text>()->text(), "300");
    float fill = hud->m_GamePlayRankSlider->fillAmount();
    EXPECT_NEAR(fill, 0.22f, 1e-4f) << "the rank bar has finished before the world stops";
    hud->RestartMission();
    // Read straight after the call with no tick between, so leaving must start the clock at once.
    EXPECT_EQ(Time::timeScale(), 1.0f);

    hud = FlightScreen();
    ASSERT_TRUE(hud);
    hud->UpdateScreenForMissionFailure();
    // Leaves after one second, before the failure result has had time to freeze the clock.
    Seconds(1);
    hud->GoToHome();
    // Runs well beyond the time the freeze would have needed; a freeze still pending from the old
    // screen would show here as a scale of 0.
    Seconds(5);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "left before the result had finished";
}
} // namespace
} // namespace sky::test
