#pragma once
// Command-line options of the skyward executable. Parse() never exits: it returns the
// options or the reason they are wrong, and the caller prints the usage.

#include <optional>
#include <string>
#include <vector>

namespace sky
{
struct Options
{
    bool help = false;
    bool version = false;
    bool headless = false;
    bool fullscreen = false;
    bool windowed = false;
    int frames = -1; // -1: until quit
    int width = 1280, height = 720;
    std::string dataDir;
    std::string contentDir;
    bool prefsDump = false;
    std::string scene;
    std::string screenshot;
    std::string scenario;
    std::string trace;
    std::string mission;
    bool listMissions = false;
    bool listAircraft = false;
    std::string logFile;
    std::string audioOut;
    // --sound-to-wav NAME OUT.wav
    std::string soundName, soundWav;
    bool verbose = false; // also log a developer's chatter
    std::string quality;  // a quality level's name for this run, not saved; empty: the saved one
    int fps = -1;         // frame rate cap: -1 the display's rate, 0 uncapped
    // --exit-on-screen NAME: quit once a frame of the named screen has been drawn (start-up
    // benchmarks), printing how long that took.
    std::string exitOnScreen;
};

struct ParseResult
{
    Options options;
    std::string error; // empty when the arguments are good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
const char* Usage();
} // namespace sky
