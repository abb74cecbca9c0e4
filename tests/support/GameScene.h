#pragma once
// The game's own main scene in a test: the content installed, a fresh saved game in a folder of
// the test's own, physics and the interface running, and a mission of the content started as
// the menus would start it. Frames are 1/50 s of real time, so a frozen game still runs them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/GameTypes.h"
#include "engine/content/Content.h"
#include "engine/core/Core.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Ui.h"
#include "flight/AeroplaneController.h"
#include "flight/GameController.h"
#include "menus/MissionLauncher.h"
#include "missions/Quest.h"
#include "progress/StaticVariables.h"

namespace sky::test
{
class GameScene : public ::testing::Test
{
public:
    void SetUp() override
    {
        Log::SetStderr(false);
        RegisterGameTypes();
        Content::SetRoot(SKYWARD_CONTENT_DIR);
        ASSERT_TRUE(Content::Install().IsOk());
        m_Dir =
            std::filesystem::temp_directory_path() / ("skyward-scene-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
        PlayerPrefs::Open(m_Dir.string());
        World::Clear();
        StaticVariables::ResetStatics();
        Time::SetTimeScale(1);
        Physics::Init();
        InputFeed::WindowSize(1280, 720);
        UI::Init();
    }
    void TearDown() override
    {
        UI::Shutdown();
        World::Clear();
        Quest::OnMissionStatusChanged.Clear();
        Time::SetTimeScale(1);
        PlayerPrefs::Close();
        std::filesystem::remove_all(m_Dir);
        Log::SetStderr(true);
    }

    // A mission of the content started as the menus would, until its aircraft is there.
    void StartMission(const std::string& mission)
    {
        ASSERT_TRUE(SceneManager::LoadSceneNow("GamePlay").IsOk());
        Frames(6);
        ASSERT_EQ(StartMissionWithoutMenus(mission), "");
        for (int i = 0; i < 600 && !Aircraft(); ++i)
            Frames(1);
        ASSERT_TRUE(Aircraft());
    }
    static AeroplaneController* Aircraft()
    {
        GameController* gc = GameController::Instance.Get();
        return gc ? gc->aeroplaneController.Get() : nullptr;
    }
    static void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            World::Tick(0.02f);
    }
    static void Seconds(float s) { Frames(static_cast<int>(s / Time::kFixedDeltaTime + 0.5f)); }

private:
    std::filesystem::path m_Dir;
};
} // namespace sky::test
