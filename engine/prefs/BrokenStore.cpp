/*
 * Gets a damaged store out of the way by renaming it. MoveAside asks AsideName for a name that is
 * free for the main file and its companions together, moves the main file first and then lets the
 * companions follow under the same name. Failure comes back as an empty path from AsideName, and
 * as false with an error text from MoveAside.
 */
#include "engine/prefs/BrokenStore.h"

#include <system_error>

namespace sky::prefs
{
namespace fs = std::filesystem;

namespace
{
constexpr const char* kCompanions[] = {"-wal", "-shm"};
constexpr int kMaxCounter = 10000;

fs::path WithSuffix(const fs::path& p, const char* suffix) { return fs::path(p.native() + suffix); }

// symlink_status, so that a dangling link still counts as taken.
bool Taken(const fs::path& p)
{
    // Only a clear not_found counts as free: when the status cannot be read, the type is something
    // else and the name is treated as taken.
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}
} // namespace

fs::path AsideName(const fs::path& file, std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.native() + ".broken-" + stamp;

    for (int counter = 0; counter <= kMaxCounter; ++counter)
    {
        const fs::path candidate = counter == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(counter));
        bool free = !Taken(candidate);
        for (const char* suffix : kCompanions)
            free = free && !Taken(WithSuffix(candidate, suffix));
        if (free)
            return candidate;
    }
    return {};
}

bool MoveAside(const fs::path& file, std::time_t when, fs::path& movedTo, std::string& error)
{
    movedTo.clear();
    const fs::path target = AsideName(file, when);
    if (target.empty())
    {
        error = "no free name to move it to";
        return false;
    }
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec)
    {
        error = "cannot rename it: " + ec.message();
        return false;
    }
    // Set before the companions move, so a failure below still tells the caller where the main
    // file went.
    movedTo = target;

    for (const char* suffix : kCompanions)
    {
        const fs::path companion = WithSuffix(file, suffix);
        if (!Taken(companion))
            continue;
        fs::rename(companion, WithSuffix(target, suffix), ec);
        if (!ec)
            continue;
        // remove resets ec, so the check below judges the deletion and not the failed rename.
        fs::remove(companion, ec);
        if (ec)
        {
            error = "cannot move or delete " + companion.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}
} // namespace sky::prefs
