#include "app/Game.h"
#include "app/GameTypes.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/Scenario.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "missions/MissionLauncher.h"

namespace sky
{
namespace
{

// The scene a plain start opens until the menus exist.
constexpr const char* kDefaultScene = "airfield";

// --list-missions: the catalogue of the gameplay scene as one JSON array.
int ListMissions(const std::string& scene)
{
    if (std::string err = SceneManager::LoadSceneNow(scene); !err.empty())
        return 1;
    std::string error;
    std::vector<CatalogueEntry> list = ListMissionCatalogue(error);
    if (!error.empty())
    {
        Debug::LogError("scene " + scene + ": " + error);
        return 1;
    }
    nlohmann::json out = nlohmann::json::array();
    for (const CatalogueEntry& e : list)
        out.push_back({{"name", e.name},
                       {"mode", e.mode},
                       {"levelID", e.levelID},
                       {"MissionType", EnumName(e.MissionType)},
                       {"Timing", EnumName(e.Timing)},
                       {"Reward", e.Reward},
                       {"objectives", e.objectives},
                       {"RequiredAmount", e.RequiredAmount}});
    std::printf("%s\n", out.dump(1).c_str());
    return 0;
}

struct Session
{
    ~Session()
    {
        World::Clear();
        UI::Shutdown();
        Physics::Shutdown();
        Platform::Shutdown();
        PlayerPrefs::Close();
    }
};
} // namespace

int RunGame(const Options& o)
{
    if (!o.logFile.empty() && !Log::SetFile(o.logFile))
        Debug::LogWarning("cannot write the log file " + o.logFile);

    std::string dataDir = o.dataDir.empty() ? PlayerPrefs::DefaultDirectory() : o.dataDir;
    PlayerPrefs::Open(dataDir);

    if (o.prefsDump && o.scenario.empty())
    {
        std::printf("%s\n", PlayerPrefs::DumpJson().c_str());
        PlayerPrefs::Close();
        return 0;
    }

    // A scenario file is checked before anything starts, so a bad one fails fast (status 2).
    Scenario scenario;
    if (!o.scenario.empty())
        if (std::string err = LoadScenarioFile(o.scenario, scenario); !err.empty())
        {
            std::fprintf(stderr, "%s\n", err.c_str());
            PlayerPrefs::Close();
            return 2;
        }

    // Shared with the frame loop, which in the browser outlives this call.
    auto session = std::make_shared<Session>();
    RegisterGameTypes();
    if (!o.contentDir.empty())
    {
        Content::SetRoot(o.contentDir);
        Textures::SetContentRoot(o.contentDir);
    }
    if (std::string err = Content::Install(); !err.empty())
    {
        Debug::LogError(err);
        return 1;
    }

    // A screenshot is always drawn offscreen, whatever the other flags say.
    bool headless = o.headless || !o.screenshot.empty() || !o.scenario.empty() || o.listMissions;
    PlatformOptions po;
    po.headless = headless;
    po.width = o.width;
    po.height = o.height;
    po.fullscreen = o.fullscreen;
    // A scripted run that asks for no pictures draws nothing: it runs much faster without a
    // renderer, and its outcome does not depend on one.
    bool drawless = !o.scenario.empty() && scenario.screenshots.empty();
    if (drawless)
        ;
    else if (std::string err = Platform::Init(po); !err.empty())
    {
        if (!headless || !o.screenshot.empty())
        {
            Debug::LogError("cannot open the game's window: " + err);
            return 1;
        }
        // Scripted runs do not need pictures: go on without a renderer.
        Debug::LogWarning("running without a renderer: " + err);
    }
    Physics::Init();
    UI::Init();
    // A scripted run draws only the frames it takes screenshots of (in the run itself).
    if (RenderSystem* r = Platform::Renderer(); r && o.scenario.empty())
        World::AddSystem(r);

    if (!o.scenario.empty())
    {
        ScenarioResult run = RunScenario(scenario, o.trace);
        if (!run.error.empty())
        {
            Debug::LogError(run.error);
            return 1;
        }
        std::printf("%s\n", OutcomeJson(run.outcome).c_str());
        if (o.prefsDump)
            std::printf("%s\n", PlayerPrefs::DumpJson().c_str());
        return 0;
    }

    if (o.listMissions)
        return ListMissions(o.scene.empty() ? kMissionScene : o.scene);

    std::string scene = o.scene;
    if (!o.mission.empty() && scene.empty())
        scene = kMissionScene;
    if (scene.empty() && !headless)
    {
        auto names = Content::SceneNames();
        if (std::find(names.begin(), names.end(), kDefaultScene) != names.end())
            scene = kDefaultScene;
    }
    if (!scene.empty())
    {
        if (std::string err = SceneManager::LoadSceneNow(scene); !err.empty())
            return 1; // the loader has logged the message
    }
    if (!o.mission.empty())
    {
        World::Tick(headless ? 1.0f / 60.0f : Platform::NextFrameDelta());
        if (std::string err = StartMissionWithoutMenus(o.mission); !err.empty())
        {
            Debug::LogError("--mission " + o.mission + ": " + err);
            return 1;
        }
    }

    if (!o.screenshot.empty())
    {
        // A couple of frames so that starts have run and the layout has settled.
        for (int i = 0; i < 3; ++i)
            World::Tick(Platform::NextFrameDelta());
        if (std::string err = Graphics::RenderFrameToPng(o.screenshot); !err.empty())
        {
            Debug::LogError("cannot write the screenshot: " + err);
            return 1;
        }
        return 0;
    }

    return Platform::RunFrames([session, headless, frames = o.frames, frame = 0]() mutable {
        if (frames >= 0 && frame >= frames)
            return 0;
        World::Tick(headless ? 1.0f / 60.0f : Platform::NextFrameDelta());
        ++frame;
        return SceneManager::LastError().empty() ? -1 : 1;
    });
}
} // namespace sky
