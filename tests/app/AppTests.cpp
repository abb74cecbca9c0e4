// The executable as a player or a script meets it: flags, exit codes, the saved-game dump.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

#include "app/Options.h"
#include "engine/render/ImageIO.h"

namespace fs = std::filesystem;

namespace
{
// The status is the program's exit code, or -1 if it ended in another way, such as by a signal.
// The text is what it wrote to standard output.
struct RunResult
{
    int status;
    std::string out;
};

// The command goes through the shell, which splits the arguments at spaces, so a path with a space
// in it would need quoting by the caller. Standard error is thrown away here.
RunResult Exec(const std::string& args)
{
    std::string cmd = std::string(SKYWARD_BINARY) + " " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    // Read to the end before pclose, which waits for the program: one that still had output to
    // write could otherwise block on a full pipe.
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        out.append(buf.data(), n);
    // pclose gives a wait status, not the exit code, so the code has to be unpacked before it can
    // be compared with 0 or 2.
    int st = pclose(p);
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

// The process id keeps test runs at the same time apart, and the name keeps apart the tests within
// one process, so it must be different in each. Anything left under that path is deleted first;
// the caller removes the folder at the end.
fs::path TempDir(const char* name)
{
    fs::path d = fs::temp_directory_path() / (std::string("skyward-app-") + name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}
} // namespace

TEST(App, FlagsAndExitStatus)
{
    // Refused arguments exit with 2. Their expected text is empty, which is found in any output,
    // so for them the status is the real check. They cover a missing value, a negative one, half a
    // size, trailing letters as in "30fps", and --trace given alone.
    struct Case
    {
        const char* args;
        int status;
        const char* outContains;
    } cases[] = {
        {"--version", 0, "skyward "}, {"--help", 0, "--prefs-dump"}, {"--bogus", 2, ""},
        {"--frames", 2, ""},          {"--frames -3", 2, ""},        {"--size 12", 2, ""},
        {"--trace t.jsonl", 2, ""},   {"--quality Ultra", 2, ""},    {"--fps -1", 2, ""},
        {"--fps 30fps", 2, ""},
    };
    for (const Case& c : cases)
    {
        RunResult r = Exec(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.out.find(c.outContains), std::string::npos) << c.args << " printed: " << r.out;
    }
}

TEST(App, OptionsParse)
{
    auto r = sky::ParseOptions({"--headless", "--frames", "12", "--size", "800x600", "--data-dir", "/x"});
    // An empty error means the arguments were accepted; the options are looked at only after that.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 12);
    EXPECT_EQ(r.options.width, 800);
    EXPECT_EQ(r.options.dataDir, "/x");
    EXPECT_NE(sky::ParseOptions({"--size", "800x"}).error, "");
    auto paced = sky::ParseOptions({"--fps", "0", "--quality", "low"});
    ASSERT_EQ(paced.error, "");
    // 0 is a real choice, meaning uncapped, while -1 is what the field holds when the flag isn't
    // given. That is why an explicit "--fps -1" is refused below.
    EXPECT_EQ(paced.options.fps, 0);
    // Lower case is accepted although the message lists "Low", and the option keeps the word as it
    // was typed.
    EXPECT_EQ(paced.options.quality, "low");
    EXPECT_EQ(sky::ParseOptions({}).options.fps, -1);
    // The whole sentence is compared, so a change to the wording or to how the refused value is
    // quoted must be made here too.
    EXPECT_EQ(sky::ParseOptions({"--quality", "Ultra"}).error, "--quality needs Low, Medium or High, not 'Ultra'");
    EXPECT_EQ(sky::ParseOptions({"--fps", "-1"}).error,
              "--fps needs a whole number of frames a second from 0 (uncapped) to 1000, not '-1'");
}

TEST(App, HeadlessRunAndPrefsDumpOnAFreshAndABrokenStore)
{
    fs::path d = TempDir("store");
    // Three frames are enough for the program to create its store. The dump below is a second
    // process, so it reads what the first one left on disk.
    RunResult r = Exec("--headless --frames 3 --data-dir " + d.string());
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(fs::exists(d / "prefs.db"));
    RunResult dump = Exec("--prefs-dump --data-dir " + d.string());
    EXPECT_EQ(dump.status, 0);
    // substr(0, 1) of an empty output is an empty string, so a silent dump fails the comparison
    // instead of throwing.
    EXPECT_EQ(dump.out.substr(0, 1), "{");

    // A garbage store is moved aside and the game still starts.
    fs::path g = TempDir("garbage");
    // The stream is a temporary that closes at the end of this statement, so the words are on disk
    // before the program starts.
    std::ofstream(g / "prefs.db") << "this is not a database, just some words that fill more than a page "
                                  << std::string(5000, 'x');
    r = Exec("--headless --frames 3 --data-dir " + g.string());
    EXPECT_EQ(r.status, 0);
    // Just the start of the name is compared, since the part after "prefs.db.broken-" differs from
    // store to store.
    bool movedAside = false;
    for (auto& e : fs::directory_iterator(g))
        movedAside |= e.path().filename().string().rfind("prefs.db.broken-", 0) == 0;
    EXPECT_TRUE(movedAside);
    fs::remove_all(d);
    fs::remove_all(g);
}

// A scripted run draws the frames it names, world and interface together; a screenshot timed
// after the end of the run is listed as not taken.
TEST(App, ScenarioScreenshotsDrawTheFramesTheyName)
{
    fs::path d = TempDir("shots");
    fs::path shot = d / "runway.png", late = d / "late.png";
    // The run lasts 3 seconds, so the shot at 2 falls inside it and the one at 50 can't be
    // reached. The paths go into the JSON as they are, without escaping.
    std::ofstream(d / "run.json") << R"({"scene": "airfield", "duration": 3, "screenshots": [{"t": 2, "file": ")"
                                  << shot.string() << R"("}, {"t": 50, "file": ")" << late.string() << R"("}]})";
    RunResult r = Exec("--headless --data-dir " + d.string() + " --scenario " + (d / "run.json").string());
    // A screenshot that wasn't taken doesn't make the run fail: the exit code stays 0 and the
    // report names the file.
    ASSERT_EQ(r.status, 0) << r.out;
    // The closing bracket follows the late path directly, so the list must hold that one file and
    // not the runway shot.
    EXPECT_NE(r.out.find(R"("failedScreenshots":[")" + late.string() + R"("])"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(late));
    sky::Result<std::shared_ptr<sky::Texture>> loaded = sky::render::LoadPng(shot.string());
    ASSERT_TRUE(loaded) << loaded.Error();
    std::shared_ptr<sky::Texture> png = loaded.Value();
    // The size is settled first because the points below are fixed positions in a 1280 by 720
    // picture; in a smaller one they could lie outside the pixel data.
    ASSERT_EQ(png->Width(), 1280);
    ASSERT_EQ(png->Height(), 720);
    // Pixels are stored row by row, four bytes each, so (640, 120) starts at byte (120 * 1280 +
    // 640) * 4 = 616960. The fourth byte is left out.
    auto px = [&](int x, int y) {
        const uint8_t* p = png->Pixels().data() + (static_cast<size_t>(y) * png->Width() + x) * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    auto sky = px(640, 120);
    // The colours are compared by margins between channels and not by exact values, which leaves
    // room for small changes in shading.
    EXPECT_GT(sky[2], sky[0] + 40) << "blue sky above the runway";
    auto brake = px(1080, 660);
    EXPECT_GT(brake[0], brake[1] + 60) << "the red brake button over the world";
    auto knob = px(170, 550);
    // The sum has to pass 570, an average above 190 for the three channels.
    EXPECT_GT(knob[0] + knob[1] + knob[2], 3 * 190) << "the joystick's light knob";
    fs::remove_all(d);
}

// A screenshot without --scene is of the scene a plain start opens, not an empty black frame.
TEST(App, AScreenshotWithoutASceneShowsTheStartScene)
{
    fs::path d = TempDir("startshot");
    fs::path shot = d / "start.png";
    // Neither --scene nor --headless is given: the screenshot flag has to choose the scene by
    // itself, and the program still has to end with exit code 0.
    RunResult r = Exec("--data-dir " + d.string() + " --screenshot " + shot.string());
    ASSERT_EQ(r.status, 0);
    sky::Result<std::shared_ptr<sky::Texture>> loaded = sky::render::LoadPng(shot.string());
    ASSERT_TRUE(loaded) << loaded.Error();
    std::shared_ptr<sky::Texture> png = loaded.Value();
    // The start-up scene: its navy cover with the game's title in white across the middle.
    auto px = [&](int x, int y) { return png->Pixels().data() + (static_cast<size_t>(y) * png->Width() + x) * 4; };
    const uint8_t* p = px(640, 120);
    EXPECT_GT(p[2], 30) << "not an empty black frame";
    EXPECT_GT(p[2], p[0] + 15) << "the navy of the loading cover";
    // Counts near-white pixels, with all three channels above 220, in a block of 480 by 80. 2000
    // of its 38,400 pixels is about 5%, enough to show lettering without depending on its exact
    // shape.
    int white = 0;
    for (int y = 230; y < 310; ++y)
        for (int x = 400; x < 880; ++x)
            white += px(x, y)[0] > 220 && px(x, y)[1] > 220 && px(x, y)[2] > 220;
    EXPECT_GT(white, 2000) << "the title over the loading bar";
    fs::remove_all(d);
}

// A plain start reaches the main menu by itself (the start-up scene loads the main scene), and
// --exit-on-screen quits on its first drawn frame with the time that took.
TEST(App, APlainStartReachesTheMainMenu)
{
    fs::path d = TempDir("tomenu");
    RunResult r = Exec("--headless --data-dir " + d.string() + " --exit-on-screen MainMenu");
    ASSERT_EQ(r.status, 0) << r.out;
    // The match stops before the number, because the time taken differs from run to run.
    EXPECT_NE(r.out.find(R"({"screen": "MainMenu", "msSinceStart": )"), std::string::npos) << r.out;
    EXPECT_EQ(sky::ParseOptions({"--exit-on-screen"}).error, "--exit-on-screen needs a value");
    fs::remove_all(d);
}

// The console says what a player or developer needs; the chatter of triggers and haptic pulses
// only comes with --verbose.
TEST(App, TriggerChatterOnlyWithVerbose)
{
    fs::path d = TempDir("verbose");
    std::ofstream(d / "rest.json") << R"({"scene": "airfield", "duration": 2})";
    // The order of the redirections matters: standard error is pointed at the pipe first, and then
    // standard output is discarded. The other way round, both would be lost. This is the reverse
    // of Exec, which keeps standard output.
    auto console = [&](const std::string& extra) {
        std::string cmd = std::string(SKYWARD_BINARY) + " --headless --data-dir " + d.string() + " --scenario " +
                          (d / "rest.json").string() + extra + " 2>&1 >/dev/null";
        FILE* p = popen(cmd.c_str(), "r");
        std::string out;
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
            out.append(buf.data(), n);
        // The raw wait status is 0 just when the program exited normally with code 0, so it needs
        // no unpacking here.
        EXPECT_EQ(pclose(p), 0);
        return out;
    };
    std::string quiet = console("");
    EXPECT_EQ(quiet.find("GroundHitHapticCaller"), std::string::npos) << quiet;
    EXPECT_NE(quiet.find("prefs: using"), std::string::npos) << "what a developer needs stays";
    std::string chatty = console(" --verbose");
    // The same scenario with --verbose does report the trigger, which shows that its absence from
    // the quiet run comes from the filter and not from a trigger that was never entered.
    EXPECT_NE(chatty.find("GroundHitHapticCaller: trigger entered"), std::string::npos) << chatty;
    fs::remove_all(d);
}
