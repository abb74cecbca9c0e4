// The analytics: the one sink every service's events go to, the file it writes, the consent and
// the settings' switch that keep it off, and the event names and bodies the reporters build.
#include <fstream>
#include <nlohmann/json.hpp>

#include "analytics/AnalyticsCall.h"
#include "analytics/AnalyticsHooks.h"
#include "analytics/GameAnalytics.h"
#include "analytics/JsonLinesSink.h"
#include "analytics/MetricsReporter.h"
#include "analytics/ThirdPartyAssetsController.h"
#include "tests/ads/ServicesTestSupport.h"

namespace sky::test
{
namespace
{
using json = nlohmann::json;

// A missing file gives an empty vector, since the stream fails to open and the loop doesn't run. A
// line that isn't whole JSON makes parse throw, which fails the test, so a torn line can't slip
// through.
std::vector<json> FileLines(const std::filesystem::path& path)
{
    std::vector<json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        out.push_back(json::parse(line));
    return out;
}

// Stands in for the running mission. The two values are static, so a test sets them without
// holding the object, and they outlive the test that set them; a test that depends on them must
// assign both first.
class MissionOf final : public CurrentMissionInfo
{
public:
    static inline int levelID = 0;
    static inline std::string analyticsID;
    bool Current(int& l, std::string& a) override
    {
        l = levelID;
        a = analyticsID;
        return true;
    }
};

class AnalyticsTest : public ServicesTest
{
public:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // The finder is process-wide, so the one in place is kept here for TearDown to put back.
        // Without that, later tests in the same process would still be asking MissionOf.
        m_Installed = CurrentMissionInfo::Installed();
        CurrentMissionInfo::Install([]() -> CurrentMissionInfo* {
            static MissionOf m;
            return &m;
        });
    }
    void TearDown() override
    {
        CurrentMissionInfo::Install(m_Installed);
        ServicesTest::TearDown();
    }
    // The reporter as the services' object has it, its cloud start-up done.
    AnalyticsCall* ReadyReporter()
    {
        // 0.1 s comes to five frames of 1/50 s, in which the component finishes its start-up. The
        // check is an EXPECT because an ASSERT can't be used in a function that returns a value.
        AnalyticsCall* a = GameObject::Create("Services")->AddComponent<AnalyticsCall>();
        Seconds(0.1f);
        EXPECT_TRUE(a->cloudInitialized);
        return a;
    }

private:
    CurrentMissionInfo::Finder m_Installed = nullptr;
};
} // namespace

// The last element is the innermost value and each one before it adds a pair of braces: three
// elements give two nested objects. A single element is therefore just a quoted string, and an
// empty path gives an empty body.
TEST(MetricsBody, NestsEveryElementButTheLastAroundTheLast)
{
    struct Case
    {
        std::vector<std::string> path;
        std::string body;
    };
    const Case cases[] = {
        {{"A"}, "\"A\""},
        {{"A", "B"}, "{\"A\":\"B\"}"},
        {{"AdsCount", "Interstitial", "No_Interstitial"}, "{\"AdsCount\":{\"Interstitial\":\"No_Interstitial\"}}"},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MetricsReporter::Body(c.path), c.body) << c.path.size();
}

TEST_F(AnalyticsTest, NothingIsSentBeforeTheConsentOrWhenTheSettingsSwitchAnalyticsOff)
{
    // The fixture puts the recorder in as the sink; a null sink takes it out again, so that the
    // existence of the file on disk can be tested.
    Analytics::SetSink(nullptr); // the game's own file
    const auto file = Dir() / JsonLinesSink::kFileName;
    MetricsReporter::ReportCustomEvent(MetricsReporter::AnalyticsType::Extras, {"AdsCount", "Rewarded", "x"});
    GameAnalytics::Design("Before");
    EXPECT_FALSE(std::filesystem::exists(file)) << "no answer yet: nothing written";

    Analytics::SetConsent(false);
    GameAnalytics::Design("Declined");
    EXPECT_FALSE(std::filesystem::exists(file)) << "declined: nothing written";

    // Accepted, but the settings say no: still nothing, from the very first event.
    Relaunch();
    // Relaunch goes through ResetProcess, which sets the recorder again, so the sink has to be
    // cleared after each relaunch and before the first event.
    Analytics::SetSink(nullptr);
    // The settings are written before the consent is given, so they are already on disk when
    // anything could first be sent.
    WriteSettings(R"({"analytics": false})");
    Consent();
    GameAnalytics::Design("SwitchedOff");
    EXPECT_FALSE(std::filesystem::exists(file));

    Relaunch();
    Analytics::SetSink(nullptr);
    WriteSettings(R"({"analytics": true})");
    // There is no Consent() in this launch: the answer given in the launch before is still in the
    // saved game, which Relaunch closes and reopens but doesn't delete.
    GameAnalytics::Design("Rewarded_Done_CashReward");
    Analytics::Reset(); // closes the file
    std::vector<json> lines = FileLines(file);
    // The data folder is the same through all three launches, so exactly one line also shows that
    // "Before", "Declined" and "SwitchedOff" were not held back and written later.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["service"], "game");
    EXPECT_EQ(lines[0]["name"], "design");
    EXPECT_EQ(lines[0]["params"]["event"], "Rewarded_Done_CashReward");
    EXPECT_TRUE(lines[0]["gameTime"].is_number());
    // The time itself changes from run to run, so only its length is compared, against a sample
    // stamp of 24 characters with milliseconds and a final Z.
    EXPECT_EQ(lines[0]["wallTime"].get<std::string>().size(), std::string("2026-12-24T14:34:57.123Z").size());
}

TEST_F(AnalyticsTest, TheFileRotatesBeforeItPassesItsSize)
{
    Consent();
    JsonLinesSink file;
    // Small enough that 40 events can't fit: that would leave 15 bytes a line, less than the
    // event's own keys take.
    file.maxBytes = 600;
    Analytics::SetSink(&file);
    for (int i = 0; i < 40; ++i)
        GameAnalytics::Design("Event_" + std::to_string(i));
    // Closed before its size and lines are read, so that nothing is still waiting in a buffer.
    file.Close();
    const auto current = Dir() / JsonLinesSink::kFileName, old = Dir() / JsonLinesSink::kOldFileName;
    // Has to be an ASSERT, because file_size throws for a file that doesn't exist.
    ASSERT_TRUE(std::filesystem::exists(old));
    EXPECT_LE(std::filesystem::file_size(current), 600u);
    EXPECT_LE(std::filesystem::file_size(old), 600u);
    // The newest events are in the current file, whole lines each, and the last one is there.
    std::vector<json> lines = FileLines(current);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["params"]["event"], "Event_39");
}

TEST_F(AnalyticsTest, EventsBeforeTheCloudIsReadyAreDroppedNotKept)
{
    Consent();
    // ReadyReporter isn't used here, since it runs the frames that finish the start-up and this
    // test needs the moment before them.
    AnalyticsCall* a = GameObject::Create("Services")->AddComponent<AnalyticsCall>();
    a->Event("TooEarly");
    EXPECT_TRUE(sink.events.empty());
    Seconds(0.1f);
    a->Event("InTime");
    // The whole list is compared, so "TooEarly" turning up late, after the start-up, would fail as
    // well.
    EXPECT_EQ(sink.Names(AnalyticsService::Events), std::vector<std::string>{"InTime"});
}

TEST_F(AnalyticsTest, TheProgressionEventNamesTheModeTheAnalyticsIdTheLevelAndTheType)
{
    Consent();
    AnalyticsCall* a = ReadyReporter();
    struct Case
    {
        Modes mode;
        int levelID;
        const char* analyticsID;
        Enums::ProgressionType type;
        const char* name;
        const char* body;
    };
    // The name carries the analytics id and then levelID plus one: Career with levelID 2 and id
    // "7" gives Career_Level_7_3_Complete. The body leaves that number out and nests mode, level
    // and type. The id is free text, as "x" and "Rescue_4" show.
    const Case cases[] = {
        {Modes::Career, 2, "7", Enums::ProgressionType::Complete, "Career_Level_7_3_Complete",
         R"({"Mode_Career":{"Level_7":"Complete"}})"},
        {Modes::Cargo, 0, "x", Enums::ProgressionType::Start, "Cargo_Level_x_1_Start",
         R"({"Mode_Cargo":{"Level_x":"Start"}})"},
        {Modes::Rescue, 3, "Rescue_4", Enums::ProgressionType::Fail, "Rescue_Level_Rescue_4_4_Fail",
         R"({"Mode_Rescue":{"Level_Rescue_4":"Fail"}})"},
    };
    for (const Case& c : cases)
    {
        sink.events.clear();
        StaticVariables::currentSelectedMode = c.mode;
        MissionOf::levelID = c.levelID;
        MissionOf::analyticsID = c.analyticsID;
        a->ProgressionEvent(c.type);
        EXPECT_EQ(a->analyticName, c.name);
        // Stops the test before the indexing below if an event is missing. The order counts too:
        // the metrics event goes out first, then the named one.
        ASSERT_EQ(sink.events.size(), 2u) << c.name;
        EXPECT_EQ(sink.events[0].service, AnalyticsService::Metrics);
        EXPECT_EQ(sink.events[0].name, "GameData");
        EXPECT_EQ(RecordingSink::Text(sink.events[0], "body"), c.body);
        EXPECT_EQ(sink.events[1].service, AnalyticsService::Events);
        EXPECT_EQ(sink.events[1].name, c.name);
    }
}

TEST_F(AnalyticsTest, AStatusChangeBecomesALevelProgressionAndTheModesCustomEvent)
{
    Consent();
    PlayerPrefs::SetString(StaticVariables::CurrentSelectedPlane, "Kestrel A2");
    StaticVariables::currentSelectedMode = Modes::FreeFlight;
    // No frame runs between this and the first Invoke, so the component must be listening to the
    // hook as soon as it is added.
    GameObject::Create("Services")->AddComponent<ThirdPartyAssetsController>();
    struct Case
    {
        const char* status;
        const char* ga;
        const char* custom;
    };
    // The status is translated, not passed on: "Failed" becomes "Fail", and a word it doesn't know
    // becomes "Undefined" in both events instead of being dropped.
    for (const Case& c : {Case{"Start", "Start", "Start"}, Case{"Complete", "Complete", "Complete"},
                          Case{"Failed", "Fail", "Fail"}, Case{"Odd", "Undefined", "Undefined"}})
    {
        sink.events.clear();
        AnalyticsHooks::MissionStatusChanged.Invoke(c.status, 12);
        ASSERT_EQ(sink.events.size(), 2u) << c.status;
        EXPECT_EQ(sink.events[0].name, "progression");
        EXPECT_EQ(RecordingSink::Text(sink.events[0], "status"), c.ga);
        // Here the mode is written as its number, 0 for FreeFlight, and the level is the 12 from
        // the hook unchanged, unlike the progression event's plus one.
        EXPECT_EQ(RecordingSink::Text(sink.events[0], "progression"), "Mode 0 Level 12");
        EXPECT_EQ(sink.events[1].service, AnalyticsService::CustomEvents);
        EXPECT_EQ(sink.events[1].name, "FreeFlight");
        EXPECT_EQ(RecordingSink::Text(sink.events[1], "LevelStatus"), c.custom);
        EXPECT_EQ(RecordingSink::Text(sink.events[1], "LevelNo"), "12");
        EXPECT_EQ(RecordingSink::Text(sink.events[1], "CurrentVehicle"), "Kestrel A2");
    }
}

TEST_F(AnalyticsTest, ADirectPaidValueIsReportedInDollars)
{
    Consent();
    // The paid value comes in millionths of a dollar: 1500 / 1,000,000 = 0.0015.
    MetricsReporter::ReportDirectRevenue(AdFormat::Rewarded, 1500, "unit-7", "Level_Select");
    ASSERT_EQ(sink.events.size(), 1u);
    const AnalyticsEvent& e = sink.events[0];
    EXPECT_EQ(e.name, "adRevenue");
    // Read by position, so the amount has to stay the first parameter and be stored as a double;
    // std::get throws for another type.
    EXPECT_DOUBLE_EQ(std::get<double>(e.params[0].value), 0.0015);
    EXPECT_EQ(RecordingSink::Text(e, "currency"), "USD");
    EXPECT_EQ(RecordingSink::Text(e, "adType"), "rewarded");
    EXPECT_EQ(RecordingSink::Text(e, "network"), MetricsReporter::kDirectNetwork);
    EXPECT_EQ(RecordingSink::Text(e, "placement"), "level_select") << "a placement goes in lower case";
    // The app-open format is "other" for the metrics, and a banner takes no placement.
    EXPECT_STREQ(MetricsReporter::AdTypeOf(AdFormat::AppOpen), "other");
    // Cleared so that index 0 below is the mediation event and not the direct one.
    sink.events.clear();
    MetricsReporter::ReportMediationRevenue(AdFormat::Banner, 0, "House", "b", "Menu");
    EXPECT_EQ(RecordingSink::Text(sink.events[0], "placement"), "");
}
} // namespace sky::test
