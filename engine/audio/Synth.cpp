/*
 * Turns a JSON recipe into 16-bit PCM in two stages. ParseRecipe reads the text into a Recipe,
 * checking ranges as it goes, and returns either the first problem found or a recipe with its
 * length settled. Render relies on those ranges: it adds the layers and then the notes of the
 * tracks into one float buffer, runs echo and reverb over it, folds the tail back for loops,
 * scales it and packs it. Noise is seeded from the recipe and a running count, so an uncancelled
 * render of the same recipe repeats itself.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <nlohmann/json.hpp>
#include <sstream>

namespace sky::Synth
{
namespace
{
using json = nlohmann::json;
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2 * kPi;
// Seconds. It also bounds the mix buffer: 120 s of stereo at 96000 Hz is 23,040,000 floats, about
// 92 MB, before any tail.
constexpr float kMaxLength = 120.0f;

enum class Wave
{
    Sine,
    Triangle,
    Saw,
    Square,
    Pulse,
    Noise,
    Pink,
    Brown
};
// Must stay in the order of Wave: ReadLayer casts the index found here, so "saw" at index 2
// becomes Wave::Saw.
const char* const kWaveNames[] = {"sine", "triangle", "saw", "square", "pulse", "noise", "pink", "brown"};

// One oscillator or noise voice with its envelope, filters and modulation. Times are in seconds
// and frequencies in Hz. A zero in `to`, a filter frequency, a depth or pulseRate switches that
// feature off, which is why the reader's lower limits for the frequencies are above zero.
struct Layer
{
    Wave wave = Wave::Sine;
    float freq = 440, to = 0;
    // A length of -1 means none was given: a plain layer then runs to the end of the buffer, and
    // an instrument's layer lasts as long as its note.
    float start = 0, length = -1;
    float gain = 1, pan = 0;
    float attack = 0.002f, decay = 0, sustain = 1, release = 0.01f;
    std::vector<float> harmonics;
    float duty = 0.5f;
    float vibRate = 0, vibCents = 0;
    float tremRate = 0, tremDepth = 0;
    float lowpass = 0, lowpassTo = 0, highpass = 0, bandFreq = 0, bandQ = 1;
    float pulseRate = 0, pulseDecay = 0.3f, pulseJitter = 0;
    float gustDepth = 0;
    std::vector<float> gustRates;
    uint32_t seed = 1;
    // In instruments.
    float ratio = 1, toRatio = 0;
    // Plays at `freq` and `to` whatever the note, so the two ratios are ignored.
    bool fixed = false;
};

struct Note
{
    float beat = 0;  // start
    float beats = 1; // length
    // The notes of a chord, sounded together. ReadNotes does not store a rest, so a stored note
    // has at least one.
    std::vector<float> freqs;
    float velocity = 1;
};

struct Track
{
    std::string instrument;
    std::vector<Note> notes;
    float gain = 1, pan = 0;
};
} // namespace

struct Recipe
{
    int rate = 48000;
    int channels = 1;
    // 0 means not given, until ParseRecipe derives it from the tracks or layers.
    float length = 0;
    float gain = 1;
    float tempo = 120;
    std::vector<Layer> layers;
    std::map<std::string, std::vector<Layer>> instruments;
    std::vector<Track> tracks;
    float echoDelay = 0, echoFeedback = 0, echoMix = 0;
    float reverbTime = 0, reverbMix = 0;
    float crossfade = 0;
    // When both are set, Render follows wrap and ignores crossfade.
    bool wrap = false;
    float normalize = 0;
};

namespace
{
// Reading a recipe: every problem names its place in the file.
struct Reader
{
    std::string source;
    std::string error;

    // Keeps the first problem only, and returns false so that a caller can return it directly and
    // the && chains stop there.
    bool Fail(const std::string& place, const std::string& what)
    {
        if (error.empty())
            error = source + ": " + place + ": " + what;
        return false;
    }
    // A missing key counts as success and leaves the default in `out`, which is written only once
    // the value has passed.
    bool Number(const json& j, const char* key, const std::string& place, float& out, float lo, float hi)
    {
        if (!j.contains(key))
            return true;
        const json& v = j[key];
        // Top-level keys are passed as their own place, so the message says "rate" and not
        // "rate.rate"; a layer's gain reads "layers[0].gain".
        std::string at = place.empty() || place == key ? std::string(key) : place + "." + key;
        if (!v.is_number())
            return Fail(at, "expected a number");
        float f = v.get<float>();
        // Written as a negated test so that NaN, which fails both comparisons, is refused too.
        if (!(f >= lo && f <= hi))
        {
            std::ostringstream s;
            s << "expected a number from " << lo << " to " << hi;
            return Fail(at, s.str());
        }
        out = f;
        return true;
    }
    bool Pair(const json& j, const char* key, const std::string& place, float& a, float& b)
    {
        if (!j.contains(key))
            return true;
        const json& v = j[key];
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            return Fail(place + "." + key, "expected two numbers [a, b]");
        a = v[0].get<float>();
        b = v[1].get<float>();
        // The second number is only checked for being finite; a caller with a tighter limit, such
        // as bandpass, tests it afterwards.
        if (!std::isfinite(a) || !std::isfinite(b) || a < 0)
            return Fail(place + "." + key, "expected two finite numbers, the first 0 or more");
        return true;
    }
    bool Numbers(const json& j, const char* key, const std::string& place, std::vector<float>& out)
    {
        if (!j.contains(key))
            return true;
        const json& v = j[key];
        // The limit also bounds the work in RenderLayer, which walks the harmonics and gust rates
        // for each sample.
        if (!v.is_array() || v.size() > 64)
            return Fail(place + "." + key, "expected a list of at most 64 numbers");
        out.clear();
        for (const json& e : v)
        {
            if (!e.is_number() || !std::isfinite(e.get<float>()))
                return Fail(place + "." + key, "expected a list of numbers");
            out.push_back(e.get<float>());
        }
        return true;
    }

    bool ReadLayer(const json& j, const std::string& place, Layer& l, bool instrument)
    {
        // An unlisted key is an error, so a misspelt one is reported instead of leaving the
        // default in force. A new key has to be added here as well as read below.
        static const char* known[] = {"wave",    "freq",    "to",        "start",    "length",    "gain",   "pan",
                                      "attack",  "decay",   "sustain",   "release",  "harmonics", "duty",   "vibrato",
                                      "tremolo", "lowpass", "lowpassTo", "highpass", "bandpass",  "pulses", "gusts",
                                      "seed",    "ratio",   "toRatio",   "fixed"};
        if (!j.is_object())
            return Fail(place, "expected a layer object {\"wave\": ..., ...}");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }) ==
                std::end(known))
                return Fail(place, "unknown key \"" + it.key() + "\"");
        if (j.contains("wave"))
        {
            if (!j["wave"].is_string())
                return Fail(place + ".wave", "expected a wave name");
            std::string w = j["wave"].get<std::string>();
            auto it = std::find(std::begin(kWaveNames), std::end(kWaveNames), w);
            if (it == std::end(kWaveNames))
                return Fail(place + ".wave",
                            "expected sine, triangle, saw, square, pulse, noise, pink or brown, not \"" + w + "\"");
            l.wave = static_cast<Wave>(it - std::begin(kWaveNames));
        }
        // The lower limits matter to the renderer: frequencies are divided by and raised to powers
        // there, so zero must not come through.
        bool ok =
            Number(j, "freq", place, l.freq, 1, 20000) && Number(j, "to", place, l.to, 1, 20000) &&
            Number(j, "start", place, l.start, 0, kMaxLength) &&
            Number(j, "length", place, l.length, 0.001f, kMaxLength) && Number(j, "gain", place, l.gain, 0, 4) &&
            Number(j, "pan", place, l.pan, -1, 1) && Number(j, "attack", place, l.attack, 0, 30) &&
            Number(j, "decay", place, l.decay, 0, 30) && Number(j, "sustain", place, l.sustain, 0, 1) &&
            Number(j, "release", place, l.release, 0, 30) && Numbers(j, "harmonics", place, l.harmonics) &&
            Number(j, "duty", place, l.duty, 0.01f, 0.99f) && Pair(j, "vibrato", place, l.vibRate, l.vibCents) &&
            Pair(j, "tremolo", place, l.tremRate, l.tremDepth) && Number(j, "lowpass", place, l.lowpass, 10, 24000) &&
            Number(j, "lowpassTo", place, l.lowpassTo, 10, 24000) &&
            Number(j, "highpass", place, l.highpass, 1, 24000) && Pair(j, "bandpass", place, l.bandFreq, l.bandQ) &&
            Number(j, "ratio", place, l.ratio, 0.01f, 64) && Number(j, "toRatio", place, l.toRatio, 0.01f, 64);
        if (!ok)
            return false;
        // Biquad::Set divides by Q, and a frequency of 0 would mean no filter. The key is tested
        // first because the default frequency is 0.
        if (j.contains("bandpass") && (l.bandFreq < 10 || l.bandQ <= 0.05f))
            return Fail(place + ".bandpass", "expected [Hz of 10 or more, Q above 0.05]");
        if (j.contains("pulses"))
        {
            const json& p = j["pulses"];
            if (!p.is_object() || !p.contains("rate"))
                return Fail(place + ".pulses", "expected {\"rate\": Hz, \"decay\": 0..1, \"jitter\": 0..1}");
            // RenderLayer divides by the decay, hence its minimum above zero.
            if (!Number(p, "rate", place + ".pulses", l.pulseRate, 0.1f, 2000) ||
                !Number(p, "decay", place + ".pulses", l.pulseDecay, 0.01f, 4) ||
                !Number(p, "jitter", place + ".pulses", l.pulseJitter, 0, 1))
                return false;
        }
        if (j.contains("gusts"))
        {
            const json& g = j["gusts"];
            if (!g.is_object())
                return Fail(place + ".gusts", "expected {\"depth\": 0..1, \"rates\": [cycles per clip, ...]}");
            if (!Number(g, "depth", place + ".gusts", l.gustDepth, 0, 1) ||
                !Numbers(g, "rates", place + ".gusts", l.gustRates))
                return false;
        }
        if (j.contains("seed"))
        {
            if (!j["seed"].is_number_integer() || j["seed"].get<int64_t>() < 0)
                return Fail(place + ".seed", "expected a whole number of 0 or more");
            // Only the low 32 bits are kept, so 4294967297 acts as 1.
            l.seed = static_cast<uint32_t>(j["seed"].get<int64_t>());
        }
        if (j.contains("fixed"))
        {
            if (!j["fixed"].is_boolean())
                return Fail(place + ".fixed", "expected true or false");
            l.fixed = j["fixed"].get<bool>();
        }
        (void)instrument;
        return true;
    }

    // "A3/2 C4:0.6 [A3,C4,E4]/4 r | ..." from beat `at`; returns the beats the line lasts.
    bool ReadNotes(const std::string& text, const std::string& place, int transpose, std::vector<Note>& out,
                   float& beats)
    {
        // Tokens are split at white space, so a chord has to be written without spaces after its
        // commas.
        std::istringstream in(text);
        std::string tok;
        float at = 0;
        int index = 0;
        while (in >> tok)
        {
            ++index;
            // A bar line takes no time, but it does count in the note number of error messages.
            if (tok == "|")
                continue;
            std::string where = place + " note " + std::to_string(index) + " \"" + tok + "\"";
            Note n;
            n.beat = at;
            std::string head = tok;
            // The velocity is cut off before the length, so the order is fixed: "A3/2:0.6" is two
            // beats at 0.6, while "A3:0.6/2" fails because "0.6/2" is not a number.
            size_t colon = head.find(':');
            if (colon != std::string::npos)
            {
                char* end = nullptr;
                std::string v = head.substr(colon + 1);
                n.velocity = std::strtof(v.c_str(), &end);
                if (v.empty() || *end || !(n.velocity >= 0 && n.velocity <= 2))
                    return Fail(where, "expected a velocity from 0 to 2 after ':'");
                head = head.substr(0, colon);
            }
            size_t slash = head.find('/');
            if (slash != std::string::npos)
            {
                char* end = nullptr;
                std::string v = head.substr(slash + 1);
                n.beats = std::strtof(v.c_str(), &end);
                // *end refuses trailing characters, and the negated range refuses NaN.
                if (v.empty() || *end || !(n.beats > 0 && n.beats <= 64))
                    return Fail(where, "expected a length in beats (more than 0, at most 64) after '/'");
                head = head.substr(0, slash);
            }
            std::vector<std::string> names;
            if (!head.empty() && head.front() == '[')
            {
                // This also stops a lone "[", for which size() - 2 below would wrap around.
                if (head.back() != ']')
                    return Fail(where, "expected a chord [C4,E4,G4]");
                std::string inner = head.substr(1, head.size() - 2);
                std::istringstream cs(inner);
                std::string part;
                while (std::getline(cs, part, ','))
                    names.push_back(part);
            }
            else
                names.push_back(head);
            for (const std::string& name : names)
            {
                if (name == "r")
                    continue;
                float f = 0;
                if (!NoteFrequency(name, transpose, f))
                    return Fail(where, "expected a note such as C4, F#3 or Bb2, or r for a rest");
                n.freqs.push_back(f);
            }
            at += n.beats;
            if (!n.freqs.empty())
                out.push_back(n);
        }
        beats = at;
        return true;
    }

    static bool NoteFrequency(const std::string& name, int transpose, float& f)
    {
        // Semitones above C, because octave numbers change at C and not at A.
        static const int semis[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
        if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
            return false;
        int semi = semis[name[0] - 'A'];
        size_t i = 1;
        if (name[i] == '#')
            ++semi, ++i;
        else if (name[i] == 'b')
            --semi, ++i;
        // Without this test "C#" would pass as octave 0, since strtol gives 0 for an empty string.
        if (i >= name.size())
            return false;
        char* end = nullptr;
        long octave = std::strtol(name.c_str() + i, &end, 10);
        if (*end || octave < 0 || octave > 8)
            return false;
        // A4 is 12 * 5 + 9 = 69, which the next line turns into 440 Hz; C4 is 60, about 261.6 Hz.
        // Flats may cross the octave: Cb4 is 59, the same as B3.
        int midi = 12 * (static_cast<int>(octave) + 1) + semi + transpose;
        f = 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
        return true;
    }
};

} // namespace

// Sections are read only while `ok` holds, so the first error stands. Instruments come before
// tracks because a track's instrument is looked up as it is read.
Parsed ParseRecipe(const std::string& text, const std::string& source)
{
    Parsed p;
    Reader r{source, {}};
    // No callback, no exceptions, and comments in the text are allowed. Bad input comes back as a
    // discarded value.
    json j = json::parse(text, nullptr, false, true);
    if (j.is_discarded())
    {
        p.error = source + ": not valid JSON";
        return p;
    }
    if (!j.is_object())
    {
        p.error = source + ": expected an object {\"length\": ..., \"layers\": [...]}";
        return p;
    }
    static const char* known[] = {"rate",   "channels", "length", "gain", "tempo",     "layers",     "instruments",
                                  "tracks", "echo",     "reverb", "loop", "normalize", "description"};
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }) ==
            std::end(known))
        {
            p.error = source + ": unknown key \"" + it.key() + "\"";
            return p;
        }
    auto rec = std::make_shared<Recipe>();
    Recipe& R = *rec;
    float rate = 48000, channels = 1;
    bool ok = r.Number(j, "rate", "rate", rate, 8000, 96000) && r.Number(j, "channels", "channels", channels, 1, 2) &&
              r.Number(j, "length", "length", R.length, 0.001f, kMaxLength) &&
              r.Number(j, "gain", "gain", R.gain, 0, 8) && r.Number(j, "tempo", "tempo", R.tempo, 20, 400) &&
              r.Number(j, "normalize", "normalize", R.normalize, 0, 1);
    R.rate = static_cast<int>(rate);
    // The count is read as a float, so fractions are settled here: 1.4 gives mono, 1.5 gives
    // stereo.
    R.channels = channels >= 1.5f ? 2 : 1;
    if (ok && j.contains("layers"))
    {
        if (!j["layers"].is_array())
            ok = r.Fail("layers", "expected a list of layers");
        for (size_t i = 0; ok && i < j["layers"].size(); ++i)
        {
            Layer l;
            // The default differs by position, so noise layers without a seed of their own start
            // from different values. ReadLayer overwrites it when the key is present.
            l.seed = static_cast<uint32_t>(i + 1);
            ok = r.ReadLayer(j["layers"][i], "layers[" + std::to_string(i) + "]", l, false);
            R.layers.push_back(l);
        }
    }
    if (ok && j.contains("instruments"))
    {
        const json& ins = j["instruments"];
        if (!ins.is_object())
            ok = r.Fail("instruments", "expected {\"name\": {\"layers\": [...]}, ...}");
        for (auto it = ins.begin(); ok && it != ins.end(); ++it)
        {
            std::string place = "instruments." + it.key();
            if (!it->is_object() || !it->contains("layers") || !(*it)["layers"].is_array())
            {
                ok = r.Fail(place, "expected {\"layers\": [...]}");
                break;
            }
            std::vector<Layer>& layers = R.instruments[it.key()];
            for (size_t i = 0; ok && i < (*it)["layers"].size(); ++i)
            {
                Layer l;
                l.seed = static_cast<uint32_t>(i + 1);
                ok = r.ReadLayer((*it)["layers"][i], place + ".layers[" + std::to_string(i) + "]", l, true);
                layers.push_back(l);
            }
        }
    }
    float tracksEnd = 0;
    if (ok && j.contains("tracks"))
    {
        const json& tr = j["tracks"];
        if (!tr.is_array())
            ok = r.Fail("tracks", "expected a list of tracks");
        for (size_t i = 0; ok && i < tr.size(); ++i)
        {
            std::string place = "tracks[" + std::to_string(i) + "]";
            const json& t = tr[i];
            if (!t.is_object() || !t.contains("instrument") || !t["instrument"].is_string() || !t.contains("notes") ||
                !t["notes"].is_string())
            {
                ok = r.Fail(place, "expected {\"instrument\": name, \"notes\": \"C4 E4 G4/2 ...\"}");
                break;
            }
            Track track;
            track.instrument = t["instrument"].get<std::string>();
            // Render fetches the instrument with at(), which would throw on an unknown name.
            if (!R.instruments.count(track.instrument))
            {
                ok = r.Fail(place + ".instrument", "no instrument named \"" + track.instrument + "\"");
                break;
            }
            float start = 0, repeat = 1, transpose = 0;
            ok = r.Number(t, "start", place, start, 0, 10000) && r.Number(t, "repeat", place, repeat, 1, 256) &&
                 r.Number(t, "gain", place, track.gain, 0, 4) && r.Number(t, "pan", place, track.pan, -1, 1) &&
                 r.Number(t, "transpose", place, transpose, -48, 48);
            if (!ok)
                break;
            std::vector<Note> line;
            float beats = 0;
            // The transposition loses its fraction here, as the repeat count does below: 1.7
            // semitones become 1.
            ok = r.ReadNotes(t["notes"].get<std::string>(), place + ".notes", static_cast<int>(transpose), line, beats);
            int times = static_cast<int>(repeat);
            for (int k = 0; ok && k < times; ++k)
                for (Note n : line)
                {
                    // Each repeat is shifted by the whole line, rests included: with start 4 and a
                    // line of 8 beats, the note at beat 1 lands at beat 21 on the third pass (k =
                    // 2).
                    n.beat += start + k * beats;
                    track.notes.push_back(n);
                }
            // The end of the written beats in seconds, without release: 16 beats played twice from
            // 0 at tempo 120 last 16 s.
            tracksEnd = std::max(tracksEnd, (start + beats * times) * 60.0f / R.tempo);
            R.tracks.push_back(std::move(track));
        }
    }
    if (ok && j.contains("echo"))
    {
        const json& e = j["echo"];
        if (!e.is_object())
            ok = r.Fail("echo", "expected {\"delay\": s, \"feedback\": 0..0.9, \"mix\": 0..1}");
        else
            ok = r.Number(e, "delay", "echo", R.echoDelay, 0.01f, 2) &&
                 r.Number(e, "feedback", "echo", R.echoFeedback, 0, 0.9f) &&
                 r.Number(e, "mix", "echo", R.echoMix, 0, 1);
    }
    if (ok && j.contains("reverb"))
    {
        const json& e = j["reverb"];
        if (!e.is_object())
            ok = r.Fail("reverb", "expected {\"time\": s, \"mix\": 0..1}");
        else
            ok = r.Number(e, "time", "reverb", R.reverbTime, 0.05f, 10) &&
                 r.Number(e, "mix", "reverb", R.reverbMix, 0, 1);
    }
    if (ok && j.contains("loop"))
    {
        const json& e = j["loop"];
        if (!e.is_object())
            ok = r.Fail("loop", "expected {\"crossfade\": seconds} or {\"wrap\": true}");
        else
        {
            ok = r.Number(e, "crossfade", "loop", R.crossfade, 0.001f, 10);
            if (ok && e.contains("wrap"))
            {
                if (!e["wrap"].is_boolean())
                    ok = r.Fail("loop.wrap", "expected true or false");
                else
                    R.wrap = e["wrap"].get<bool>();
            }
        }
    }
    if (ok && R.length <= 0)
    {
        // Tracks decide the length when there are any. Otherwise the layer that ends last does:
        // start 0.5 and length 1.5 give 2 s. A layer without its own length adds nothing.
        R.length = tracksEnd;
        if (R.tracks.empty())
            for (const Layer& l : R.layers)
                R.length = std::max(R.length, l.length > 0 ? l.start + l.length : 0.0f);
        // Number checked only a length that was written out; a derived one is checked here against
        // the same maximum.
        if (!(R.length > 0))
            ok = r.Fail("length", "expected a length in seconds (the layers or tracks give none)");
        else if (R.length > kMaxLength)
            ok = r.Fail("length", "the clip would last more than 120 seconds");
    }
    if (ok && R.layers.empty() && R.tracks.empty())
        ok = r.Fail("layers", "expected at least one layer or track");
    if (ok && R.crossfade * 2 > R.length)
        ok = r.Fail("loop.crossfade", "expected at most half the clip's length");
    if (!ok)
    {
        p.error = r.error;
        return p;
    }
    // The caller gets the format and length before anything is rendered, so these must match what
    // Render will produce.
    p.channels = R.channels;
    p.frequency = R.rate;
    p.length = R.length;
    p.recipe = rec;
    return p;
}

namespace
{
struct Rng
{
    uint32_t s;
    // Multiplying spreads neighbouring seeds apart, and one value is drawn and dropped before use.
    // Unsigned 32-bit arithmetic wraps the same way everywhere, so a seed gives the same sequence
    // on each platform.
    explicit Rng(uint32_t seed) : s(seed * 2654435761u + 0x9e3779b9u) { Next(); }
    uint32_t Next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, just
    // below 1.
    float Uniform() { return (Next() >> 8) * (1.0f / 16777216.0f); } // 0..1
    float Signed() { return Uniform() * 2 - 1; }
};

// A biquad of the usual cookbook shapes.
struct Biquad
{
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    // The filter's memory. Set leaves it alone, so the cutoff can be moved while the filter runs
    // without restarting it.
    float z1 = 0, z2 = 0;
    enum Kind
    {
        Low,
        High,
        Band
    };
    void Set(Kind k, float freq, float q, float rate)
    {
        // Keeps the frequency below half the sample rate, where the formulas stop working: at 8000
        // Hz, a cutoff of 24000 becomes 3600.
        freq = std::clamp(freq, 10.0f, rate * 0.45f);
        float w = kTwoPi * freq / rate, c = std::cos(w), s = std::sin(w), alpha = s / (2 * q);
        float a0 = 1 + alpha;
        switch (k)
        {
        case Low: b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2; break;
        case High: b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2; break;
        case Band: b0 = alpha, b1 = 0, b2 = -alpha; break;
        }
        a1 = -2 * c;
        a2 = 1 - alpha;
        // Scaled so that a0 is 1, which Run takes for granted.
        b0 /= a0, b1 /= a0, b2 /= a0, a1 /= a0, a2 /= a0;
    }
    float Run(float x)
    {
        float y = b0 * x + z1;
        // Uses z2 from the previous sample, so it has to come before z2 is updated.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// Rounds off a waveform's jump within one sample either side of the phase wrap, which reduces
// aliasing. `t` is the phase from 0 to 1 and `dt` its step per sample. At t = 0 it returns -1, so
// the saw gives 0 - 1 + 1 = 0, midway between its ends.
float PolyBlep(float t, float dt)
{
    if (t < dt)
    {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt)
    {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Gain at `t` seconds into a voice lasting `total` seconds, release included. With attack 0 the
// first branch is never taken, so nothing is divided by zero.
float Envelope(const Layer& l, float t, float total)
{
    // The decay covers all but a thousandth of the way to the sustain level in `decay` seconds:
    // sustain 0.5 has reached 0.5005 by then.
    float e;
    if (t < l.attack)
        e = t / l.attack;
    else if (l.decay > 0)
        e = l.sustain + (1 - l.sustain) * std::pow(0.001f, (t - l.attack) / l.decay);
    else
        e = l.sustain;
    float relStart = total - l.release;
    // The release multiplies what the other stages give, so it also works when it starts during
    // the attack. With total 1 and release 0.2, the factor at 0.9 s is 0.5.
    if (l.release > 0 && t > relStart)
        e *= std::max(0.0f, (total - t) / l.release);
    return e;
}

// The clip being mixed: interleaved floats in one block from calloc, so that the finished
// clip can be packed to 16 bits in place and the block shrunk (realloc) before it is copied out:
// the music's mix never needs room for a second copy of itself.
struct Bus
{
    // Zeroed memory matters because layers are added to it. An empty bus still asks for one
    // element, so a null pointer can only mean that memory ran out.
    explicit Bus(size_t count) : data(static_cast<float*>(std::calloc(count ? count : 1, sizeof(float)))), n(count)
    {
        if (!data)
            throw std::bad_alloc();
    }
    // The block must come from the malloc family, and copying is disabled so that it is freed
    // once.
    ~Bus() { std::free(data); }
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;
    size_t size() const { return n; }
    float& operator[](size_t i) { return data[i]; }
    float* data;
    size_t n;
};

// Renders one layer into `out` (interleaved, `channels`) from sample `first` for `count`
// samples, at base frequency `freq` (glide to `to` if > 0).
void RenderLayer(const Layer& l, float freq, float to, float velocity, float pan, float clipLength, int rate,
                 int channels, size_t first, size_t count, uint32_t seed, Bus& out)
{
    Rng rng(seed);
    // Taken from the requested count even when the buffer ends sooner, so a voice cut off by the
    // end keeps the shape of its envelope and glides.
    float total = count / static_cast<float>(rate);
    float dt = 1.0f / rate;
    float phase = 0, pulsePhase = 0, pulseAmp = 1;
    float pink[7] = {0, 0, 0, 0, 0, 0, 0};
    float brown = 0;
    Biquad lp, hp, bp;
    bool useLp = l.lowpass > 0, useHp = l.highpass > 0, useBp = l.bandFreq > 0;
    if (useHp)
        hp.Set(Biquad::High, l.highpass, 0.707f, static_cast<float>(rate));
    if (useBp)
        bp.Set(Biquad::Band, l.bandFreq, l.bandQ, static_cast<float>(rate));
    float gl = 1, gr = 1;
    if (channels == 2)
    {
        // Constant-power panning scaled to 1 in the middle: pan 0 gives both sides 1, and pan -1
        // gives 1.414 on the left and 0 on the right.
        float a = (std::clamp(pan, -1.0f, 1.0f) + 1) * kPi / 4;
        gl = std::cos(a) * 1.41421356f;
        gr = std::sin(a) * 1.41421356f;
    }
    std::vector<float> gustPhase;
    // These draws come from the generator the noise uses, so changing the number of gust rates
    // changes the noise as well.
    for (size_t i = 0; i < l.gustRates.size(); ++i)
        gustPhase.push_back(rng.Uniform() * kTwoPi);
    float amp = l.gain * velocity;
    for (size_t i = 0; i < count; ++i)
    {
        size_t n = first + i;
        // Anything past the buffer is dropped: a note's release is cut at the end of the clip
        // unless a loop setting added a tail.
        if (n * channels >= out.size())
            break;
        float t = i * dt;
        float f = freq;
        // The glide moves by equal musical intervals in equal times: from 440 to 880 Hz it passes
        // about 622 Hz halfway.
        if (to > 0)
            f = freq * std::pow(to / freq, std::min(1.0f, t / total));
        // 1200 cents are an octave, so a depth of 100 swings a semitone up and down.
        if (l.vibCents > 0)
            f *= std::pow(2.0f, l.vibCents / 1200.0f * std::sin(kTwoPi * l.vibRate * t));
        // The coefficients are costly to compute, so they follow the sweep once every 32 samples.
        // The step at i = 0 sets them before the first Run.
        if (useLp && (i % 32) == 0)
        {
            float cut = l.lowpass;
            if (l.lowpassTo > 0)
                cut = l.lowpass * std::pow(l.lowpassTo / l.lowpass, std::min(1.0f, t / total));
            lp.Set(Biquad::Low, cut, 0.707f, static_cast<float>(rate));
        }
        // Phase is counted in cycles: 480 Hz at a rate of 48000 moves it by 0.01 per sample.
        float inc = f * dt;
        float x = 0;
        switch (l.wave)
        {
        case Wave::Sine:
            // The first entry is the fundamental. Partials at or above 0.45 of the rate are left
            // out so they do not alias: at 48000 Hz the limit is 21600, so a 5000 Hz tone keeps
            // four.
            if (l.harmonics.empty())
                x = std::sin(kTwoPi * phase);
            else
                for (size_t h = 0; h < l.harmonics.size(); ++h)
                    if (f * (h + 1) < rate * 0.45f)
                        x += l.harmonics[h] * std::sin(kTwoPi * phase * static_cast<float>(h + 1));
            break;
        case Wave::Triangle: x = 4 * std::fabs(phase - 0.5f) - 1; break;
        case Wave::Saw: x = 2 * phase - 1 - PolyBlep(phase, inc); break;
        case Wave::Square:
        case Wave::Pulse:
        {
            float d = l.wave == Wave::Square ? 0.5f : l.duty;
            x = phase < d ? 1.0f : -1.0f;
            x += PolyBlep(phase, inc);
            // The phase measured from the falling edge at `d`, so the same smoothing applies to
            // it: with d = 0.25, phase 0.3 becomes 0.05 and phase 0.2 becomes 0.95.
            float p2 = phase - d + (phase < d ? 1.0f : 0.0f);
            x -= PolyBlep(p2, inc);
            break;
        }
        case Wave::Noise: x = rng.Signed(); break;
        case Wave::Pink:
        {
            float w = rng.Signed();
            // Adds up white noise smoothed at different speeds, giving a spectrum that falls
            // towards high frequencies.
            pink[0] = 0.99886f * pink[0] + w * 0.0555179f;
            pink[1] = 0.99332f * pink[1] + w * 0.0750759f;
            pink[2] = 0.96900f * pink[2] + w * 0.1538520f;
            pink[3] = 0.86650f * pink[3] + w * 0.3104856f;
            pink[4] = 0.55000f * pink[4] + w * 0.5329522f;
            pink[5] = -0.7616f * pink[5] - w * 0.0168980f;
            x = (pink[0] + pink[1] + pink[2] + pink[3] + pink[4] + pink[5] + pink[6] + w * 0.5362f) * 0.2f;
            // Set after the sum, so it contributes the previous sample's noise.
            pink[6] = w * 0.115926f;
            break;
        }
        case Wave::Brown:
            // Running sum of white noise; the factor 0.998 pulls it back towards zero so that it
            // cannot drift without limit.
            brown = (brown + 0.02f * rng.Signed()) * 0.998f;
            x = brown * 3.5f;
            break;
        }
        phase += inc;
        // The waveforms need a phase from 0 to 1, and a small value keeps its float precision over
        // a long clip.
        phase -= std::floor(phase);
        // The filters come before the gains, so the envelope shapes the filtered sound and does
        // not excite the filters itself.
        if (useHp)
            x = hp.Run(x);
        if (useBp)
            x = bp.Run(x);
        if (useLp)
            x = lp.Run(x);
        float g = Envelope(l, t, total) * amp;
        // Repeats a short decay pulseRate times a second. The decay is measured in cycles: with
        // 0.3, the level is down to about 0.37 when the phase reaches 0.3, apart from the opening
        // ramp.
        if (l.pulseRate > 0)
        {
            float before = pulsePhase;
            pulsePhase += l.pulseRate * dt;
            if (pulsePhase >= 1)
            {
                pulsePhase -= std::floor(pulsePhase);
                // Each new pulse draws a strength between 1 - jitter and 1; the first one is at
                // full strength.
                pulseAmp = 1 - l.pulseJitter * rng.Uniform();
            }
            (void)before;
            // Each pulse rises from zero over the first 4% of its cycle, which softens the click
            // at the restart.
            float attack = std::min(1.0f, pulsePhase / 0.04f);
            g *= attack * std::exp(-pulsePhase / l.pulseDecay) * pulseAmp;
        }
        if (l.tremDepth > 0)
            g *= 1 - l.tremDepth * (0.5f + 0.5f * std::sin(kTwoPi * l.tremRate * t));
        if (l.gustDepth > 0 && !l.gustRates.empty())
        {
            float s = 0;
            // Position in the clip, not in the layer. Gust rates that are whole numbers complete
            // their cycles at the clip's end, so the swell joins up when it loops.
            float tc = (n / static_cast<float>(rate)) / clipLength;
            for (size_t k = 0; k < l.gustRates.size(); ++k)
                s += std::sin(kTwoPi * l.gustRates[k] * tc + gustPhase[k]);
            s /= static_cast<float>(l.gustRates.size());
            // Ranges from 1 - depth up to 1, so gusts only ever lower the level.
            g *= 1 - l.gustDepth + l.gustDepth * (0.5f + 0.5f * s);
        }
        float y = x * g;
        if (channels == 2)
        {
            out[n * 2] += y * gl;
            out[n * 2 + 1] += y * gr;
        }
        else
            out[n] += y;
    }
}

// A small room: four damped combs and two all-passes per channel. The combs read only their
// own channel, so each channel is run through them sample by sample and mixed back in place.
void Reverb(Bus& buf, int channels, int rate, float time, float mix)
{
    static const float combMs[] = {29.7f, 37.1f, 41.1f, 43.7f};
    static const float allMs[] = {5.0f, 1.7f};
    size_t frames = buf.size() / channels;
    for (int c = 0; c < channels; ++c)
    {
        // The second channel's delays are 3.7% longer, so the two sides differ and the room sounds
        // wide.
        float spread = c == 0 ? 1.0f : 1.037f;
        struct Comb
        {
            std::vector<float> line;
            float g = 0, damp = 0;
            size_t k = 0;
        } combs[4];
        for (int j = 0; j < 4; ++j)
        {
            // 29.7 ms at 48000 Hz is 1425 samples. The minimum of 1 keeps the ring index valid.
            size_t d = std::max<size_t>(1, static_cast<size_t>(combMs[j] * spread * rate / 1000));
            // Chosen so that a sound going round the comb falls by 60 dB in `time` seconds: a 0.03
            // s line with time 1.5 gets 10^-0.06, about 0.87.
            combs[j].g = std::pow(10.0f, -3.0f * (d / static_cast<float>(rate)) / time);
            combs[j].line.assign(d, 0.0f);
        }
        struct AllPass
        {
            std::vector<float> line;
            size_t k = 0;
        } passes[2];
        for (int j = 0; j < 2; ++j)
            passes[j].line.assign(std::max<size_t>(1, static_cast<size_t>(allMs[j] * spread * rate / 1000)), 0.0f);
        for (size_t i = 0; i < frames; ++i)
        {
            float dry = buf[i * channels + c];
            float wet = 0;
            for (Comb& cb : combs)
            {
                float y = cb.line[cb.k];
                // A gentle low-pass inside the loop, so high frequencies die away sooner than low
                // ones.
                cb.damp = y * 0.7f + cb.damp * 0.3f;
                cb.line[cb.k] = dry + cb.damp * cb.g;
                wet += y * 0.25f;
                if (++cb.k == cb.line.size())
                    cb.k = 0;
            }
            for (AllPass& ap : passes)
            {
                // The all-passes leave the balance of frequencies alone but spread each echo in
                // time, which thickens the four combs' output.
                float y = ap.line[ap.k] - 0.5f * wet;
                ap.line[ap.k] = wet + 0.5f * y;
                wet = y;
                if (++ap.k == ap.line.size())
                    ap.k = 0;
            }
            // Half of the dry sound remains even at mix 1.
            buf[i * channels + c] = dry * (1 - mix * 0.5f) + wet * mix;
        }
    }
}

// The echo looks back d samples (one more or less across sides): rings of that length hold the
// dry and the wet signal, so the clip is mixed in place.
void Echo(Bus& buf, int channels, int rate, float delay, float feedback, float mix)
{
    // Counted in interleaved samples and a multiple of the channel count: 0.25 s of 48000 Hz
    // stereo is 24000. In stereo it is therefore even, which the side swap below depends on.
    size_t d = static_cast<size_t>(delay * rate) * channels;
    // An echo that would start at or after the end of the buffer cannot be heard.
    if (d == 0 || d >= buf.size())
        return;
    // The swap can reach back d + 1 samples: with d = 4, sample 5 reads sample 0, which a ring of
    // 6 still holds.
    const size_t n = d + 2;
    std::vector<float> dry(n, 0.0f), wet(n, 0.0f);
    for (size_t i = 0; i < buf.size(); ++i)
    {
        float w = 0;
        if (i >= d)
        {
            // Stereo echoes cross sides, so repeats bounce left and right.
            size_t src = i - d;
            if (channels == 2)
                src = (src % 2 == 0) ? src + 1 : src - 1;
            // Each repeat is the last one times the feedback: mix 0.4 and feedback 0.5 give 0.4,
            // 0.2, 0.1.
            w = dry[src % n] + wet[src % n] * feedback;
        }
        // Saved before the echo is added to buf[i]; otherwise the output would feed back at the
        // wrong strength.
        dry[i % n] = buf[i];
        wet[i % n] = w;
        buf[i] += w * mix;
    }
}
} // namespace

// Cancelling skips the layers, notes and effects not yet started. The clip still comes back at its
// full length, holding what was mixed so far.
ClipData Render(const Recipe& R, const std::atomic<bool>* cancel)
{
    auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    const int rate = R.rate, ch = R.channels;
    const size_t frames = static_cast<size_t>(std::lround(R.length * rate));
    // What rings on past the end: the reverb and the last notes' release, or the crossfade.
    float tailSeconds = 0;
    if (R.wrap)
        tailSeconds = std::min(8.0f, std::max(R.reverbTime, 0.5f) + R.echoDelay * 4 + 1.0f);
    else if (R.crossfade > 0)
        tailSeconds = R.crossfade;
    size_t tail = static_cast<size_t>(tailSeconds * rate);
    Bus buf((frames + tail) * ch);
    // Includes the tail, so a layer without a length keeps sounding through the part that is
    // folded back.
    float clipLen = static_cast<float>(frames + tail) / rate;
    // Counts the voices rendered, so repeats of a noise layer differ. Adding a layer or note
    // therefore changes the noise of those after it.
    uint32_t seed = 1;
    for (const Layer& l : R.layers)
    {
        if (cancelled())
            break;
        float end = l.length > 0 ? l.start + l.length : clipLen;
        size_t first = static_cast<size_t>(l.start * rate);
        // A layer that starts after the buffer's end gets no samples instead of a negative count.
        size_t count = static_cast<size_t>(std::max(0.0f, end - l.start) * rate);
        RenderLayer(l, l.freq, l.to, 1.0f, l.pan, R.length, rate, ch, first, count, l.seed * 7919u + seed++, buf);
    }
    const float beat = 60.0f / R.tempo;
    for (const Track& t : R.tracks)
    {
        const std::vector<Layer>& layers = R.instruments.at(t.instrument);
        for (size_t ni = 0; ni < t.notes.size(); ++ni)
        {
            if (cancelled())
                break;
            const Note& n = t.notes[ni];
            for (float nf : n.freqs)
                for (const Layer& src : layers)
                {
                    // A copy, because the track's gain is folded into it.
                    Layer l = src;
                    l.gain *= t.gain;
                    // With A4 and ratio 2 this is 880 Hz; toRatio then applies to that result, so
                    // 0.5 glides down to 440.
                    float f = l.fixed ? l.freq : nf * l.ratio;
                    float to = l.fixed ? l.to : (l.toRatio > 0 ? f * l.toRatio : 0.0f);
                    float gate = l.length > 0 ? l.length : n.beats * beat;
                    // The release comes after the gate: one beat at tempo 120 with a release of
                    // 0.2 s lasts 0.7 s, and Envelope starts fading at 0.5.
                    float total = gate + l.release;
                    size_t first = static_cast<size_t>((n.beat * beat + l.start) * rate);
                    size_t count = static_cast<size_t>(total * rate);
                    RenderLayer(l, f, to, n.velocity, std::clamp(t.pan + l.pan, -1.0f, 1.0f), R.length, rate, ch, first,
                                count, l.seed * 7919u + static_cast<uint32_t>(ni) * 104729u + seed++, buf);
                }
        }
    }
    // Echo runs before reverb so that the repeats ring in the room too. Both cover the tail, so
    // they must run before it is folded.
    if (R.echoMix > 0 && !cancelled())
        Echo(buf, ch, rate, R.echoDelay, R.echoFeedback, R.echoMix);
    if (R.reverbMix > 0 && !cancelled())
        Reverb(buf, ch, rate, R.reverbTime, R.reverbMix);
    // The clip is the first frames of the buffer; what rang on past them folds back in place.
    const size_t used = frames * ch;
    if (R.wrap && used > 0)
    {
        // The modulo lets a tail longer than the clip go round more than once: 5 s of tail over a
        // 2 s clip folds in three passes.
        for (size_t i = used; i < buf.size(); ++i)
            buf[(i - used) % used] += buf[i];
    }
    else if (R.crossfade > 0)
    {
        // The start fades in under the sound that continues past the end, so the last frame leads
        // into a first frame made almost wholly of its continuation. The squares of the two
        // weights add up to 1, which keeps the loudness even.
        for (size_t i = 0; i < tail && i < frames; ++i)
        {
            float w = (i + 0.5f) / tail * kPi / 2;
            for (int c = 0; c < ch; ++c)
                buf[i * ch + c] = buf[i * ch + c] * std::sin(w) + buf[(frames + i) * ch + c] * std::cos(w);
        }
    }
    float gain = R.gain;
    if (R.normalize > 0)
    {
        // Measured after folding and only over the frames that are kept. Silence has no peak to
        // divide by. With normalize 0.8 and a peak of 1.6 the gain is halved, and the recipe's own
        // gain still applies on top.
        float peak = 0;
        for (size_t i = 0; i < used; ++i)
            peak = std::max(peak, std::fabs(buf[i]));
        if (peak > 0)
            gain *= R.normalize / peak;
    }
    // Packed to 16 bits in place: sample i goes to bytes 2i..2i+1, which only samples already
    // read occupied.
    auto* bytes = reinterpret_cast<unsigned char*>(buf.data);
    for (size_t i = 0; i < used; ++i)
    {
        float v = buf[i] * gain;
        // A soft knee above 0.9 keeps an over-bright recipe from clipping hard.
        if (std::fabs(v) > 0.9f)
            v = std::copysign(0.9f + 0.1f * std::tanh((std::fabs(v) - 0.9f) * 10.0f), v);
        // The knee keeps the value within 1, so the result stays within 32000 and fits 16 bits.
        auto packed = static_cast<int16_t>(std::lround(v * 32000.0f));
        std::memcpy(bytes + i * sizeof(int16_t), &packed, sizeof packed);
    }
    // A length of 0 is skipped because realloc might then free the block that Bus frees later. If
    // shrinking fails, the old block is still valid and stays in use.
    if (used > 0)
        if (void* shrunk = std::realloc(buf.data, used * sizeof(int16_t)))
            buf.data = static_cast<float*>(shrunk);
    ClipData d;
    d.channels = ch;
    d.frequency = rate;
    d.samples.resize(used);
    if (used > 0)
        std::memcpy(d.samples.data(), buf.data, used * sizeof(int16_t));
    return d;
}
} // namespace sky::Synth
