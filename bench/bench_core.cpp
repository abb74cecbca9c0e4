// Costs of the frame loop: one frame with many behaviours, and starting and resuming routines.

#include <benchmark/benchmark.h>

#include "engine/core/Core.h"

using namespace sky;

namespace
{
class Spinner : public Behaviour
{
public:
    SKY_COMPONENT(Spinner)
    float angle = 0;
    void Update() override
    {
        // At 90 degrees per second, a frame of 1/60 s adds 1.5 degrees; the angle grows without
        // being wrapped.
        angle += 90.0f * Time::deltaTime();
        transform()->SetLocalRotation(Quaternion::Euler(0, angle, 0));
    }
};

class Sleeper : public Behaviour
{
public:
    SKY_COMPONENT(Sleeper)
    Routine Nap()
    {
        // No exit of its own: a started routine stays suspended between frames until it is stopped
        // from outside.
        for (;;)
            co_await NextFrame{};
    }
};

void FrameWithBehaviours(benchmark::State& state)
{
    World::Clear();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        GameObject::Create("S")->AddComponent<Spinner>();
    // One untimed frame, so that the new behaviours' first-frame work stays out of the
    // measurement.
    World::Tick(1.0f / 60.0f);
    for (auto _ : state)
        World::Tick(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * n);
    World::Clear();
}
BENCHMARK(FrameWithBehaviours)->Arg(1000);

void StartAndResumeRoutines(benchmark::State& state)
{
    World::Clear();
    const int n = static_cast<int>(state.range(0));
    auto* s = GameObject::Create("S")->AddComponent<Sleeper>();
    for (auto _ : state)
    {
        for (int i = 0; i < n; ++i)
            s->StartCoroutine(s->Nap());
        World::Tick(1.0f / 60.0f); // every routine resumes once
        // Nap never ends, so without this stop the second iteration would resume 20000 routines,
        // not 10000. The stopping itself is not timed.
        state.PauseTiming();
        s->StopAllCoroutines();
        state.ResumeTiming();
    }
    // One item is one routine started and resumed once.
    state.SetItemsProcessed(state.iterations() * n);
    World::Clear();
}
BENCHMARK(StartAndResumeRoutines)->Arg(10000);
} // namespace
