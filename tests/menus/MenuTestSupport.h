#pragma once
// Shared set-up for the menu tests: every component type registered, the content installed
// (texts), a saved game in a fresh folder, the process-wide flags of the screen flow back to a
// new process's, and frames of game time.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "ads/AdPlacements.h"
#include "ads/RewardedAdsController.h"
#include "app/GameTypes.h"
#include "engine/content/Content.h"
#include "engine/core/Core.h"
#include "engine/prefs/PlayerPrefs.h"
#include "progress/StaticVariables.h"

namespace sky::test
{
class MenuTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        Log::SetStderr(false);
        RegisterGameTypes();
        Content::SetRoot(SKYWARD_CONTENT_DIR);
        ASSERT_TRUE(Content::Install().IsOk());
        m_Dir =
            std::filesystem::temp_directory_path() / ("skyward-menus-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
        PlayerPrefs::Open(m_Dir.string());
        Reset();
    }
    void TearDown() override
    {
        World::Clear();
        Reset();
        PlayerPrefs::Close();
        std::filesystem::remove_all(m_Dir);
        Log::SetStderr(true);
    }

    static void Reset()
    {
        World::Clear();
        StaticVariables::ResetStatics();
        StaticVariables::RestartedFromGamePlay = false;
        StaticVariables::NextFromGamePlay = false;
        StaticVariables::RewardedAdInProcess = false;
        StaticVariables::cameFromGamePlay = false;
        StaticVariables::showDailyNow = false;
        StaticVariables::currentSelectedMode = Modes::Tutorial;
        StaticVariables::LevelId = 0;
        Ads::ClearInterstitialRequests();
        RewardedAdsController::ClearRequests();
        Time::SetTimeScale(1);
    }

    // Frames of 1/50 s of game time.
    static void Seconds(float s)
    {
        int n = static_cast<int>(s / Time::kFixedDeltaTime + 0.5f);
        for (int i = 0; i < n; ++i)
            World::Tick(Time::kFixedDeltaTime);
    }

private:
    std::filesystem::path m_Dir;
};
} // namespace sky::test
