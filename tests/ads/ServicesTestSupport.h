#pragma once
// Shared set-up for the tests of the services around the game: the game's types and content,
// a saved game in a fresh data folder, the analytics on a recorder (or on their file), the
// remote settings back to their defaults, the advert flags of a new process, and a fake ad
// source that does exactly what a test tells it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdNetwork.h"
#include "ads/AdPlacements.h"
#include "ads/AdsManager.h"
#include "ads/DirectAdsClient.h"
#include "ads/RewardedAdsController.h"
#include "analytics/Analytics.h"
#include "analytics/RemoteSettings.h"
#include "app/GameTypes.h"
#include "engine/content/Content.h"
#include "engine/core/Core.h"
#include "engine/input/InputFeed.h"
#include "engine/prefs/PlayerPrefs.h"
#include "progress/StaticVariables.h"

namespace sky::test
{
// Every event sent, in order.
class RecordingSink : public AnalyticsSink
{
public:
    void Write(const AnalyticsEvent& e) override { events.push_back(e); }
    std::vector<AnalyticsEvent> events;
    // The names of the events of one service, in order.
    std::vector<std::string> Names(AnalyticsService s) const
    {
        std::vector<std::string> out;
        for (const AnalyticsEvent& e : events)
            if (e.service == s)
                out.push_back(e.name);
        return out;
    }
    bool Has(AnalyticsService s, const std::string& name) const
    {
        for (const AnalyticsEvent& e : events)
            if (e.service == s && e.name == name)
                return true;
        return false;
    }
    static std::string Text(const AnalyticsEvent& e, const std::string& key)
    {
        for (const AnalyticsParam& p : e.params)
            if (p.key == key)
                if (auto* s = std::get_if<std::string>(&p.value))
                    return *s;
        return {};
    }
};

// An ad source that answers only when told to: Answer(...) delivers a load's outcome, and
// Close/Earn act as the player watching the advert.
class FakeAdNetwork : public AdNetwork
{
public:
    explicit FakeAdNetwork(std::string label) : m_Label(std::move(label)) {}
    const std::string& Label() const override { return m_Label; }
    void SetListener(Listener l) override { listener = std::move(l); }
    void Initialise(std::function<void()> done) override { pendingInit = std::move(done); }
    bool InConsentRegion() const override { return consentRegion; }
    void SetUserConsent(bool c) override { consented = c; }
    bool Supports(AdFormat) const override { return true; }
    void Load(AdFormat f) override
    {
        ++loads[f];
        if (!ready[f])
            loading[f] = true;
    }
    bool IsReady(AdFormat f) const override
    {
        auto it = ready.find(f);
        return it != ready.end() && it->second;
    }
    void Show(AdFormat f, const std::string&) override
    {
        shows.push_back(f);
        if (f == AdFormat::Banner || f == AdFormat::MREC)
        {
            views[f] = true;
            return;
        }
        ready[f] = false;
        showing = true;
    }
    void Hide(AdFormat f) override { views[f] = false; }
    void Update(float) override
    {
        if (pendingInit)
        {
            auto done = std::move(pendingInit);
            pendingInit = nullptr;
            done();
        }
    }
    // A load finishes: loaded, or failed.
    void Answer(AdFormat f, bool ok)
    {
        loading[f] = false;
        if (ok)
        {
            ready[f] = true;
            if (listener.loaded)
                listener.loaded(f);
        }
        else if (listener.loadFailed)
            listener.loadFailed(f, "no fill");
    }
    void Earn(AdFormat f)
    {
        if (listener.rewardReceived)
            listener.rewardReceived(f);
    }
    void Close(AdFormat f)
    {
        showing = false;
        if (listener.hidden)
            listener.hidden(f);
    }

    std::string m_Label;
    Listener listener;
    std::function<void()> pendingInit;
    bool consentRegion = false;
    bool consented = false;
    bool showing = false;
    std::map<AdFormat, bool> ready;
    std::map<AdFormat, bool> loading;
    std::map<AdFormat, bool> views;
    std::map<AdFormat, int> loads;
    std::vector<AdFormat> shows;
};

class ServicesTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        Log::SetStderr(false);
        RegisterGameTypes();
        Content::SetRoot(SKYWARD_CONTENT_DIR);
        ASSERT_TRUE(Content::Install().IsOk());
        m_Dir = std::filesystem::temp_directory_path() /
                ("skyward-services-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
        PlayerPrefs::Open(m_Dir.string());
        ResetProcess();
    }
    void TearDown() override
    {
        World::Clear();
        ResetProcess();
        Analytics::Reset();
        PlayerPrefs::Close();
        std::filesystem::remove_all(m_Dir);
        Log::SetStderr(true);
    }
    // A new process's state; the analytics stay on the recorder.
    void ResetProcess()
    {
        World::Clear();
        Analytics::Reset();
        Analytics::SetSink(&sink);
        RemoteSettings::Reset();
        StaticVariables::ResetStatics();
        StaticVariables::RestartedFromGamePlay = false;
        StaticVariables::cameFromGamePlay = false;
        StaticVariables::IsLevelDependant = true;
        StaticVariables::ShowAdAfterTimeLimit = 30;
        StaticVariables::LevelReward = 0;
        AdsManager::IsInterstitialAdPresent = false;
        AdsManager::isRectBannerAdPresent = false;
        AdsManager::NetworkFactory = nullptr;
        DirectAdsClient::giveReward = false;
        DirectAdsClient::isRewarded = false;
        Ads::ClearInterstitialRequests();
        RewardedAdsController::ClearRequests();
        Time::SetTimeScale(1);
    }
    // A new launch on the same saved game: the world and the process's state go, the store stays.
    void Relaunch()
    {
        ResetProcess();
        PlayerPrefs::Close();
        PlayerPrefs::Open(m_Dir.string());
    }
    void WriteSettings(const std::string& text) { std::ofstream(m_Dir / RemoteSettings::kFileName) << text; }
    // Frames of 1/50 s, each with a new input frame as the platform's loop starts it (taps
    // queued for a frame are seen in that frame only).
    static void Seconds(float s)
    {
        int n = static_cast<int>(s / Time::kFixedDeltaTime + 0.5f);
        for (int i = 0; i < n; ++i)
        {
            InputFeed::BeginFrame();
            World::Tick(Time::kFixedDeltaTime);
        }
    }
    static void Consent() { Analytics::SetConsent(true); }
    const std::filesystem::path& Dir() const { return m_Dir; }

    RecordingSink sink;

private:
    std::filesystem::path m_Dir;
};
} // namespace sky::test
