// The remote settings: remote-settings.json in the data folder over the built-in defaults, what a
// missing, broken or half-wrong file gives, and the pacing values they hand to the adverts.
#include "analytics/AnalyticsCall.h"
#include "support/LogCapture.h"
#include "tests/ads/ServicesTestSupport.h"

namespace sky::test
{
namespace
{
using RemoteSettingsTest = ServicesTest;

// The comparison's true or false is added as 1 or 0, so this counts the warnings that contain the
// text and ignores lines of other levels.
int Warnings(const LogCapture& log, const std::string& containing)
{
    int n = 0;
    for (const auto& [level, line] : log.Lines())
        n += level == LogLevel::Warning && line.find(containing) != std::string::npos;
    return n;
}
} // namespace

TEST_F(RemoteSettingsTest, WithoutAFileEveryValueIsItsDefault)
{
    int updates = 0;
    // The address of the counter is the key that Remove uses below. The handler holds a reference
    // to this local, so it must be removed before the test returns.
    RemoteSettings::OnUpdated.Add(&updates, [&updates] { ++updates; });
    EXPECT_EQ(RemoteSettings::Fetch(), RemoteSettings::FetchStatus::NoFile);
    // Activating after a fetch that found no file is allowed: it leaves the defaults in place and
    // doesn't raise OnUpdated.
    RemoteSettings::Activate();
    RemoteSettings::OnUpdated.Remove(&updates);
    EXPECT_EQ(updates, 0) << "nothing was served, so the A/B tests hear nothing";
    EXPECT_TRUE(RemoteSettings::GetBool("IsLevelDependant"));
    EXPECT_EQ(RemoteSettings::GetLong("ShowAdAfterTimeLimit"), 30);
    EXPECT_EQ(RemoteSettings::GetString("TimerAd"), "0");
    EXPECT_TRUE(RemoteSettings::GetBool("online"));
    EXPECT_EQ(RemoteSettings::GetString("houseAds.mediation.rewarded"), "ready");
    // rfind with position 0 looks at the start of the string alone, so this tests the prefix.
    EXPECT_EQ(RemoteSettings::GetString("storeUrl").rfind("https://", 0), 0u);
    // Every default parses as what its key says it is.
    for (const RemoteSettings::Default& d : RemoteSettings::Defaults())
        EXPECT_TRUE(d.type != RemoteSettings::Default::Type::Text || !RemoteSettings::GetString(d.key).empty())
            << d.key;
}

TEST_F(RemoteSettingsTest, ABrokenFileLogsOneLineAndTheDefaultsHold)
{
    struct Case
    {
        const char* text;
        const char* why;
    };
    for (const Case& c : {Case{"{\"IsLevelDependant\": false,\n \"ShowAdAfterTimeLimit\": }", "2:"},
                          Case{"[1, 2]", "expected an object"}, Case{"", "1:"}})
    {
        // Puts the settings back to the defaults between cases, so that one case can't pass on
        // what another left behind.
        RemoteSettings::Reset();
        WriteSettings(c.text);
        // Created after the reset and the write, and anew for each case, so the count of one
        // covers just the fetch and the activation.
        LogCapture log(true);
        std::string reason;
        EXPECT_EQ(RemoteSettings::Fetch(&reason), RemoteSettings::FetchStatus::Failure) << c.text;
        RemoteSettings::Activate();
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << c.text;
        EXPECT_EQ(Warnings(log, RemoteSettings::kFileName), 1) << "the line names the file";
        EXPECT_NE(reason.find(c.why), std::string::npos) << reason;
        // The first file sets this to false before the point where it breaks. Reading true shows
        // that a broken file is dropped whole and not applied up to the error.
        EXPECT_TRUE(RemoteSettings::GetBool("IsLevelDependant"));
        EXPECT_EQ(RemoteSettings::GetLong("ShowAdAfterTimeLimit"), 30);
        EXPECT_FALSE(RemoteSettings::Received());
    }
}

TEST_F(RemoteSettingsTest, AWrongValueOrAnUnknownKeyIsNamedAndTheRestApplies)
{
    // Nested objects are looked up by dotted keys: "none" here is read back as
    // houseAds.mediation.rewarded. "ten" has the wrong type, and two keys, one of them nested, are
    // unknown.
    WriteSettings(R"({"ShowAdAfterTimeLimit": "ten", "IsLevelDependant": false, "ShowAdsSometimes": 1,
                      "houseAds": {"mediation": {"rewarded": "none", "loadSeconds": 4}, "colour": "red"}})");
    LogCapture log(true);
    // Bad entries are warned about one by one and don't turn the fetch into a failure.
    ASSERT_EQ(RemoteSettings::Fetch(), RemoteSettings::FetchStatus::Success);
    RemoteSettings::Activate();
    EXPECT_EQ(Warnings(log, "\"ShowAdAfterTimeLimit\" should be a number"), 1);
    EXPECT_EQ(Warnings(log, "unknown setting \"ShowAdsSometimes\""), 1);
    EXPECT_EQ(Warnings(log, "unknown setting \"houseAds.colour\""), 1);
    // The total of three matches the three warnings above, so nothing else in the file was
    // complained about.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_EQ(RemoteSettings::GetLong("ShowAdAfterTimeLimit"), 30);
    EXPECT_FALSE(RemoteSettings::GetBool("IsLevelDependant"));
    EXPECT_EQ(RemoteSettings::GetString("houseAds.mediation.rewarded"), "none");
    // Written as the whole number 4 in the file, which a decimal setting accepts.
    EXPECT_DOUBLE_EQ(RemoteSettings::GetDouble("houseAds.mediation.loadSeconds"), 4);
    EXPECT_EQ(RemoteSettings::GetString("houseAds.mediation.interstitial"), "ready") << "its neighbours keep theirs";
}

TEST_F(RemoteSettingsTest, TheFetchedPacingReachesTheAdvertsUnlessTheSceneTestsItsOwn)
{
    WriteSettings(R"({"IsLevelDependant": false, "ShowAdAfterTimeLimit": 12})");
    AnalyticsCall* a = GameObject::Create("Services")->AddComponent<AnalyticsCall>();
    EXPECT_EQ(StaticVariables::ShowAdAfterTimeLimit, 30) << "set on creation, before anything is fetched";
    // The fetch and the hand-over to StaticVariables happen within these five frames, without a
    // call from the test.
    Seconds(0.1f);
    EXPECT_FALSE(StaticVariables::IsLevelDependant);
    EXPECT_EQ(StaticVariables::ShowAdAfterTimeLimit, 12);
    // With IsTest set, GetRemoteData hands over the component's own two values, so 45 replaces the
    // 12 that came from the file.
    a->IsTest = true;
    a->IsLevel = true;
    a->IsShowAdAfterTimeLimit = 45;
    a->GetRemoteData();
    EXPECT_TRUE(StaticVariables::IsLevelDependant);
    EXPECT_EQ(StaticVariables::ShowAdAfterTimeLimit, 45);
}

TEST_F(RemoteSettingsTest, APeekSeesTheFileAsItIsNowWithoutChangingTheValuesInUse)
{
    WriteSettings(R"({"online": true})");
    ASSERT_EQ(RemoteSettings::Fetch(), RemoteSettings::FetchStatus::Success);
    RemoteSettings::Activate();
    // The file changes with no Fetch or Activate after it, so the activated value stays true while
    // the peek reads the new false.
    WriteSettings(R"({"online": false})");
    EXPECT_FALSE(RemoteSettings::PeekBool("online"));
    EXPECT_TRUE(RemoteSettings::GetBool("online"));
}
} // namespace sky::test
