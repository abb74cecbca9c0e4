#include "app/Game.h"
#include "app/GameTypes.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>

#include "ads/AdsManager.h"
#include "app/Scenario.h"
#include "app/StartupClock.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/WavWriter.h"
#include "engine/content/Content.h"
#include "engine/core/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "hud/PauseMenuController.h"
#include "menus/MissionLauncher.h"
#include "menus/PlaneCatalogue.h"
#include "menus/SceneController.h"
#include "missions/MissionsManager.h"
#include "progress/GraphicsQuality.h"
#include "progress/PersistenGameData.h"

namespace sky
{
namespace
{
// When the process started, as near as the program can tell (its static initialisation).
const std::chrono::steady_clock::time_point g_ProcessStart = std::chrono::steady_clock::now();

// Whether the named screen is the current one with its loading cover gone.
bool ScreenCurrent(const std::string& name)
{
    SceneController* s = SceneController::Existing();
    return s && s->m_CurrentScreenName == name && !s->IsLoading();
}

// --exit-on-screen: true once a frame showing the named screen has been drawn. Prints the time
// since start and the frames it took. The screen must have been current before the tick: in
// the tick that switches it on, what woke with it has not started, and the frame drawn then
// still shows the screen before (the start-up bar at 100 %).
bool ScreenShown(const std::string& name, bool currentBefore, uint64_t drawnBefore, int frames)
{
    RenderSystem* r = Platform::Renderer();
    if (!currentBefore || !ScreenCurrent(name) || (r && r->FramesDrawn() == drawnBefore))
        return false;
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_ProcessStart).count();
    long long wall =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::printf("{\"screen\": \"%s\", \"msSinceStart\": %.1f, \"ticks\": %d, \"wallClockNs\": %lld}\n", name.c_str(),
                ms, frames, wall);
    std::fflush(stdout);
    return true;
}

// --sound-to-wav: one clip as the synthesiser makes it, for listening to a recipe.
int SoundToWav(const std::string& name, const std::string& path)
{
    std::shared_ptr<AudioClip> clip = AudioClips::Get(name);
    if (!clip)
        return 1; // the library has logged why
    const ClipData& d = clip->Data();
    WavWriter w;
    if (!w.Open(path, d.frequency, d.channels) || !w.Write(d.samples.data(), d.samples.size() / d.channels) ||
        !w.Close())
    {
        Debug::LogError("cannot write " + path);
        return 1;
    }
    std::printf("{\"clip\": \"%s\", \"seconds\": %.3f, \"channels\": %d, \"frequency\": %d, "
                "\"synthesisSeconds\": %.4f}\n",
                name.c_str(), clip->length(), d.channels, d.frequency, clip->SynthesisSeconds());
    return 0;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The scene a plain start opens: the start-up loader, which opens the main menu.
constexpr const char* kDefaultScene = "Startup";

// --list-missions: the catalogue of the gameplay scene as one JSON array.
int ListMissions(const std::string& scene)
{
    if (!SceneManager::LoadSceneNow(scene))
        return 1; // the loader has logged the message
    std::string error;
    std::vector<CatalogueEntry> list = ListMissionCatalogue(error);
    if (!error.empty())
    {
        Debug::LogError("scene " + scene + ": " + error);
        return 1;
    }
    PlaneCatalogue* planes = PlaneCatalogue::Existing();
    if (planes)
        planes->ReadTemplates();
    nlohmann::json out = nlohmann::json::array();
    for (const CatalogueEntry& e : list)
        out.push_back({{"name", e.name},
                       {"aircraft", planes ? planes->PlanesForMission(e.RequiredPlanes) : e.RequiredPlanes},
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

// --list-aircraft: the aircraft catalogue of the gameplay scene as one JSON array.
int ListAircraft(const std::string& scene)
{
    if (!SceneManager::LoadSceneNow(scene))
        return 1;
    PlaneCatalogue* catalogue = PlaneCatalogue::Existing();
    if (!catalogue)
    {
        Debug::LogError("scene " + scene + ": no PlaneCatalogue");
        return 1;
    }
    catalogue->ReadTemplates();
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const PlaneCatalogue::Plane& p : catalogue->m_Planes)
        out.push_back({{"PlaneName", p.key},
                       {"PlaneId", p.data.PlaneId},
                       {"PlaneType", EnumName(p.data.PlaneType)},
                       {"m_Price", p.data.m_Price},
                       {"vidsToWatchToUnlock", p.data.vidsToWatchToUnlock},
                       {"m_MaxSpeed", p.data.m_MaxSpeed},
                       {"m_Handling", p.data.m_Handling},
                       {"m_Weight", std::round(p.data.m_Weight * 1000.0) / 1000.0},
                       {"isHelicopter", p.isHelicopter},
                       {"isWaterPlane", p.isWaterPlane}});
    std::printf("%s\n", out.dump(1).c_str());
    return 0;
}

// The scene a run starts in: what the flags name, else the gameplay scene for missions and
// the start-up scene for a plain start, windowed or a screenshot of it. Empty: no scene (a bare
// headless run).
std::string StartScene(const Options& o, const Scenario& scenario, bool headless)
{
    if (!o.scenario.empty())
        return scenario.scene;
    if (!o.scene.empty())
        return o.scene;
    if (!o.mission.empty() || o.listMissions || o.listAircraft)
        return kMissionScene;
    if (!headless || !o.screenshot.empty() || !o.exitOnScreen.empty())
    {
        auto names = Content::SceneNames();
        if (std::find(names.begin(), names.end(), kDefaultScene) != names.end())
            return kDefaultScene;
    }
    return {};
}

// The executable as a start sees it: another build is another executable.
std::string ExecutableIdentity()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    std::string id = SKYWARD_VERSION;
    if (!ec)
    {
        auto size = fs::file_size(exe, ec);
        auto time = static_cast<long long>(fs::last_write_time(exe, ec).time_since_epoch().count());
        if (!ec)
            id += " " + exe.string() + " " + std::to_string(static_cast<unsigned long long>(size)) + " " +
                  std::to_string(static_cast<long long>(time));
    }
    return id;
}

// Whole or nothing: everything the run can build later (the start scene, the mission
// catalogue, the aircraft, and every template, rig and marker they name) is checked before
// the first frame, so a bad file stops the game here with its message instead of failing
// quietly when the mission reaches it.
//
// A start that checked the same content with the same executable and passed remembers it in
// the data folder ("content-checked": the content's digest, the executable and what was
// checked), and the next such start skips the check: it cost a fifth of the time to the first
// frame. Any change to a content file, another build of the game or another set of things to
// check makes the check run again. `dataDir` empty: nothing is remembered.
Status ValidateContent(const std::string& startScene, const Scenario& scenario, const std::string& dataDir)
{
    std::vector<std::string> scenes;
    if (!startScene.empty())
        scenes.push_back(startScene);
    auto names = Content::SceneNames();
    if (startScene != kMissionScene && std::find(names.begin(), names.end(), kMissionScene) != names.end())
        scenes.push_back(kMissionScene);
    // The start-up scene carries the services every plain start runs (adverts, analytics).
    if (startScene != kDefaultScene && std::find(names.begin(), names.end(), kDefaultScene) != names.end())
        scenes.push_back(kDefaultScene);
    std::vector<std::string> templates;
    if (!scenario.source.empty())
        templates.push_back("aircraft/" + scenario.aircraft);
    // The aircraft screen's display models are loaded by the aircraft's name when shown.
    for (const std::string& model : Content::TemplateNames("resources/StaticPlanes"))
        templates.push_back("resources/StaticPlanes/" + model);
    if (dataDir.empty())
        return Content::ValidateReachable(scenes, templates);
    std::string key = Content::Digest() + "\n" + ContentRoot::Get() + "\n" + ExecutableIdentity() + "\n";
    for (const std::string& n : scenes)
        key += "scene " + n + "\n";
    for (const std::string& n : templates)
        key += "template " + n + "\n";
    const std::filesystem::path file = std::filesystem::path(dataDir) / "content-checked";
    {
        std::ifstream in(file, std::ios::binary);
        std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (before == key)
            return {};
    }
    Status checked = Content::ValidateReachable(scenes, templates);
    if (checked)
        std::ofstream(file, std::ios::binary | std::ios::trunc) << key;
    return checked;
}

struct Session
{
    ~Session()
    {
        World::Clear();
        Audio::Shutdown();
        AudioClips::CancelPrefetch();
        UI::Shutdown();
        Physics::Shutdown();
        Platform::Shutdown();
        PlayerPrefs::Close();
    }
};
} // namespace

int RunGame(const Options& o)
{
    Log::SetVerbose(o.verbose);
    StartupClock::SinceProcessStart();
    if (!o.logFile.empty() && !Log::SetFile(o.logFile))
        Debug::LogWarning("cannot write the log file " + o.logFile);

    std::string dataDir = o.dataDir.empty() ? PlayerPrefs::DefaultDirectory() : o.dataDir;
    // A store only the player can put right (a newer one, an unreadable one, one another copy
    // is using) stops the game here; the store has logged what to do.
    const bool dumpOnly = o.prefsDump && o.scenario.empty();
    if (o.listMissions || o.listAircraft)
        PlayerPrefs::OpenInMemory();
    else if (PlayerPrefs::OpenResult opened = PlayerPrefs::Open(dataDir, dumpOnly); opened.refused)
    {
        if (!o.headless && o.scenario.empty() && o.screenshot.empty() && !dumpOnly)
            Platform::ShowStartupError(opened.problem);
        return 1;
    }

    if (dumpOnly)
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
            std::fprintf(stderr, "%s\n", Log::Printable(err).c_str());
            PlayerPrefs::Close();
            return 2;
        }
    // Before the platform starts: its own handlers stay out of the way of ours, and would only
    // note a quit that a scripted run never reads.
    if (!o.scenario.empty())
        CatchStopSignals();

    // Shared with the frame loop, which in the browser outlives this call.
    auto session = std::make_shared<Session>();
    RegisterGameTypes();
    if (!o.contentDir.empty())
        ContentRoot::Set(o.contentDir);
    if (Status installed = Content::Install(); !installed)
    {
        Debug::LogError(installed.Error());
        return 1;
    }
    if (!o.soundName.empty())
        return SoundToWav(o.soundName, o.soundWav);
    // The screens are built in the player's language from the first one on.
    PersistenGameData::ApplySavedLanguage();

    // A screenshot is always drawn offscreen, whatever the other flags say.
    bool headless = o.headless || !o.screenshot.empty() || !o.scenario.empty() || o.listMissions || o.listAircraft;
    const std::string startScene = StartScene(o, scenario, headless);
    // The list commands leave the data folder alone.
    const std::string remembered = o.listMissions || o.listAircraft ? std::string() : dataDir;
    if (Status checked = ValidateContent(startScene, scenario, remembered); !checked)
    {
        Debug::LogError(checked.Error());
        return 1;
    }
    StartupClock::Mark("content checked");
    PlatformOptions po;
    po.headless = headless;
    po.width = o.width;
    po.height = o.height;
    po.fullscreen = o.fullscreen;
    po.fps = o.fps;
    // A scripted run that asks for no pictures draws nothing: it runs much faster without a
    // renderer, and its outcome does not depend on one.
    bool drawless = !o.scenario.empty() && scenario.screenshots.empty();
    if (drawless)
        ;
    else if (Status started = Platform::Init(po); !started)
    {
        const std::string& err = started.Error();
        if (!headless || !o.screenshot.empty() || !o.exitOnScreen.empty())
        {
            Debug::LogError("cannot open the game's window: " + err);
            return 1;
        }
        // Scripted runs do not need pictures: go on without a renderer.
        Debug::LogWarning("running without a renderer: " + err);
    }
    else if (!headless)
        StartupClock::Mark("window shown");
    if (Platform::Renderer())
    {
        GraphicsQuality::Apply();
        if (!o.quality.empty())
            for (int i = 0; i < QualitySettings::LevelCount(); ++i)
                if (EqualsIgnoringCase(QualitySettings::Level(i).name, o.quality))
                    QualitySettings::SetQualityLevel(i);
    }
    Physics::Init();
    UI::Init();
    // The game hears from the camera that draws the world, unless something else listens.
    AudioListener::SetFallback([]() -> Transform* {
        Camera* c = Camera::main();
        return c ? c->transform() : nullptr;
    });
    // Sound: the sound card in a window; headless, nothing unless the mix goes to a file.
    AudioOptions ao;
    if (!o.audioOut.empty())
    {
        ao.output = AudioOptions::Output::Loopback;
        ao.wavPath = o.audioOut;
    }
    else if (!headless)
        ao.output = AudioOptions::Output::Device;
    // A mix that was asked for and cannot be written fails the run (the reason is logged).
    if (std::string warn = Audio::Init(ao); !warn.empty() && !o.audioOut.empty())
        return 1;
    // The clips are made on a worker from now on, so that start-up does not wait for them.
    if (Audio::IsMixing())
        AudioClips::PrefetchAll(ao.output == AudioOptions::Output::Device);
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
        std::fflush(stdout);
        // The store closes with the session; the status says the run was cut short.
        return StopRequested() ? 128 + StopRequested() : 0;
    }

    if (o.listMissions)
        return ListMissions(startScene);
    if (o.listAircraft)
        return ListAircraft(startScene);

    const std::string& scene = startScene;
    if (!scene.empty())
    {
        if (!SceneManager::LoadSceneNow(scene))
            return 1; // the loader has logged the message
        // A mission that lacks what it needs stops the game now, not in mid-flight.
        if (MissionsManager* mm = MissionsManager::Existing())
            if (std::string problem = mm->ConvertToDictionary(); !problem.empty())
            {
                Debug::LogError("scene " + scene + ": " + problem);
                return 1;
            }
    }
    if (!o.mission.empty())
    {
        World::Tick(headless ? 1.0f / 60.0f : Platform::NextFrameDelta());
        // The aircraft a player would fly it in: the stored choice if the mission offers it.
        MissionsManager* mm = MissionsManager::Existing();
        if (PlaneCatalogue* planes = PlaneCatalogue::Existing(); planes && mm)
        {
            mm->ConvertToDictionary();
            if (Mission* m = mm->GetMission(o.mission))
                planes->PrepareMissionAircraft(m->RequiredPlanes);
        }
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
        if (Status shot = Graphics::RenderFrameToPng(o.screenshot); !shot)
        {
            Debug::LogError("cannot write the screenshot: " + shot.Error());
            return 1;
        }
        return 0;
    }

    return Platform::RunFrames(
        [session, headless, frames = o.frames, exitOn = o.exitOnScreen, frame = 0]() mutable {
            if (frames >= 0 && frame >= frames)
                return 0;
            uint64_t drawnBefore = Platform::Renderer() ? Platform::Renderer()->FramesDrawn() : 0;
            bool menuBefore = ScreenCurrent("MainMenu");
            bool exitScreenBefore = !exitOn.empty() && ScreenCurrent(exitOn);
            World::Tick(headless ? 1.0f / 60.0f : Platform::NextFrameDelta());
            ++frame;
            if (!SceneManager::LastError().empty())
                return 1;
            StartupClock::Mark("first frame of the start scene");
            RenderSystem* r = Platform::Renderer();
            if (menuBefore && ScreenCurrent("MainMenu") && (!r || r->FramesDrawn() != drawnBefore))
                StartupClock::Mark("main menu ready for input");
            if (!exitOn.empty() && ScreenShown(exitOn, exitScreenBefore, drawnBefore, frame))
                return 0;
            return -1;
        },
        [](bool paused) {
            Audio::SetDevicePaused(paused);
            // A flight the player leaves by switching windows (or tabs) is waiting paused on return.
            if (paused)
                if (PauseMenuController* pause = PauseMenuController::Existing())
                    pause->PauseForFocusLoss();
            // Back from elsewhere is the app-open advert's moment.
            if (AdsManager* ads = AdsManager::Instance())
                ads->OnApplicationPause(paused);
        });
}
} // namespace sky
