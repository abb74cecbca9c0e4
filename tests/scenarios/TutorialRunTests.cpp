// Every Tutorial mission flown by the scenarios of tests/scenarios/tutorial/: each prompt is
// answered with exactly the control it asks for (a slider slid, the stick pushed, a button
// tapped), the autopilot flying in between, and the mission ends Complete with the lesson's
// prompts shown in their order. Also the booster row pressed by name: the speed booster runs
// its 8 real seconds at game speed 3 (24 s of game time) with no fuel burnt meanwhile, and the
// camera button is there to press.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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

std::filesystem::path FreshDir(const std::string& name)
{
    auto dir = std::filesystem::temp_directory_path() / ("skyward-tutorial-" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

json LastLine(const std::string& out)
{
    size_t at = out.rfind("\n{");
    std::string line = at == std::string::npos ? out : out.substr(at + 1);
    return json::parse(line, nullptr, false);
}

struct Lesson
{
    const char* mission;
    std::vector<std::string> prompts;
};
// clang-format off
const Lesson kLessons[] = {
    {"FirstFlight", {"ThrottleAnimation", "JoyStickPitch", "JoyStickRoll", "BoosterTutorial", "CameraRotationAnimation"}},
    {"TakeOffDrill", {"ThrottleTakeOff", "TakeOffJoyStick"}},
    {"LandingPractice", {"ThrottleLanding", "LandingJoyStick", "BrakesAnimation"}},
    {"SpeedTrial", {"SpeedMultiplierOn", "SpeedMultiplierOff"}},
    {"LowLevel", {"AltitudeTutorial"}},
    {"EmergencyLanding", {"BrakesAnimation"}},
};
// clang-format on
} // namespace

class TutorialRun : public ::testing::TestWithParam<Lesson>
{
};

TEST_P(TutorialRun, AnsweredWithTheAskedForControlsTheMissionCompletes)
{
    const Lesson& l = GetParam();
    auto dir = FreshDir(l.mission);
    std::string cmd = std::string(SKYWARD_BINARY) + " --headless --scenario " + SKYWARD_SCENARIO_DIR + "/tutorial/" +
                      l.mission + ".json --data-dir " + dir.string() + " 2>/dev/null";
    json o = LastLine(RunCommand(cmd));
    ASSERT_TRUE(o.is_object()) << cmd;
    EXPECT_EQ(o["status"], "Complete");
    EXPECT_EQ(o["prompts"].get<std::vector<std::string>>(), l.prompts);
    EXPECT_TRUE(o["failedPrompts"].empty()) << o["failedPrompts"].dump();
    EXPECT_TRUE(o["failedPresses"].empty()) << o["failedPresses"].dump();
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(EveryLesson, TutorialRun, ::testing::ValuesIn(kLessons),
                         [](const auto& info) { return std::string(info.param.mission); });

TEST(BoosterRow, ButtonsPressedByNameAndTheBoosterRunsInRealTime)
{
    auto dir = FreshDir("boosters");
    // Over the airfield, where no ring ends it early (a checkpoint ends every booster).
    json scenario = {{"scene", "airfield"},
                     {"duration", 60},
                     {"inputs", json::array({{{"t", 0.5}, {"axis", "Throttle"}, {"value", 1}},
                                             {{"t", 12}, {"axis", "Vertical"}, {"value", -0.3}},
                                             {{"t", 16}, {"axis", "Vertical"}, {"value", 0}},
                                             {{"t", 18}, {"press", "CameraButton"}},
                                             {{"t", 19}, {"press", "CameraButton"}},
                                             {{"t", 20}, {"press", "Booster_SpeedBooster"}}})}};
    std::ofstream(dir / "run.json") << scenario.dump();
    std::string cmd = std::string(SKYWARD_BINARY) + " --headless --scenario " + (dir / "run.json").string() +
                      " --trace " + (dir / "trace.jsonl").string() + " --data-dir " + (dir / "data").string() +
                      " --prefs-dump 2>/dev/null";
    std::string out = RunCommand(cmd);
    json prefs = LastLine(out);
    ASSERT_TRUE(prefs.is_object()) << out;
    json outcome = LastLine(out.substr(0, out.rfind("\n{")));
    ASSERT_TRUE(outcome.is_object()) << out;
    EXPECT_TRUE(outcome["failedPresses"].empty()) << outcome["failedPresses"].dump();
    EXPECT_EQ(prefs["Boo_SpeedBooster"]["value"], 2) << "one of the three a new player has was used";
    std::ifstream trace(dir / "trace.jsonl");
    std::string line;
    float first = -1, last = -1, fuelAtStart = -1, fuelAtEnd = -1, lowest = 101;
    while (std::getline(trace, line))
    {
        json step = json::parse(line);
        lowest = std::min(lowest, step["Fuel"].get<float>());
        if (step["ActiveBooster"].is_null())
            continue;
        EXPECT_EQ(step["ActiveBooster"], "SpeedBooster");
        if (first < 0)
        {
            first = step["t"].get<float>();
            fuelAtStart = step["Fuel"].get<float>();
        }
        last = step["t"].get<float>();
        fuelAtEnd = step["Fuel"].get<float>();
    }
    ASSERT_GE(first, 0) << "the booster never ran";
    EXPECT_NEAR(last - first, 24, 1) << "8 real seconds at three times the game speed";
    EXPECT_FLOAT_EQ(fuelAtStart, fuelAtEnd) << "no fuel burns while a booster runs";
    EXPECT_LT(fuelAtStart, 100) << "it burnt before";
    EXPECT_LT(lowest, fuelAtEnd) << "and after";
    EXPECT_GE(lowest, 0);
    std::filesystem::remove_all(dir.parent_path());
}
