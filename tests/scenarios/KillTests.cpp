// A mission run killed (SIGKILL) at many moments, the end sequence among them: after each kill
// the game starts again on the store, the store passes SQLite's integrity check, and it holds
// the mission's completion and its reward together, or neither.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/RunCommand.h"

namespace
{
namespace fs = std::filesystem;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// A short mission: two rings after the take-off, then the result screen.
constexpr const char* kMission = "TakeOffDrill";
#ifdef SKYWARD_SANITIZED
constexpr int kKills = 12; // each run is some twenty times slower under the sanitizers
#else
constexpr int kKills = 48;
#endif

fs::path Base()
{
    static const fs::path base = fs::temp_directory_path() / ("skyward-kill-" + std::to_string(::getpid()));
    return base;
}

// Starts the game on `dataDir` flying the mission; stdout and stderr go to /dev/null.
pid_t StartRun(const fs::path& scenario, const fs::path& dataDir)
{
    const pid_t pid = fork();
    if (pid == 0)
    {
        std::FILE* null = std::fopen("/dev/null", "w");
        if (null)
        {
            dup2(fileno(null), 1);
            dup2(fileno(null), 2);
        }
        execl(SKYWARD_BINARY, SKYWARD_BINARY, "--headless", "--data-dir", dataDir.c_str(), "--scenario",
              scenario.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// "ok", or what SQLite's integrity check says is wrong.
std::string IntegrityCheck(const fs::path& file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    {
        std::string why = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return why;
    }
    std::string result;
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += values[0] ? values[0] : "null";
            return 0;
        },
        &result, nullptr);
    sqlite3_close(db);
    return result;
}

struct Saved
{
    bool completed = false; // the mission is recorded
    int cash = 0;
};

// Restarts the game on the store (as a player would) and reads what it holds.
bool Restart(const fs::path& dataDir, Saved& saved, std::string& problem)
{
    sky::test::CommandResult run = sky::test::RunCommand(std::string(SKYWARD_BINARY) + " --prefs-dump --data-dir " +
                                                         dataDir.string() + " 2>/dev/null");
    json dump = json::parse(run.output, nullptr, false);
    if (run.status != 0 || !dump.is_object())
    {
        problem = "the game did not start on the store (status " + std::to_string(run.status) + "): " + run.output;
        return false;
    }
    for (const auto& e : fs::directory_iterator(dataDir))
        if (e.path().filename().string().find("broken") != std::string::npos)
        {
            problem = "the store was moved aside: " + e.path().string();
            return false;
        }
    saved.completed = false;
    for (auto it = dump.begin(); it != dump.end(); ++it)
        if (it.key().rfind("MissionDataName", 0) == 0 && it.value()["value"] == kMission)
            saved.completed = true;
    saved.cash = dump.contains("PlayerCash") ? dump["PlayerCash"]["value"].get<int>() : 0;
    if (std::string ok = IntegrityCheck(dataDir / "prefs.db"); ok != "ok")
    {
        problem = "integrity check: " + ok;
        return false;
    }
    return true;
}
} // namespace

TEST(KilledMissionRuns, KeepTheCompletionAndItsRewardTogetherOrNeither)
{
    fs::remove_all(Base());
    fs::create_directories(Base());
    const fs::path scenario = Base() / "run.json";
    {
        std::FILE* f = std::fopen(scenario.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, R"({"mission": "%s", "autopilot": true, "duration": 150})", kMission);
        std::fclose(f);
    }

    // A whole run first: how long it takes, and what it pays.
    const fs::path whole = Base() / "whole";
    const auto started = Clock::now();
    const pid_t first = StartRun(scenario, whole);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    Saved done;
    std::string problem;
    ASSERT_TRUE(Restart(whole, done, problem)) << problem;
    ASSERT_TRUE(done.completed);
    const int reward = done.cash;
    ASSERT_GT(reward, 0);

    // Kills spread over the whole run, and as many again over its last quarter, where the
    // mission completes and the end sequence runs.
    std::vector<double> moments;
    for (int i = 0; i < kKills / 2; ++i)
        moments.push_back(seconds * 1.05 * (i + 0.5) / (kKills / 2));
    for (int i = 0; i < kKills / 2; ++i)
        moments.push_back(seconds * (0.75 + 0.3 * (i + 0.5) / (kKills / 2)));

    int both = 0, neither = 0;
    for (size_t i = 0; i < moments.size(); ++i)
    {
        SCOPED_TRACE("kill " + std::to_string(i) + " at " + std::to_string(moments[i]) + " s of " +
                     std::to_string(seconds) + " s");
        const fs::path dir = Base() / ("kill" + std::to_string(i));
        const pid_t pid = StartRun(scenario, dir);
        ASSERT_GT(pid, 0);
        const auto ns = std::chrono::nanoseconds(static_cast<long long>(moments[i] * 1e9));
        timespec wait{static_cast<time_t>(ns.count() / 1000000000), static_cast<long>(ns.count() % 1000000000)};
        nanosleep(&wait, nullptr);
        kill(pid, SIGKILL);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        if (!fs::exists(dir / "prefs.db"))
        {
            ++neither; // killed before the store was made
            continue;
        }
        Saved s;
        ASSERT_TRUE(Restart(dir, s, problem)) << problem;
        EXPECT_TRUE(s.completed ? s.cash == reward : s.cash == 0)
            << (s.completed ? "completed, but the balance is " : "not completed, but the balance is ") << s.cash;
        (s.completed ? both : neither) += 1;
    }
    // The kills must have fallen on both sides of the completion, or the test showed nothing.
    EXPECT_GT(both, 0);
    EXPECT_GT(neither, 0);
    std::printf("%d kills: %d with the completion and its reward, %d with neither\n", static_cast<int>(moments.size()),
                both, neither);
    fs::remove_all(Base());
}
