// The scenario runner where things go wrong: a signal in the middle of a run, numbers that stop
// being numbers, files that cannot be written, and text that would steer the terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "app/Scenario.h"
#include "flight/CrossPlatformInputManager.h"
#include "support/LogCapture.h"

namespace runner_robustness
{
namespace fs = std::filesystem;
using json = nlohmann::json;

fs::path Scratch(const std::string& name)
{
    fs::path d = fs::temp_directory_path() / ("skyward-runner-" + std::to_string(::getpid())) / name;
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

std::string ReadText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Starts the game with stdout and stderr in files of `dir`; returns its pid.
pid_t Start(const std::vector<std::string>& args, const fs::path& dir)
{
    const pid_t pid = fork();
    if (pid == 0)
    {
        int out = ::open((dir / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = ::open((dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<std::string> all{SKYWARD_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(SKYWARD_BINARY, argv.data());
        _exit(127);
    }
    return pid;
}

int Wait(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Every line of a trace is a JSON object; returns how many there are (-1 and a failure if not).
int TraceLines(const fs::path& trace)
{
    std::ifstream in(trace);
    int n = 0;
    for (std::string line; std::getline(in, line); ++n)
    {
        json j = json::parse(line, nullptr, false);
        if (!j.is_object())
        {
            ADD_FAILURE() << "trace line " << n << " is not JSON: " << line.substr(0, 200);
            return -1;
        }
    }
    return n;
}
} // namespace runner_robustness

using namespace runner_robustness;

// A long run stopped by SIGTERM or SIGINT, with and without screenshots (a renderer): it ends
// after the frame in progress with an outcome marked "stopped", whole trace lines and a store
// the next start opens.
TEST(RunnerRobustness, ASignalStopsTheRunWithAnOutcomeAndWholeTraceLines)
{
    struct Case
    {
        const char* name;
        int signal;
        bool screenshots;
    } cases[] = {{"term", SIGTERM, false}, {"int", SIGINT, false}, {"term-drawn", SIGTERM, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::path dir = Scratch(c.name);
        json scenario = {
            {"scene", "airfield"}, {"duration", 3600}, {"inputs", {{{"t", 0}, {"axis", "Throttle"}, {"value", 1}}}}};
        if (c.screenshots)
            scenario["screenshots"] = {{{"t", 3500}, {"file", (dir / "late.png").string()}}};
        WriteText(dir / "long.json", scenario.dump());
        const pid_t pid = Start({"--headless", "--data-dir", (dir / "data").string(), "--scenario",
                                 (dir / "long.json").string(), "--trace", (dir / "trace.jsonl").string()},
                                dir);
        // Under way: some trace written.
        for (int i = 0; i < 600 && (!fs::exists(dir / "trace.jsonl") || fs::file_size(dir / "trace.jsonl") < 50000);
             ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto sent = std::chrono::steady_clock::now();
        kill(pid, c.signal);
        const int status = Wait(pid);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
        EXPECT_EQ(status, 128 + c.signal) << ReadText(dir / "stderr");
        // Running to the end would take minutes; a stop is a frame or two.
        EXPECT_LT(seconds, 30.0);
        json outcome = json::parse(ReadText(dir / "stdout"), nullptr, false);
        ASSERT_TRUE(outcome.is_object()) << ReadText(dir / "stdout");
        EXPECT_EQ(outcome["stopped"], "signal");
        EXPECT_LT(outcome["time"].get<double>(), 3500.0);
        EXPECT_EQ(TraceLines(dir / "trace.jsonl"), outcome["steps"].get<int>());
        const pid_t dump = Start({"--prefs-dump", "--data-dir", (dir / "data").string()}, dir);
        EXPECT_EQ(Wait(dump), 0) << "the store opens after the stop";
        EXPECT_TRUE(json::parse(ReadText(dir / "stdout"), nullptr, false).is_object());
    }
}

// An aircraft whose engine is out of all proportion flies into numbers that are not numbers: the
// run ends with one message saying so (status 1), and the trace up to there is JSON.
TEST(RunnerRobustness, AnAircraftStateThatIsNotANumberEndsTheRunWithAnError)
{
    fs::path dir = Scratch("nan");
    fs::copy(SKYWARD_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
    std::string aircraft = ReadText(dir / "content" / "aircraft" / "ZI80.json");
    const std::string power = "\"m_MaxEnginePower\": 40";
    ASSERT_NE(aircraft.find(power), std::string::npos);
    aircraft.replace(aircraft.find(power), power.size(), "\"m_MaxEnginePower\": 3e38");
    WriteText(dir / "content" / "aircraft" / "Overpowered.json", aircraft);
    WriteText(dir / "run.json", R"({"scene": "airfield", "aircraft": "Overpowered", "duration": 20,
                                    "inputs": [{"t": 0, "axis": "Throttle", "value": 1}]})");
    const pid_t pid =
        Start({"--headless", "--data-dir", (dir / "data").string(), "--content-dir", (dir / "content").string(),
               "--scenario", (dir / "run.json").string(), "--trace", (dir / "trace.jsonl").string()},
              dir);
    EXPECT_EQ(Wait(pid), 1);
    const std::string err = ReadText(dir / "stderr");
    EXPECT_NE(err.find("is not a number at t="), std::string::npos) << err;
    EXPECT_GT(TraceLines(dir / "trace.jsonl"), 0);
    EXPECT_EQ(ReadText(dir / "stdout"), "");
}

// The outcome line is written by the JSON library: numbers that are not numbers are null, and
// names with bytes that are not text still give one valid line.
TEST(RunnerRobustness, TheOutcomeLineIsJsonWhateverItHolds)
{
    sky::ScenarioOutcome o;
    o.position = {std::numeric_limits<float>::quiet_NaN(), 1.23456f, -std::numeric_limits<float>::infinity()};
    o.speed = std::numeric_limits<float>::quiet_NaN();
    o.mission = "Bad\xff\x1b[31mName";
    o.failedPresses = {"\xc3"};
    json j = json::parse(sky::OutcomeJson(o), nullptr, false);
    ASSERT_TRUE(j.is_object()) << sky::OutcomeJson(o);
    EXPECT_TRUE(j["position"][0].is_null());
    EXPECT_DOUBLE_EQ(j["position"][1].get<double>(), 1.2346);
    EXPECT_TRUE(j["speed"].is_null());
    EXPECT_EQ(sky::OutcomeJson(o).find('\x1b'), std::string::npos);
}

// An axis given something that is not a number reads 0, and says so once.
TEST(RunnerRobustness, AnAxisThatIsNotANumberReadsZero)
{
    sky::test::LogCapture log;
    sky::CrossPlatformInputManager::SetAxis("Horizontal", 0.5f);
    sky::CrossPlatformInputManager::SetAxis("Horizontal", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(sky::CrossPlatformInputManager::GetAxis("Horizontal"), 0.0f);
    sky::CrossPlatformInputManager::SetAxis("Horizontal", std::numeric_limits<float>::infinity());
    EXPECT_EQ(sky::CrossPlatformInputManager::GetAxis("Horizontal"), 0.0f);
    sky::CrossPlatformInputManager::SetAxis("Horizontal", -0.25f);
    EXPECT_EQ(sky::CrossPlatformInputManager::GetAxis("Horizontal"), -0.25f);
    EXPECT_EQ(log.Count(sky::LogLevel::Warning), 1) << log.Text();
    sky::CrossPlatformInputManager::SetAxis("Horizontal", 0);
}

// A trace or a screenshot that cannot be written is reported, not taken for written; text from a
// scenario file reaches the terminal with its control bytes spelled out.
TEST(RunnerRobustness, WriteFailuresAreReportedAndEscapesAreSpelledOut)
{
    fs::path dir = Scratch("writes");
    WriteText(dir / "run.json", R"({"scene": "airfield", "duration": 1,
                                    "screenshots": [{"t": 0.5, "file": "/dev/full"}]})");
    pid_t pid =
        Start({"--headless", "--data-dir", (dir / "data").string(), "--scenario", (dir / "run.json").string()}, dir);
    EXPECT_EQ(Wait(pid), 0) << ReadText(dir / "stderr");
    json outcome = json::parse(ReadText(dir / "stdout"), nullptr, false);
    ASSERT_TRUE(outcome.is_object()) << ReadText(dir / "stdout") << ReadText(dir / "stderr");
    EXPECT_EQ(outcome["failedScreenshots"], json::array({"/dev/full"})) << ReadText(dir / "stderr");

    pid = Start({"--headless", "--data-dir", (dir / "data").string(), "--scenario", (dir / "run.json").string(),
                 "--trace", "/dev/full"},
                dir);
    EXPECT_EQ(Wait(pid), 1);
    EXPECT_NE(ReadText(dir / "stderr").find("/dev/full: cannot write the trace file (No space left on device)"),
              std::string::npos)
        << ReadText(dir / "stderr");

    WriteText(dir / "escape.json", R"({"scene": "airfield", "duration": 1, "\u001b[2J\u001b]0;title\u0007": 1})");
    pid =
        Start({"--headless", "--data-dir", (dir / "data").string(), "--scenario", (dir / "escape.json").string()}, dir);
    EXPECT_EQ(Wait(pid), 2);
    const std::string err = ReadText(dir / "stderr");
    EXPECT_EQ(err.find('\x1b'), std::string::npos) << "a raw escape reached the terminal";
    EXPECT_EQ(err.find('\x07'), std::string::npos);
    EXPECT_NE(err.find("unknown key \"\\x1b[2J\\x1b]0;title\\x07\""), std::string::npos) << err;
    fs::remove_all(dir.parent_path());
}

// A second copy of the game on the saved game another copy is playing on stops with one
// message (status 1) and leaves the first copy's progress alone; looking at the store works.
TEST(RunnerRobustness, ASecondCopyOnTheSameSavedGameStopsWithAMessage)
{
    fs::path dir = Scratch("copies");
    WriteText(dir / "long.json", R"({"scene": "airfield", "duration": 3600})");
    fs::create_directories(dir / "first");
    const pid_t first = Start({"--headless", "--data-dir", (dir / "data").string(), "--scenario",
                               (dir / "long.json").string(), "--trace", (dir / "trace.jsonl").string()},
                              dir / "first");
    for (int i = 0; i < 600 && (!fs::exists(dir / "trace.jsonl") || fs::file_size(dir / "trace.jsonl") == 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const pid_t second = Start({"--headless", "--frames", "2", "--data-dir", (dir / "data").string()}, dir);
    EXPECT_EQ(Wait(second), 1);
    const std::string err = ReadText(dir / "stderr");
    EXPECT_NE(err.find("in use by another copy of the game (process " + std::to_string(first) + ")"), std::string::npos)
        << err;
    const pid_t look = Start({"--prefs-dump", "--data-dir", (dir / "data").string()}, dir);
    EXPECT_EQ(Wait(look), 0) << ReadText(dir / "stderr");
    kill(first, SIGTERM);
    EXPECT_EQ(Wait(first), 128 + SIGTERM);
}
