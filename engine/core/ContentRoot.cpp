/*
 * Holds the content folder as one shared string, which Get, Set and Path all reach through Root().
 * The first such call runs Find, even when that call is Set.
 */
#include "engine/core/ContentRoot.h"

#include <filesystem>
#include <system_error>

#ifndef SKYWARD_CONTENT_DIR
#define SKYWARD_CONTENT_DIR "content"
#endif

namespace sky::ContentRoot
{
namespace
{
namespace fs = std::filesystem;

std::string ExecutablePath()
{
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

std::string& Root()
{
    static std::string root = Find(ExecutablePath(), SKYWARD_CONTENT_DIR);
    return root;
}
} // namespace

std::string Find(const std::string& executable, const std::string& sourceFallback)
{
    std::error_code ec;
    if (!executable.empty())
    {
        // Two parents up drops the file name and its folder: /usr/bin/skyward gives
        // /usr/share/skyward/content.
        fs::path installed = fs::path(executable).parent_path().parent_path() / "share" / "skyward" / "content";
        if (fs::is_directory(installed / "scenes", ec))
            return installed.lexically_normal().string();
    }
    // Returned without checking that it exists.
    return sourceFallback;
}

const std::string& Get() { return Root(); }
void Set(const std::string& directory) { Root() = directory; }

std::string Path(std::string_view relative)
{
    std::string p = Root();
    // An empty root gets no slash, which would turn a relative path into an absolute one.
    if (!p.empty() && p.back() != '/')
        p += '/';
    p += relative;
    return p;
}
} // namespace sky::ContentRoot
