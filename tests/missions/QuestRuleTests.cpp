// The quest rules: objectives counted in order or in any order, completion and what it saves
// and unlocks, failure and its frozen result screen, the stay-low countdown, the landing
// quest's engine power, the engine failure of a crash mission, the night landing's markers,
// and a mission's own settings for its quest.
#include "MissionTestSupport.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "flight/EngineBlownController.h"
#include "flight/GameController.h"
#include "flight/GameSpeedScaler.h"
#include "hud/GamePlayUIController.h"
#include "missions/LandingQuest.h"
#include "missions/StealthCheckpointQuest.h"

namespace sky::test
{
using MT = Enums::MissionType;

// Adds nothing to the shared fixture; it gives these tests their own suite name. The scene is the
// reduced one, with missions built by AddMission.
class QuestRules : public MissionTest
{
};

// Feeds one running mission a series of reports and checks the count after each. The rows depend
// on each other, so their order is part of the test.
TEST_F(QuestRules, OnlyTheCurrentObjectivesMarkerCounts)
{
    Mission* m = AddMission("Rings", MT::Checkpoints, 3, 3);
    Begin(m);
    TakeOff();
    Mission* w = Working();
    ASSERT_NE(w, nullptr);
    GameObject* elsewhere = GameObject::Create("SomethingElse");
    struct Row
    {
        GameObject* reached;
        int count; // CurrentAmount after the report
    };
    // Markers 2 and 1, nothing and a stranger leave the count at 0, because marker 0 is the
    // current one. Marker 0 then gives 1, its repeat and the jump to marker 2 change nothing, and
    // markers 1 and 2 in turn give 2 and 3. The whole list is built before the first report, so
    // the markers must exist from the quest's start.
    for (Row r : {Row{Marker(2), 0}, Row{Marker(1), 0}, Row{nullptr, 0}, Row{elsewhere, 0}, Row{Marker(0), 1},
                  Row{Marker(0), 1}, Row{Marker(2), 1}, Row{Marker(1), 2}, Row{Marker(2), 3}})
    {
        Report(r.reached);
        EXPECT_EQ(w->CurrentAmount, r.count) << "after reporting " << (r.reached ? r.reached->GetName() : "nothing");
    }
    EXPECT_TRUE(w->IsCompleted);
    EXPECT_EQ(m_Statuses, (std::vector<std::string>{"Start", "Complete"}));
    // Completion also writes the saved record: exactly one, under the mission's name.
    ASSERT_EQ(keeper->m_PlayerMissionsData.MissionsData.size(), 1u);
    EXPECT_EQ(keeper->m_PlayerMissionsData.MissionsData[0].Name, "Rings");
}

TEST_F(QuestRules, ARequiredAmountBelowTheObjectivesCompletesEarlyAndNeverShowsTheRest)
{
    Mission* m = AddMission("Short", MT::Checkpoints, 3, 2);
    std::vector<int> shown;
    // Added before Begin, because the first objective is announced while the quest starts and
    // index 0 would otherwise be missed.
    Mission::ObjectiveUpdatedCallback.Add(&shown, [&](Objective*, int index, bool) { shown.push_back(index); });
    Begin(m);
    TakeOff();
    Report(Marker(0));
    Report(Marker(1));
    Mission* w = Working();
    EXPECT_TRUE(w->IsCompleted);
    EXPECT_EQ(w->CurrentAmount, 2);
    EXPECT_EQ(shown, (std::vector<int>{0, 1})) << "the third objective never becomes the current one";
    // A report after completion must neither raise the count nor send a second "Complete".
    Report(Marker(2));
    EXPECT_EQ(w->CurrentAmount, 2);
    EXPECT_EQ(m_Statuses, (std::vector<std::string>{"Start", "Complete"}));
    // The result screen follows the mission's complete delay; the markers go with it.
    Seconds(m->m_MissionCompleteDelay + 0.1f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Marker(i), nullptr) << "marker " << i;
    EXPECT_FLOAT_EQ(Time::timeScale(), 1) << "completion leaves time running";
}

// The rows come down to one rule: the count rises by one only if the level played is the newest
// open one (`level` + 1 equals `open`), `open` is below `total`, the mode is valid and the play is
// no trial. With level 1 and 3 open, 2 is not 3, so nothing opens.
TEST_F(QuestRules, CompletionOpensOnlyTheNewestLevelOfTheModeAndNeverPastItsTotal)
{
    struct Row
    {
        int open;   // the mode's unlocked-level count before
        int level;  // the level played
        int total;  // the mode's levels
        bool trial; // played once through a reward video
        Modes mode;
        int openAfter;
        int adsAfter; // "StartAdsAfterLevel" (0 before)
        const char* why;
    };
    // A value outside the enum stands for no chosen mode.
    const Modes invalid = static_cast<Modes>(-1);
    for (Row r : {Row{1, 0, 3, false, Modes::Career, 2, 1, "the newest level opens the next"},
                  Row{2, 1, 3, false, Modes::Career, 3, 1, "the newest again"},
                  Row{3, 1, 3, false, Modes::Career, 3, 1, "an older level opens nothing"},
                  Row{3, 2, 3, false, Modes::Career, 3, 1, "the mode's last level opens nothing"},
                  Row{1, 0, 3, true, Modes::Career, 1, 0, "a trial play opens nothing and does not count for ads"},
                  Row{1, 0, 1, false, Modes::Cargo, 1, 1, "a mode of one level"},
                  Row{1, 0, 3, false, invalid, 1, 1, "no valid mode: nothing to open"}})
    {
        // Each row needs a fresh scene, since this wipes the saved values. The ads value then
        // starts at 0, and the unlocked count and trial flag must be written after it and before
        // the report that completes the mission.
        NewScene();
        Mission* m = AddMission("Level", MT::Checkpoints, 1, 1);
        // The invalid mode has no key of its own, so that row watches Career's count and shows it
        // is left alone.
        const std::string& key = StaticVariables::LevelsPrefsOf(r.mode == invalid ? Modes::Career : r.mode);
        PlayerPrefs::SetInt(key, r.open);
        PlayerPrefs::SetInt(StaticVariables::LevelTrialAwardedPrefs, r.trial ? 1 : 0);
        Begin(m, r.mode, r.level, r.total);
        TakeOff();
        Report(Marker(0));
        ASSERT_TRUE(Working()->IsCompleted) << r.why;
        EXPECT_EQ(PlayerPrefs::GetInt(key), r.openAfter) << r.why;
        EXPECT_EQ(PlayerPrefs::GetInt(StaticVariables::StartAdsAfterLevel), r.adsAfter) << r.why;
        EXPECT_EQ(PlayerPrefs::GetString("MissionDataName0"), "Level") << r.why << ": saved as completed either way";
    }
}

// Waits 5 s, longer than the 3.5 s a failure takes to freeze time, so a failure screen started by
// mistake would show up.
TEST_F(QuestRules, ACrashAfterCompletionDoesNotFail)
{
    Mission* m = AddMission("Done", MT::Checkpoints, 1, 1);
    Begin(m);
    TakeOff();
    Report(Marker(0));
    ASSERT_TRUE(Working()->IsCompleted);
    Crash();
    Seconds(5);
    EXPECT_EQ(m_Statuses, (std::vector<std::string>{"Start", "Complete"}));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(QuestRules, FailureFreezesTimeThreeAndAHalfSecondsAfterTheCrash)
{
    Mission* m = AddMission("Lost", MT::Checkpoints, 2, 2);
    Begin(m);
    TakeOff();
    // One objective of two is done, so the mission is under way but not complete when the crash
    // comes, and marker 1 is the current one.
    Report(Marker(0));
    Crash();
    EXPECT_TRUE(Working()->IsFailed);
    EXPECT_EQ(m_Statuses, (std::vector<std::string>{"Start", "Failed"}));
    // The two waits bracket the delay: 3.4 s is just before it and 3.6 s in all just after.
    Seconds(3.4f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1) << "still running 3.4 s after the crash";
    EXPECT_NE(Marker(1), nullptr);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0) << "frozen 3.5 s after the crash";
    EXPECT_EQ(Marker(1), nullptr) << "the markers go with the failure screen";
    // A second cause of failure (a countdown running out after the crash) reports nothing more.
    CheckpointQuest::TimeOut.Invoke();
    EXPECT_EQ(m_Statuses, (std::vector<std::string>{"Start", "Failed"}));
}

// The HUD parts the stay-low rule writes to.
struct StayLowHud
{
    GamePlayUIController* hud;
    GameObject* warningPanel;
    Text* information;
    Text* warning;
    // Builds the parts as separate objects in the world and links them to the HUD by hand. The
    // pointers own nothing and last only until the world is next cleared.
    static StayLowHud Make()
    {
        StayLowHud h;
        h.hud = GameObject::Create("HUD")->AddComponent<GamePlayUIController>();
        h.warningPanel = GameObject::Create("WarningPanel");
        h.information = GameObject::Create("Information")->AddComponent<Text>();
        h.warning = GameObject::Create("Warning")->AddComponent<Text>();
        h.hud->m_WarningPanel = h.warningPanel;
        h.hud->m_FyingHighInformationText = h.information;
        h.hud->m_FyingHighWarningText = h.warning;
        return h;
    }
};

// Heights are handed straight to the quest through ApplyHeight, so no aircraft is needed. The
// waits go a little past or stop a little short of a whole second, to keep clear of the moment the
// text changes.
TEST_F(QuestRules, TheStayLowCountdownStartsOnlyAboveTheLimitAndStartsAfreshAfterADip)
{
    StayLowHud h = StayLowHud::Make();
    Mission* m = AddMission("Low", MT::StayLow, 2, 2);
    // The cast also proves that this mission kind creates the stealth quest; any other class would
    // give null.
    auto* quest = dynamic_cast<StealthCheckpointQuest*>(Begin(m));
    ASSERT_NE(quest, nullptr);
    ASSERT_FLOAT_EQ(quest->maxMissionHeight, 600);
    // Called by hand, after the HUD has been built and before the first height, because the
    // countdown writes to the panel and texts.
    quest->MissionStarted(nullptr); // takes the HUD
    TakeOff();

    quest->ApplyHeight(600);
    EXPECT_FALSE(quest->CountdownRunning()) << "exactly at the limit is below it";
    quest->ApplyHeight(600.5f);
    EXPECT_TRUE(quest->CountdownRunning());
    EXPECT_TRUE(h.warningPanel->activeSelf());
    EXPECT_EQ(h.warning->text(), "Altitude is too high, you will get detcted");
    EXPECT_EQ(h.information->text(), "Time remaining to lower the plane 10 Seconds");
    // Five whole seconds have passed, so 10 has become 5; the extra 0.1 s makes sure the fifth
    // step has run.
    Seconds(5.1f);
    EXPECT_EQ(h.information->text(), "Time remaining to lower the plane 5 Seconds");

    quest->ApplyHeight(599);
    EXPECT_FALSE(quest->CountdownRunning());
    EXPECT_FALSE(h.warningPanel->activeSelf());
    quest->ApplyHeight(700);
    EXPECT_EQ(h.information->text(), "Time remaining to lower the plane 10 Seconds") << "the full 10 s again";
    // At 10.9 s the text has reached 0 but the mission still runs. The next 0.2 s passes 11 s,
    // where it fails.
    Seconds(10.9f);
    EXPECT_EQ(h.information->text(), "Time remaining to lower the plane 0 Seconds");
    EXPECT_EQ(m_Statuses, (std::vector<std::string>{"Start"})) << "not yet: one second after 0 is shown";
    Seconds(0.2f);
    EXPECT_EQ(m_Statuses, (std::vector<std::string>{"Start", "Failed"})) << "11 s above the limit";
}

// Neither kind looks at what was reached: a marker, nothing and an unrelated object each add one,
// so three reports complete the mission.
TEST_F(QuestRules, TheAnyOrderKindsCountEveryReportAndCoinsPayAtOnce)
{
    struct Row
    {
        MT kind;
        int paidPerReport;
        bool markersStay; // visible after the mission is complete
    };
    for (Row r : {Row{MT::MultipleCheckpoints, 0, true}, Row{MT::BonusCoins, 10, false}})
    {
        NewScene();
        // Set after NewScene, which puts the value back to 0. Two coins at 10 each then give the
        // 20 checked below, while rings pay nothing.
        StaticVariables::CoinPickCashAddValue = 10;
        Mission* m = AddMission("AnyOrder", r.kind, 3, 3);
        int coinsShown = 0, tasksShown = 0;
        Mission::OnCoinPicked.Add(&coinsShown, [&](Mission*) { ++coinsShown; });
        Mission::OnSingleTaskCompleted.Add(&tasksShown, [&](Mission*) { ++tasksShown; });
        Begin(m);
        TakeOff();
        GameObject* unrelated = GameObject::Create("Unrelated");
        Report(Marker(2));
        Report(nullptr);
        EXPECT_EQ(Working()->CurrentAmount, 2) << EnumName(r.kind);
        EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 2 * r.paidPerReport) << EnumName(r.kind);
        Report(unrelated);
        EXPECT_TRUE(Working()->IsCompleted) << EnumName(r.kind);
        EXPECT_EQ(coinsShown, r.kind == MT::BonusCoins ? 3 : 0) << EnumName(r.kind);
        // Rings in any order are counted on the HUD's counter (the single-task event); coins on
        // the coin counter instead.
        EXPECT_EQ(tasksShown, r.kind == MT::MultipleCheckpoints ? 3 : 0) << EnumName(r.kind);
        // Marker 0 was never reported itself, so this shows that completing a coin mission hides
        // the remaining coins too.
        EXPECT_EQ(Marker(0)->activeSelf(), r.markersStay) << EnumName(r.kind);
    }
}

TEST_F(QuestRules, ALandingQuestFliesTheWholeFlightOnAShareOfTheAircraftsOwnPower)
{
    // A share, not one figure for all: the trainer's throttled-back power would leave a heavy
    // aircraft unable to hold its height, and a light one racing.
    struct Case
    {
        float fullPower, landingPower;
    };
    // The landing power is three quarters of the full power: 40 gives 30, 50 gives 37.5 and 88
    // gives 66.
    for (Case c : {Case{40, 30}, Case{50, 37.5f}, Case{88, 66}})
    {
        SCOPED_TRACE(c.fullPower);
        NewScene();
        Mission* m = AddMission("Approach", MT::FirstLanding, 3, 3);
        auto* quest = dynamic_cast<LandingQuest*>(Begin(m));
        ASSERT_NE(quest, nullptr);
        GameObject* plane = GameObject::Create("Plane");
        plane->AddComponent<Rigidbody>()->SetUseGravity(false);
        auto* ac = plane->AddComponent<AeroplaneController>();
        ac->m_MaxEnginePower = c.fullPower;
        // The gameplay controller hears of the aircraft first and hands its power to the game speed.
        GameSpeedScaler* speed = GameObject::Create("Speed")->AddComponent<GameSpeedScaler>();
        // The speed scaler is handed the full power before the quest lowers it. Going back to
        // normal speed must therefore not restore that first figure, which is checked below.
        speed->SetReferences(ac, nullptr, nullptr, ac->m_MaxEnginePower);
        // Hidden by hand, so that finding them active later proves the quest switched them on.
        for (int i = 0; i < 3; ++i)
            Marker(i)->SetActive(false);
        quest->OnPlaneInstantiated(ac);
        EXPECT_FLOAT_EQ(ac->m_MaxEnginePower, c.landingPower);
        // The count starts at 2 of 3, so only the report of the last marker is still needed to
        // complete the mission.
        EXPECT_EQ(Working()->CurrentAmount, 2) << "the landing spot, the last objective, is the current one";
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(Marker(i)->activeSelf()) << "marker " << i;
        speed->SetToNormal(); // as every wheel contact does
        EXPECT_FLOAT_EQ(ac->m_MaxEnginePower, c.landingPower) << "normal speed keeps the landing power";
        Report(Marker(0));
        EXPECT_EQ(Working()->CurrentAmount, 2) << "earlier markers are guidance only";
        Report(Marker(2));
        EXPECT_TRUE(Working()->IsCompleted);
    }
}

// The first report only sets the quest's crash flag; the engine fails when its own wait is over.
// The second report completes the mission.
TEST_F(QuestRules, TheFirstTaskOfACrashMissionFailsTheEngine)
{
    GameController* gc = GameObject::Create("GameController")->AddComponent<GameController>();
    GameObject* plane = GameObject::Create("Plane");
    auto* blow = plane->AddComponent<EngineBlownController>();
    blow->initialWait = 0.5f;
    GameObject* fire = GameObject::Create("Fire");
    // The fire and the sound start inactive, so their being active later can only come from the
    // engine failure.
    fire->SetActive(false);
    GameObject* sound = GameObject::Create("FailingEngine");
    sound->SetActive(false);
    blow->FireParticles = fire;
    blow->AllSFX = {Ref<GameObject>(sound)};
    // Linked before the first report, since the failure reaches the engine through the game
    // controller.
    gc->engineBlownController = blow;
    Mission* m = AddMission("Glide", MT::Crash, 2, 2);
    Quest* quest = Begin(m);
    TakeOff();
    Report(Marker(0));
    EXPECT_TRUE(quest->crash);
    EXPECT_FALSE(blow->EngineBlown) << "after the engine's initial wait";
    // 0.6 s is just past the initial wait of 0.5 s set above.
    Seconds(0.6f);
    EXPECT_TRUE(blow->EngineBlown);
    EXPECT_TRUE(fire->activeSelf());
    EXPECT_TRUE(sound->activeSelf());
    Report(Marker(1));
    EXPECT_TRUE(Working()->IsCompleted);
    EXPECT_FALSE(sound->activeSelf()) << "completion silences the failing engine";
}

TEST_F(QuestRules, ANightLandingShowsItsMarkersOnceTheAircraftIsThere)
{
    Mission* m = AddMission("Night", MT::NightLand, 2, 2);
    Begin(m);
    EXPECT_FALSE(Marker(0)->activeSelf()) << "hidden at the quest's start";
    EXPECT_TRUE(Marker(1)->activeSelf());
    GameObject* plane = GameObject::Create("Plane");
    plane->AddComponent<Rigidbody>()->SetUseGravity(false);
    // Raised as an event rather than by calling the quest, so this also shows that the quest
    // listens for the aircraft.
    AeroplaneController::PlaneInstantiated.Invoke(plane->AddComponent<AeroplaneController>());
    EXPECT_TRUE(Marker(0)->activeSelf());
    EXPECT_TRUE(Marker(1)->activeSelf());
    TakeOff();
    // Marker 1 is visible but marker 0 is still the current objective, so the report does not
    // count.
    Report(Marker(1));
    EXPECT_EQ(Working()->CurrentAmount, 0) << "counted in order from the first";
}

// The settings are a quest component of the mission's own kind on an inactive child object. They
// must be in place before Begin, which starts a separate quest that takes over their values.
TEST_F(QuestRules, AMissionsOwnSettingsGoToItsQuest)
{
    Mission* m = AddMission("Radar", MT::StayLow, 1, 1);
    GameObject* settings = GameObject::Create("QuestSettings");
    settings->transform()->SetParent(m->transform(), false);
    settings->SetActive(false);
    auto* values = settings->AddComponent<StealthCheckpointQuest>();
    // Both values differ from the quest's defaults of 600 and 10, so finding them on the running
    // quest shows they were carried over.
    values->maxMissionHeight = 90;
    values->m_CountdownSeconds = 4;
    auto* quest = dynamic_cast<StealthCheckpointQuest*>(Begin(m));
    ASSERT_NE(quest, nullptr);
    EXPECT_NE(quest, values);
    EXPECT_EQ(Quest::Existing(), quest) << "the inactive settings copy is never the running quest";
    EXPECT_FLOAT_EQ(quest->maxMissionHeight, 90);
    EXPECT_EQ(quest->m_CountdownSeconds, 4);
    // A new scene without a settings child shows that the earlier mission's 90 does not carry over
    // to the next quest.
    NewScene();
    Mission* other = AddMission("Plain", MT::StayLow, 1, 1);
    auto* plain = dynamic_cast<StealthCheckpointQuest*>(Begin(other));
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->maxMissionHeight, 600) << "without settings the quest's own default";
}
} // namespace sky::test
