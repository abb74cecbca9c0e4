// The game played from its first screen, as a player does: scenario runs that start at the
// start-up scene and press the menus' buttons by name. Each run has a fresh saved game.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace
{
using json = nlohmann::json;
namespace fs = std::filesystem;

std::string RunCommand(const std::string& cmd)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p))
        out.append(buf, n);
    pclose(p);
    return out;
}

const fs::path& RunsDir()
{
    static const fs::path base = fs::temp_directory_path() / ("skyward-menu-runs-" + std::to_string(::getpid()));
    return base;
}

class RemoveRunsDir : public ::testing::Environment
{
public:
    void TearDown() override { fs::remove_all(RunsDir()); }
};
[[maybe_unused]] ::testing::Environment* const g_Remove = ::testing::AddGlobalTestEnvironment(new RemoveRunsDir);

struct MenuRun
{
    json outcome;
    json prefs;
};

// Plays `scenario` in a fresh saved game named `name`; the outcome line and the saved game.
// again: in the saved game the run of that name left, as a later launch.
MenuRun Run(const std::string& name, const json& scenario, bool again)
{
    fs::path dir = RunsDir() / name;
    if (!again)
        fs::remove_all(dir);
    fs::create_directories(dir);
    std::FILE* f = std::fopen((dir / "run.json").c_str(), "w");
    if (f)
    {
        std::fputs(scenario.dump().c_str(), f);
        std::fclose(f);
    }
    std::string out = RunCommand(std::string(SKYWARD_BINARY) + " --headless --data-dir " + dir.string() +
                                 " --scenario " + (dir / "run.json").string() + " --prefs-dump 2>/dev/null");
    MenuRun r;
    size_t nl = out.find('\n');
    if (nl == std::string::npos)
        return r;
    r.outcome = json::parse(out.substr(0, nl), nullptr, false);
    r.prefs = json::parse(out.substr(nl + 1), nullptr, false);
    return r;
}

MenuRun Play(const std::string& name, const json& scenario) { return Run(name, scenario, false); }
MenuRun PlayAgain(const std::string& name, const json& scenario) { return Run(name, scenario, true); }

json Press(const std::string& name) { return {{"press", name}}; }

// The first launch asks for the player's consent over the main menu before anything else.
json Consent() { return Press("ConsentAcceptButton"); }

// The presses from the main menu to the first Career mission in flight, its intro skipped.
std::vector<json> ToTheFirstCareerFlight()
{
    return {Consent(),
            Press("PlayButton"),
            Press("Mode_Career"),
            Press("PlayLevelButton"),
            Press("SelectPlaneButton"),
            Press("SkipButton")};
}

// Crashes the flight: full throttle, then the stick pushed forward once it has lifted off.
std::vector<json> Crash()
{
    return {{{"t", 20}, {"axis", "Throttle"}, {"value", 1}}, {{"t", 48}, {"axis", "Vertical"}, {"value", 1}}};
}

json Scenario(float duration, std::vector<json> inputs, bool autopilot = false)
{
    return {{"start", "menus"}, {"duration", duration}, {"autopilot", autopilot}, {"inputs", inputs}};
}

std::vector<std::string> Screens(const MenuRun& r) { return r.outcome["screens"].get<std::vector<std::string>>(); }
} // namespace

TEST(MenuFlow, TheFirstCareerMissionFromAPlainStartAndOnToTheNextLevel)
{
    MenuRun r = Play("career", {{"start", "menus"},
                                {"autopilot", true},
                                {"duration", 600},
                                {"inputs",
                                 {Consent(), Press("PlayButton"), Press("Mode_Career"), Press("PlayLevelButton"),
                                  Press("SelectPlaneButton"), Press("NextButton")}}});
    ASSERT_TRUE(r.outcome.is_object() && r.prefs.is_object());
    std::vector<std::string> expected = {"MainMenu",       "ModeSelection", "LevelSelection",
                                         "PlaneSelection", "GamePlay",      "LevelSelection"};
    EXPECT_EQ(Screens(r), expected);
    EXPECT_TRUE(r.outcome["failedPresses"].empty()) << r.outcome["failedPresses"];
    ASSERT_EQ(r.outcome["missions"].size(), 1u);
    EXPECT_EQ(r.outcome["missions"][0]["mission"], "ValleyRun");
    EXPECT_EQ(r.outcome["missions"][0]["status"], "Complete");
    // The reward is paid once: the balance is the first Career mission's reward.
    EXPECT_EQ(r.prefs["PlayerCash"]["value"], 250);
    EXPECT_EQ(r.prefs["LevelsPrefsCareer"]["value"], 2);
    EXPECT_EQ(r.prefs["MissionDataLength"]["value"], 1);
    EXPECT_EQ(r.outcome["panel"], nullptr);
    // The mode screen asks for no interstitial; the level and aircraft screens do, the mission's
    // set-up does, and the level screen again after "next"; then, the player idle there to the
    // end of the run, the idle advert once (the pacing gate lets none of them show yet).
    std::vector<std::string> ads = {"LevelSelection", "PlaneSelection", "MissionSetup", "LevelSelection",
                                    "AdOnNoTouch"};
    EXPECT_EQ(r.outcome["interstitials"].get<std::vector<std::string>>(), ads);
}

TEST(MenuFlow, TheBackButtonAndTheStoreReturnWhereThePlayerCameFrom)
{
    MenuRun r = Play("back", Scenario(40, {Consent(), Press("PlayButton"), Press("Mode_Cargo"), Press("BackButton"),
                                           Press("BackButton"), Press("StoreButton"), Press("BackButton")}));
    ASSERT_TRUE(r.outcome.is_object());
    std::vector<std::string> expected = {"MainMenu", "ModeSelection", "LevelSelection", "ModeSelection",
                                         "MainMenu", "Store",         "MainMenu"};
    EXPECT_EQ(Screens(r), expected);
    EXPECT_TRUE(r.outcome["failedPresses"].empty()) << r.outcome["failedPresses"];
    // The back button is not on the main menu.
    MenuRun none = Play("no-back", Scenario(12, {Consent(), Press("BackButton")}));
    EXPECT_EQ(none.outcome["failedPresses"], json::array({"BackButton"}));
}

TEST(MenuFlow, AFailureThenRestartFliesTheSameMissionAgainWithoutAnAdvert)
{
    std::vector<json> inputs = ToTheFirstCareerFlight();
    for (json& c : Crash())
        inputs.push_back(c);
    inputs.push_back(Press("RestartButton"));
    MenuRun r = Play("restart", Scenario(90, inputs));
    ASSERT_TRUE(r.outcome.is_object());
    EXPECT_TRUE(r.outcome["failedPresses"].empty()) << r.outcome["failedPresses"];
    ASSERT_EQ(r.outcome["missions"].size(), 2u) << r.outcome["missions"];
    EXPECT_EQ(r.outcome["missions"][0]["status"], "Failed");
    EXPECT_EQ(r.outcome["missions"][1]["mission"], r.outcome["missions"][0]["mission"]);
    // The restart replays the level and aircraft choices by itself, back to the flight.
    std::vector<std::string> expected = {"MainMenu",       "ModeSelection",  "LevelSelection",
                                         "PlaneSelection", "GamePlay",       "ModeSelection",
                                         "LevelSelection", "PlaneSelection", "GamePlay"};
    EXPECT_EQ(Screens(r), expected);
    std::vector<std::string> ads = {"LevelSelection", "PlaneSelection", "MissionSetup"};
    EXPECT_EQ(r.outcome["interstitials"].get<std::vector<std::string>>(), ads) << "a restart shows no advert";
    EXPECT_EQ(r.prefs["LevelsPrefsCareer"]["value"], 1);
    EXPECT_EQ(r.prefs.value("PlayerCash", json{{"value", 0}})["value"], 0);
}

TEST(MenuFlow, HomeAfterAFailureOpensTheModeScreen)
{
    std::vector<json> inputs = ToTheFirstCareerFlight();
    for (json& c : Crash())
        inputs.push_back(c);
    inputs.push_back(Press("HomeButton"));
    MenuRun r = Play("home", Scenario(80, inputs));
    ASSERT_TRUE(r.outcome.is_object());
    EXPECT_TRUE(r.outcome["failedPresses"].empty()) << r.outcome["failedPresses"];
    std::vector<std::string> screens = Screens(r);
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens.back(), "ModeSelection");
    EXPECT_EQ(r.outcome["panel"], nullptr);
    EXPECT_EQ(r.outcome["missions"].size(), 1u);
}

TEST(MenuFlow, PauseStopsGameTimeAndResumeRestartsIt)
{
    // Both runs pause right after the intro; one stays paused to the end, the other resumes.
    std::vector<json> paused = ToTheFirstCareerFlight();
    paused.push_back(Press("PauseButton"));
    std::vector<json> resumed = paused;
    resumed.push_back(Press("ResumeButton"));
    auto a = std::async(std::launch::async, Play, "paused", Scenario(60, paused));
    auto b = std::async(std::launch::async, Play, "resumed", Scenario(60, resumed));
    MenuRun p = a.get(), q = b.get();
    ASSERT_TRUE(p.outcome.is_object() && q.outcome.is_object());
    EXPECT_EQ(p.outcome["panel"], "Pause");
    EXPECT_EQ(q.outcome["panel"], nullptr);
    EXPECT_TRUE(q.outcome["failedPresses"].empty()) << q.outcome["failedPresses"];
    // Physics steps of the flight: none while paused, 50 a second of game time otherwise.
    EXPECT_LT(p.outcome["steps"].get<int>(), 50);
    EXPECT_GT(q.outcome["steps"].get<int>(), 1500);
}

TEST(MenuFlow, ABadPressNameWaitsItsMinuteAndIsReported)
{
    MenuRun r = Play("bad-press", Scenario(75, {Consent(), Press("NoSuchButton"), Press("PlayButton")}));
    ASSERT_TRUE(r.outcome.is_object());
    EXPECT_EQ(r.outcome["failedPresses"], json::array({"NoSuchButton"}));
    // The run goes on: the press after it still happens.
    EXPECT_EQ(Screens(r).back(), "ModeSelection");
}

namespace
{
// The analytics lines a run wrote into its data folder.
std::vector<json> AnalyticsLines(const std::string& run)
{
    std::vector<json> out;
    std::FILE* f = std::fopen((RunsDir() / run / "analytics.jsonl").c_str(), "r");
    if (!f)
        return out;
    char buf[8192];
    while (std::fgets(buf, sizeof buf, f))
        out.push_back(json::parse(buf, nullptr, false));
    std::fclose(f);
    return out;
}

// Whether `wanted` (service, name and, when given, one parameter) appear in this order among
// the lines, with anything in between.
struct Wanted
{
    std::string service, name, key, value;
};
std::string FindInOrder(const std::vector<json>& lines, const std::vector<Wanted>& wanted)
{
    size_t at = 0;
    for (const Wanted& w : wanted)
    {
        bool found = false;
        for (; at < lines.size() && !found; ++at)
        {
            const json& l = lines[at];
            found = l.value("service", "") == w.service && l.value("name", "") == w.name &&
                    (w.key.empty() || l["params"].value(w.key, "") == w.value);
        }
        if (!found)
            return "missing, or out of order: " + w.service + " " + w.name + " " + w.key + "=" + w.value;
    }
    return "";
}
} // namespace

TEST(MenuFlow, AWatchedVideoUnlocksTheSecondCareerLevelWhichIsThenFlown)
{
    // The scenario the README names: a first launch, the consent accepted, the second level
    // unlocked by a video, then flown by the autopilot.
    std::FILE* file = std::fopen(SKYWARD_SCENARIO_DIR "/unlock_by_video.json", "r");
    ASSERT_TRUE(file);
    json scenario = json::parse(file);
    std::fclose(file);
    MenuRun r = Play("video-unlock", scenario);
    ASSERT_TRUE(r.outcome.is_object() && r.prefs.is_object());
    EXPECT_TRUE(r.outcome["failedPresses"].empty()) << r.outcome["failedPresses"];
    // The video's reward opened the second level and went on to the aircraft screen by itself.
    std::vector<std::string> screens = {"MainMenu", "ModeSelection", "LevelSelection", "PlaneSelection", "GamePlay"};
    EXPECT_EQ(Screens(r), screens);
    ASSERT_EQ(r.outcome["missions"].size(), 1u);
    const std::string mission = r.outcome["missions"][0]["mission"];
    EXPECT_EQ(mission, "RingField");
    EXPECT_EQ(r.outcome["missions"][0]["status"], "Complete");
    // Unlocked by the video (2), then the third by completing the second.
    EXPECT_EQ(r.prefs["LevelsPrefsCareer"]["value"], 3);
    EXPECT_FALSE(r.prefs.contains("RewardEarnedType")) << "the earned reward was granted and cleared";
    EXPECT_EQ(r.prefs["AnalyticsConsent"]["value"], 1);

    std::vector<json> lines = AnalyticsLines("video-unlock");
    ASSERT_FALSE(lines.empty());
    for (const json& l : lines)
        for (const char* k : {"service", "name", "params", "gameTime", "wallTime"})
            ASSERT_TRUE(l.contains(k)) << l.dump();
    // The video is asked for (the request is reported after the manager took it), shown, paid
    // for with 0, granted; then the level it opened is flown, from its start to its completion.
    EXPECT_EQ(FindInOrder(lines, {{"events", "House_Rewarded_Show"},
                                  {"metrics", "Extras", "body", R"({"AdsCount":{"Rewarded":"House_Rewarded"}})"},
                                  {"game", "ad", "action", "show"},
                                  {"events", "Rewarded_Requested_UnlockLevel"},
                                  {"events", "ad_impression", "ad_source", "House"},
                                  {"events", "Rewarded_Done_UnlockLevel"},
                                  {"game", "design", "event", "Rewarded_Done_UnlockLevel"},
                                  {"game", "progression", "progression", "Mode 0 Level 2"},
                                  {"custom", "Career", "LevelStatus", "Start"},
                                  {"metrics", "GameData", "body", R"({"Mode_Career":{"Level_Career_2":"Start"}})"},
                                  {"events", "Career_Level_Career_2_3_Start"},
                                  {"game", "progression", "status", "Complete"},
                                  {"custom", "Career", "LevelStatus", "Complete"},
                                  {"events", "Career_Level_Career_2_3_Complete"}}),
              "");
    for (const json& l : lines)
    {
        if (l["name"] == "ad_impression")
        {
            EXPECT_EQ(l["params"]["value"], 0.0) << "house adverts earn nothing";
        }
    }
}

TEST(MenuFlow, AFailedMissionIsReportedAndADeclinedConsentWritesNothing)
{
    std::vector<json> inputs = ToTheFirstCareerFlight();
    for (json& c : Crash())
        inputs.push_back(c);
    auto failed = std::async(std::launch::async, Play, "analytics-fail", Scenario(80, inputs));
    std::vector<json> declined = ToTheFirstCareerFlight();
    declined[0] = Press("ConsentDeclineButton");
    auto off = std::async(std::launch::async, Play, "analytics-off", Scenario(40, declined));
    MenuRun f = failed.get(), d = off.get();
    ASSERT_TRUE(f.outcome.is_object() && d.outcome.is_object());
    EXPECT_EQ(f.outcome["missions"][0]["status"], "Failed");
    EXPECT_EQ(FindInOrder(AnalyticsLines("analytics-fail"),
                          {{"game", "progression", "status", "Start"},
                           {"custom", "Career", "LevelNo", "1"},
                           {"events", "Career_Level_Career_1_2_Start"},
                           {"game", "progression", "status", "Fail"},
                           {"custom", "Career", "CurrentVehicle", "ZI80"},
                           {"metrics", "GameData", "body", R"({"Mode_Career":{"Level_Career_1":"Fail"}})"},
                           {"events", "Career_Level_Career_1_2_Fail"}}),
              "");
    EXPECT_TRUE(d.outcome["failedPresses"].empty()) << d.outcome["failedPresses"];
    EXPECT_FALSE(fs::exists(RunsDir() / "analytics-off" / "analytics.jsonl"));
    EXPECT_EQ(d.prefs["AnalyticsConsent"]["value"], 0);
    EXPECT_EQ(d.prefs["ShowPrivacyPolicyOnce"]["value"], 1);
}

TEST(MenuFlow, ARewardEarnedBeforeTheGameClosesIsGrantedAtTheNextStartOnce)
{
    // The video is watched to its end, and the game closes while its card still shows.
    MenuRun first = Play("closed-after-video",
                         Scenario(35, {Consent(), Press("PlayButton"), Press("Mode_Career"), Press("UnlockButton")}));
    ASSERT_TRUE(first.prefs.is_object());
    EXPECT_EQ(first.prefs["RewardEarnedType"]["value"], 4) << "saved the moment it was earned";
    EXPECT_EQ(first.prefs.value("LevelsPrefsCareer", json{{"value", 1}})["value"], 1) << "not granted yet";
    // The next start grants it once the main menu is up; the one after grants nothing more.
    MenuRun second = PlayAgain("closed-after-video", Scenario(15, {}));
    ASSERT_TRUE(second.prefs.is_object());
    EXPECT_FALSE(second.prefs.contains("RewardEarnedType"));
    EXPECT_EQ(second.prefs["LevelsPrefsCareer"]["value"], 2);
    MenuRun third = PlayAgain("closed-after-video", Scenario(15, {}));
    EXPECT_EQ(third.prefs["LevelsPrefsCareer"]["value"], 2);
    int granted = 0;
    for (const json& l : AnalyticsLines("closed-after-video"))
        granted += l.value("name", "") == "Rewarded_Done_UnlockLevel";
    EXPECT_EQ(granted, 1);
}

namespace
{
json ListJson(const std::string& flag)
{
    return json::parse(RunCommand(std::string(SKYWARD_BINARY) + " " + flag + " 2>/dev/null"), nullptr, false);
}
} // namespace

TEST(MenuFlow, CoinsEarnedInMissionsBuyTheSecondAircraftWhichFliesTheNextOne)
{
    // The scenario the README names: two missions with the trainer, each reward tripled by a
    // video, the Kestrel A2 bought with what they paid, the third mission flown in it.
    std::FILE* file = std::fopen(SKYWARD_SCENARIO_DIR "/buy_second_aircraft.json", "r");
    ASSERT_TRUE(file);
    json scenario = json::parse(file);
    std::fclose(file);
    MenuRun r = Play("buy-second", scenario);
    ASSERT_TRUE(r.outcome.is_object() && r.prefs.is_object());
    EXPECT_TRUE(r.outcome["failedPresses"].empty()) << r.outcome["failedPresses"];
    const json& runs = r.outcome["missions"];
    ASSERT_EQ(runs.size(), 3u) << runs;
    const std::vector<std::string> flown = {"ZI80", "ZI80", "Kestrel A2"};
    for (size_t i = 0; i < runs.size(); ++i)
    {
        EXPECT_EQ(runs[i]["status"], "Complete") << runs[i];
        EXPECT_EQ(runs[i]["aircraft"], flown[i]) << runs[i];
    }

    // The balance is what the missions paid (the first two three times) less the price.
    json missions = ListJson("--list-missions");
    json aircraft = ListJson("--list-aircraft");
    ASSERT_TRUE(missions.is_array() && aircraft.is_array());
    auto reward = [&](const std::string& name) {
        for (const json& m : missions)
            if (m["name"] == name)
                return m["Reward"].get<int>();
        ADD_FAILURE() << "no mission " << name;
        return 0;
    };
    int price = -1;
    for (const json& a : aircraft)
        if (a["PlaneName"] == "Kestrel A2")
            price = a["m_Price"].get<int>();
    ASSERT_GT(price, 0);
    const int earned = 3 * reward(runs[0]["mission"]) + 3 * reward(runs[1]["mission"]);
    ASSERT_GE(earned, price) << "the two missions must pay for it";
    EXPECT_EQ(r.prefs["PlayerCash"]["value"], earned - price + reward(runs[2]["mission"]));
    EXPECT_EQ(r.prefs["UnlockedVehiclesLength"]["value"], 2);
    EXPECT_EQ(r.prefs["UnlockedVehicles1"]["value"], "Kestrel A2");
    EXPECT_EQ(r.prefs["currentSelectedPlane"]["value"], "Kestrel A2");
}
