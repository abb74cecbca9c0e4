/*
 * Supports tests that check what a preferences store holds after another process has used or left
 * it. A test starts the same binary again with a mode and a store path, and ChildMain opens that
 * store and writes known values to it. The parent can then open the store itself and compare,
 * since SampleValues and the burst functions compute the same data in both processes. Modes that
 * take a descriptor number report progress through it, so the parent can tell when to kill the
 * child.
 */
#include "PrefsTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace sky::test
{
namespace fs = std::filesystem;

// Throws if the folder can't be made, so a constructed TempDir has a real path.
TempDir::TempDir()
{
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable string.
    // An empty TMPDIR counts as unset.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/skyward-prefs-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed for " + pattern);
    m_path = pattern;
}

TempDir::~TempDir()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

std::vector<PlayerPrefs::Entry> SampleValues()
{
    // Running numbers, not one repeated character, make a dropped or shifted piece visible in a
    // comparison. The loop stops at the first length of 200000 or more.
    std::string longText;
    for (int i = 0; longText.size() < 200000; ++i)
        longText += std::to_string(i) + ',';
    using E = PlayerPrefs::Entry;
    // string.nul passes its length of 3, because a plain literal would end at the zero byte and
    // store just "a".
    return {
        E{"int.zero", PrefType::Int, 0},
        E{"int.negative", PrefType::Int, -1},
        E{"int.max", PrefType::Int, INT_MAX},
        E{"int.min", PrefType::Int, INT_MIN},
        E{"float.tenth", PrefType::Float, 0.1f},
        E{"float.negative.small", PrefType::Float, -2.5e-38f},
        E{"float.max", PrefType::Float, FLT_MAX},
        E{"float.denormal", PrefType::Float, std::numeric_limits<float>::denorm_min()},
        E{"float.infinity", PrefType::Float, std::numeric_limits<float>::infinity()},
        E{"string.empty", PrefType::String, std::string()},
        E{"string.word", PrefType::String, std::string("Tilt")},
        E{"string.unicode", PrefType::String, std::string("飞机 ✈ ünïcødé")},
        E{"string.escapes", PrefType::String, std::string("a\"b'c\\d\ne\tf")},
        E{"string.nul", PrefType::String, std::string("a\0b", 3)},
        E{"string.long", PrefType::String, longText},
    };
}

std::string BurstKey(int i) { return "burst." + std::to_string(i); }

// Index 3 stores the int 18, index 4 the float 1.0 and index 5 the text "value 5". Any change here
// must be matched in CheckBurstValue.
void WriteBurstValue(int i)
{
    switch (i % 3)
    {
    case 0: PlayerPrefs::SetInt(BurstKey(i), i * 7 - 3); break;
    case 1: PlayerPrefs::SetFloat(BurstKey(i), static_cast<float>(i) * 0.25f); break;
    default: PlayerPrefs::SetString(BurstKey(i), "value " + std::to_string(i)); break;
    }
}

std::string CheckBurstValue(int i)
{
    const std::string key = BurstKey(i);
    if (!PlayerPrefs::HasKey(key))
        return key + " is missing";
    bool ok = false;
    switch (i % 3)
    {
    case 0: ok = PlayerPrefs::GetInt(key, INT_MIN) == i * 7 - 3; break;
    // Quarters are exact in a float for burst-sized indexes, so == is a fair test. The fallback -1
    // is never written for an index from 0 up.
    case 1: ok = PlayerPrefs::GetFloat(key, -1.0f) == static_cast<float>(i) * 0.25f; break;
    default: ok = PlayerPrefs::GetString(key) == "value " + std::to_string(i); break;
    }
    return ok ? std::string() : key + " holds the wrong value";
}

int StartChild(const std::vector<std::string>& args)
{
    // The argument list is built before fork, since a child of a threaded process should do little
    // but exec. argv points into these strings, so they must outlive it and stay unchanged.
    std::vector<std::string> all = {"prefs_tests", "--prefs-child"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0)
    {
        // This returns only on failure. _exit then ends the child without running the parent's
        // exit handlers or flushing its copied buffers.
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    return pid;
}

// Returns -1 if the fork or the wait fails. Otherwise the result is a raw wait status, to be read
// with WIFEXITED and WEXITSTATUS.
int RunChild(const std::vector<std::string>& args)
{
    const pid_t pid = StartChild(args);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return -1;
    return status;
}

// args holds the mode, the store path, then a descriptor number and a count where the mode needs
// them. Exit code 2 means bad arguments, 3 a store that opened in memory or was moved aside, and 4
// a failed progress write.
int ChildMain(const std::vector<std::string>& args)
{
    // Only trouble is worth printing from a helper.
    Log::SetStderr(false);
    Log::AddSink([](LogLevel level, std::string_view line) {
        if (level != LogLevel::Info)
            std::fprintf(stderr, "prefs child: %.*s\n", static_cast<int>(line.size()), line.data());
    });
    if (args.size() < 2)
        return 2;
    const PlayerPrefs::OpenResult opened = PlayerPrefs::Open(args[1]);
    if (opened.inMemory || opened.movedAside)
        return 3;

    if (args[0] == "write-values")
    {
        for (const PlayerPrefs::Entry& e : SampleValues())
        {
            if (e.type == PrefType::Int)
                PlayerPrefs::SetInt(e.key, std::get<int>(e.value));
            else if (e.type == PrefType::Float)
                PlayerPrefs::SetFloat(e.key, std::get<float>(e.value));
            else
                PlayerPrefs::SetString(e.key, std::get<std::string>(e.value));
        }
        return 0;
    }
    if (args[0] == "hold" && args.size() == 3)
    {
        // Plays a first copy of the game: saves, says so, and keeps the store until killed.
        PlayerPrefs::SetInt("PlayerCash", 77);
        const int fd = std::atoi(args[2].c_str());
        if (write(fd, "1", 1) != 1)
            return 4;
        // pause returns after a handled signal, so the loop is what keeps the process alive.
        for (;;)
            pause();
    }
    if (args[0] == "transaction" && args.size() == 3)
    {
        // Saves one value, then half a transaction, says so and waits to be killed.
        PlayerPrefs::SetInt("Before", 1);
        // The loop below never ends, so the destructor of this object doesn't run before the kill.
        PlayerPrefs::Transaction save;
        for (int i = 0; i < 100; ++i)
            PlayerPrefs::SetInt("Inside" + std::to_string(i), i);
        const int fd = std::atoi(args[2].c_str());
        if (write(fd, "1", 1) != 1)
            return 4;
        for (;;)
            pause();
    }
    if (args[0] == "burst" && args.size() == 4)
    {
        const int fd = std::atoi(args[2].c_str());
        const int count = std::atoi(args[3].c_str());
        for (int i = 0; i < count; ++i)
        {
            WriteBurstValue(i);
            // The index goes out only after its value was set, so each index the parent reads
            // stands for a finished call.
            if (write(fd, &i, sizeof i) != static_cast<ssize_t>(sizeof i))
                return 4;
        }
        return 0;
    }
    return 2;
}

// A file that can't be opened reads as an empty string, just like an empty file.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
} // namespace sky::test
