// What the services around the game cost on the main thread: one analytics event appended to
// analytics.jsonl (after consent), one dropped without consent, and one reward's durable record
// (saved, then cleared with its grant), against a real store in a scratch folder under $TMPDIR.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "analytics/Analytics.h"
#include "analytics/GameAnalytics.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace
{
// Gives each benchmark its own store on disk and takes it away again. The store and the analytics
// are reached through static calls, so they are shared by the whole process and two of these must
// not be alive at once.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        m_dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/skyward-bench-services-XXXXXX";
        // mkdtemp overwrites the X's of the template in place, which is why it gets the string's
        // own buffer. On failure the path is cleared, and m_ok then becomes false without a call
        // to Open.
        if (!mkdtemp(m_dir.data()))
            m_dir.clear();
        sky::Log::SetStderr(false);
        // A store held in memory counts as a failure, because its writes would not show the cost
        // of a real file.
        m_ok = !m_dir.empty() && !sky::PlayerPrefs::Open(m_dir).inMemory;
        sky::Analytics::Reset();
    }
    ~ScratchFolder()
    {
        // Analytics and the store let go before their folder is deleted. The error_code overload
        // reports a failed removal without throwing, which a destructor must not do.
        sky::Analytics::Reset();
        sky::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    bool Ok() const { return m_ok; }

private:
    std::string m_dir;
    bool m_ok = false;
};

void BM_AnalyticsEventToTheFile(benchmark::State& state)
{
    ScratchFolder folder;
    if (!folder.Ok())
    {
        state.SkipWithError("no scratch store");
        return;
    }
    // Without this the loop would time the dropped event that BM_AnalyticsEventWithoutConsent
    // measures.
    sky::Analytics::SetConsent(true);
    for (auto _ : state)
        sky::GameAnalytics::Ad(sky::GameAnalytics::AdAction::Show, sky::GameAnalytics::AdType::RewardedVideo, "House",
                               "House_Rewarded");
}
BENCHMARK(BM_AnalyticsEventToTheFile);

void BM_AnalyticsEventWithoutConsent(benchmark::State& state)
{
    ScratchFolder folder;
    for (auto _ : state)
        sky::GameAnalytics::Design("Rewarded_Done_UnlockLevel");
}
BENCHMARK(BM_AnalyticsEventWithoutConsent);

void BM_EarnedRewardSavedAndCleared(benchmark::State& state)
{
    ScratchFolder folder;
    if (!folder.Ok())
    {
        state.SkipWithError("no scratch store");
        return;
    }
    for (auto _ : state)
    {
        {
            // The inner braces end this transaction before the grant's begins, so each iteration
            // pays for two separate commits.
            sky::PlayerPrefs::Transaction save;
            sky::PlayerPrefs::SetInt("RewardEarnedType", 4);
            sky::PlayerPrefs::SetString("RewardEarnedSubject", "2:1");
            sky::PlayerPrefs::SetInt("RewardEarnedAmount", 0);
            save.Commit().IgnoreError();
        }
        {
            // The granted level and the removal of the record share one commit, so the reward is
            // not left both paid out and still owed.
            sky::PlayerPrefs::Transaction grant;
            sky::PlayerPrefs::SetInt("LevelsPrefsCareer", 2);
            sky::PlayerPrefs::DeleteKey("RewardEarnedType");
            sky::PlayerPrefs::DeleteKey("RewardEarnedSubject");
            sky::PlayerPrefs::DeleteKey("RewardEarnedAmount");
            grant.Commit().IgnoreError();
        }
    }
}
BENCHMARK(BM_EarnedRewardSavedAndCleared);
} // namespace
