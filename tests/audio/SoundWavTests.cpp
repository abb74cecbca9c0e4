// Whole runs of the game with --audio-out, listened to: the engine note follows the throttle,
// the wind the speed, the coins and rings sound when the trace says they were reached, the
// result screen plays its jingle, a saved effects volume of 0 is digital silence, and the mix
// never sits at full scale.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "support/WavAnalysis.h"

namespace sky::test
{
namespace
{
using json = nlohmann::json;
namespace fs = std::filesystem;

const fs::path& RunsDir()
{
    static const fs::path dir = fs::temp_directory_path() / ("skyward-sound-runs-" + std::to_string(::getpid()));
    return dir;
}

class RemoveRunsDir : public ::testing::Environment
{
public:
    void TearDown() override { fs::remove_all(RunsDir()); }
};
[[maybe_unused]] ::testing::Environment* const g_Remove = ::testing::AddGlobalTestEnvironment(new RemoveRunsDir);

struct FlightSound
{
    json outcome;
    std::vector<json> trace;
    Wav wav;
    std::vector<float> mono;

    // The first trace time at which `pred` holds, or -1.
    template <class F> double FirstTime(F pred) const
    {
        for (const json& t : trace)
            if (pred(t))
                return t["t"].get<double>();
        return -1;
    }
    // Times at which the mission's count went up.
    std::vector<double> CountRises() const
    {
        std::vector<double> out;
        int last = 0;
        for (const json& t : trace)
            if (t.contains("CurrentAmount") && t["CurrentAmount"].get<int>() > last)
            {
                last = t["CurrentAmount"].get<int>();
                out.push_back(t["t"].get<double>());
            }
        return out;
    }
    // The trace step nearest to time `at`.
    const json& At(double at) const
    {
        const json* best = &trace.front();
        for (const json& t : trace)
            if (std::fabs(t["t"].get<double>() - at) < std::fabs((*best)["t"].get<double>() - at))
                best = &t;
        return *best;
    }
};

// Flies `scenario` with its mix in a WAV file and its trace; `prefs` are saved first.
FlightSound Fly(const std::string& name, const json& scenario, const std::map<std::string, float>& prefs = {})
{
    fs::path dir = RunsDir() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!prefs.empty())
    {
        PlayerPrefs::Open(dir.string());
        PlayerPrefs::SetInt("initialAudioSet", 1);
        for (const auto& [k, v] : prefs)
            PlayerPrefs::SetFloat(k, v);
        PlayerPrefs::Close();
    }
    std::ofstream(dir / "run.json") << scenario.dump();
    std::string cmd = std::string(SKYWARD_BINARY) + " --headless --data-dir " + dir.string() + " --scenario " +
                      (dir / "run.json").string() + " --trace " + (dir / "trace.jsonl").string() + " --audio-out " +
                      (dir / "mix.wav").string() + " 2>" + (dir / "log.txt").string();
    FlightSound r;
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r"))
    {
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        pclose(p);
    }
    r.outcome = json::parse(out, nullptr, false);
    std::ifstream t(dir / "trace.jsonl");
    for (std::string line; std::getline(t, line);)
        r.trace.push_back(json::parse(line, nullptr, false));
    r.wav = ReadWav((dir / "mix.wav").string());
    r.mono = r.wav.Mono();
    return r;
}

// The engine clip's firing frequency at pitch 1 (content/sounds/engine/piston.json).
constexpr double kPistonHz = 45;

double ExpectedEngineHz(const json& t)
{
    double power = t["EnginePower"].get<double>(), max = t["m_MaxEnginePower"].get<double>();
    double frac = max == 0 ? 0 : std::clamp(power / max, 0.0, 1.0);
    return kPistonHz * (0.4 + 1.6 * frac + t["ForwardSpeed"].get<double>() * 0.002);
}

void ExpectNoClipping(const FlightSound& r)
{
    EXPECT_LE(LongestFullScaleRun(r.wav), 3u) << "samples at full scale in a row";
}
} // namespace

TEST(SoundWav, TheEngineNoteRisesAsTheThrottleOpensOnATakeOff)
{
    // Half throttle on the runway for four seconds, then full: the aircraft rolls and lifts off.
    FlightSound r = Fly("takeoff", {{"scene", "airfield"},
                                    {"duration", 16},
                                    {"inputs",
                                     {{{"t", 0}, {"axis", "Throttle"}, {"value", 0}},
                                      {{"t", 4}, {"axis", "Throttle"}, {"value", 1}},
                                      {{"t", 4}, {"axis", "Vertical"}, {"value", -0.15}}}}});
    ASSERT_EQ(r.wav.error, "");
    ASSERT_EQ(r.wav.frequency, 48000);
    ASSERT_EQ(r.wav.channels, 2);
    ASSERT_NEAR(r.wav.Frames() / 48000.0, 16.0, 0.05) << "the whole run";
    ASSERT_TRUE(r.outcome.value("m_HasTakenFlight", false)) << r.outcome.dump();
    std::vector<double> measured;
    // (From about 8 s to 11.5 s the low-altitude warning beeps over the climb-out.)
    for (double at : {1.5, 3.5, 5.0, 7.0, 12.5, 14.5})
    {
        double expected = ExpectedEngineHz(r.At(at));
        double f = Fundamental(Slice(r.mono, 48000, at - 0.25, at + 0.25), 48000, 25, 200);
        measured.push_back(f);
        EXPECT_NEAR(f, expected, expected * 0.06) << "at t=" << at << " throttle " << r.At(at)["Throttle"];
    }
    EXPECT_GT(measured.back(), measured.front() * 1.4) << "the note climbs with the throttle";
    ExpectNoClipping(r);
}

TEST(SoundWav, TheWindGrowsWithSpeed)
{
    // Take off at full throttle, then close it and push the nose down. The throttle runs down
    // towards idle: from 31 s the engine hums low and steady (below 500 Hz), while the
    // aircraft, gliding nose down, gathers speed again. What rises above 2 kHz is the wind.
    FlightSound r = Fly("glide", {{"scene", "airfield"},
                                  {"duration", 40},
                                  {"inputs",
                                   {{{"t", 0}, {"axis", "Throttle"}, {"value", 1}},
                                    {{"t", 0}, {"axis", "Vertical"}, {"value", -0.15}},
                                    {{"t", 18}, {"axis", "Throttle"}, {"value", -1}},
                                    {{"t", 18}, {"axis", "Vertical"}, {"value", -0.3}}}}});
    ASSERT_EQ(r.wav.error, "");
    std::vector<double> speed, level;
    for (double at = 31; at <= 38.5; at += 0.5)
    {
        // Near the ground the dive sets off the PULL UP beep, which is no wind.
        if (r.At(at - 0.3).value("PullUp", false) || r.At(at + 0.3).value("PullUp", false))
            break;
        ASSERT_LT(ExpectedEngineHz(r.At(at)), 25) << "the engine at idle at t=" << at;
        speed.push_back(r.At(at)["speed"].get<double>() / 3.25);
        level.push_back(BandRms(Slice(r.mono, 48000, at - 0.25, at + 0.25), 48000, 2000, 8000));
    }
    ASSERT_GE(speed.size(), 6u);
    ASSERT_GT(speed.back(), speed.front() * 1.3) << "the glide has to gather speed to show anything";
    double ms = 0, ml = 0;
    for (size_t i = 0; i < speed.size(); ++i)
        ms += speed[i], ml += level[i];
    ms /= speed.size(), ml /= level.size();
    double sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < speed.size(); ++i)
    {
        sxy += (speed[i] - ms) * (level[i] - ml);
        sxx += (speed[i] - ms) * (speed[i] - ms);
        syy += (level[i] - ml) * (level[i] - ml);
    }
    // (The wind swells and eases by itself too: its gusts.)
    EXPECT_GT(sxy / std::sqrt(sxx * syy), 0.85) << "wind level against speed";
    EXPECT_GT(level.back(), level.front() * 1.3) << "and louder at the end" << [&] {
        std::string s;
        for (size_t i = 0; i < speed.size(); ++i)
            s += std::to_string(speed[i]) + ":" + std::to_string(level[i]) + " ";
        return s;
    }();
    ExpectNoClipping(r);
}

TEST(SoundWav, CoinsAndTheResultJingleAreHeardWhenTheyHappen)
{
    FlightSound r =
        Fly("coins", {{"mission", "CoinTrail"}, {"autopilot", true}, {"duration", 150}, {"afterResult", 5}});
    ASSERT_EQ(r.wav.error, "");
    ASSERT_EQ(r.outcome.value("status", ""), "Complete") << r.outcome.dump();
    std::vector<double> coins = r.CountRises();
    ASSERT_EQ(coins.size(), 6u);
    for (double t : coins)
    {
        // The coin's second note, E6.
        double before = ToneLevel(Slice(r.mono, 48000, t - 0.35, t - 0.05), 48000, 1318.5);
        double after = ToneLevel(Slice(r.mono, 48000, t + 0.08, t + 0.38), 48000, 1318.5);
        EXPECT_GT(after, before * 5) << "coin at t=" << t;
        EXPECT_GT(after, 0.01) << "coin at t=" << t;
    }
    // The win jingle: its final chord has C5 and G5 ringing together.
    double end = r.outcome["missionEndTime"].get<double>();
    std::vector<float> tail = Slice(r.mono, 48000, end, r.wav.Frames() / 48000.0);
    double best = 0;
    for (double at = 0; at + 0.5 < tail.size() / 48000.0; at += 0.25)
    {
        std::vector<float> w = Slice(tail, 48000, at, at + 0.5);
        best = std::max(best, std::min(ToneLevel(w, 48000, 523.25), ToneLevel(w, 48000, 784.0)));
    }
    EXPECT_GT(best, 0.02) << "the win jingle after the mission's end";
    ExpectNoClipping(r);
}

TEST(SoundWav, ACrashBreaksUpLoudlyAndTheFailureScreenPlaysItsPhrase)
{
    // Take off, then push the stick fully forward into the valley floor.
    FlightSound r = Fly("crash", {{"mission", "ValleyRun"},
                                  {"duration", 45},
                                  {"afterResult", 5},
                                  {"inputs",
                                   {{{"t", 3}, {"axis", "Throttle"}, {"value", 1}},
                                    {{"t", 3}, {"axis", "Vertical"}, {"value", -0.15}},
                                    {{"t", 14}, {"axis", "Vertical"}, {"value", 1}}}}});
    ASSERT_EQ(r.wav.error, "");
    ASSERT_EQ(r.outcome.value("status", ""), "Failed") << r.outcome.dump();
    double crash = r.outcome["crashTime"].get<double>();
    ASSERT_GT(crash, 0);
    // The blast is far below the engine and wind: the lowest octaves jump.
    double before = BandRms(Slice(r.mono, 48000, crash - 0.6, crash - 0.1), 48000, 25, 120);
    double blast = BandRms(Slice(r.mono, 48000, crash + 0.05, crash + 0.55), 48000, 25, 120);
    EXPECT_GT(blast, before * 3) << "the break-up";
    // Engine and wind stop with the crash; the failure screen comes 3.5 s later with the lose
    // phrase, whose first note is G4.
    double end = r.outcome["missionEndTime"].get<double>();
    EXPECT_LT(Rms(Slice(r.mono, 48000, crash + 3.0, crash + 3.4)), 0.005) << "quiet after the rumble";
    double phrase = 0;
    for (double at = end + 3.3; at < end + 4.5; at += 0.1)
        phrase = std::max(phrase, ToneLevel(Slice(r.mono, 48000, at, at + 0.4), 48000, 392.0));
    EXPECT_GT(phrase, 0.02) << "the lose phrase on the failure screen";
    ExpectNoClipping(r);
}

TEST(SoundWav, RingsChimeWhenPassed)
{
    FlightSound r = Fly("rings", {{"mission", "FirstFlight"}, {"autopilot", true}, {"duration", 180}});
    ASSERT_EQ(r.wav.error, "");
    ASSERT_EQ(r.outcome.value("status", ""), "Complete") << r.outcome.dump();
    std::vector<double> rings = r.CountRises();
    ASSERT_EQ(rings.size(), 3u);
    for (double t : rings)
    {
        // The chime's second stroke, B6.
        double before = ToneLevel(Slice(r.mono, 48000, t - 0.35, t - 0.05), 48000, 1975.5);
        double after = ToneLevel(Slice(r.mono, 48000, t + 0.15, t + 0.45), 48000, 1975.5);
        EXPECT_GT(after, before * 5) << "ring at t=" << t;
    }
    ExpectNoClipping(r);
}

TEST(SoundWav, TheSameRunMixesTheSameSamples)
{
    // The clips are made on a worker while the run goes on; the mix must not depend on which
    // of them was ready first.
    json run = {{"mission", "FirstFlight"}, {"autopilot", true}, {"duration", 15}};
    FlightSound a = Fly("same-a", run), b = Fly("same-b", run);
    ASSERT_EQ(a.wav.error, "");
    ASSERT_GT(a.wav.Frames(), 48000u * 12);
    EXPECT_TRUE(a.wav.samples == b.wav.samples);
}

TEST(SoundWav, ASavedEffectsVolumeOfZeroIsDigitalSilence)
{
    FlightSound r = Fly("muted", {{"mission", "CoinTrail"}, {"autopilot", true}, {"duration", 15}},
                        {{"SoundVolume", 0}, {"MusicVolume", 1}});
    ASSERT_EQ(r.wav.error, "");
    ASSERT_NEAR(r.wav.Frames() / 48000.0, 15, 0.1);
    size_t loud = 0;
    for (int16_t s : r.wav.samples)
        loud += s != 0;
    EXPECT_EQ(loud, 0u) << "not one sample off zero, music included";
}
} // namespace sky::test
