#pragma once
// The sound output: OpenAL Soft behind a plain interface (no OpenAL type leaves
// engine/audio). Each frame, after drawing, the audio update takes every playing
// AudioSource to the mixer: its clip, its volume after distance, its pitch after game speed
// and Doppler, its place around the listener.
//
// Outputs:
//   Device    the sound card. With no sound card (or when it disappears while playing), one
//             log line and the game goes on with a null device that still mixes, in silence.
//   Loopback  OpenAL renders the mix on the game's own clock, frame by frame, at `frequency`
//             in 16-bit stereo: into a WAV file (wavPath), into memory (capture: tests), or
//             nowhere (the null device).
//   Silent    no mixer at all (headless runs): sources keep their state and clocks, nothing
//             is heard and nothing is synthesised.
//
// Lifecycle: Init plugs the update into the frame loop (World) and may be called again to
// change the output; Shutdown closes the device, finishes the WAV file and takes the update
// out. Sources may exist before Init: they are taken up by the next update.

#include <cstdint>
#include <string>
#include <vector>

namespace sky
{
struct AudioOptions
{
    enum class Output
    {
        Silent,
        Device,
        Loopback
    };
    Output output = Output::Silent;
    std::string wavPath;  // Loopback: write the mix here
    bool capture = false; // Loopback: keep the mix for TakeCapture
    int frequency = 48000;
};

namespace Audio
{
// Empty string, or the one line (also logged) saying what went wrong and what plays instead.
std::string Init(const AudioOptions& options);
void Shutdown();
bool IsInitialized();
// "silent", "null", "loopback" or the sound card's name.
std::string OutputName();
// Whether OpenAL is mixing (any output but Silent).
bool IsMixing();

// The frame's update (the frame loop calls it after drawing): `unscaledDelta` real seconds.
void Update(float unscaledDelta);
// Holds the device while the window is hidden (the game does not run then).
void SetDevicePaused(bool paused);

// Loopback with capture: the 16-bit stereo samples mixed since the last call.
std::vector<int16_t> TakeCapture();
// Sample frames written to the WAV file or captured so far.
uint64_t FramesMixed();

// Behaves as if the sound card had just been unplugged (tests).
void SimulateDeviceLoss();

// Diagnostics: sources taken up by the update, and the mixer voices now playing.
size_t SourceCount();
size_t VoiceCount();
} // namespace Audio
} // namespace sky

namespace sky
{
// Registers AudioSource and AudioListener with ComponentTypes (content files name them).
void RegisterAudioTypes();
} // namespace sky
