// Every mission of the content flown by the autopilot with every aircraft it offers (the sanitizer
// build: with its first), each in a fresh saved game, side by side: the mission ends "Complete"
// within the time its design allows, and the saved game shows it (the mission recorded, the reward
// paid, the mode's next level unlocked when it was the newest one). The aircraft catalogue as
// --list-aircraft prints it. The catalogue is read from the game itself, so a mission added to the
// content is covered. Also: two missions flown one after the other in one saved game (two
// processes) keep both, and a mission run replays identically.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <future>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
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

// Game seconds a mission may take: the take-off, 50 s per objective at most and the result
// screen.
float AllowedSeconds(const json& m) { return 40.0f + 50.0f * m["objectives"].get<float>(); }

json Catalogue()
{
    std::string list = RunCommand(std::string(SKYWARD_BINARY) + " --headless --list-missions 2>/dev/null");
    return json::parse(list, nullptr, false);
}

// One folder per test process, so builds run side by side do not share saved games; removed
// when the tests end.
const std::filesystem::path& RunsDir()
{
    static const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("skyward-mission-runs-" + std::to_string(::getpid()));
    return base;
}

class RemoveRunsDir : public ::testing::Environment
{
public:
    void TearDown() override { std::filesystem::remove_all(RunsDir()); }
};
[[maybe_unused]] ::testing::Environment* const g_RemoveRunsDir = ::testing::AddGlobalTestEnvironment(new RemoveRunsDir);

std::filesystem::path FreshDir(const std::string& name)
{
    auto dir = RunsDir() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Writes the autopilot scenario for mission `m` into `dir` and returns the command that flies
// it with the saved game in `dataDir`, printing the outcome line and the saved game.
std::string FlyCommand(const json& m, const std::filesystem::path& dir, const std::filesystem::path& dataDir,
                       const std::string& file = "run.json", const std::string& aircraft = "")
{
    json scenario = {{"mission", m["name"]}, {"autopilot", true}, {"duration", AllowedSeconds(m) + 10}};
    if (!aircraft.empty())
        scenario["aircraft"] = aircraft;
    std::FILE* f = std::fopen((dir / file).c_str(), "w");
    if (!f)
        return {};
    std::fputs(scenario.dump().c_str(), f);
    std::fclose(f);
    return std::string(SKYWARD_BINARY) + " --headless --data-dir " + dataDir.string() + " --scenario " +
           (dir / file).string() + " --prefs-dump 2>/dev/null";
}

// The saved key of a mode's unlocked-level count.
std::string LevelKey(const std::string& mode)
{
    static const std::map<std::string, std::string> keys = {{"Tutorial", "LevelsPrefsTut"},
                                                            {"Cargo", "LevelsPrefsCargo"},
                                                            {"Career", "LevelsPrefsCareer"},
                                                            {"Rescue", "LevelsPrefsRescue"},
                                                            {"FreeFlight", "LevelsPrefsFreeFlight"}};
    auto it = keys.find(mode);
    return it == keys.end() ? std::string() : it->second;
}

// The outcome line and the saved game of one run.
bool Split(const std::string& out, json& outcome, json& prefs)
{
    size_t nl = out.find('\n');
    if (nl == std::string::npos)
        return false;
    outcome = json::parse(out.substr(0, nl), nullptr, false);
    prefs = json::parse(out.substr(nl + 1), nullptr, false);
    return outcome.is_object() && prefs.is_object();
}
} // namespace

// Runs the commands side by side, as many at a time as the machine has cores.
std::vector<std::string> RunAll(const std::vector<std::string>& commands)
{
    std::vector<std::string> out(commands.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < commands.size(); i = next++)
            out[i] = RunCommand(commands[i]);
    };
    unsigned n = std::max(2u, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    for (unsigned k = 0; k < n; ++k)
        pool.emplace_back(worker);
    for (std::thread& t : pool)
        t.join();
    return out;
}

// The runs are dealt out over a few test cases, each under its own time limit. The sanitizer
// build, many times slower, flies each mission once, with the first aircraft it offers: it is
// there to catch memory and undefined-behaviour faults, which one flight of each shows.
constexpr int kMissionRunShards = 4;
#ifdef SKYWARD_SANITIZED
constexpr bool kEveryAircraft = false;
#else
constexpr bool kEveryAircraft = true;
#endif

class MissionRunShard : public ::testing::TestWithParam<int>
{
};

TEST_P(MissionRunShard, TheAutopilotCompletesEveryMissionWithEveryAircraftItOffers)
{
    json missions = Catalogue();
    ASSERT_TRUE(missions.is_array() && !missions.empty());
    struct Run
    {
        const json* mission;
        std::string aircraft;
    };
    std::vector<Run> runs;
    std::vector<std::string> commands;
    int dealt = 0;
    for (const json& m : missions)
    {
        ASSERT_TRUE(m.contains("aircraft") && !m["aircraft"].empty()) << m["name"];
        for (size_t k = 0; k < m["aircraft"].size(); ++k)
        {
            const json& a = m["aircraft"][k];
            if (!kEveryAircraft && k > 0)
                continue;
            if (dealt++ % kMissionRunShards != GetParam())
                continue;
            std::string aircraft = a.get<std::string>();
            auto dir = FreshDir(m["name"].get<std::string>() + "-" + std::to_string(runs.size()));
            commands.push_back(FlyCommand(m, dir, dir, "run.json", aircraft));
            ASSERT_FALSE(commands.back().empty());
            runs.push_back({&m, aircraft});
        }
    }
    std::vector<std::string> outputs = RunAll(commands);
    for (size_t i = 0; i < runs.size(); ++i)
    {
        const json& m = *runs[i].mission;
        std::string name = m["name"].get<std::string>() + " with the " + runs[i].aircraft;
        json outcome, prefs;
        ASSERT_TRUE(Split(outputs[i], outcome, prefs)) << name << ": " << outputs[i];
        EXPECT_EQ(outcome["aircraft"], runs[i].aircraft) << name;
        EXPECT_EQ(outcome["status"], "Complete") << name << " ended in phase " << outcome.value("autopilotPhase", "");
        EXPECT_FALSE(outcome["PlaneCrashed"].get<bool>()) << name;
        // The player sees it: the victory screen is up when the run ends.
        EXPECT_EQ(outcome["panel"], "Victory") << name;
        EXPECT_GE(outcome["missionEndTime"].get<float>(), 0) << name;
        EXPECT_LE(outcome["missionEndTime"].get<float>(), AllowedSeconds(m)) << name;
        EXPECT_GE(outcome["CurrentAmount"].get<int>(), m["RequiredAmount"].get<int>()) << name;
        // The reward, and for a coin mission every coin picked on top of it.
        if (m["MissionType"] == "BonusCoins")
            EXPECT_GT(outcome["PlayerCash"].get<int>(), m["Reward"].get<int>()) << name;
        else
            EXPECT_EQ(outcome["PlayerCash"].get<int>(), m["Reward"].get<int>()) << name;
        ASSERT_TRUE(prefs.contains("MissionDataName0")) << name;
        EXPECT_EQ(prefs["MissionDataName0"]["value"], m["name"]);
        EXPECT_EQ(prefs["MissionDataLength"]["value"], 1) << name;
        EXPECT_EQ(prefs["PlayerCash"]["value"], outcome["PlayerCash"]) << name;
        std::string mode = m["mode"];
        if (mode.empty())
            continue;
        // A fresh saved game has the first level of each mode open: finishing it opens the
        // second (if the mode has one); finishing any other level opens nothing.
        int levels = 0;
        for (const json& e : missions)
            levels += e["mode"] == mode;
        int expected = (m["levelID"].get<int>() == 0 && levels > 1) ? 2 : 1;
        EXPECT_EQ(prefs[LevelKey(mode)]["value"].get<int>(), expected) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(MissionRuns, MissionRunShard, ::testing::Range(0, kMissionRunShards));

TEST(MissionRuns, TheAircraftCatalogueListsEveryAircraftWithItsFigures)
{
    json list = json::parse(RunCommand(std::string(SKYWARD_BINARY) + " --headless --list-aircraft 2>/dev/null"),
                            nullptr, false);
    ASSERT_TRUE(list.is_array());
    ASSERT_GE(list.size(), 6u);
    std::set<std::string> names;
    std::set<int> ids;
    int helicopters = 0, waterPlanes = 0;
    for (const json& a : list)
    {
        for (const char* key : {"PlaneName", "PlaneId", "PlaneType", "m_Price", "vidsToWatchToUnlock", "m_MaxSpeed",
                                "m_Handling", "m_Weight", "isHelicopter", "isWaterPlane"})
            EXPECT_TRUE(a.contains(key)) << key;
        names.insert(a["PlaneName"].get<std::string>());
        ids.insert(a["PlaneId"].get<int>());
        EXPECT_GE(a["m_Price"].get<int>(), 0);
        EXPECT_TRUE(a["PlaneType"] == "TryAble" || a["PlaneType"] == "UnlockAble") << a["PlaneType"];
        if (a["PlaneType"] == "UnlockAble")
        {
            EXPECT_GE(a["vidsToWatchToUnlock"].get<int>(), 1) << a["PlaneName"];
        }
        helicopters += a["isHelicopter"].get<bool>();
        waterPlanes += a["isWaterPlane"].get<bool>();
    }
    EXPECT_EQ(names.size(), list.size());
    EXPECT_EQ(ids.size(), list.size());
    EXPECT_EQ(list[0]["PlaneName"], "ZI80");
    EXPECT_EQ(list[0]["m_Price"], 0);
    EXPECT_TRUE(names.count("S92 Helicopter Ambulance"));
    EXPECT_EQ(helicopters, 1);
    EXPECT_EQ(waterPlanes, 1);
    // Each one can be named by a mission run: every mission offers at least one, and the
    // helicopter is offered only where a mission names it.
    json missions = Catalogue();
    std::set<std::string> offered;
    for (const json& m : missions)
        for (const json& a : m["aircraft"])
            offered.insert(a.get<std::string>());
    EXPECT_EQ(offered, names) << "every aircraft has a mission";
}

TEST(MissionRuns, TwoMissionsInOneSavedGameKeepBothAcrossProcesses)
{
    json missions = Catalogue();
    ASSERT_TRUE(missions.is_array() && missions.size() >= 2);
    // The first two missions of a mode, flown in order: the second process loads what the first
    // saved before it appends, unlocks and pays.
    const json* first = nullptr;
    const json* second = nullptr;
    for (const json& a : missions)
        for (const json& b : missions)
            if (!first && a["mode"] == b["mode"] && a["levelID"] == 0 && b["levelID"] == 1 && a["mode"] != "")
            {
                first = &a;
                second = &b;
            }
    ASSERT_TRUE(first && second);
    auto dir = FreshDir("two-in-one");
    json o1, p1, o2, p2;
    ASSERT_TRUE(Split(RunCommand(FlyCommand(*first, dir, dir, "first.json")), o1, p1));
    ASSERT_TRUE(Split(RunCommand(FlyCommand(*second, dir, dir, "second.json")), o2, p2));
    ASSERT_EQ(o1["status"], "Complete");
    ASSERT_EQ(o2["status"], "Complete");
    EXPECT_EQ(p2["MissionDataLength"]["value"], 2);
    EXPECT_EQ(p2["MissionDataName0"]["value"], (*first)["name"]);
    EXPECT_EQ(p2["MissionDataName1"]["value"], (*second)["name"]);
    // The second run adds its reward to what the first saved.
    if ((*second)["MissionType"] == "BonusCoins")
        EXPECT_GT(o2["PlayerCash"].get<int>(), o1["PlayerCash"].get<int>() + (*second)["Reward"].get<int>());
    else
        EXPECT_EQ(o2["PlayerCash"].get<int>(), o1["PlayerCash"].get<int>() + (*second)["Reward"].get<int>());
    EXPECT_EQ(p2["PlayerCash"]["value"], o2["PlayerCash"]);
    // Each run finished the newest open level of the mode, so each opened the next one (up to
    // the mode's last).
    int levels = 0;
    for (const json& e : missions)
        levels += e["mode"] == (*first)["mode"];
    std::string key = LevelKey((*first)["mode"]);
    EXPECT_EQ(p1[key]["value"], 2);
    EXPECT_EQ(p2[key]["value"], std::min(levels, 3));
    EXPECT_EQ(p2["UnlockedVehiclesLength"]["value"], 1) << "the default aircraft are written once";
}

TEST(MissionRuns, AMissionRunReplaysIdentically)
{
    json missions = Catalogue();
    ASSERT_TRUE(missions.is_array() && !missions.empty());
    // An angle-ring mission if there is one: its rings' banks are drawn at random.
    const json* pick = &missions[0];
    for (const json& m : missions)
        if (m["name"] == "AerobaticGates")
            pick = &m;
    json o1, p1, o2, p2;
    auto a = FreshDir("replay-a"), b = FreshDir("replay-b");
    ASSERT_TRUE(Split(RunCommand(FlyCommand(*pick, a, a)), o1, p1));
    ASSERT_TRUE(Split(RunCommand(FlyCommand(*pick, b, b)), o2, p2));
    EXPECT_EQ(o1["stateHash"], o2["stateHash"]);
    EXPECT_EQ(o1["missionEndTime"], o2["missionEndTime"]);
    EXPECT_EQ(o1["steps"], o2["steps"]);
}
