// Where the game finds its content: beside an installed executable, else the source tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/ContentRoot.h"

using namespace sky;
namespace fs = std::filesystem;

// An executable in a bin folder is matched with share/skyward/content beside that bin. If there is
// no such folder, or the path is empty, the second argument is returned.
TEST(ContentRootTest, InstalledFolderBesideTheExecutableElseTheSourceTree)
{
    fs::path base = fs::temp_directory_path() / ("skyward-root-" + std::to_string(::getpid()));
    fs::remove_all(base);
    // Only folders are made, never an executable, so the search has to work from the path text and
    // the folders around it.
    fs::create_directories(base / "installed/bin");
    fs::create_directories(base / "installed/share/skyward/content/scenes");
    fs::create_directories(base / "bare/bin");
    // A content folder without scenes is no content folder (a stray empty share/ directory).
    fs::create_directories(base / "empty/share/skyward/content");
    fs::create_directories(base / "empty/bin");
    struct Case
    {
        std::string executable;
        std::string expected;
    } const cases[] = {
        {(base / "installed/bin/skyward").string(), (base / "installed/share/skyward/content").string()},
        {(base / "bare/bin/skyward").string(), "/src/content"},
        {(base / "empty/bin/skyward").string(), "/src/content"},
        {"", "/src/content"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContentRoot::Find(c.executable, "/src/content"), c.expected) << c.executable;
    fs::remove_all(base);
}

TEST(ContentRootTest, PathsAreUnderTheRootSet)
{
    // The root is global, so the old value is kept and put back for the tests that follow.
    std::string was = ContentRoot::Get();
    ContentRoot::Set("/somewhere/content");
    EXPECT_EQ(ContentRoot::Path("sprites/a.png"), "/somewhere/content/sprites/a.png");
    // A slash at the end of the root must not become a double slash in the joined path.
    ContentRoot::Set("/somewhere/content/");
    EXPECT_EQ(ContentRoot::Path("fonts/b.ttf"), "/somewhere/content/fonts/b.ttf");
    ContentRoot::Set(was);
}
