// Whole-game frames, headless at 1280x720 on the machine's renderer (Mesa's llvmpipe without a
// GPU), at each quality level (0 Low, 1 Medium, 2 High):
//
//   BM_AirfieldFlight  the airfield scene in flight: the ZI80 climbing out at full throttle
//                      past the field, the chase camera, the HUD
//   BM_PausePanel      a still screen: the airfield paused under a full-screen panel with a
//                      title and three buttons, drawn every frame (what one drawn frame of a
//                      menu costs) and then with unchanged frames left out, as the window does
//
// Each iteration is one frame drawn and finished on the GPU. Counters: median and p95 frame
// time (ms), CPU time of every thread per frame (ms), draw calls and triangles the renderer
// submitted, and, from a second start on a counting context (desktop GL on the same
// rasteriser), fragments shaded and primitives submitted and left after clipping per frame.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/GameTypes.h"
#include "engine/content/Content.h"
#include "engine/core/Core.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/render/Render.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "flight/CrossPlatformInputManager.h"

using namespace sky;

namespace
{
constexpr int kFrames = 90;

double CpuSeconds()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
           static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) * 1e-6;
}

bool Start(benchmark::State& state, bool counting)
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
    PlatformOptions o;
    o.headless = true;
    o.width = 1280;
    o.height = 720;
    o.pipelineStatistics = counting;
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
}

// The airfield, the aircraft flown off the runway and climbing (the frames of the take-off
// run are not drawn).
bool FlyOut(benchmark::State& state)
{
    if (std::string err = SceneManager::LoadSceneNow("airfield").Error(); !err.empty())
    {
        state.SkipWithError(err.c_str());
        return false;
    }
    CrossPlatformInputManager::SetAxis("Throttle", 1);
    CrossPlatformInputManager::SetAxis("Vertical", -0.15f);
    for (int i = 0; i < 60 * 22; ++i)
        World::Tick(1.0f / 60.0f);
    World::AddSystem(Platform::Renderer());
    return true;
}

GameObject* Element(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size)
{
    GameObject* go = GameObject::Create(name);
    RectTransform* rt = go->AddComponent<RectTransform>();
    go->transform()->SetParent(parent->transform(), false);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
}

// The airfield paused, under a panel as large as the screen with a title and three buttons.
bool PauseScreen(benchmark::State& state)
{
    if (std::string err = SceneManager::LoadSceneNow("airfield").Error(); !err.empty())
    {
        state.SkipWithError(err.c_str());
        return false;
    }
    World::Tick(1.0f / 60.0f);
    Time::SetTimeScale(0);
    GameObject* canvas = GameObject::Create("PauseCanvas");
    canvas->AddComponent<Canvas>()->SetSortingOrder(100);
    GameObject* shade = Element("Shade", canvas, {0, 0}, {1280, 720});
    shade->AddComponent<Image>()->SetColor(Color(0.05f, 0.08f, 0.15f, 0.6f));
    GameObject* panel = Element("Panel", canvas, {0, 0}, {520, 420});
    Image* bg = panel->AddComponent<Image>();
    bg->SetSprite("rounded");
    bg->SetType(Image::Type::Sliced);
    bg->SetColor(Color(0.12f, 0.2f, 0.35f, 0.92f));
    Text* title = Element("Title", panel, {0, 150}, {480, 70})->AddComponent<Text>();
    title->SetText("PAUSED");
    title->SetFontSize(44);
    title->SetAlignment(TextAnchor::MiddleCenter);
    const char* labels[] = {"Resume", "Restart", "Quit"};
    for (int i = 0; i < 3; ++i)
    {
        GameObject* b = Element(labels[i], panel, {0, 50.0f - i * 95.0f}, {380, 76});
        Image* im = b->AddComponent<Image>();
        im->SetSprite("rounded");
        im->SetType(Image::Type::Sliced);
        b->AddComponent<Button>();
        Text* t = Element("Label", b, {0, 0}, {360, 70})->AddComponent<Text>();
        t->SetText(labels[i]);
        t->SetFontSize(32);
        t->SetAlignment(TextAnchor::MiddleCenter);
        t->SetColor(Color(0.1f, 0.12f, 0.2f));
    }
    World::AddSystem(Platform::Renderer());
    return true;
}

// Times kFrames frames (each finished on the GPU) and sets the counters.
void TimeFrames(benchmark::State& state)
{
    RenderSystem* r = Platform::Renderer();
    for (int i = 0; i < 10; ++i) // shaders, uploads and the first batches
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
    state.SetLabel(QualitySettings::Current().name);
}

// The GPU's counts of the same screen, averaged over a few frames on a counting context.
void Count(benchmark::State& state, bool (*build)(benchmark::State&))
{
    World::Clear();
    UI::Shutdown();
    Physics::Shutdown();
    Platform::Shutdown();
    if (!Start(state, true))
        return;
    QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    if (!build(state))
        return;
    for (int i = 0; i < 5; ++i)
        World::Tick(1.0f / 60.0f);
    double frags = 0, in = 0, out = 0;
    const int n = 5;
    for (int i = 0; i < n; ++i)
    {
        World::Tick(1.0f / 60.0f);
        Graphics::FrameStats st = Graphics::LastFrameStats();
        if (st.fragments < 0)
            return; // no counting context here: leave the counters out
        frags += static_cast<double>(st.fragments);
        in += static_cast<double>(st.primitivesSubmitted);
        out += static_cast<double>(st.primitivesClipped);
    }
    state.counters["fragments"] = frags / n;
    state.counters["per_pixel"] = frags / n / (1280.0 * 720.0);
    state.counters["prims_in"] = in / n;
    state.counters["prims_clipped"] = out / n;
}

void BM_AirfieldFlight(benchmark::State& state)
{
    if (!Start(state, false))
        return;
    QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    if (FlyOut(state))
    {
        TimeFrames(state);
        Count(state, FlyOut);
    }
    Stop();
}
BENCHMARK(BM_AirfieldFlight)->DenseRange(0, 2)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PausePanel(benchmark::State& state)
{
    if (!Start(state, false))
        return;
    QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    Platform::Renderer()->SetSkipUnchangedFrames(state.range(1) != 0);
    if (PauseScreen(state))
    {
        TimeFrames(state);
        if (state.range(1) == 0)
            Count(state, PauseScreen);
    }
    Stop();
}
// Second argument: 1 leaves unchanged frames out, as the game's window does.
BENCHMARK(BM_PausePanel)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Iterations(kFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
