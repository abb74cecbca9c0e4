// Menu frames of the main scene, headless at 1280x720 on the machine's renderer (Mesa's llvmpipe
// without a GPU), at the quality level the game picks there (Low) and at High:
//
//   BM_MenuScreen/S/Q/K  screen S (0 the main menu, 1 the mode screen, 2 the level screen of the
//                        career, 3 the aircraft screen) at quality Q, reached the way a player
//                        reaches it (the buttons pressed, each loading cover waited out), then
//                        K = 0: drawn every frame (what one drawn frame of that menu costs);
//                        K = 1: unchanged frames left out, as the game's window does (what a
//                        second of a menu the player only looks at costs)
//
// Each iteration is one frame ticked, drawn (or left out) and finished on the GPU. Counters:
// median and p95 frame time (ms), CPU time of every thread per frame (ms), the share of frames
// drawn, draw calls and triangles of the last drawn frame.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/GameTypes.h"
#include "engine/content/Content.h"
#include "engine/core/Core.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "menus/SceneController.h"

using namespace sky;

namespace
{
constexpr int kFrames = 120;
const char* const kScreens[] = {"MainMenu", "ModeSelection", "LevelSelection", "PlaneSelection"};
// The button that leads on from each screen.
const char* const kNextButton[] = {"PlayButton", "Mode_Career", "PlayLevelButton"};

double CpuSeconds()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) * 1e-6;
}

std::filesystem::path SaveDir()
{
    return std::filesystem::temp_directory_path() / ("skyward-bench-menus-" + std::to_string(::getpid()));
}

bool Start(benchmark::State& state)
{
    static bool registered = false;
    if (!registered)
    {
        registered = true;
        RegisterGameTypes();
        Log::SetStderr(false);
        Content::SetRoot(SKYWARD_CONTENT_DIR);
        if (Status s = Content::Install(); !s)
        {
            state.SkipWithError(s.Error().c_str());
            return false;
        }
    }
    // A new player's saved game for every run.
    std::filesystem::remove_all(SaveDir());
    std::filesystem::create_directories(SaveDir());
    PlayerPrefs::Open(SaveDir().string());
    PlatformOptions o;
    o.headless = true;
    o.width = 1280;
    o.height = 720;
    if (std::string err = Platform::Init(o).Error(); !err.empty())
    {
        state.SkipWithError(err.c_str());
        return false;
    }
    Physics::Init();
    UI::Init();
    return true;
}

void Stop()
{
    Time::SetTimeScale(1);
    World::Clear();
    UI::Shutdown();
    Physics::Shutdown();
    Platform::Shutdown();
    PlayerPrefs::Close();
    std::filesystem::remove_all(SaveDir());
}

// Frames until the named screen is up and its loading cover gone (at most 10 s of game time).
bool WaitForScreen(const std::string& name)
{
    for (int i = 0; i < 600; ++i)
    {
        World::Tick(1.0f / 60.0f);
        SceneController* s = SceneController::Existing();
        if (s && s->m_CurrentScreenName == name && !s->IsLoading())
            return true;
    }
    return false;
}

// The main scene, then the buttons a player presses to reach screen `screen`.
bool ReachScreen(benchmark::State& state, int screen)
{
    if (std::string err = SceneManager::LoadSceneNow("GamePlay").Error(); !err.empty())
    {
        state.SkipWithError(err.c_str());
        return false;
    }
    World::AddSystem(Platform::Renderer());
    if (!WaitForScreen(kScreens[0]))
    {
        state.SkipWithError("the main menu did not come up");
        return false;
    }
    for (int i = 0; i < screen; ++i)
    {
        if (!UI::Press(kNextButton[i]) || !WaitForScreen(kScreens[i + 1]))
        {
            state.SkipWithError((std::string("could not reach ") + kScreens[i + 1]).c_str());
            return false;
        }
    }
    return true;
}

void TimeFrames(benchmark::State& state)
{
    RenderSystem* r = Platform::Renderer();
    for (int i = 0; i < 10; ++i) // what the screen's arrival still moves
        World::Tick(1.0f / 60.0f);
    r->WaitForGpu();
    std::vector<double> ms;
    double cpu0 = CpuSeconds();
    uint64_t drawn0 = r->FramesDrawn();
    for (auto _ : state)
    {
        auto t0 = std::chrono::steady_clock::now();
        World::Tick(1.0f / 60.0f);
        r->WaitForGpu();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1000.0);
    }
    double cpu = CpuSeconds() - cpu0;
    std::sort(ms.begin(), ms.end());
    Graphics::FrameStats st = Graphics::LastFrameStats();
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[(ms.size() - 1) * 95 / 100];
    state.counters["cpu_ms"] = cpu * 1000.0 / static_cast<double>(ms.size());
    state.counters["drawn"] = static_cast<double>(r->FramesDrawn() - drawn0) / static_cast<double>(ms.size());
    state.counters["drawCalls"] = st.drawCalls;
    state.counters["triangles"] = st.triangles;
}

void BM_MenuScreen(benchmark::State& state)
{
    if (!Start(state))
        return;
    int screen = static_cast<int>(state.range(0));
    QualitySettings::SetQualityLevel(static_cast<int>(state.range(1)));
    Platform::Renderer()->SetSkipUnchangedFrames(state.range(2) != 0);
    if (ReachScreen(state, screen))
    {
        TimeFrames(state);
        state.SetLabel(std::string(kScreens[screen]) + " " + QualitySettings::Current().name +
                       (state.range(2) ? " unchanged left out" : " every frame"));
    }
    Stop();
}
BENCHMARK(BM_MenuScreen)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 2}, {0, 1}})
    ->Iterations(kFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
