// The skyward executable: the game on the desktop, and the same frame loop headless for
// scripted runs, screenshots and tests.

#include <cstdio>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Options.h"
#include "engine/core/Log.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    sky::ParseResult parsed = sky::ParseOptions(args);
    if (!parsed.error.empty())
    {
        std::fprintf(stderr, "skyward: %s\n\n%s", sky::Log::Printable(parsed.error).c_str(), sky::Usage());
        return 2;
    }
    if (parsed.options.help)
    {
        std::fputs(sky::Usage(), stdout);
        return 0;
    }
    if (parsed.options.version)
    {
        std::printf("skyward %s\n", SKYWARD_VERSION);
        return 0;
    }
    return sky::RunGame(parsed.options);
}
