// The mixer through OpenAL's loopback device: what a source plays is what comes out, at the
// volume, pitch, place and time the game asked for.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/ContentRoot.h"
#include "engine/core/Core.h"
#include "support/WavAnalysis.h"

namespace sky::test
{
namespace
{
// The clips, the captured mix and the analysis all use this rate, so one 1/60 s tick of the world
// stands for 48000 / 60 = 800 samples per channel.
constexpr int kRate = 48000;

// Amplitude must stay within 1, or the scaled value no longer fits 16 bits; 0.5 peaks at about
// 16384. A clip that loops also needs freq x seconds to be a whole number, so that its end meets
// its start: 1000 Hz for 2 s is 2000 full cycles.
std::shared_ptr<AudioClip> Sine(float freq, float seconds, float amplitude = 0.5f, const char* name = "sine")
{
    ClipData d;
    d.frequency = kRate;
    d.samples.resize(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < d.samples.size(); ++i)
        d.samples[i] = static_cast<int16_t>(std::lround(amplitude * 32767 * std::sin(2 * M_PI * freq * i / kRate)));
    return AudioClip::Create(name, std::move(d));
}

// Collects log lines for as long as it lives. The sink holds a pointer to this object, so the
// destructor takes it out of the log before `lines` is destroyed.
class LogLines
{
public:
    LogLines()
    {
        m_Id = Log::AddSink([this](LogLevel, std::string_view s) { lines.emplace_back(s); });
    }
    ~LogLines() { Log::RemoveSink(m_Id); }
    // Counts lines that contain the text, not occurrences: a line holding it twice adds one.
    size_t Count(const std::string& text) const
    {
        size_t n = 0;
        for (const std::string& l : lines)
            n += l.find(text) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;

private:
    int m_Id;
};

class Mixer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Objects left by an earlier test go first, so that nothing but the listener and the
        // test's own sources reaches the new mixer.
        World::Clear();
        Log::SetStderr(false);
        AudioOptions o;
        o.output = AudioOptions::Output::Loopback;
        // Without capture there would be nothing for TakeCapture to hand to RunWav.
        o.capture = true;
        ASSERT_EQ(Audio::Init(o), "");
        ASSERT_TRUE(Audio::IsMixing());
        listener = GameObject::Create("Ears");
        listener->AddComponent<AudioListener>();
    }
    void TearDown() override
    {
        // The world is cleared while the mixer is still up, so sources go before the audio they
        // play through. Time scale and stderr logging are global and would otherwise carry over
        // into the next test.
        World::Clear();
        Audio::Shutdown();
        Time::SetTimeScale(1);
        Log::SetStderr(true);
    }
    // Makes a source that stays quiet until the test calls Play. With the default blend of 0 the
    // sound is flat and `at` has no bearing on it; the distance and Doppler tests pass 1.
    static AudioSource* Source(std::shared_ptr<AudioClip> clip, const Vector3& at = {}, float blend = 0)
    {
        GameObject* g = GameObject::Create("Speaker");
        g->transform()->SetPosition(at);
        AudioSource* s = g->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->SetClip(std::move(clip));
        s->spatialBlend = blend;
        return s;
    }
    // Runs `seconds` of 1/60 s frames and returns what was mixed.
    static Wav RunWav(float seconds)
    {
        // Throws away what was mixed before, so the result holds these frames only: 0.5 s gives 30
        // ticks and 24000 samples per channel.
        Audio::TakeCapture();
        // Rounded rather than cut off, since a float product such as 0.1 x 60 may land just below
        // 6 and lose a frame.
        int frames = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < frames; ++i)
            World::Tick(1.0f / 60.0f);
        Wav w;
        w.channels = 2;
        w.frequency = kRate;
        w.samples = Audio::TakeCapture();
        return w;
    }
    static std::vector<float> Run(float seconds) { return RunWav(seconds).Mono(); }
    GameObject* listener = nullptr;
};
} // namespace

TEST_F(Mixer, AFlatSourceComesOutAtItsVolumeAndPitch)
{
    AudioSource* s = Source(Sine(1000, 2.0f, 0.5f));
    s->loop = true;
    s->Play();
    // The first tenth of a second is left out, so that the start of the sound or a change just
    // made does not colour the level measured.
    std::vector<float> full = Slice(Run(0.5f), kRate, 0.1, 0.5);
    EXPECT_NEAR(ToneLevel(full, kRate, 1000), 0.5, 0.05);
    s->volume = 0.5f;
    std::vector<float> half = Slice(Run(0.5f), kRate, 0.1, 0.5);
    EXPECT_NEAR(ToneLevel(half, kRate, 1000), 0.25, 0.03);
    s->pitch = 1.5f;
    std::vector<float> up = Slice(Run(0.5f), kRate, 0.1, 0.5);
    EXPECT_NEAR(Fundamental(up, kRate, 500, 3000), 1500, 15);
    // The old tone must be gone as well: the pitch moves the sound from 1000 to 1500 Hz and does
    // not add a second one.
    EXPECT_LT(ToneLevel(up, kRate, 1000), 0.02);
}

TEST_F(Mixer, ListenerVolumeZeroIsDigitalSilence)
{
    AudioSource* s = Source(Sine(440, 1.0f, 0.8f));
    s->loop = true;
    s->Play();
    // Set after Play but before the first tick, so no sample is mixed at full volume; that is why
    // the whole run can be compared with exact zero, with no start cut off.
    AudioListener::SetVolume(0);
    std::vector<float> quiet = Run(0.5f);
    EXPECT_TRUE(std::all_of(quiet.begin(), quiet.end(), [](float v) { return v == 0; }));
    AudioListener::SetVolume(1);
    // The source kept playing unheard. A sine of amplitude 0.8 has an RMS of about 0.57, well
    // above the bound.
    EXPECT_GT(Rms(Slice(Run(0.5f), kRate, 0.1, 0.5)), 0.3);
}

TEST_F(Mixer, APositionalSourceFadesWithDistanceAndPansToItsSide)
{
    AudioSource* s = Source(Sine(800, 3.0f, 0.5f), Vector3(0, 0, 10), 1);
    s->loop = true;
    // Equal to the first distance, so the source starts at full level; at 40 m the gain is 10 / 40
    // = 0.25. The far limit of 1000 stays out of reach.
    s->minDistance = 10;
    s->maxDistance = 1000;
    s->Play();
    double near = ToneLevel(Slice(Run(0.5f), kRate, 0.1, 0.5), kRate, 800);
    s->transform()->SetPosition(Vector3(0, 0, 40));
    Run(0.1f); // the move itself would read as a Doppler shift
    double far = ToneLevel(Slice(Run(0.5f), kRate, 0.1, 0.5), kRate, 800);
    EXPECT_NEAR(far / near, 0.25, 0.03) << "inverse distance: four times as far, a quarter";

    s->transform()->SetPosition(Vector3(30, 0, 0));
    Run(0.1f);
    Wav side = RunWav(0.5f);
    double left = Rms(Slice(side.Channel(0), kRate, 0.1, 0.5));
    double right = Rms(Slice(side.Channel(1), kRate, 0.1, 0.5));
    EXPECT_GT(right, left * 3) << "a source to the listener's right is heard on the right";
}

TEST_F(Mixer, ASourceMovingTowardsTheListenerSoundsHigher)
{
    AudioSource* s = Source(Sine(500, 4.0f, 0.5f), Vector3(0, 0, 200), 1);
    s->loop = true;
    // Larger than the 200 m the source starts from, so coming closer does not make it louder and
    // only the pitch changes.
    s->minDistance = 500;
    s->Play();
    Run(0.1f);
    // 34.33 m/s towards the listener: 343.3 / (343.3 - 34.33) = 1.111.
    std::vector<float> out;
    Audio::TakeCapture();
    for (int i = 0; i < 30; ++i)
    {
        // About 0.57 m a frame, 17 m over the 30 frames: the source never reaches the listener,
        // where the shift would turn downwards.
        s->transform()->SetPosition(s->transform()->position() - Vector3(0, 0, 34.33f / 60));
        World::Tick(1.0f / 60.0f);
    }
    Wav w{2, kRate, 16, Audio::TakeCapture(), {}};
    EXPECT_NEAR(Fundamental(Slice(w.Mono(), kRate, 0.1, 0.5), kRate, 300, 900), 555.5, 8);
    EXPECT_NEAR(s->EffectivePitch(), 1.111, 0.01);
}

// Follows two half-second clips through a pause. Both have played 0.2 s when time stops, so the
// menu sound's remaining 0.3 s runs out within the 0.5 s pause, while the world's clip keeps its
// place at 0.2 s.
TEST_F(Mixer, GamePauseHoldsWorldSoundsButNotMenuSounds)
{
    AudioSource* world = Source(Sine(600, 0.5f, 0.4f));
    AudioSource* menu = Source(Sine(1500, 0.5f, 0.4f));
    menu->ignoreListenerPause = true;
    world->Play();
    menu->Play();
    Run(0.2f);
    Time::SetTimeScale(0);
    std::vector<float> paused = Run(0.5f);
    EXPECT_LT(ToneLevel(paused, kRate, 600), 0.01) << "the world's sound holds";
    EXPECT_TRUE(world->isPlaying());
    EXPECT_NEAR(world->time(), 0.2f, 0.02f);
    EXPECT_FALSE(menu->isPlaying()) << "the menu sound played to its end";
    Time::SetTimeScale(1);
    std::vector<float> resumed = Slice(Run(0.2f), kRate, 0.02, 0.2);
    EXPECT_GT(ToneLevel(resumed, kRate, 600), 0.3) << "and goes on where it stopped";
    // The world's clip stands at about 0.4 s of its 0.5 s here, so the doubled tone of 2 x 600 =
    // 1200 Hz fills only the early part of the window.
    Time::SetTimeScale(2);
    EXPECT_NEAR(Fundamental(Slice(Run(0.1f), kRate, 0.02, 0.1), kRate, 400, 2000), 1200, 15)
        << "at double game speed, double pitch";
}

TEST_F(Mixer, AClipThatDoesNotLoopEndsOnTheGamesClock)
{
    AudioSource* s = Source(Sine(700, 0.3f));
    s->Play();
    Run(0.25f);
    EXPECT_TRUE(s->isPlaying());
    // 0.25 + 0.1 = 0.35 s, past the clip's 0.3 s. The source must stop by itself and give its
    // voice back.
    Run(0.1f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Audio::VoiceCount(), 0u);
    EXPECT_LT(Rms(Run(0.2f)), 1e-6);
}

TEST_F(Mixer, ASourceStopsWhenItsObjectIsSwitchedOffAndPlaysOnAwakeWhenOn)
{
    AudioSource* s = Source(Sine(900, 1.0f));
    s->loop = true;
    s->playOnAwake = true;
    // The object was already active when playOnAwake was set, so it is switched off and on again
    // to make the source wake with the flag in place.
    s->gameObject()->SetActive(false);
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GT(ToneLevel(Slice(Run(0.3f), kRate, 0.05, 0.3), kRate, 900), 0.3);
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    // (The first mix after the stop fades it out.)
    EXPECT_LT(Rms(Slice(Run(0.2f), kRate, 0.04, 0.2)), 1e-6);
}

TEST_F(Mixer, ALostDeviceLogsOnceAndTheGameGoesOnSilently)
{
    LogLines log;
    AudioSource* s = Source(Sine(440, 0.5f));
    s->loop = true;
    s->Play();
    Run(0.1f);
    Audio::SimulateDeviceLoss();
    // The second loss must add no further log line.
    Audio::SimulateDeviceLoss();
    Run(1.0f);
    EXPECT_EQ(log.Count("is gone"), 1u);
    EXPECT_EQ(Audio::OutputName(), "null");
    EXPECT_TRUE(s->isPlaying()) << "the game's own state goes on";
    EXPECT_TRUE(Audio::TakeCapture().empty()) << "nothing more is heard";
    s->Stop();
    s->Play();
    Run(0.1f);
    EXPECT_EQ(Audio::VoiceCount(), 1u) << "the null device still mixes";
}

TEST_F(Mixer, ABrokenRecipeLogsOneLineAndItsSourceIsSilent)
{
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("skyward-audio-" + std::to_string(::getpid()));
    fs::create_directories(dir / "sounds");
    std::ofstream(dir / "sounds" / "broken.json") << R"({"length": 1, "layers": [{"wave": "hum"}]})";
    std::string root = ContentRoot::Get();
    ContentRoot::Set(dir.string());
    // Clips are cached by name, so the cache is emptied whenever the content root changes, here
    // and again after the root is put back.
    AudioClips::Clear();
    LogLines log;
    AudioSource* a = Source(nullptr);
    a->clip = AudioClipRef("broken");
    AudioSource* b = Source(nullptr);
    b->clip = AudioClipRef("broken");
    // Two sources share the broken name, yet only one line may be logged: the failure is
    // remembered with the clip and not reported for each Play.
    a->Play();
    b->Play();
    std::vector<float> out = Run(0.3f);
    EXPECT_EQ(log.Count("sounds/broken.json: layers[0].wave"), 1u) << (log.lines.empty() ? "" : log.lines[0]);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_LT(Rms(out), 1e-6);
    ContentRoot::Set(root);
    AudioClips::Clear();
    fs::remove_all(dir);
}

TEST_F(Mixer, SilentOutputKeepsTheClocksWithoutMixing)
{
    Audio::Shutdown();
    ASSERT_EQ(Audio::Init({}), "");
    EXPECT_EQ(Audio::OutputName(), "silent");
    EXPECT_FALSE(Audio::IsMixing());
    bool synthesised = false;
    // The length of 0.5 s is declared up front, which lets the source's clock run and end without
    // samples. The function sets the flag if anything asks for them.
    auto clip = AudioClip::CreateDeferred("lazy", 1, kRate, 0.5f, [&] {
        synthesised = true;
        return ClipData{1, kRate, std::vector<int16_t>(kRate / 2)};
    });
    AudioSource* s = Source(clip);
    s->Play();
    Run(0.4f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.4f, 0.02f);
    Run(0.2f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(synthesised) << "nothing is made that nobody hears";
}

TEST_F(Mixer, TheMixGoesIntoAWavFileOfFortyEightKilohertzStereo)
{
    // The fixture's mixer has to go before Init can start one with other options.
    Audio::Shutdown();
    std::string path =
        (std::filesystem::temp_directory_path() / ("mix-" + std::to_string(::getpid()) + ".wav")).string();
    AudioOptions o;
    o.output = AudioOptions::Output::Loopback;
    o.wavPath = path;
    ASSERT_EQ(Audio::Init(o), "");
    AudioSource* s = Source(Sine(440, 1.0f, 0.5f));
    s->Play();
    Run(1.5f);
    // Shutdown ends the recording, so the file is read only after it.
    Audio::Shutdown();
    Wav w = ReadWav(path);
    std::filesystem::remove(path);
    ASSERT_EQ(w.error, "");
    EXPECT_EQ(w.channels, 2);
    EXPECT_EQ(w.frequency, 48000);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.Frames(), 72000u) << "90 frames of 800 samples";
    EXPECT_NEAR(ToneLevel(Slice(w.Mono(), kRate, 0.2, 0.9), kRate, 440), 0.5, 0.05);
    // The clip ends at 1 s but the file runs on to 1.5 s, so silence is written too.
    EXPECT_LT(Rms(Slice(w.Mono(), kRate, 1.1, 1.5)), 1e-6);
}

// Init reports failure through the text it returns, where an empty string means success. TearDown
// still calls Shutdown afterwards, so that must work after a failed Init.
TEST_F(Mixer, AnUnwritableWavFileIsReported)
{
    Audio::Shutdown();
    AudioOptions o;
    o.output = AudioOptions::Output::Loopback;
    o.wavPath = "/nonexistent-dir/mix.wav";
    EXPECT_NE(Audio::Init(o).find("cannot write /nonexistent-dir/mix.wav"), std::string::npos);
}
} // namespace sky::test

namespace sky::test
{
TEST_F(Mixer, StoppingOrPausingALoudSoundDoesNotClick)
{
    AudioSource* s = Source(Sine(1000, 2.0f, 0.8f));
    s->loop = true;
    s->Play();
    Run(0.3f);
    // A cut mid-wave jumps by up to twice the amplitude from one sample to the next; a sine of
    // 1 kHz at 0.8 moves at most 0.8 x 2 pi x 1000 / 48000 = 0.105 per sample.
    auto biggestStep = [](const std::vector<float>& x) {
        double m = 0;
        for (size_t i = 1; i < x.size(); ++i)
            m = std::max(m, double(std::fabs(x[i] - x[i - 1])));
        return m;
    };
    s->Stop();
    // The run is measured from its first sample, since that is where a cut would show. The bound
    // of 0.12 lies just above the sine's own 0.105 and far below a cut's possible 1.6.
    EXPECT_LT(biggestStep(Run(0.1f)), 0.12);
    s->Play();
    Run(0.2f);
    Time::SetTimeScale(0);
    EXPECT_LT(biggestStep(Run(0.1f)), 0.12);
    Time::SetTimeScale(1);
    s->Play(); // from the start again, while playing
    EXPECT_LT(biggestStep(Run(0.1f)), 0.12);
}
} // namespace sky::test

namespace sky::test
{
TEST_F(Mixer, WithoutALoopbackAClipStillBeingMadeStartsWhenReadyInsteadOfHoldingTheFrame)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("skyward-slow-" + std::to_string(::getpid()));
    fs::create_directories(dir / "sounds");
    // Minutes of reverberant noise, made shortest first: the last is far from ready when the
    // first frame runs.
    for (int i = 1; i <= 4; ++i)
        std::ofstream(dir / "sounds" / ("slow" + std::to_string(i) + ".json"))
            << R"({"length": )" << 100 + i * 5
            << R"(, "reverb": {"time": 2, "mix": 0.3}, "layers": [{"wave": "pink", "lowpass": 2000}]})";
    std::string root = ContentRoot::Get();
    ContentRoot::Set(dir.string());
    AudioClips::Clear();
    Audio::Shutdown();
    AudioOptions o;
    o.output = AudioOptions::Output::Device; // no sound card here: the null device
    Audio::Init(o);
    AudioClips::PrefetchAll();
    AudioSource* s = Source(nullptr);
    s->clip = AudioClipRef("slow4");
    s->Play();
    auto t0 = std::chrono::steady_clock::now();
    World::Tick(1.0f / 60);
    double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Read once, straight after the tick, because the worker goes on in the background and a later
    // look could give another answer.
    bool readyAfterFrame = s->clip.Get()->IsReady();
    if (!readyAfterFrame)
    {
        EXPECT_LT(frame, 0.25);
        EXPECT_EQ(s->time(), 0) << "the clock waits with the sound";
    }
    // From here the clip is ready. Two ticks give about 0.033 s; a single one, 0.017 s, would miss
    // the bound of 0.02, so the clock has to run in both.
    AudioClips::WaitForPrefetch();
    World::Tick(1.0f / 60);
    World::Tick(1.0f / 60);
    EXPECT_GT(s->time(), 0.02f);
    EXPECT_TRUE(s->isPlaying());
    ContentRoot::Set(root);
    AudioClips::Clear();
    fs::remove_all(dir);
    // If the clip was ready this early, the checks on the waiting were skipped, so the test fails
    // instead of passing without having tested them.
    EXPECT_FALSE(readyAfterFrame) << "(the worker was faster than one frame: nothing was shown)";
}
} // namespace sky::test
