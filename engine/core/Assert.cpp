#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace sky::Assert
{
namespace
{
#ifdef SKYWARD_SHIPPING
bool g_Fatal = false;
#else
bool g_Fatal = true;
#endif
} // namespace

bool Failed(const char* condition, std::string_view message, const char* file, int line)
{
    std::string text(message);
    text += " (";
    text += condition;
    text += " failed at ";
    text += file;
    text += ":" + std::to_string(line) + ")";
    Debug::LogError(text);
    if (g_Fatal)
    {
        // The last word of a stopped program reaches the terminal even where the log is muted.
        if (!Log::StderrEnabled())
            std::fprintf(stderr, "error: %s\n", text.c_str());
        std::fflush(nullptr);
        std::abort();
    }
    return false;
}

bool Fatal() { return g_Fatal; }
void SetFatal(bool fatal) { g_Fatal = fatal; }
} // namespace sky::Assert
