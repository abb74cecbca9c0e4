// The saved game in the preferences store: first run, completed missions, cash, purchases and
// reloading the lists after the store is closed and opened again (a new process).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Core.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/QualitySettings.h"
#include "flight/ControlsController.h"
#include "progress/GraphicsQuality.h"
#include "progress/PersistenGameData.h"
#include "support/FreshStore.h"
#include "support/LogCapture.h"

namespace sky::test
{
namespace
{
// Checks what the keeper of the saved game reads from and writes to the preferences store.
// NewKeeper() creates a keeper, gives it its defaults and runs one tick so that it loads. The
// tests then change it and compare its fields with the stored keys. Reopen() stands for a new
// process: it destroys all objects and opens the same directory again, so only what was really
// written survives. Control schemes and graphics quality are covered here too, because they are
// restored from the same store.
class SavedGame : public ::testing::Test
{
public:
    void SetUp() override
    {
        World::Clear();
        m_Store.emplace("skyward-saved");
    }
    void TearDown() override
    {
        // The world is cleared while the store is still open, so objects being destroyed never
        // outlive the preferences they use.
        World::Clear();
        m_Store.reset();
    }
    // A keeper as the gameplay scene has it, started (its Start loads everything).
    PersistenGameData* NewKeeper()
    {
        GameObject* g = GameObject::Create("SavedGame");
        auto* p = g->AddComponent<PersistenGameData>();
        // The defaults must be in place before the tick below, because loading falls back on them
        // when the store is empty.
        p->m_DefaultRank = "Cadet";
        p->m_DefaultUnlockedPlanes.Planes = {"ZI80", "Cub"};
        World::Tick(1.0f / 60.0f);
        return p;
    }
    // The folder is kept, so the saved values come back. Keepers and controllers made earlier are
    // destroyed, and a test has to make new ones instead of using its old pointers.
    void Reopen()
    {
        World::Clear();
        PlayerPrefs::Close();
        PlayerPrefs::Open(m_Store->dir.string());
    }
    std::optional<FreshStore> m_Store;
};
} // namespace

TEST_F(SavedGame, AFirstRunGivesTheDefaultsAndWritesTheDefaultAircraftAtOnce)
{
    PersistenGameData* p = NewKeeper();
    EXPECT_EQ(p->m_PlayerCash, 0);
    EXPECT_EQ(p->CurrentRank(), "Cadet");
    EXPECT_TRUE(p->IsThisNewPlayer());
    EXPECT_FLOAT_EQ(p->m_PlayerSettingsData.MusicVolume, 2);
    EXPECT_FLOAT_EQ(p->m_PlayerSettingsData.SoundVolume, 0);
    EXPECT_EQ(p->m_PlayerSettingsData.ControlSetting, "");
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedVehiclesLength"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("UnlockedVehicles0"), "ZI80");
    EXPECT_EQ(PlayerPrefs::GetString("UnlockedVehicles1"), "Cub");
    // Only the aircraft list is written on a first run. Missions and cash get their keys when
    // there is something to save, so a missing key means that nothing has been earned so far.
    EXPECT_FALSE(PlayerPrefs::HasKey("MissionDataLength"));
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerCash"));
}

TEST_F(SavedGame, CompletingAMissionTwiceKeepsOneEntryAtItsFirstPlace)
{
    PersistenGameData* p = NewKeeper();
    p->AddNewCompletedMission(MissionPlayerData("A"));
    p->AddNewCompletedMission(MissionPlayerData("B"));
    // Completing A again after B must neither add a third entry nor move A behind B, because the
    // stored names are numbered by their place in the list.
    p->AddNewCompletedMission(MissionPlayerData("A"));
    ASSERT_EQ(p->m_PlayerMissionsData.MissionsData.size(), 2u);
    EXPECT_EQ(PlayerPrefs::GetInt("MissionDataLength"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("MissionDataName0"), "A");
    EXPECT_EQ(PlayerPrefs::GetString("MissionDataName1"), "B");
    // The fallback of -1 tells a stored 0 from a missing key, which would otherwise both read as
    // 0.
    EXPECT_EQ(PlayerPrefs::GetInt("MissionDataCollectedStar0", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetString("PlayerRank"), "Cadet");
    EXPECT_EQ(p->m_PlayerMissionsDataDict.size(), 2u);
}

TEST_F(SavedGame, AddPlayerCashAddsToTheStoredBalance)
{
    PersistenGameData* p = NewKeeper();
    std::string shown;
    int key = 0;
    PersistenGameData::OnPlayerCashUpdated.Add(&key, [&](std::string s) { shown = s; });
    // The keeper still holds 0 in memory. Adding to that would give 25 and lose the other writer's
    // 50; adding to the stored balance gives 75.
    PlayerPrefs::SetInt("PlayerCash", 50); // another writer changed it
    p->AddPlayerCash(25);
    // The handler captures locals of this test and the event is static, so it has to be removed
    // before they go out of scope.
    PersistenGameData::OnPlayerCashUpdated.Remove(&key);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 75);
    EXPECT_EQ(p->m_PlayerCash, 75);
    EXPECT_EQ(shown, "75");
}

TEST_F(SavedGame, APurchaseWithExactlyTheBalanceSucceedsAndAShortOneChangesNothing)
{
    PersistenGameData* p = NewKeeper();
    p->AddPlayerCash(300);
    bool locked = true;
    // One coin short: the flag passed by reference stays true, and neither the balance nor the
    // aircraft list is touched.
    p->AttemptPurchase(301, "Jet", locked);
    EXPECT_TRUE(locked);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 300);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedVehiclesLength"), 2);
    // A price equal to the balance is affordable. It leaves 0, and the new aircraft goes in at
    // index 2, behind the two defaults.
    p->AttemptPurchase(300, "Jet", locked);
    EXPECT_FALSE(locked);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedVehiclesLength"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("UnlockedVehicles2"), "Jet");
}

TEST_F(SavedGame, TheListsReloadAfterTheStoreIsOpenedAgain)
{
    PersistenGameData* p = NewKeeper();
    p->AddNewCompletedMission(MissionPlayerData("FirstFlight"));
    MissionPlayerData starred("ValleyRun");
    starred.CollectedStars = 3;
    p->AddNewCompletedMission(starred);
    p->AddCompletedTutorial("AltitudeTutorial");
    // Repeated on purpose: the reloaded list below must hold the lesson once.
    p->AddCompletedTutorial("AltitudeTutorial");
    p->AddPlayerCash(40);
    bool locked = true;
    // Spends the whole 40, so the balance of 0 read after reopening is a saved result. The third
    // aircraft in the list proves that the purchase happened.
    p->AttemptPurchase(40, "Jet", locked);

    // From here on p points to a destroyed object, and only q may be used.
    Reopen();
    PersistenGameData* q = NewKeeper();
    ASSERT_EQ(q->m_PlayerMissionsData.MissionsData.size(), 2u);
    EXPECT_EQ(q->m_PlayerMissionsData.MissionsData[0].Name, "FirstFlight");
    EXPECT_EQ(q->m_PlayerMissionsData.MissionsData[1].Name, "ValleyRun");
    EXPECT_EQ(q->m_PlayerMissionsData.MissionsData[1].CollectedStars, 0) << "stars are written, not read";
    EXPECT_EQ(q->m_UnlockedPlanes.Planes, (std::vector<std::string>{"ZI80", "Cub", "Jet"}));
    EXPECT_EQ(q->m_PlayerTutorialData.CompletedTutorials, (std::vector<std::string>{"AltitudeTutorial"}));
    EXPECT_TRUE(q->CheckIfTutorialAlreadyExists("AltitudeTutorial"));
    // Lesson names are compared exactly, including upper and lower case.
    EXPECT_FALSE(q->CheckIfTutorialAlreadyExists("altitudetutorial"));
    EXPECT_EQ(q->m_PlayerCash, 0);
    EXPECT_FALSE(q->IsThisNewPlayer());
}
} // namespace sky::test

namespace sky::test
{
TEST_F(SavedGame, TheFirstSettingsSaveChoosesTheJoystickAndLaterSavesKeepTheRecord)
{
    PersistenGameData* p = NewKeeper();
    ControlsController* controls = GameObject::Create("Controls")->AddComponent<ControlsController>();
    controls->SetControlType(Enums::ControlType::Tilt);
    // Both the controller and the record ask for tilt, so the joystick that comes out below can
    // only be the choice of the first save.
    p->m_PlayerSettingsData.ControlSetting = "Tilt";
    p->m_PlayerSettingsData.SoundVolume = 0.75f;
    p->SaveSettingsData();
    EXPECT_EQ(PlayerPrefs::GetInt("initialControlType"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("ControlSettings"), "JoyStick");
    EXPECT_EQ(controls->ControlType(), Enums::ControlType::JoyStick);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SoundVolume"), 0.75f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 2);
    p->m_PlayerSettingsData.ControlSetting = "Tilt";
    // With initialControlType now at 1, the same request for tilt is stored as it stands.
    p->SaveSettingsData();
    EXPECT_EQ(PlayerPrefs::GetString("ControlSettings"), "Tilt");
}

TEST_F(SavedGame, TheControlSchemeFollowsTheSavedSettingAndAToggleIsSaved)
{
    struct Row
    {
        const char* saved;
        Enums::ControlType scheme;
    };
    // Only the exact text "JoyStick" selects the joystick. Everything else, including an empty
    // setting and the lower-case spelling, means tilt.
    for (Row r : {Row{"JoyStick", Enums::ControlType::JoyStick}, Row{"Tilt", Enums::ControlType::Tilt},
                  Row{"", Enums::ControlType::Tilt}, Row{"joystick", Enums::ControlType::Tilt}})
    {
        // Also removes the controller and keeper of the previous row, so this row's controller is
        // the only one there to be set.
        Reopen();
        PlayerPrefs::SetString("ControlSettings", r.saved);
        PlayerPrefs::SetInt("initialControlType", 1);
        ControlsController* controls = GameObject::Create("Controls")->AddComponent<ControlsController>();
        // The controller starts with the opposite scheme, so a match afterwards must come from
        // loading the setting.
        controls->SetControlType(r.scheme == Enums::ControlType::Tilt ? Enums::ControlType::JoyStick
                                                                      : Enums::ControlType::Tilt);
        NewKeeper(); // its start loads the settings
        EXPECT_EQ(controls->ControlType(), r.scheme) << "saved \"" << r.saved << "\"";
    }
    ControlsController* controls = ControlsController::Existing();
    ASSERT_NE(controls, nullptr);
    // The last row left the scheme at tilt, so one toggle gives the joystick. The scheme, the
    // stored key and the keeper's record have to change together, or a later save would bring the
    // old setting back.
    controls->ToggleControlls();
    EXPECT_EQ(controls->ControlType(), Enums::ControlType::JoyStick);
    EXPECT_EQ(PlayerPrefs::GetString("ControlSettings"), "JoyStick");
    EXPECT_EQ(PersistenGameData::Existing()->m_PlayerSettingsData.ControlSetting, "JoyStick");
}

// Saved lengths are believed only as far as their entries are there: a hand-edited length of
// millions neither stalls the start nor grows the store when the lists are saved back.
TEST_F(SavedGame, SavedListLengthsAreCheckedAgainstTheEntriesThere)
{
    struct Case
    {
        const char* lengthKey;
        int length;
    } cases[] = {{"MissionDataLength", 1000000},
                 {"MissionDataLength", 2147483647},
                 {"MissionDataLength", -5},
                 {"UnlockedVehiclesLength", 2147483647},
                 {"UserTutorialDataLength", 1000000}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.lengthKey) + " = " + std::to_string(c.length));
        // Each case starts from one valid entry in each of the three lists, and then a single
        // length is spoiled. The other two lists must load as usual.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetString("MissionDataName0", "A");
        PlayerPrefs::SetString("UnlockedVehicles0", "ZI80");
        PlayerPrefs::SetString("UserTutorialData0", "Lesson");
        PlayerPrefs::SetInt("MissionDataLength", 1);
        PlayerPrefs::SetInt("UnlockedVehiclesLength", 1);
        PlayerPrefs::SetInt("UserTutorialDataLength", 1);
        PlayerPrefs::SetInt(c.lengthKey, c.length);
        // Created before the keeper, because the warning is logged while the keeper loads.
        LogCapture log;
        PersistenGameData* p = NewKeeper();
        const bool missions = std::string(c.lengthKey) == "MissionDataLength";
        // A length that is too large is cut to the one entry found. A negative one gives an empty
        // list even though an entry is there.
        EXPECT_EQ(p->m_PlayerMissionsData.MissionsData.size(), missions && c.length < 0 ? 0u : 1u);
        EXPECT_EQ(p->m_UnlockedPlanes.Planes, std::vector<std::string>{"ZI80"});
        EXPECT_EQ(p->m_PlayerTutorialData.CompletedTutorials, std::vector<std::string>{"Lesson"});
        EXPECT_TRUE(log.Contains(std::string(c.lengthKey) + " is " + std::to_string(c.length), LogLevel::Warning))
            << log.Text();
        // Saving writes the real length again: the one loaded entry and B make 2, or just B makes
        // 1 after the negative length.
        p->AddNewCompletedMission(MissionPlayerData("B"));
        // A small limit on all keys together shows that the save did not write one entry for every
        // number up to the false length.
        EXPECT_LE(PlayerPrefs::All().size(), 12u) << "saved back as it really is";
        EXPECT_EQ(PlayerPrefs::GetInt("MissionDataLength"), missions && c.length < 0 ? 1 : 2);
        World::Clear();
    }
}

// Saved numbers near the limit of an int take a reward without wrapping round.
TEST_F(SavedGame, ABalanceAtTheLimitTakesARewardWithoutWrapping)
{
    PlayerPrefs::SetInt("PlayerCash", 2147483647);
    LogCapture log;
    PersistenGameData* p = NewKeeper();
    // 2147483647 + 100 does not fit an int. The balance stays at the limit and the cut is logged.
    p->AddPlayerCash(100);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 2147483647);
    EXPECT_TRUE(log.Contains("PlayerCash 2147483647 + 100", LogLevel::Warning)) << log.Text();
    // Written as a subtraction because 2147483648 by itself does not fit an int.
    PlayerPrefs::SetInt("PlayerCash", -2147483647 - 1);
    p->AddPlayerCash(-5);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), -2147483647 - 1);
    p->m_PlayerCash = 10;
    // The purchase counts from the 10 in memory, not from the stored minimum. Taking away a price
    // of -2147483648 means adding 2147483648, which passes the upper limit and is held at
    // 2147483647.
    p->AttemptPurchase(-2147483647 - 1, "Free");
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 2147483647);
    EXPECT_EQ(ClampedSum(2147483647, 1, "StartAdsAfterLevel"), 2147483647);
    EXPECT_EQ(ClampedSum(41, 1, "StartAdsAfterLevel"), 42);
}

// A mission's reward is saved with its completion; the result screen then shows it rather than
// paying it again, and a win nobody credited is paid at the result screen as before.
TEST_F(SavedGame, TheRewardCreditedWithTheCompletionIsShownNotPaidTwice)
{
    PersistenGameData* p = NewKeeper();
    std::string shown;
    int key = 0;
    PersistenGameData::OnPlayerCashUpdated.Add(&key, [&](std::string s) { shown = s; });
    {
        // The completion and its reward are written inside one transaction, so that they reach the
        // store together. Without this, an interruption between the two could leave a mission
        // completed but unpaid.
        PlayerPrefs::Transaction save;
        p->AddNewCompletedMission(MissionPlayerData("A"));
        p->CreditMissionReward(150);
        EXPECT_TRUE(save.Commit());
    }
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 150);
    EXPECT_EQ(shown, "") << "the balance shows at the result screen";
    // Uses up the credit of 150: the balance is announced but does not change.
    p->RewardPlayerForTheMission(150);
    EXPECT_EQ(shown, "150");
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 150);
    // No credit is left from the first win, so the same call now pays, and 150 becomes 300.
    p->RewardPlayerForTheMission(150);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 300) << "a second win, not credited, is paid";
    PersistenGameData::OnPlayerCashUpdated.Remove(&key);
}
} // namespace sky::test

namespace sky::test
{
// The graphics quality: the renderer's recommendation until the player picks one, which is
// kept across runs; a saved value that is no level falls back to the recommendation.
TEST_F(SavedGame, GraphicsQualityIsRecommendedThenChosenAndKept)
{
    QualitySettings::SetRecommendedLevel(0);
    GraphicsQuality::Apply();
    EXPECT_EQ(GraphicsQuality::Level(), 0);
    EXPECT_TRUE(GraphicsQuality::IsAutomatic());
    // The level is stored even while the choice is automatic, so a stored level alone does not
    // mean that the player picked one.
    EXPECT_EQ(PlayerPrefs::GetInt(GraphicsQuality::kLevelKey, -1), 0);

    // Another GPU, still automatic: its recommendation wins.
    QualitySettings::SetRecommendedLevel(2);
    GraphicsQuality::Apply();
    EXPECT_EQ(GraphicsQuality::Level(), 2);

    GraphicsQuality::Set(1);
    EXPECT_EQ(QualitySettings::Current().name, "Medium");
    EXPECT_FALSE(GraphicsQuality::IsAutomatic());
    Reopen();
    // The active level is moved to 2 and the recommendation to 0. Both differ from the chosen 1,
    // so only the saved choice can bring 1 back.
    QualitySettings::SetQualityLevel(2);
    QualitySettings::SetRecommendedLevel(0);
    GraphicsQuality::Apply();
    EXPECT_EQ(GraphicsQuality::Level(), 1) << "the player's choice outlives the recommendation";
    EXPECT_EQ(GraphicsQuality::LevelNames(), (std::vector<std::string>{"Low", "Medium", "High"}));

    // Three levels exist, so the highest index is 2 and a request for 99 ends there.
    GraphicsQuality::Set(99);
    EXPECT_EQ(GraphicsQuality::Level(), 2) << "clamped to the levels there are";
    // A stored level out of range is treated differently from one passed to Set(): 7 is not
    // clamped to 2 but dropped, and the automatic mode returns with the recommended 0.
    PlayerPrefs::SetInt(GraphicsQuality::kLevelKey, 7);
    GraphicsQuality::Apply();
    EXPECT_EQ(GraphicsQuality::Level(), 0) << "a saved value that is no level";
    EXPECT_TRUE(GraphicsQuality::IsAutomatic());

    GraphicsQuality::Set(2);
    // Takes effect at once: the level falls from 2 to the recommended 0 without a call to Apply().
    GraphicsQuality::SetAutomatic();
    EXPECT_EQ(GraphicsQuality::Level(), 0);
    EXPECT_TRUE(GraphicsQuality::IsAutomatic());
    // The quality level is static and is not reset by the fixture, so the test leaves it at the
    // highest level rather than at the low one it ended on.
    QualitySettings::SetQualityLevel(QualitySettings::LevelCount() - 1);
}
} // namespace sky::test
