// The preferences tests bring their own main so that the durability tests can start this same
// binary as a separate writer process ("--prefs-child <mode> ...").

#include <gtest/gtest.h>

#include <cstring>

#include "PrefsTestSupport.h"

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--prefs-child") == 0)
        return sky::test::ChildMain(std::vector<std::string>(argv + 2, argv + argc));
    // The tests read the log through sinks; the default stderr copy is only noise here.
    sky::Log::SetStderr(false);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
