// Reward videos in the game's main scene: each purpose grants what it is for, once; only the
// latest request counts; and a reward earned just before the game stops is granted at the next
// start, once.
#include "ads/RewardedAdsController.h"
#include "analytics/AnalyticsCall.h"
#include "analytics/ThirdPartyAssetsController.h"
#include "audio/SoundsController.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Texts.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "menus/LevelSelectionController.h"
#include "menus/MissionLauncher.h"
#include "menus/ModesController.h"
#include "menus/PlaneCatalogue.h"
#include "menus/SceneController.h"
#include "missions/Mission.h"
#include "missions/MissionsManager.h"
#include "progress/AchievementController.h"
#include "progress/PersistenGameData.h"
#include "tests/ads/ServicesTestSupport.h"

namespace sky::test
{
namespace
{
class RewardTest : public ServicesTest
{
public:
    void SetUp() override
    {
        ServicesTest::SetUp();
        Physics::Init();
        InputFeed::WindowSize(1280, 720);
        UI::Init();
    }
    void TearDown() override
    {
        Texts::SetLanguage("en");
        UI::Shutdown();
        ServicesTest::TearDown();
    }
    // The main scene as a plain start shows it, with the reward controller's claim panel.
    void MainScene()
    {
        ASSERT_TRUE(SceneManager::LoadSceneNow("GamePlay").IsOk());
        GameObject::Create("Analytics")->AddComponent<AnalyticsCall>();
        Seconds(0.1f);
        RewardedAdsController* c = RewardedAdsController::Get();
        claim = GameObject::Create("Claim");
        DontDestroyOnLoad(claim);
        claim->SetActive(false);
        GameObject* label = GameObject::Create("Text");
        label->transform()->SetParent(claim->transform());
        c->RewardClaimPanel = claim;
        c->RewardAwardPanelTxt = label->AddComponent<Text>();
    }
    // The ad manager's report that the video of the latest request was watched, and the grant
    // 0.1 s later.
    static void Watched()
    {
        Data_QK::RewardedAdWatched();
        Seconds(0.2f);
    }
    static int Cash() { return PlayerPrefs::GetInt("PlayerCash"); }
    static int Int(const std::string& key) { return PlayerPrefs::GetInt(key); }
    static PlaneCatalogue::Offer Offer(const std::string& name)
    {
        PlaneCatalogue* p = PlaneCatalogue::Existing();
        return p ? p->OfferFor(name) : PlaneCatalogue::Offer{};
    }
    // The level screen of `mode`, shown as the screen flow shows it.
    static LevelSelectionController* Levels(Modes mode)
    {
        StaticVariables::currentSelectedMode = mode;
        SceneController* sc = SceneController::Existing();
        sc->ToggleScreenEditor("LevelSelection");
        sc->m_CurrentIndex = sc->IndexOf("LevelSelection");
        LevelSelectionController* l = LevelSelectionController::Existing();
        EXPECT_TRUE(l);
        return l;
    }
    GameObject* claim = nullptr;
};

struct Case
{
    const char* purpose;
    std::function<void(RewardTest&)> ask;
    std::function<void(RewardTest&)> granted;
};
} // namespace

TEST_F(RewardTest, EachPurposeGrantsWhatItIsForOnce)
{
    const Case cases[] = {
        {"UnlockLevel: the level unlocked and started",
         [](RewardTest&) { Levels(Modes::Career)->Show_UnlockLevel_RewardedAd(1); },
         [](RewardTest&) {
             EXPECT_EQ(Int("LevelsPrefsCareer"), 2);
             Seconds(3);
             EXPECT_EQ(SceneController::Existing()->m_CurrentScreenName, "PlaneSelection");
         }},
        {"PlayLevelOnce: the locked level lent for one play",
         [](RewardTest&) { Levels(Modes::Career)->Show_PlayLevelOnce_RewardedAd(3); },
         [](RewardTest&) {
             EXPECT_EQ(Int(StaticVariables::LevelTrialAwardedPrefs), 1);
             EXPECT_EQ(PlayerPrefs::GetInt("LevelsPrefsCareer", 1), 1) << "lent, not unlocked";
         }},
        {"UnlockMode: the caller's mode unlocked and selected",
         [](RewardTest&) {
             SceneController::Existing()->ToggleScreenEditor("ModeSelection"); // its first-run keys
             PlayerPrefs::SetInt("isModeLock3", 1);
             StaticVariables::ModeId = 1;
             GameObject* b = GameObject::Create("UnlockRescue");
             RewardedAdsCaller* caller = b->AddComponent<RewardedAdsCaller>();
             caller->rewardAdType = RewardAdType::UnlockMode;
             caller->ModeId = 3;
             caller->ShowRewardedAd();
         },
         [](RewardTest&) {
             EXPECT_EQ(Int("isModeLock3"), 0);
             EXPECT_EQ(Int(StaticVariables::currentSelectedModePref), 3);
         }},
        {"TryPlane: the shown aircraft lent for one flight",
         [](RewardTest&) {
             ASSERT_TRUE(PlaneCatalogue::Existing()->SetCurrentPlane("Kestrel A2"));
             RewardedAdsController::Get()->ShowRewardedAd(RewardAdType::TryPlane);
         },
         [](RewardTest&) {
             EXPECT_TRUE(Offer("Kestrel A2").trialAwarded);
             EXPECT_TRUE(Offer("Kestrel A2").locked);
         }},
        {"UnlockPlane: one more video towards the shown aircraft",
         [](RewardTest&) {
             ASSERT_TRUE(PlaneCatalogue::Existing()->SetCurrentPlane("Pelican SP"));
             RewardedAdsController::Get()->ShowRewardedAd(RewardAdType::UnlockPlane);
         },
         [](RewardTest&) {
             EXPECT_EQ(Offer("Pelican SP").vidsLeft, 2);
             EXPECT_TRUE(Offer("Pelican SP").locked);
         }},
        {"TrippleCompReward: twice the reward more",
         [](RewardTest&) {
             StaticVariables::LevelReward = 100;
             PersistenGameData::Instance()->AddPlayerCash(100); // the result screen's own payout
             RewardedAdsController::Get()->ShowRewardedAd(RewardAdType::TrippleCompReward);
         },
         [](RewardTest&) { EXPECT_EQ(Cash(), 300); }},
        {"CashReward: the amount, and the claim panel",
         [](RewardTest&) {
             Texts::SetLanguage("zh"); // the claim panel's text as the game gives it in Chinese
             RewardedAdsController* c = RewardedAdsController::Get();
             c->CashRewardValue = 100;
             c->ShowRewardedAd(RewardAdType::CashReward);
         },
         [](RewardTest& t) {
             EXPECT_EQ(Cash(), 100);
             EXPECT_TRUE(t.claim->activeSelf());
             EXPECT_EQ(RewardedAdsController::Get()->RewardAwardPanelTxt->text(), "收集 100 金币");
         }},
        {"GiftReward: the caller's gift",
         [](RewardTest&) {
             Texts::SetLanguage("zh");
             RewardedAdsCaller* caller = GameObject::Create("Gift")->AddComponent<RewardedAdsCaller>();
             caller->rewardAdType = RewardAdType::GiftReward;
             caller->GiftRewardValue = 50;
             caller->ShowRewardedAd();
         },
         [](RewardTest&) {
             EXPECT_EQ(Cash(), 50);
             EXPECT_EQ(RewardedAdsController::Get()->RewardAwardPanelTxt->text(), "收集 50 金币");
         }},
        {"UnlockAllPlanes: nothing",
         [](RewardTest&) { RewardedAdsController::Get()->ShowRewardedAd(RewardAdType::UnlockAllPlanes); },
         [](RewardTest&) {
             for (const char* plane : {"Kestrel A2", "Pelican SP", "Atlas C4", "Vortex X1"})
                 EXPECT_TRUE(Offer(plane).locked) << plane;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.purpose);
        Relaunch();
        PlayerPrefs::DeleteAll();
        Consent();
        MainScene();
        c.ask(*this);
        const RewardAdType type = RewardedAdsController::Get()->rewardAdType;
        const std::string name = RewardAdTypeName(type);
        EXPECT_TRUE(sink.Has(AnalyticsService::Events, "Rewarded_Requested_" + name)) << "even with no video";
        // Asking pays nothing; the watched video does, once.
        Seconds(0.5f);
        EXPECT_FALSE(RewardedAdsController::HasEarnedReward());
        Watched();
        c.granted(*this);
        EXPECT_FALSE(RewardedAdsController::HasEarnedReward()) << "the saved reward goes with its grant";
        const std::string after = PlayerPrefs::DumpJson();
        Seconds(1);
        EXPECT_EQ(PlayerPrefs::DumpJson(), after) << "nothing more is granted";
        int done = 0;
        for (const std::string& n : sink.Names(AnalyticsService::Events))
            done += n == "Rewarded_Done_" + name;
        EXPECT_EQ(done, 1);
        EXPECT_TRUE(sink.Has(AnalyticsService::GameAnalytics, "design"));
    }
}

// A locked mode's card: its UNLOCK button asks for the mode's video, which opens the mode.
TEST_F(RewardTest, ALockedModesUnlockButtonAsksForItsVideo)
{
    Consent();
    PlayerPrefs::SetInt("MakeModePrefs", 1); // the mode screen's first-run keys are written
    PlayerPrefs::SetInt("isModeLock3", 1);
    MainScene();
    SceneController::Existing()->ToggleScreenEditor("ModeSelection");
    Seconds(0.1f);
    std::string why;
    ASSERT_TRUE(UI::CanPress("UnlockModeButton", &why)) << why;
    ASSERT_TRUE(UI::Press("UnlockModeButton"));
    Seconds(0.1f);
    EXPECT_EQ(RewardedAdsController::Get()->rewardAdType, RewardAdType::UnlockMode);
    EXPECT_EQ(StaticVariables::ModeId, 3);
    Watched();
    EXPECT_EQ(Int("isModeLock3"), 0);
}

TEST_F(RewardTest, OnlyTheLatestRequestIsPaid)
{
    Consent();
    MainScene();
    PlaneCatalogue* planes = PlaneCatalogue::Existing();
    ASSERT_TRUE(planes->SetCurrentPlane("Pelican SP"));
    RewardedAdsController::Get()->ShowRewardedAd(RewardAdType::TryPlane);
    RewardedAdsController::Get()->ShowRewardedAd(RewardAdType::UnlockPlane);
    Watched();
    EXPECT_FALSE(Offer("Pelican SP").trialAwarded);
    EXPECT_EQ(Offer("Pelican SP").vidsLeft, 2);
    // Three videos in all unlock it; the coins stay as they were.
    for (int i = 0; i < 2; ++i)
    {
        RewardedAdsController::Get()->ShowRewardedAd(RewardAdType::UnlockPlane);
        Watched();
    }
    EXPECT_FALSE(Offer("Pelican SP").locked);
    EXPECT_EQ(Cash(), 0);
}

TEST_F(RewardTest, ARewardEarnedJustBeforeTheGameStopsIsGrantedAtTheNextStartOnce)
{
    Consent();
    MainScene();
    RewardedAdsController* c = RewardedAdsController::Get();
    c->CashRewardValue = 250;
    c->ShowRewardedAd(RewardAdType::CashReward);
    Data_QK::RewardedAdWatched();
    // The game dies here: no frame runs, the grant's delayed call never happens.
    ASSERT_TRUE(RewardedAdsController::HasEarnedReward());
    EXPECT_EQ(Cash(), 0);
    Relaunch();
    EXPECT_EQ(Cash(), 0);
    EXPECT_TRUE(RewardedAdsController::HasEarnedReward()) << "kept on the disk";
    MainScene();
    Seconds(0.2f);
    EXPECT_EQ(Cash(), 250) << "granted once the main scene is up";
    EXPECT_FALSE(RewardedAdsController::HasEarnedReward());
    EXPECT_TRUE(claim->activeSelf()) << "with its claim panel, so the player sees what came";
    Relaunch();
    MainScene();
    Seconds(0.5f);
    EXPECT_EQ(Cash(), 250) << "and never again";
}

TEST_F(RewardTest, AnUnlockedLevelEarnedBeforeAStopOpensThatLevelWithoutItsScreen)
{
    MainScene();
    Levels(Modes::Rescue)->Show_UnlockLevel_RewardedAd(1);
    EXPECT_EQ(RewardedAdsController::Get()->Request().subject, "3:1");
    Data_QK::RewardedAdWatched();
    Relaunch();
    StaticVariables::currentSelectedMode = Modes::Tutorial;
    MainScene();
    Seconds(0.2f);
    EXPECT_EQ(Int("LevelsPrefsRescue"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelsPrefsTut", 1), 1);
    EXPECT_FALSE(RewardedAdsController::HasEarnedReward());
}

TEST_F(RewardTest, AGrantedRewardIsNotGrantedAgainAfterARestart)
{
    MainScene();
    RewardedAdsController::Get()->CashRewardValue = 40;
    RewardedAdsController::Get()->ShowRewardedAd(RewardAdType::CashReward);
    Watched();
    ASSERT_EQ(Cash(), 40);
    Relaunch();
    MainScene();
    Seconds(0.5f);
    EXPECT_EQ(Cash(), 40);
}
} // namespace sky::test

namespace sky::test
{
// Every kind of mission the catalogue holds reports its start by the same names: the mode, its
// analytics id and its level, to the event analytics and the app metrics, and its number to the
// game analytics; the quest's own status change reaches the progression reporters.
TEST_F(RewardTest, EveryKindOfMissionReportsItsStartToTheAnalytics)
{
    Consent();
    MainScene();
    GameObject::Create("Reporters")->AddComponent<ThirdPartyAssetsController>();
    std::string error;
    std::vector<CatalogueEntry> catalogue = ListMissionCatalogue(error);
    ASSERT_EQ(error, "");
    std::map<Enums::MissionType, CatalogueEntry> kinds;
    for (const CatalogueEntry& e : catalogue)
        if (!e.mode.empty())
            kinds.emplace(e.MissionType, e);
    EXPECT_GE(kinds.size(), 7u);
    for (const auto& [kind, e] : kinds)
    {
        SCOPED_TRACE(e.name);
        Relaunch();
        Consent();
        MainScene();
        GameObject::Create("Reporters")->AddComponent<ThirdPartyAssetsController>();
        ASSERT_EQ(StartMissionWithoutMenus(e.name), "");
        Seconds(6); // the set-up's cover, then the intro's first moments
        Mission* m = MissionsManager::Existing()->GetCurrentMission();
        ASSERT_TRUE(m);
        const std::string start =
            e.mode + "_Level_" + m->AnalyticsLevelID + "_" + std::to_string(m->levelID + 1) + "_Start";
        EXPECT_TRUE(sink.Has(AnalyticsService::Events, start)) << start;
        bool body = false, progression = false;
        for (const AnalyticsEvent& ev : sink.events)
        {
            body |= ev.name == "GameData" && RecordingSink::Text(ev, "body") == "{\"Mode_" + e.mode + "\":{\"Level_" +
                                                                                    m->AnalyticsLevelID +
                                                                                    "\":\"Start\"}}";
            progression |= ev.name == "progression" && RecordingSink::Text(ev, "status") == "Start";
        }
        EXPECT_TRUE(body);
        EXPECT_TRUE(progression) << "the quest's Start reaches the level progression";
    }
}
} // namespace sky::test

namespace sky::test
{
namespace
{
// The object at `path` (names from a root down), shown or hidden.
GameObject* ObjectAt(const std::string& path)
{
    for (GameObject* g : World::AllObjects())
    {
        std::string p = g->GetName();
        for (Transform* t = g->transform()->parent(); t; t = t->parent())
            p = t->gameObject()->GetName() + "/" + p;
        if (p == path)
            return g;
    }
    return nullptr;
}
} // namespace

// The services' panels and a level's video button as a player meets them in the main scene,
// each button pressed as a tap: every one of them clicks, those that start hidden too.
TEST_F(RewardTest, EveryButtonOfTheServicesPanelsClicks)
{
    ASSERT_EQ(Audio::Init({}), "");
    WriteSettings(R"({"online": false, "houseAds": {"rewardedSeconds": 10}})");
    // A plain start: the start-up scene with the services, then the main scene.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Startup").IsOk());
    for (int i = 0; i < 500 && SceneManager::GetActiveScene()->name() != "GamePlay"; ++i)
        Seconds(0.02f);
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "GamePlay");
    SoundsController* fx = SoundsController::Instance.Get();
    ASSERT_TRUE(fx);
    auto tap = [&](const std::string& name) {
        SCOPED_TRACE(name);
        fx->StopAudio();
        std::string why;
        ASSERT_TRUE(UI::CanPress(name, &why)) << why;
        ASSERT_TRUE(UI::Press(name));
        Seconds(0.02f);
        EXPECT_EQ(fx->CurrentSound(), "ButtonBasicSound");
        EXPECT_TRUE(fx->m_AudioSource->isPlaying()) << "no click";
    };
    Seconds(6); // the watchdog's first check finds no network
    tap("RetryButton");
    WriteSettings(R"({"online": true, "houseAds": {"rewardedSeconds": 10}})");
    tap("RetryButton");
    Seconds(0.5f);
    tap("ConsentAcceptButton");
    AchievementController::MakeAchievementPrefs(AchievementController::kCount);
    AchievementController::UnlockAchievementNo(0);
    tap("AchievementsButton");
    tap("ClaimButton_0");
    tap("RewardThanksButton");
    tap("AchievementsCloseButton");
    RewardedAdsController::Get()->ShowRewardedAd(RewardAdType::CashReward);
    Seconds(10.5f);
    tap("AdCloseButton");
    Seconds(0.3f);
    tap("RewardCollectButton");
    // A locked level's video button, on a level list that was hidden until its mode was chosen.
    tap("PlayButton");
    Seconds(4); // the screens' loading cover
    tap("Mode_Cargo");
    Seconds(4);
    tap("BackButton");
    Seconds(4);
    tap("Mode_Career");
    Seconds(4);
    tap("UnlockButton");
    EXPECT_EQ(RewardedAdsController::Get()->rewardAdType, RewardAdType::UnlockLevel);
    // The victory screen's rating panel, on a level that asks for a rating. The flight's
    // interface takes no taps in the menus, so its buttons are clicked directly.
    StaticVariables::LevelId = 1;
    for (const char* path : {"HUD/Results", "HUD/Results/Victory"})
        if (GameObject* g = ObjectAt(path))
            g->SetActive(true);
    Seconds(0.1f);
    auto click = [&](const std::string& path) {
        SCOPED_TRACE(path);
        fx->StopAudio();
        GameObject* g = ObjectAt("HUD/Results/Victory/RateUs/Panel/" + path);
        Button* b = g ? g->GetComponent<Button>() : nullptr;
        ASSERT_TRUE(b && b->Press());
        EXPECT_EQ(fx->CurrentSound(), "ButtonBasicSound");
        EXPECT_TRUE(fx->m_AudioSource->isPlaying()) << "no click";
    };
    click("Stars/Row/Star5");
    Seconds(0.5f);
    click("Review/RateLaterButton");
    World::Clear();
    Audio::Shutdown();
}
} // namespace sky::test
