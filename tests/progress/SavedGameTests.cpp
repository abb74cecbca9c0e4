// The saved game in the preferences store: first run, completed missions, cash, purchases and
// reloading the lists after the store is closed and opened again (a new process).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Core.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/QualitySettings.h"
#include "flight/ControlsController.h"
#include "progress/GraphicsQuality.h"
#include "progress/PersistenGameData.h"

namespace sky::test
{
namespace
{
class SavedGame : public ::testing::Test
{
public:
    void SetUp() override
    {
        World::Clear();
        m_Dir = std::filesystem::temp_directory_path() /
                ("skyward-saved-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
        PlayerPrefs::Open(m_Dir.string());
    }
    void TearDown() override
    {
        World::Clear();
        PlayerPrefs::Close();
        std::filesystem::remove_all(m_Dir);
    }
    // A keeper as the gameplay scene has it, started (its Start loads everything).
    PersistenGameData* NewKeeper()
    {
        GameObject* g = GameObject::Create("SavedGame");
        auto* p = g->AddComponent<PersistenGameData>();
        p->m_DefaultRank = "Cadet";
        p->m_DefaultUnlockedPlanes.Planes = {"ZI80", "Cub"};
        World::Tick(1.0f / 60.0f);
        return p;
    }
    void Reopen()
    {
        World::Clear();
        PlayerPrefs::Close();
        PlayerPrefs::Open(m_Dir.string());
    }
    std::filesystem::path m_Dir;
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
    EXPECT_FALSE(PlayerPrefs::HasKey("MissionDataLength"));
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerCash"));
}

TEST_F(SavedGame, CompletingAMissionTwiceKeepsOneEntryAtItsFirstPlace)
{
    PersistenGameData* p = NewKeeper();
    p->AddNewCompletedMission(MissionPlayerData("A"));
    p->AddNewCompletedMission(MissionPlayerData("B"));
    p->AddNewCompletedMission(MissionPlayerData("A"));
    ASSERT_EQ(p->m_PlayerMissionsData.MissionsData.size(), 2u);
    EXPECT_EQ(PlayerPrefs::GetInt("MissionDataLength"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("MissionDataName0"), "A");
    EXPECT_EQ(PlayerPrefs::GetString("MissionDataName1"), "B");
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
    PlayerPrefs::SetInt("PlayerCash", 50); // another writer changed it
    p->AddPlayerCash(25);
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
    p->AttemptPurchase(301, "Jet", locked);
    EXPECT_TRUE(locked);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 300);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedVehiclesLength"), 2);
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
    p->AddCompletedTutorial("AltitudeTutorial");
    p->AddPlayerCash(40);
    bool locked = true;
    p->AttemptPurchase(40, "Jet", locked);

    Reopen();
    PersistenGameData* q = NewKeeper();
    ASSERT_EQ(q->m_PlayerMissionsData.MissionsData.size(), 2u);
    EXPECT_EQ(q->m_PlayerMissionsData.MissionsData[0].Name, "FirstFlight");
    EXPECT_EQ(q->m_PlayerMissionsData.MissionsData[1].Name, "ValleyRun");
    EXPECT_EQ(q->m_PlayerMissionsData.MissionsData[1].CollectedStars, 0) << "stars are written, not read";
    EXPECT_EQ(q->m_UnlockedPlanes.Planes, (std::vector<std::string>{"ZI80", "Cub", "Jet"}));
    EXPECT_EQ(q->m_PlayerTutorialData.CompletedTutorials, (std::vector<std::string>{"AltitudeTutorial"}));
    EXPECT_TRUE(q->CheckIfTutorialAlreadyExists("AltitudeTutorial"));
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
    p->m_PlayerSettingsData.ControlSetting = "Tilt";
    p->m_PlayerSettingsData.SoundVolume = 0.75f;
    p->SaveSettingsData();
    EXPECT_EQ(PlayerPrefs::GetInt("initialControlType"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("ControlSettings"), "JoyStick");
    EXPECT_EQ(controls->ControlType(), Enums::ControlType::JoyStick);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SoundVolume"), 0.75f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 2);
    p->m_PlayerSettingsData.ControlSetting = "Tilt";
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
    for (Row r : {Row{"JoyStick", Enums::ControlType::JoyStick}, Row{"Tilt", Enums::ControlType::Tilt},
                  Row{"", Enums::ControlType::Tilt}, Row{"joystick", Enums::ControlType::Tilt}})
    {
        Reopen();
        PlayerPrefs::SetString("ControlSettings", r.saved);
        PlayerPrefs::SetInt("initialControlType", 1);
        ControlsController* controls = GameObject::Create("Controls")->AddComponent<ControlsController>();
        controls->SetControlType(r.scheme == Enums::ControlType::Tilt ? Enums::ControlType::JoyStick
                                                                      : Enums::ControlType::Tilt);
        NewKeeper(); // its start loads the settings
        EXPECT_EQ(controls->ControlType(), r.scheme) << "saved \"" << r.saved << "\"";
    }
    ControlsController* controls = ControlsController::Existing();
    ASSERT_NE(controls, nullptr);
    controls->ToggleControlls();
    EXPECT_EQ(controls->ControlType(), Enums::ControlType::JoyStick);
    EXPECT_EQ(PlayerPrefs::GetString("ControlSettings"), "JoyStick");
    EXPECT_EQ(PersistenGameData::Existing()->m_PlayerSettingsData.ControlSetting, "JoyStick");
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
    EXPECT_EQ(PlayerPrefs::GetInt(GraphicsQuality::kLevelKey, -1), 0);

    // Another GPU, still automatic: its recommendation wins.
    QualitySettings::SetRecommendedLevel(2);
    GraphicsQuality::Apply();
    EXPECT_EQ(GraphicsQuality::Level(), 2);

    GraphicsQuality::Set(1);
    EXPECT_EQ(QualitySettings::Current().name, "Medium");
    EXPECT_FALSE(GraphicsQuality::IsAutomatic());
    Reopen();
    QualitySettings::SetQualityLevel(2);
    QualitySettings::SetRecommendedLevel(0);
    GraphicsQuality::Apply();
    EXPECT_EQ(GraphicsQuality::Level(), 1) << "the player's choice outlives the recommendation";
    EXPECT_EQ(GraphicsQuality::LevelNames(), (std::vector<std::string>{"Low", "Medium", "High"}));

    GraphicsQuality::Set(99);
    EXPECT_EQ(GraphicsQuality::Level(), 2) << "clamped to the levels there are";
    PlayerPrefs::SetInt(GraphicsQuality::kLevelKey, 7);
    GraphicsQuality::Apply();
    EXPECT_EQ(GraphicsQuality::Level(), 0) << "a saved value that is no level";
    EXPECT_TRUE(GraphicsQuality::IsAutomatic());

    GraphicsQuality::Set(2);
    GraphicsQuality::SetAutomatic();
    EXPECT_EQ(GraphicsQuality::Level(), 0);
    EXPECT_TRUE(GraphicsQuality::IsAutomatic());
    QualitySettings::SetQualityLevel(QualitySettings::LevelCount() - 1);
}
} // namespace sky::test
