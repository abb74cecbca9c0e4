// The content loader with the game's behaviours: any bytes, read as a scene, as a template
// (whose templates and template fields are followed into the real content) and as the settings
// file, load or fail with a message; nothing crashes, nothing runs without bound.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTarget.h"
#include "app/GameTypes.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace
{
namespace fs = std::filesystem;
fs::path g_Root;
std::string g_Settings;

void Write(const fs::path& p, const uint8_t* data, size_t size)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void Expect(const sky::Status& s)
{
    // A failure must say what went wrong.
    if (!s && s.Error().empty())
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    sky::Log::SetStderr(false);
    sky::RegisterGameTypes();
    // The real content beside the input, so that what the input names can be followed.
    g_Root = fs::temp_directory_path() / ("skyward-fuzz-content-" + std::to_string(::getpid()));
    fs::remove_all(g_Root);
    fs::copy(SKYWARD_CONTENT_DIR, g_Root, fs::copy_options::recursive);
    fs::create_directories(g_Root / "fuzz");
    std::ifstream in(g_Root / "settings.json", std::ios::binary);
    g_Settings.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    sky::Content::SetRoot(g_Root.string());
    if (!sky::Content::Install())
        std::abort();
    std::atexit([] { fs::remove_all(g_Root); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Write(g_Root / "scenes" / "fuzz.json", data, size);
    Write(g_Root / "fuzz" / "input.json", data, size);
    sky::Content::ForgetParsedTemplates();
    Expect(sky::Content::ValidateReachable({"fuzz"}, {"fuzz/input"}));

    Write(g_Root / "settings.json", data, size);
    Expect(sky::Content::Install());
    Write(g_Root / "settings.json", reinterpret_cast<const uint8_t*>(g_Settings.data()), g_Settings.size());
    if (!sky::Content::Install())
        std::abort();
    sky::World::Clear();
    return 0;
}
