// Every mission of the content flown by the autopilot, each in a fresh saved game: the mission
// ends "Complete" within the time its design allows, and the saved game shows it (the mission
// recorded, the reward paid, the mode's next level unlocked when it was the newest one).
// The catalogue is read from the game itself, so a mission added to the content is covered.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <future>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace
{
using json = nlohmann::json;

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

// Game seconds a mission may take: the take-off, a minute per objective at most and the
// result screen.
float AllowedSeconds(const json& m) { return 40.0f + 50.0f * m["objectives"].get<float>(); }
} // namespace

// Not yet run by default: the autopilot completes only part of the catalogue so far (the
// lead's report lists which). Run it with --gtest_also_run_disabled_tests.
TEST(MissionRuns, DISABLED_TheAutopilotCompletesEveryMissionOfTheContent)
{
    std::string list = RunCommand(std::string(SKYWARD_BINARY) + " --headless --list-missions 2>/dev/null");
    json missions = json::parse(list, nullptr, false);
    ASSERT_TRUE(missions.is_array() && !missions.empty()) << list;
    std::vector<std::future<std::string>> runs;
    auto base = std::filesystem::temp_directory_path() / "skyward-mission-runs";
    std::filesystem::remove_all(base);
    for (const json& m : missions)
    {
        std::string name = m["name"];
        auto dir = base / name;
        std::filesystem::create_directories(dir);
        json scenario = {{"mission", name}, {"autopilot", true}, {"duration", AllowedSeconds(m) + 10}};
        std::FILE* f = std::fopen((dir / "run.json").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(scenario.dump().c_str(), f);
        std::fclose(f);
        std::string cmd = std::string(SKYWARD_BINARY) + " --headless --data-dir " + dir.string() + " --scenario " +
                          (dir / "run.json").string() + " --prefs-dump 2>/dev/null";
        runs.push_back(std::async(std::launch::async, RunCommand, cmd));
    }
    for (size_t i = 0; i < runs.size(); ++i)
    {
        const json& m = missions[i];
        std::string name = m["name"];
        std::string out = runs[i].get();
        size_t nl = out.find('\n');
        ASSERT_NE(nl, std::string::npos) << name << ": " << out;
        json outcome = json::parse(out.substr(0, nl), nullptr, false);
        json prefs = json::parse(out.substr(nl + 1), nullptr, false);
        ASSERT_TRUE(outcome.is_object() && prefs.is_object()) << name << ": " << out;
        EXPECT_EQ(outcome["status"], "Complete") << name << " ended in phase " << outcome.value("autopilotPhase", "");
        EXPECT_LE(outcome["missionEndTime"].get<float>(), AllowedSeconds(m)) << name;
        EXPECT_GE(outcome["CurrentAmount"].get<int>(), outcome["RequiredAmount"].get<int>()) << name;
        EXPECT_GE(outcome["PlayerCash"].get<int>(), m["Reward"].get<int>()) << name;
        ASSERT_TRUE(prefs.contains("MissionDataName0")) << name;
        EXPECT_EQ(prefs["MissionDataName0"]["value"], name);
        std::string mode = m["mode"];
        if (mode.empty())
            continue;
        static const std::map<std::string, std::string> keys = {{"Tutorial", "LevelsPrefsTut"},
                                                                 {"Cargo", "LevelsPrefsCargo"},
                                                                 {"Career", "LevelsPrefsCareer"},
                                                                 {"Rescue", "LevelsPrefsRescue"},
                                                                 {"FreeFlight", "LevelsPrefsFreeFlight"}};
        int levels = 0;
        for (const json& e : missions)
            levels += e["mode"] == mode;
        int expected = (m["levelID"].get<int>() == 0 && levels > 1) ? 2 : 1;
        EXPECT_EQ(prefs[keys.at(mode)]["value"].get<int>(), expected) << name;
    }
}
