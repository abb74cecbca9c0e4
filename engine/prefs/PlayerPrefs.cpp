/*
 * Keeps the player's preferences and progress as typed values in one store, held in the static
 * Store that S() returns. Open locks the data folder, opens the file, moves a broken one aside
 * and, where no file can be used, mostly falls back to a store in memory; Close drops the
 * connection and the lock. Setters go through Write and getters through Read, which log database
 * errors instead of passing them on. Transactions group writes: the outermost one begins and
 * commits, and a failed Set inside makes its Commit roll back the whole group.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/prefs/BrokenStore.h"
#include "engine/prefs/detail/PrefsDatabase.h"

namespace sky
{
namespace fs = std::filesystem;
using prefs::OpenOutcome;
using prefs::OpenStatus;
using prefs::Value;

namespace
{
constexpr const char* kFileName = "prefs.db";

// The lock is on a file of its own, so it stays in place when prefs.db is renamed aside and
// replaced.
constexpr const char* kLockName = "prefs.lock";

struct Store
{
    prefs::PrefsDatabase db;
    // -1 while this process holds no lock. The lock lasts only as long as this descriptor stays
    // open.
    int lockFd = -1;
    // Open transactions (nested ones join the outermost) and whether a write inside failed.
    int transactionDepth = 0;
    bool transactionFailed = false;
    // The data folder of the store open on a file; empty in memory or closed.
    std::string directory;
};
Store& S()
{
    // A function-local static: the store may be used from other files' static initialisers.
    static Store s;
    return s;
}

// Length of the valid UTF-8 sequence starting at s[i] (overlongs, surrogates and code points
// past U+10FFFF are invalid), or 0.
size_t Utf8Length(std::string_view s, size_t i)
{
    const auto c = static_cast<unsigned char>(s[i]);
    size_t length;
    unsigned char low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF)
        length = 2;
    else if (c >= 0xE0 && c <= 0xEF)
    {
        length = 3;
        // Only the second byte needs a narrower range: after E0 it starts at A0 to shut out
        // overlongs, and after ED it ends at 9F, since ED A0 would begin the surrogates at U+D800.
        low = c == 0xE0 ? 0xA0 : 0x80;
        high = c == 0xED ? 0x9F : 0xBF;
    }
    else if (c >= 0xF0 && c <= 0xF4)
    {
        length = 4;
        // Likewise F0 needs at least 90 after it, and F4 at most 8F, because U+10FFFF is F4 8F BF
        // BF.
        low = c == 0xF0 ? 0x90 : 0x80;
        high = c == 0xF4 ? 0x8F : 0xBF;
    }
    else
        return 0;
    if (i + length > s.size())
        return 0;
    for (size_t k = 1; k < length; ++k)
    {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

// Keys and values come from anywhere (a hand-edited file included), so whatever the bytes, the
// result is one valid JSON string; it also keeps a key's control characters out of log lines.
void AppendJsonString(std::string& out, std::string_view s)
{
    out += '"';
    for (size_t i = 0; i < s.size();)
    {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80)
        {
            const size_t length = Utf8Length(s, i);
            if (length == 0)
            {
                // One replacement character (U+FFFD) per bad byte, then on to the very next byte,
                // so that good text after it survives: E2 41 gives U+FFFD and then A.
                out += "\xEF\xBF\xBD";
                ++i;
            }
            else
            {
                out.append(s.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c)
        {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20)
            {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            }
            else
                out += static_cast<char>(c);
        }
        ++i;
    }
    out += '"';
}

// The shortest text that reads back as the same float; a trailing ".0" keeps whole numbers
// recognisable as floats.
void AppendJsonFloat(std::string& out, float f)
{
    // JSON has no infinity or NaN. SetFloat refuses a NaN but lets infinities through, so null can
    // turn up in a dump.
    if (!std::isfinite(f))
    {
        out += "null";
        return;
    }
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, f).ptr;
    const std::string_view written(text, static_cast<size_t>(end - text));
    out += written;
    // 3 is written as 3 and gets the .0, while 0.1 and 1e+05 already show that they are floats.
    if (written.find_first_of(".e") == std::string_view::npos)
        out += ".0";
}

std::string Quoted(std::string_view key)
{
    std::string out;
    AppendJsonString(out, key);
    return out;
}

bool CanWrite(const char* operation, const std::string& key)
{
    if (S().db.IsOpen())
        return true;
    Debug::LogWarning(std::string("prefs: no store is open; ") + operation + " " + Quoted(key) + " dropped");
    return false;
}

// Inside a transaction a dropped or failed write is remembered, so that the outermost Commit keeps
// none of the group; outside one the failure is only logged.
void Write(const char* operation, const std::string& key, const Value& value)
{
    if (!CanWrite(operation, key))
    {
        S().transactionFailed = S().transactionDepth > 0;
        return;
    }
    if (!S().db.Set(key, value))
    {
        S().transactionFailed = S().transactionDepth > 0;
        Debug::LogError(std::string("prefs: ") + operation + " " + Quoted(key) + " failed (" + S().db.LastError() +
                        ")");
    }
}

void ReleaseLock()
{
    if (S().lockFd >= 0)
        close(S().lockFd); // closing drops the lock
    S().lockFd = -1;
}

// Empty when this process now holds the data folder's lock; else why not. A folder where no
// lock file can be made cannot hold a store either, and the open that follows says so.
std::string TakeLock(const std::string& directory)
{
    const std::string path = (fs::path(directory) / kLockName).string();
    // O_CLOEXEC keeps the descriptor out of programs the game starts; an inherited copy would hold
    // the lock after the game closed its own.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return {};
    // LOCK_NB makes flock fail at once instead of waiting for the other copy. The system drops the
    // lock when its holder ends, so a prefs.lock left behind by a crash blocks nobody.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        char pid[32] = {};
        // The holder's process id only serves the message, which does without it if nothing can be
        // read.
        const ssize_t n = pread(fd, pid, sizeof pid - 1, 0);
        close(fd);
        std::string holder(pid, n > 0 ? static_cast<size_t>(n) : 0);
        while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' '))
            holder.pop_back();
        const std::string who = holder.empty() ? std::string() : " (process " + holder + ")";
        return "the saved game in " + directory + " is in use by another copy of the game" + who +
               "; close that one first";
    }
    const std::string mine = std::to_string(getpid()) + "\n";
    // Emptied first, because a shorter id would leave digits of a longer one behind: 99 written
    // over 12345 leaves 45 on a second line.
    if (ftruncate(fd, 0) == 0 && pwrite(fd, mine.data(), mine.size(), 0) < 0)
        Debug::LogWarning("prefs: cannot note this process in " + path);
    S().lockFd = fd;
    return {};
}

std::optional<Value> Read(const std::string& key)
{
    std::optional<Value> value;
    if (S().db.IsOpen() && !S().db.Get(key, value))
        Debug::LogError("prefs: reading " + Quoted(key) + " failed (" + S().db.LastError() + ")");
    return value;
}

// Does not convert between types: an int read as a float gives the default, as does a missing key
// or a closed store.
template <class T> T ReadAs(const std::string& key, T defaultValue)
{
    std::optional<Value> value = Read(key);
    if (value && std::holds_alternative<T>(*value))
        return std::get<T>(std::move(*value));
    return defaultValue;
}

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}
} // namespace

const char* PrefTypeName(PrefType type)
{
    switch (type)
    {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    default: return "string";
    }
}

PlayerPrefs::OpenResult PlayerPrefs::OpenInMemory()
{
    Close();
    OpenResult result;
    const OpenOutcome memory = S().db.OpenInMemory();
    result.inMemory = memory.status == OpenStatus::Ok;
    if (!result.inMemory)
    {
        result.problem = "the in-memory store failed (" + memory.reason + ")";
        Debug::LogError("prefs: " + result.problem);
    }
    return result;
}

PlayerPrefs::OpenResult PlayerPrefs::Open(const std::string& directory, bool lookOnly)
{
    // Must come before TakeLock: flock would also refuse a second descriptor of this same process,
    // so reopening the same folder would look like another copy of the game.
    Close();
    Store& s = S();
    OpenResult result;

    // The game must start whatever the disk holds, so every failure ends here.
    auto runInMemory = [&](const std::string& problem) {
        // result is captured by reference, so movedAside and movedTo, set before a later failure,
        // still reach the caller.
        result.problem = problem;
        const OpenOutcome memory = s.db.OpenInMemory();
        if (memory.status == OpenStatus::Ok)
        {
            result.inMemory = true;
            Debug::LogError("prefs: " + problem +
                            "; running with an in-memory store, nothing will be saved this session");
        }
        else
            Debug::LogError("prefs: " + problem + "; the in-memory store failed too (" + memory.reason +
                            "), preferences are off this session");
        return result;
    };

    if (directory.empty())
        return runInMemory("no data folder given");
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec)
        return runInMemory("cannot create the data folder " + directory + " (" + ec.message() + ")");

    const std::string file = (fs::path(directory) / kFileName).string();
    // A second copy writing the same store would overwrite the first one's progress with its own.
    if (std::string busy = lookOnly ? std::string() : TakeLock(directory); !busy.empty())
    {
        result.refused = true;
        result.problem = busy;
        Debug::LogError("prefs: " + busy);
        return result;
    }
    OpenOutcome outcome = s.db.OpenFile(file);
    if (outcome.status == OpenStatus::Refused)
    {
        // No store is open after this, so the lock must not keep other copies out.
        ReleaseLock();
        result.refused = true;
        result.problem = file + " " + outcome.reason;
        Debug::LogError("prefs: " + result.problem + "; it was left as it is");
        return result;
    }
    std::string movedNote;
    // A look-only open took no lock and leaves the file alone, so a broken store is not renamed
    // here.
    if (outcome.status == OpenStatus::Broken && lookOnly)
        return runInMemory(file + " " + outcome.reason + "; it was left as it is");
    if (outcome.status == OpenStatus::Broken)
    {
        const std::string problem = file + " " + outcome.reason;
        fs::path movedTo;
        std::string moveError;
        const bool moved = prefs::MoveAside(file, std::time(nullptr), movedTo, moveError);
        // movedTo can be set even when moved is false: the main file went, but a companion could
        // neither follow nor be deleted. The file is then still reported as moved, and the session
        // runs in memory.
        if (!movedTo.empty())
        {
            result.movedAside = true;
            result.movedTo = movedTo.string();
            movedNote = problem + "; moved it to " + result.movedTo;
        }
        if (!moved)
            return runInMemory((movedNote.empty() ? problem + "; cannot move it aside" : movedNote + ", but") + " (" +
                               moveError + ")");
        // The old file is gone from this path, so this open starts a new one. It is tried once:
        // any result but Ok now leads to the in-memory store.
        outcome = s.db.OpenFile(file);
        if (outcome.status != OpenStatus::Ok)
            return runInMemory(movedNote + ", but the fresh store " + outcome.reason);
    }
    else if (outcome.status == OpenStatus::Failed)
        return runInMemory(file + " " + outcome.reason);

    result.path = file;
    // Set only here, so Directory() is empty for a store in memory.
    s.directory = directory;
    if (result.movedAside)
    {
        result.problem = movedNote;
        Debug::LogError("prefs: " + movedNote + " and started a fresh store");
    }
    else
        Debug::Log("prefs: using " + file);
    return result;
}

void PlayerPrefs::Close()
{
    // An open transaction is rolled back with the connection: its writes were never committed.
    S().db.Close();
    S().transactionDepth = 0;
    S().transactionFailed = false;
    S().directory.clear();
    // Comes last, so that no other copy can take the folder while this connection is still open.
    ReleaseLock();
}

PlayerPrefs::Transaction::Transaction()
{
    Store& s = S();
    // The increment comes after the comparison: at depth 0 this is the outermost and the depth
    // becomes 1; one made inside it sees 1 and only joins.
    m_Outer = s.transactionDepth++ == 0;
    if (!m_Outer)
        return;
    s.transactionFailed = false;
    // A missing store or a failed Begin counts like a failed write, so Commit will report failure.
    if (!s.db.IsOpen())
        s.transactionFailed = true;
    else if (!s.db.Begin())
    {
        s.transactionFailed = true;
        Debug::LogError("prefs: cannot start a transaction (" + s.db.LastError() + ")");
    }
}

PlayerPrefs::Transaction::~Transaction()
{
    // An inner transaction shares the outermost one's database transaction and cannot undo its own
    // part alone, so it marks the whole group as failed; the outermost rolls back itself.
    if (!m_Done)
    {
        // Left without Commit: nothing of it may stay.
        if (!m_Outer)
            S().transactionFailed = true;
        else
            S().db.Rollback();
    }
    // Close may have set the depth to 0 while this object was alive; the check keeps it from going
    // below.
    if (S().transactionDepth > 0)
        --S().transactionDepth;
}

Status PlayerPrefs::Transaction::Commit()
{
    Store& s = S();
    if (m_Done)
        return {};
    // Set before anything can fail: the failure paths below roll back themselves, and the
    // destructor must not do it again.
    m_Done = true;
    // An inner Commit makes nothing permanent yet; its writes stand or fall with the outermost
    // one.
    if (!m_Outer)
        return {};
    if (!s.db.IsOpen())
        return Fail("prefs: no store is open; the writes were dropped");
    if (s.transactionFailed)
    {
        s.db.Rollback();
        Debug::LogError("prefs: a write of a transaction failed; none of its writes were kept");
        return Fail("prefs: a write of a transaction failed; none of its writes were kept");
    }
    if (!s.db.Commit())
    {
        const std::string why = "prefs: committing failed (" + s.db.LastError() + "); none of its writes were kept";
        s.db.Rollback();
        Debug::LogError(why);
        return Fail(why);
    }
    return {};
}

bool PlayerPrefs::IsOpen() { return S().db.IsOpen(); }

const std::string& PlayerPrefs::Directory() { return S().directory; }

std::string PlayerPrefs::DefaultDirectory()
{
    // SKYWARD_DATA_DIR wins and is used as it stands, while XDG_DATA_HOME gets a folder added:
    // /data becomes /data/skyward. An empty variable counts as unset.
    if (std::string dir = Env("SKYWARD_DATA_DIR"); !dir.empty())
        return dir;
    if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty())
        return (fs::path(xdg) / "skyward").string();
    std::string home = Env("HOME");
    if (home.empty())
        if (const passwd* user = getpwuid(getuid()); user && user->pw_dir)
            home = user->pw_dir;
    return (fs::path(home) / ".local" / "share" / "skyward").string();
}

void PlayerPrefs::SetInt(const std::string& key, int value)
{
    // The index picks Value's alternative outright: 0 is int, 1 float, 2 string.
    Write("SetInt", key, Value(std::in_place_index<0>, value));
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return ReadAs<int>(key, defaultValue); }

void PlayerPrefs::SetFloat(const std::string& key, float value)
{
    // SQLite turns a NaN into NULL, which the store cannot hold.
    if (std::isnan(value))
    {
        Debug::LogWarning("prefs: SetFloat " + Quoted(key) + " refused a NaN; the stored value is unchanged");
        return;
    }
    Write("SetFloat", key, Value(std::in_place_index<1>, value));
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return ReadAs<float>(key, defaultValue); }

void PlayerPrefs::SetString(const std::string& key, const std::string& value)
{
    Write("SetString", key, Value(std::in_place_index<2>, value));
}

std::string PlayerPrefs::GetString(const std::string& key, std::string defaultValue)
{
    return ReadAs<std::string>(key, std::move(defaultValue));
}

bool PlayerPrefs::HasKey(const std::string& key) { return Read(key).has_value(); }

void PlayerPrefs::DeleteKey(const std::string& key)
{
    if (CanWrite("DeleteKey", key) && !S().db.Delete(key))
        Debug::LogError("prefs: DeleteKey " + Quoted(key) + " failed (" + S().db.LastError() + ")");
}

void PlayerPrefs::DeleteAll()
{
    if (!S().db.IsOpen())
    {
        Debug::LogWarning("prefs: no store is open; DeleteAll dropped");
        return;
    }
    if (!S().db.DeleteAll())
        Debug::LogError("prefs: DeleteAll failed (" + S().db.LastError() + ")");
}

// Nothing is held back here to flush: the setters hand each value to the database at once, and
// inside a transaction Commit makes them permanent.
void PlayerPrefs::Save() {}

std::vector<PlayerPrefs::Entry> PlayerPrefs::All()
{
    std::vector<Entry> entries;
    if (!S().db.IsOpen())
        return entries;
    std::vector<std::pair<std::string, Value>> rows;
    if (!S().db.All(rows))
        Debug::LogError("prefs: listing the store failed (" + S().db.LastError() + ")");
    entries.reserve(rows.size());
    for (auto& [key, value] : rows)
    {
        // The cast needs PrefType's values to match the order of Value's alternatives: index 1 is
        // a float and must be PrefType::Float.
        const auto type = static_cast<PrefType>(value.index());
        entries.push_back({std::move(key), type, std::move(value)});
    }
    return entries;
}

// An int 3 under the key coins gives {"coins":{"type":"int","value":3}}; an empty or closed store
// gives {}.
std::string PlayerPrefs::DumpJson()
{
    std::string out = "{";
    bool first = true;
    for (const Entry& entry : All())
    {
        if (!first)
            out += ',';
        first = false;
        AppendJsonString(out, entry.key);
        out += ":{\"type\":\"";
        out += PrefTypeName(entry.type);
        out += "\",\"value\":";
        if (const int* i = std::get_if<int>(&entry.value))
            out += std::to_string(*i);
        else if (const float* f = std::get_if<float>(&entry.value))
            AppendJsonFloat(out, *f);
        else
            AppendJsonString(out, std::get<std::string>(entry.value));
        out += '}';
    }
    out += '}';
    return out;
}
} // namespace sky
