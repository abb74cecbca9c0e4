// Renderer timings, headless: the time to the first drawn frame (platform start-up, the demo
// island built, one frame drawn and finished) and the frame time of that island at 1280x720
// at each quality level. Draw calls and triangles per frame are reported as counters.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "engine/platform/Platform.h"
#include "tests/engine/render/DemoScene.h"

using namespace sky;

namespace
{
bool StartPlatform(benchmark::State& state, int w, int h)
{
    PlatformOptions o;
    o.headless = true;
    o.width = w;
    o.height = h;
    std::string err = Platform::Init(o).Error();
    if (!err.empty())
    {
        state.SkipWithError(err.c_str());
        return false;
    }
    World::AddSystem(Platform::Renderer());
    return true;
}

void StopPlatform()
{
    World::Clear();
    Platform::Shutdown();
}

// Platform::Init, the scene built, the first frame drawn and finished on the GPU.
void BM_FirstFrame(benchmark::State& state)
{
    Log::SetStderr(false);
    for (auto _ : state)
    {
        auto t0 = std::chrono::steady_clock::now();
        if (!StartPlatform(state, 1280, 720))
            return;
        test::BuildDemoScene();
        World::Tick(1.0f / 60.0f);
        Platform::Renderer()->WaitForGpu();
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        StopPlatform();
    }
}
BENCHMARK(BM_FirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// One frame of the demo island (particles, a trail, water, terrain, static batches) at
// 1280x720, by quality level (0 Low, 1 Medium, 2 High).
void BM_DemoFrame(benchmark::State& state)
{
    Log::SetStderr(false);
    if (!StartPlatform(state, 1280, 720))
        return;
    QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    test::DemoScene scene = test::BuildDemoScene();
    for (int i = 0; i < 30; ++i) // let the smoke build up
        World::Tick(1.0f / 60.0f);
    Platform::Renderer()->WaitForGpu();
    for (auto _ : state)
    {
        scene.aircraft->transform()->Translate({0, 0, 0.5f});
        World::Tick(1.0f / 60.0f);
        Platform::Renderer()->WaitForGpu();
    }
    Graphics::FrameStats s = Graphics::LastFrameStats();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.SetLabel(QualitySettings::Current().name);
    StopPlatform();
    QualitySettings::SetQualityLevel(QualitySettings::LevelCount() - 1);
}
BENCHMARK(BM_DemoFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// CPU side only: the island's terrain mesh, coloured, from its height field.
void BM_TerrainMesh(benchmark::State& state)
{
    HeightFieldDesc d;
    d.sizeX = d.sizeZ = 3000;
    d.resolution = static_cast<int>(state.range(0));
    d.hillHeight = 230;
    auto field = HeightField::Build(d);
    TerrainColoring k;
    for (auto _ : state)
        benchmark::DoNotOptimize(Meshes::Terrain(*field, k, 1));
}
BENCHMARK(BM_TerrainMesh)->Arg(129)->Arg(257)->Unit(benchmark::kMillisecond);

// CPU side only: simulating a thousand live particles for one frame.
void BM_ParticleStep(benchmark::State& state)
{
    World::Clear();
    auto* ps = GameObject::Create("Smoke")->AddComponent<ParticleSystem>();
    ps->maxParticles = 1000;
    ps->emissionRate = 0;
    ps->startLifetime = 1e6f;
    ps->gravityModifier = 0.2f;
    ps->Emit(1000);
    for (auto _ : state)
        ps->Simulate(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 1000);
    World::Clear();
}
BENCHMARK(BM_ParticleStep);
} // namespace

BENCHMARK_MAIN();
