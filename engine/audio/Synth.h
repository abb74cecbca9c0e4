#pragma once
// The synthesiser behind the game's sounds: a recipe (a small JSON text under
// content/sounds/) describes layers of oscillators and noise with envelopes and filters, or
// tracks of notes played by instruments, and Render turns it into samples. Nothing recorded.
//
//   {"rate": 48000, "channels": 1, "length": 0.4, "gain": 0.8,
//    "layers": [{"wave": "sine", "freq": 1320, "to": 1760, "start": 0, "length": 0.15,
//                "attack": 0.002, "decay": 0.12, "sustain": 0, "release": 0.05, "gain": 0.6}]}
//
// Layer keys: wave ("sine", "triangle", "saw", "square", "pulse", "noise", "pink",
// "brown"); freq and to (Hz, an exponential glide over the layer); start, length (seconds;
// default the whole clip); gain; pan (-1 left .. 1 right, stereo clips); attack, decay,
// sustain, release (an envelope: the sustain level holds until `release` before the end);
// harmonics (amplitudes of partials 1, 2, 3... of a sine); duty (pulse width); vibrato
// [Hz, cents]; tremolo [Hz, depth]; lowpass, highpass (Hz), lowpassTo (a sweep); bandpass
// [Hz, Q]; pulses {"rate": Hz, "decay": fraction of a period, "jitter": 0..1} (the layer
// sounds in bursts, as an engine fires); gusts {"depth": 0..1, "rates": [cycles per clip,...]}
// (slow swells that repeat with the loop); seed.
//
// Music: "tempo" (beats per minute), "instruments" {name: {"layers": [...]}} whose layers
// take "ratio" (of the note's frequency; "fixed": true keeps their own freq), and "tracks"
// [{"instrument": name, "notes": "A3/2 C4 E4:0.6 [A3,C4,E4]/4 r/2 | ...", "start": beats,
// "repeat": n, "gain", "pan", "transpose": semitones}]. A note is a name with its octave
// (C4, F#3, Bb2) or "r" for a rest, "/beats" its length (default 1) and ":velocity".
// "|" is a bar line and is ignored. With tracks and no "length", the clip lasts to the end of
// the longest track.
//
// Whole clip: "echo" {"delay": s, "feedback", "mix"}; "reverb" {"time": s, "mix"}; "loop"
// {"crossfade": s} (the end blends into the start, for drones and noise) or {"wrap": true}
// (what rings past the end is added to the start, for music); "normalize": peak level.
//
// Lifecycle: ParseRecipe checks a recipe and gives its length without rendering; Render makes
// the samples (deterministic: the same recipe gives the same samples).

#include <atomic>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace sky::Synth
{
struct Recipe;

struct Parsed
{
    std::shared_ptr<const Recipe> recipe; // null on error
    std::string error;                    // "where: what was expected"
    int channels = 1;
    int frequency = 48000;
    float length = 0;
};

Parsed ParseRecipe(const std::string& text, const std::string& source);
// With `cancel` set (by another thread) it stops early and the rest stays silent.
ClipData Render(const Recipe& recipe, const std::atomic<bool>* cancel = nullptr);
} // namespace sky::Synth
