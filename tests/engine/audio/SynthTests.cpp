// The synthesiser: recipes that are wrong say where, and recipes that are right sound as
// written (the pitch of a note, the length of a track, a loop without a seam).
#include <gtest/gtest.h>

#include "engine/audio/Synth.h"
#include "support/WavAnalysis.h"

namespace sky::test
{
namespace
{
// Wraps the rendered clip in a Wav to share its Mono conversion, so the analysis helpers work on
// it as they do on the mixer's output.
std::vector<float> Samples(const ClipData& d)
{
    Wav w;
    w.channels = d.channels;
    w.frequency = d.frequency;
    w.samples = d.samples;
    return w.Mono();
}

// Parses and renders in one go. A recipe that fails to parse is reported and yields an empty clip,
// so the null recipe is never dereferenced; ASSERT is no option in a function that returns a
// value.
ClipData Make(const std::string& text)
{
    Synth::Parsed p = Synth::ParseRecipe(text, "test.json");
    EXPECT_EQ(p.error, "");
    return p.recipe ? Synth::Render(*p.recipe) : ClipData{};
}
} // namespace

TEST(Synth, ABrokenRecipeNamesThePlaceAndWhatWasExpected)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {"{", "test.json: not valid JSON"},
        {R"({"length": 1, "layers": [{"wave": "hum"}]})", "test.json: layers[0].wave: expected sine, triangle"},
        {R"({"length": 1, "layers": [{"wave": "sine", "freq": -3}]})", "test.json: layers[0].freq: expected a number from 1 to 20000"},
        {R"({"length": 1, "layers": [{"wave": "sine", "colour": 1}]})", "test.json: layers[0]: unknown key \"colour\""},
        {R"({"length": 1, "voices": []})", "test.json: unknown key \"voices\""},
        {R"({"layers": [{"wave": "sine"}]})", "test.json: length: expected a length in seconds"},
        {R"({"length": 1})", "test.json: layers: expected at least one layer or track"},
        {R"({"instruments": {"a": {"layers": [{}]}}, "tracks": [{"instrument": "b", "notes": "C4"}]})", "test.json: tracks[0].instrument: no instrument named \"b\""},
        {R"({"instruments": {"a": {"layers": [{}]}}, "tracks": [{"instrument": "a", "notes": "C4 H4/2"}]})", "test.json: tracks[0].notes note 2 \"H4/2\": expected a note such as C4"},
        {R"({"instruments": {"a": {"layers": [{}]}}, "tracks": [{"instrument": "a", "notes": "C4/0"}]})", "test.json: tracks[0].notes note 1 \"C4/0\": expected a length in beats"},
        {R"({"length": 1, "loop": {"crossfade": 0.8}, "layers": [{}]})", "test.json: loop.crossfade: expected at most half"},
        {R"({"length": 500, "layers": [{}]})", "test.json: length: expected a number from 0.001 to 120"},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        Synth::Parsed p = Synth::ParseRecipe(c.text, "test.json");
        EXPECT_EQ(p.recipe, nullptr) << c.text;
        // rfind with position 0 matches only at the very start, so the message must begin with the
        // file and the place.
        EXPECT_EQ(p.error.rfind(c.message, 0), 0u) << c.text << "\n  gave: " << p.error;
    }
}

TEST(Synth, NotesSoundAtTheirPitchesAndTheTrackSetsTheLength)
{
    // At 120 beats a minute a beat lasts 0.5 s: A4 fills 0 to 1 s, the rest 1 to 1.5, E5 takes one
    // beat up to 2, and C4 runs to 3 at half velocity. The bar sign takes no time. The windows
    // below lie inside these spans, clear of the 0.01 s attack and release.
    ClipData d = Make(R"({"rate": 48000, "tempo": 120,
        "instruments": {"tone": {"layers": [{"wave": "sine", "attack": 0.01, "release": 0.01}]}},
        "tracks": [{"instrument": "tone", "notes": "A4/2 r/1 E5 | C4/2:0.5"}]})");
    ASSERT_EQ(d.frequency, 48000);
    std::vector<float> x = Samples(d);
    EXPECT_NEAR(x.size() / 48000.0, 3.0, 0.01) << "6 beats at 120 a minute";
    EXPECT_NEAR(Fundamental(Slice(x, 48000, 0.1, 0.9), 48000, 100, 2000), 440, 2);
    EXPECT_LT(Rms(Slice(x, 48000, 1.05, 1.45)), 0.01) << "the rest";
    EXPECT_NEAR(Fundamental(Slice(x, 48000, 1.6, 1.95), 48000, 100, 2000), 659.3, 3);
    EXPECT_NEAR(Fundamental(Slice(x, 48000, 2.1, 2.9), 48000, 100, 2000), 261.6, 2);
    // A ratio of two notes on the same instrument, so the instrument's overall loudness does not
    // matter.
    EXPECT_NEAR(ToneLevel(Slice(x, 48000, 2.1, 2.9), 48000, 261.6) / ToneLevel(Slice(x, 48000, 0.1, 0.9), 48000, 440),
                0.5, 0.05)
        << "velocity 0.5";
}

TEST(Synth, TheSameRecipeGivesTheSameSamples)
{
    const char* text = R"({"length": 0.5, "layers": [{"wave": "noise", "lowpass": 900,
        "pulses": {"rate": 45, "jitter": 0.4}}, {"wave": "pink", "gusts": {"depth": 0.5, "rates": [1, 2]}}]})";
    // The recipe is parsed and rendered afresh on each side. Noise, jitter and gusts must
    // therefore draw on a repeatable sequence, not on the clock or on state left by the previous
    // render.
    EXPECT_EQ(Make(text).samples, Make(text).samples);
}

TEST(Synth, ACrossfadedLoopHasNoSeam)
{
    ClipData d = Make(R"({"length": 2, "loop": {"crossfade": 0.3}, "layers": [
        {"wave": "saw", "freq": 45, "lowpass": 650}, {"wave": "noise", "lowpass": 900, "pulses": {"rate": 45}}]})");
    std::vector<float> x = Samples(d);
    // 2 s at 48000, the rate used when the recipe names none; the crossfade does not shorten the
    // clip.
    ASSERT_EQ(x.size(), 96000u);
    // Across the seam the signal moves no more than it does anywhere else.
    double biggestStep = 0;
    for (size_t i = 1; i < x.size(); ++i)
        biggestStep = std::max(biggestStep, double(std::fabs(x[i] - x[i - 1])));
    // In a loop the last sample is followed by the first, so this difference is the step across
    // the seam.
    EXPECT_LE(std::fabs(x.front() - x.back()), biggestStep * 1.2);
    EXPECT_NEAR(Fundamental(x, 48000, 20, 200), 45, 1);
}

TEST(Synth, ARecipeKnowsItsLengthBeforeItIsRendered)
{
    Synth::Parsed p = Synth::ParseRecipe(
        R"({"tempo": 90, "instruments": {"a": {"layers": [{}]}}, "tracks": [{"instrument": "a", "notes": "C4/3", "repeat": 4, "start": 6}]})",
        "t.json");
    ASSERT_EQ(p.error, "");
    // The length comes from parsing alone. The start counts in beats like the notes: 18 beats x 60
    // / 90 = 12 s.
    EXPECT_NEAR(p.length, 12.0f, 1e-4) << "(6 + 3 x 4) beats at 90 a minute";
}
} // namespace sky::test
