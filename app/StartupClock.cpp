#include "app/StartupClock.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace sky::StartupClock
{
namespace
{
// The clock the kernel's process start time is on; where there is none, the monotonic clock.
#if defined(CLOCK_BOOTTIME)
constexpr clockid_t kClock = CLOCK_BOOTTIME;
#else
constexpr clockid_t kClock = CLOCK_MONOTONIC;
#endif

double Clock(clockid_t id)
{
    timespec ts{};
    clock_gettime(id, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// When the kernel started the process, on the boot clock: field 22 of /proc/self/stat, in clock
// ticks. Without it (another system), the first call stands in.
double ProcessStart()
{
    static const double start = [] {
        std::ifstream f("/proc/self/stat");
        std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        // The command name (field 2) may hold spaces; count from after its closing bracket.
        size_t close = stat.rfind(')');
        long ticks = sysconf(_SC_CLK_TCK);
        if (close != std::string::npos && ticks > 0)
        {
            std::istringstream rest(stat.substr(close + 2));
            std::string field;
            for (int i = 3; i < 22 && rest >> field; ++i)
                ;
            unsigned long long startTicks = 0;
            if (rest >> startTicks)
                return static_cast<double>(startTicks) / static_cast<double>(ticks);
        }
        return Clock(kClock);
    }();
    return start;
}
} // namespace

double SinceProcessStart() { return Clock(kClock) - ProcessStart(); }

double ProcessCpuSeconds()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) * 1e-6;
}

void Mark(const std::string& moment)
{
    static std::set<std::string> passed;
    if (!passed.insert(moment).second || !Log::VerboseEnabled())
        return;
    char line[160];
    std::snprintf(line, sizeof line, "start-up: %s at %.3f s (%.3f s of CPU)", moment.c_str(), SinceProcessStart(),
                  ProcessCpuSeconds());
    Debug::LogVerbose(line);
}
} // namespace sky::StartupClock
