// The audio update of one frame with 30 sources playing (the game's own bookkeeping alone, and
// with OpenAL mixing the frame through the loopback device), and what start-up pays for sound:
// opening the output and starting the clips' synthesis (which then runs on a worker), against
// making every clip of content/sounds on the spot.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/ContentRoot.h"
#include "engine/core/Core.h"

namespace
{
using namespace sky;

std::shared_ptr<AudioClip> Tone(float freq, int channels)
{
    ClipData d;
    d.channels = channels;
    d.samples.resize(48000 * channels);
    for (size_t i = 0; i < d.samples.size(); ++i)
        d.samples[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * freq * (i / channels) / 48000));
    return AudioClip::Create("tone", std::move(d));
}

// 30 looping sources: 10 flat (menus, music) and 20 positional ones flying round the listener.
void Scene30(std::vector<AudioSource*>& moving)
{
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    auto mono = Tone(220, 1), stereo = Tone(330, 2);
    for (int i = 0; i < 30; ++i)
    {
        GameObject* g = GameObject::Create("Source");
        g->transform()->SetPosition(Vector3(std::cos(i * 0.7f) * (20 + i * 5), 0, std::sin(i * 0.7f) * (20 + i * 5)));
        AudioSource* s = g->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->loop = true;
        s->SetClip(i < 10 ? stereo : mono);
        s->spatialBlend = i < 10 ? 0.0f : 1.0f;
        s->minDistance = 10;
        s->volume = 0.1f;
        s->Play();
        if (i >= 10)
            moving.push_back(s);
    }
}

void Frames(benchmark::State& state, AudioOptions::Output output)
{
    World::Clear();
    AudioOptions o;
    o.output = output;
    Audio::Init(o);
    std::vector<AudioSource*> moving;
    Scene30(moving);
    World::Tick(1.0f / 60);
    float t = 0;
    for (auto _ : state)
    {
        t += 1.0f / 60;
        for (size_t i = 0; i < moving.size(); ++i)
            moving[i]->transform()->SetPosition(Vector3(std::cos(t + i) * 100, 10, std::sin(t + i) * 100));
        Audio::Update(1.0f / 60);
    }
    state.counters["voices"] = static_cast<double>(Audio::VoiceCount());
    World::Clear();
    Audio::Shutdown();
}

void BM_AudioUpdate30Sources(benchmark::State& state) { Frames(state, AudioOptions::Output::Silent); }
BENCHMARK(BM_AudioUpdate30Sources)->Unit(benchmark::kMicrosecond);

void BM_AudioUpdateAndMix30Sources(benchmark::State& state) { Frames(state, AudioOptions::Output::Loopback); }
BENCHMARK(BM_AudioUpdateAndMix30Sources)->Unit(benchmark::kMicrosecond);

std::string Read(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Every clip of the game made on the spot, one after another: what start-up would cost if it
// synthesised them itself.
void BM_SynthesiseEveryClip(benchmark::State& state)
{
    ContentRoot::Set(SKYWARD_CONTENT_DIR);
    std::vector<std::pair<std::string, std::string>> recipes;
    for (const std::string& n : AudioClips::Names())
        recipes.emplace_back(n, Read(ContentRoot::Path("sounds/" + n + ".json")));
    double seconds = 0;
    for (auto _ : state)
    {
        seconds = 0;
        for (const auto& [name, text] : recipes)
        {
            Synth::Parsed p = Synth::ParseRecipe(text, name);
            if (!p.recipe)
            {
                state.SkipWithError(p.error.c_str());
                return;
            }
            ClipData d = Synth::Render(*p.recipe);
            seconds += p.length;
            benchmark::DoNotOptimize(d.samples.data());
        }
    }
    state.counters["clips"] = static_cast<double>(recipes.size());
    state.counters["audioSeconds"] = seconds;
}
BENCHMARK(BM_SynthesiseEveryClip)->Unit(benchmark::kMillisecond)->Iterations(3);

// What start-up pays on its own thread: opening the output (the sound card, or the null device
// where there is none) and handing the clips to the worker. The worker's time is not in it.
void BM_StartUpCostOfSound(benchmark::State& state)
{
    ContentRoot::Set(SKYWARD_CONTENT_DIR);
    for (auto _ : state)
    {
        AudioClips::Clear();
        AudioOptions o;
        o.output = AudioOptions::Output::Device;
        auto t0 = std::chrono::steady_clock::now();
        Audio::Init(o);
        AudioClips::PrefetchAll();
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        state.SetLabel(Audio::OutputName());
        AudioClips::WaitForPrefetch();
        Audio::Shutdown();
    }
}
BENCHMARK(BM_StartUpCostOfSound)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
} // namespace
