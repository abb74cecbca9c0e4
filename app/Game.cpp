#include "app/Game.h"

#include <cstdio>

#include "engine/content/Content.h"
#include "engine/core/ComponentTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"

namespace sky
{
namespace
{
constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

void RegisterTypes() { ComponentTypes::RegisterCoreTypes(); }
} // namespace

int RunGame(const Options& o)
{
    if (!o.logFile.empty() && !Log::SetFile(o.logFile))
        Debug::LogWarning("cannot write the log file " + o.logFile);

    std::string dataDir = o.dataDir.empty() ? PlayerPrefs::DefaultDirectory() : o.dataDir;
    PlayerPrefs::OpenResult store = PlayerPrefs::Open(dataDir);
    (void)store;

    if (o.prefsDump && o.scenario.empty())
    {
        std::printf("%s\n", PlayerPrefs::DumpJson().c_str());
        return 0;
    }

    RegisterTypes();
    if (!o.contentDir.empty())
        Content::SetRoot(o.contentDir);
    if (std::string err = Content::Install(); !err.empty())
    {
        Debug::LogError(err);
        return 1;
    }
    if (!o.scene.empty())
    {
        if (std::string err = SceneManager::LoadSceneNow(o.scene); !err.empty())
            return 1; // the loader has logged the message
    }

    int frame = 0;
    while (o.frames < 0 || frame < o.frames)
    {
        World::Tick(kHeadlessFrameTime);
        ++frame;
        if (!SceneManager::LastError().empty())
            return 1;
        if (!o.headless && o.frames < 0)
            break; // the desktop window arrives with the platform layer
    }
    World::Clear();
    PlayerPrefs::Close();
    return 0;
}
} // namespace sky
