/*
 * Plays the game's sources through OpenAL. Play, Stop, Pause and SetTime only change fields on a
 * source; once a frame, after drawing, Audio::Update walks the registered sources, moves each
 * one's clock, works out gain, pitch and direction itself, and hands the result to a voice from a
 * shared pool. With a loopback device the same update then mixes the frame's length of sound.
 * Everything shared sits in S(), which Init sets up and Shutdown empties, except for the list of
 * sources: that follows their enabling and disabling.
 */
#include "engine/audio/Audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace sky
{
namespace
{
// In metres a second, so Doppler takes a world unit as a metre.
constexpr float kSpeedOfSound = 343.3f;
// Beyond this many voices a new sound is dropped rather than taking one from another.
constexpr size_t kMaxVoices = 128;

// One OpenAL source of the pool. The pool only grows until ClearAl, so a place in it stays valid
// as a source's m_Voice (the index plus one, 0 for none).
struct Voice
{
    ALuint source = 0;
    ALuint buffer = 0; // bound buffer
    AudioSource* owner = nullptr;
    // A sound cut off mid-wave clicks: a voice that stops or pauses is first turned down
    // (OpenAL ramps a gain change over the next mix), and stopped or paused an update later.
    bool fadingOut = false; // released: stops at the next update, then free
    bool pauseDue = false;  // turned down: pauses at the next update
    float gain = 0;
};

// The context decides whether there is OpenAL output at all: when it is null, the sources' clocks
// still run but no OpenAL call is made for them. A null output can be of two kinds, OpenAL's own
// backend (nullDevice alone) or a loopback device whose mix is dropped (nullDevice and loopback).
struct State
{
    bool initialized = false;
    AudioOptions options;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    bool nullDevice = false;
    std::string outputName = "silent";
    LPALCLOOPBACKOPENDEVICESOFT loopbackOpen = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT formatSupported = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    bool canCheckConnected = false;
    bool lost = false;
    // Per clip: the buffer as it is, and (for mono clips played flat) both channels alike.
    std::map<std::pair<const AudioClip*, bool>, std::pair<std::shared_ptr<AudioClip>, ALuint>> buffers;
    std::vector<Voice> voices;
    std::vector<AudioSource*> sources;
    // Frames owed to the loopback mix, with the fraction that did not make a whole frame.
    double pendingFrames = 0;
    std::vector<float> mixFloat;
    std::vector<int16_t> mix16;
    std::vector<int16_t> capture;
    std::unique_ptr<WavWriter> wav;
    uint64_t framesMixed = 0;
    int framesSinceCheck = 0;
    Vector3 lastListener;
    bool haveListener = false;
    bool devicePaused = false;
};

State& S()
{
    static State s;
    return s;
}

class AudioFrameSystem final : public System
{
public:
    // After every other part of the frame has drawn: the cameras have moved.
    void Draw() override { Audio::Update(Time::unscaledDeltaTime()); }
};
AudioFrameSystem g_System;
float g_ListenerVolume = 1;
bool g_ListenerPause = false;
Transform* (*g_ListenerFallback)() = nullptr;
} // namespace

// The mixer's view of the sources (kept from OnEnable to OnDisable) and everything that
// reads their private state.
class AudioMixer
{
public:
    static void Add(AudioSource* src);
    static void Remove(AudioSource* src);
    static void Update(float dt);
    static void ClearAl();
    static void ReleaseVoice(AudioSource* src);

private:
    // The defaults are those of a flat source: full gain, no Doppler shift, no direction.
    struct Placement
    {
        float gain = 1;
        float doppler = 1;
        Vector3 local; // listener space: x right, y up, z forward
        float blend = 0;
    };
    static Voice* VoiceOf(AudioSource* src);
    static Voice* AcquireVoice(AudioSource* src);
    static void TurnDownAndPause(Voice* v);
    static Placement Place(AudioSource* src, Transform* listener, const Vector3& listenerVel, float dt);
    static void UpdateSource(AudioSource* src, Transform* listener, const Vector3& listenerVel, float dt, float sdt,
                             float ts, bool al);
};

// Takes down all OpenAL objects but leaves the sources registered and their clocks as they are. A
// source that was playing therefore takes a new voice on the next context and goes on from its own
// m_Time.
void AudioMixer::ClearAl()
{
    State& s = S();
    for (AudioSource* src : s.sources)
        src->m_Voice = 0;
    if (s.context)
    {
        // The deletions below act on the current context, so ours has to be current first.
        alcMakeContextCurrent(s.context);
        for (Voice& v : s.voices)
        {
            alSourceStop(v.source);
            alSourcei(v.source, AL_BUFFER, 0);
            alDeleteSources(1, &v.source);
        }
        // Buffers go after the sources, because OpenAL refuses to delete a buffer that a source
        // still holds.
        for (auto& [clip, b] : s.buffers)
            alDeleteBuffers(1, &b.second);
        // A context should not be current when it is destroyed, and the device can be closed only
        // once its contexts are gone.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
    }
    s.voices.clear();
    s.buffers.clear();
    if (s.device)
        alcCloseDevice(s.device);
    s.device = nullptr;
    s.context = nullptr;
    s.loopback = false;
    s.nullDevice = false;
}

namespace
{
void SetupContext()
{
    alDistanceModel(AL_NONE); // distance is the update's business: it blends flat and positional
    alDopplerFactor(0);       // so is Doppler: it has a level per source
    alListener3f(AL_POSITION, 0, 0, 0);
    alListener3f(AL_VELOCITY, 0, 0, 0);
    // The first three numbers are the direction of view, the last three the up direction. The
    // listener stays fixed here; UpdateSource gives positions relative to it.
    ALfloat orient[] = {0, 0, -1, 0, 1, 0};
    alListenerfv(AL_ORIENTATION, orient);
    alListenerf(AL_GAIN, g_ListenerVolume);
}

// A loopback device: OpenAL mixes when the game asks, on the game's clock.
std::string OpenLoopback(int frequency)
{
    // Returns an empty string on success and the reason otherwise. On failure device and context
    // are null again, so the rest of the code sees no output.
    State& s = S();
    s.loopbackOpen =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    s.formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    s.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!s.loopbackOpen || !s.render || !s.formatSupported)
        return "OpenAL has no loopback device (ALC_SOFT_loopback)";
    s.device = s.loopbackOpen(nullptr);
    if (!s.device)
        return "OpenAL cannot open a loopback device";
    if (!s.formatSupported(s.device, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT))
    {
        alcCloseDevice(s.device);
        s.device = nullptr;
        return "OpenAL cannot mix " + std::to_string(frequency) + " Hz float stereo";
    }
    // Float output is taken to 16 bits here, without OpenAL's dither, so silence stays digital
    // silence.
    ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                      ALC_STEREO_SOFT,
                      ALC_FORMAT_TYPE_SOFT,
                      ALC_FLOAT_SOFT,
                      ALC_FREQUENCY,
                      frequency,
                      ALC_HRTF_SOFT,
                      ALC_FALSE,
                      0};
    s.context = alcCreateContext(s.device, attrs);
    if (!s.context || !alcMakeContextCurrent(s.context))
    {
        if (s.context)
            alcDestroyContext(s.context);
        alcCloseDevice(s.device);
        s.device = nullptr;
        s.context = nullptr;
        return "OpenAL cannot make a loopback context";
    }
    s.loopback = true;
    SetupContext();
    return {};
}

// Whether this machine can have a sound device at all: a sound card or a sound server.
// Asking OpenAL on a machine with neither only fills the log with its backends' complaints.
bool MayHaveSound()
{
#if defined(__linux__)
    namespace fs = std::filesystem;
    // With an error code the checks do not throw: a path that cannot be examined counts as absent.
    std::error_code ec;
    if (fs::exists("/dev/snd", ec))
        return true;
    const char* run = std::getenv("XDG_RUNTIME_DIR");
    // The usual runtime directory when the variable is not set: user 1000 gives /run/user/1000,
    // and the first socket tried is /run/user/1000/pulse/native.
    std::string dir = run ? run : "/run/user/" + std::to_string(::getuid());
    for (const char* socket : {"/pulse/native", "/pipewire-0"})
        if (fs::exists(dir + socket, ec))
            return true;
    return std::getenv("PULSE_SERVER") != nullptr;
#else
    return true;
#endif
}

// Returns an empty string on success and the reason otherwise. A reason does not always mean there
// is no device: with OpenAL's null output the device and context stay open, and Init looks at the
// device to tell the cases apart.
std::string OpenDevice()
{
    State& s = S();
    if (!MayHaveSound())
        return "no sound device (no sound card and no sound server)";
    // Our own line says what went wrong; OpenAL's would only repeat it.
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
    s.device = alcOpenDevice(nullptr);
    if (!s.device)
        return "no sound device could be opened";
    s.context = alcCreateContext(s.device, nullptr);
    if (!s.context || !alcMakeContextCurrent(s.context))
    {
        if (s.context)
            alcDestroyContext(s.context);
        alcCloseDevice(s.device);
        s.device = nullptr;
        s.context = nullptr;
        return "the sound device refused a context";
    }
    const ALCchar* name = alcGetString(s.device, ALC_DEVICE_SPECIFIER);
    s.outputName = name ? name : "sound card";
    // Asked once here; without the extension CheckConnected never queries the device.
    s.canCheckConnected = alcIsExtensionPresent(s.device, "ALC_EXT_disconnect") == ALC_TRUE;
    SetupContext();
    if (s.outputName == "No Output")
    {
        // OpenAL's own null backend: it mixes on its clock, into nothing.
        s.nullDevice = true;
        return "no sound card (OpenAL chose its null output)";
    }
    return {};
}

// Falls back to a loopback device that mixes into nothing.
void OpenNull()
{
    // The frequency comes from the stored options, so these must be set before this is called.
    State& s = S();
    std::string err = OpenLoopback(s.options.frequency);
    if (!err.empty())
    {
        Debug::LogWarning("audio: " + err + "; no mixing at all");
        s.outputName = "silent";
        return;
    }
    s.nullDevice = true;
    s.outputName = "null";
}

// A flat source plays its clip straight to both speakers at its own level, so a mono clip
// played flat goes in as two equal channels.
ALuint BufferFor(const std::shared_ptr<AudioClip>& clip, bool flat)
{
    // Returns the clip's OpenAL buffer, made on first use and kept until ClearAl, or 0 when OpenAL
    // refuses. 0 is never the name of a real buffer, so callers can test for it.
    State& s = S();
    bool doubled = flat && clip->channels() == 1;
    auto it = s.buffers.find({clip.get(), doubled});
    if (it != s.buffers.end())
        return it->second.second;
    const ClipData& d = clip->Data();
    ALuint b = 0;
    // Clears an error left by an earlier call, which would otherwise be taken for a failure of
    // this one.
    alGetError();
    alGenBuffers(1, &b);
    if (alGetError() != AL_NO_ERROR)
        return 0;
    ALenum format = (d.channels == 2 || doubled) ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // A clip without samples gets one silent frame, so the buffer is never empty.
    std::vector<int16_t> one(static_cast<size_t>(d.channels), 0);
    const std::vector<int16_t>* data = d.samples.empty() ? &one : &d.samples;
    std::vector<int16_t> two;
    if (doubled)
    {
        // Each sample goes to left and right: 5, 7 becomes 5, 5, 7, 7. The frame count and so the
        // length stay the same.
        two.resize(data->size() * 2);
        for (size_t i = 0; i < data->size(); ++i)
            two[i * 2] = two[i * 2 + 1] = (*data)[i];
        data = &two;
    }
    alBufferData(b, format, data->data(), static_cast<ALsizei>(data->size() * sizeof(int16_t)), d.frequency);
    if (alGetError() != AL_NO_ERROR)
    {
        alDeleteBuffers(1, &b);
        return 0;
    }
    // The entry holds the clip as well as the buffer. While it exists the clip cannot be freed, so
    // its address, which is the key, cannot come to mean another clip.
    s.buffers[{clip.get(), doubled}] = {clip, b};
    return b;
}
} // namespace

// The owner is checked as well as the index, so a source never gets a voice that has passed to
// another. The pointer leads into the voices vector: a later AcquireVoice may grow that vector and
// leave the pointer dangling.
Voice* AudioMixer::VoiceOf(AudioSource* src)
{
    State& s = S();
    if (src->m_Voice == 0 || src->m_Voice > s.voices.size())
        return nullptr;
    Voice& v = s.voices[src->m_Voice - 1];
    return v.owner == src ? &v : nullptr;
}

// Prefers a voice with no owner that is not fading out and makes a new one only when there is
// none. Returns null at the limit or when OpenAL has no more sources. A reused voice still has its
// last buffer and settings, so the caller must set them all again.
Voice* AudioMixer::AcquireVoice(AudioSource* src)
{
    State& s = S();
    for (size_t i = 0; i < s.voices.size(); ++i)
        if (!s.voices[i].owner && !s.voices[i].fadingOut)
        {
            s.voices[i].owner = src;
            src->m_Voice = static_cast<uint32_t>(i + 1);
            return &s.voices[i];
        }
    if (s.voices.size() >= kMaxVoices)
        return nullptr;
    Voice v;
    alGetError();
    alGenSources(1, &v.source);
    if (alGetError() != AL_NO_ERROR)
        return nullptr;
    // Positions are relative to the listener and OpenAL's own distance falloff is off, since Place
    // has already put distance into the gain.
    alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(v.source, AL_ROLLOFF_FACTOR, 0);
    v.owner = src;
    s.voices.push_back(v);
    src->m_Voice = static_cast<uint32_t>(s.voices.size());
    return &s.voices.back();
}

void AudioMixer::ReleaseVoice(AudioSource* src)
{
    if (Voice* v = VoiceOf(src))
    {
        ALint state = AL_STOPPED;
        alGetSourcei(v->source, AL_SOURCE_STATE, &state);
        // Only a voice that can be heard needs the fade. One that is paused, ended or already at
        // gain 0 is stopped at once and can be taken again straight away.
        if (state == AL_PLAYING && v->gain > 0)
        {
            alSourcef(v->source, AL_GAIN, 0);
            v->fadingOut = true;
        }
        else
            alSourceStop(v->source);
        v->pauseDue = false;
        v->owner = nullptr;
    }
    src->m_Voice = 0;
}

namespace
{
void CheckConnected()
{
    State& s = S();
    if (s.loopback || !s.device || !s.canCheckConnected || s.lost)
        return;
    // The device is asked on every 30th update only, about twice a second at 60 frames a second.
    if (++s.framesSinceCheck < 30)
        return;
    s.framesSinceCheck = 0;
    ALCint connected = 1;
    alcGetIntegerv(s.device, ALC_CONNECTED, 1, &connected);
    if (connected)
        return;
    Debug::LogWarning("audio: the sound device " + s.outputName + " is gone; the game goes on without sound");
    // Stays set until the next Init, so the loss is reported once. The order matters: ClearAl
    // closes the dead device before OpenNull stores a new one in the same fields.
    s.lost = true;
    AudioMixer::ClearAl();
    OpenNull();
}
} // namespace

// Works out what distance, direction and Doppler do to one source this frame. The caller passes
// scaled time as dt, to match the clock that listenerVel was measured with.
AudioMixer::Placement AudioMixer::Place(AudioSource* src, Transform* listener, const Vector3& listenerVel, float dt)
{
    Placement p;
    p.blend = std::clamp(src->spatialBlend, 0.0f, 1.0f);
    Vector3 pos = src->transform()->position();
    Vector3 vel;
    if (src->m_HavePosition && dt > 0)
        vel = (pos - src->m_LastPosition) / dt;
    // Remembered for flat sources too, so a source that turns positional later has a recent
    // position and no false burst of speed.
    src->m_LastPosition = pos;
    src->m_HavePosition = true;
    if (p.blend <= 0 || !listener)
        return p;
    Vector3 lp = listener->position();
    Vector3 toSource = pos - lp;
    float dist = toSource.Magnitude();
    // The floor of 0.01 keeps the division below away from zero, and maxD is never less than minD,
    // which the clamp requires.
    float minD = std::max(0.01f, src->minDistance);
    float maxD = std::max(minD, src->maxDistance);
    float d = std::clamp(dist, minD, maxD);
    float att = minD / d; // inverse distance, held beyond the far distance
    // The blend moves the gain from flat to positional. With minDistance 1, a source 4 away and
    // blend 0.5, att is 0.25 and the gain 1 - 0.75 * 0.5 = 0.625.
    p.gain = 1 + (att - 1) * p.blend;
    p.local = listener->InverseTransformDirection(toSource);
    float level = std::max(0.0f, src->dopplerLevel) * p.blend;
    // Closer than a centimetre the line between the two has no usable direction, so there is no
    // shift.
    if (level > 0 && dist > 0.01f)
    {
        // The line from the source to the listener; speeds along it, held below sound's.
        Vector3 sl = (lp - pos) / dist;
        float limit = kSpeedOfSound * 0.9f;
        float vls = std::clamp(Vector3::Dot(listenerVel, sl), -limit, limit);
        float vss = std::clamp(Vector3::Dot(vel, sl), -limit, limit);
        // Positive speeds run from source to listener: a listener moving that way flees the sound
        // and lowers the pitch, a source moving that way raises it. A source approaching a still
        // listener at 34.33 gives 343.3 / 308.97, about 1.11. The limit of nine tenths keeps the
        // divisor above zero.
        float shift = (kSpeedOfSound - vls) / (kSpeedOfSound - vss);
        p.doppler = std::clamp(1 + (shift - 1) * level, 0.25f, 4.0f);
    }
    return p;
}

namespace
{
void Mix(float dt)
{
    State& s = S();
    if (!s.loopback || !s.render)
        return;
    // At 44100 Hz a frame of 0.0167 s is 736.47 sample frames: 736 are mixed now and 0.47 is
    // carried over. Without the carry the mix would slowly fall behind the game's clock.
    s.pendingFrames += static_cast<double>(dt) * s.options.frequency;
    size_t frames = static_cast<size_t>(s.pendingFrames);
    if (frames == 0)
        return;
    s.pendingFrames -= static_cast<double>(frames);
    s.mixFloat.resize(frames * 2);
    // Rendered even when the result is dropped, because a loopback device moves its voices on only
    // when it is asked to mix.
    s.render(s.device, s.mixFloat.data(), static_cast<ALCsizei>(frames));
    bool keep = !s.nullDevice && (s.wav || s.options.capture);
    if (!keep)
        return;
    s.mix16.resize(frames * 2);
    for (size_t i = 0; i < frames * 2; ++i)
    {
        // Several loud sources can add up to more than 1; without the clamp the conversion to 16
        // bits would overflow.
        float v = std::clamp(s.mixFloat[i], -1.0f, 1.0f);
        s.mix16[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
    }
    if (s.wav && !s.wav->Write(s.mix16.data(), frames))
    {
        Debug::LogError("audio: cannot write " + s.options.wavPath + "; the rest of the mix is not written");
        // Dropping the writer after the first failure keeps the error from being logged on every
        // frame.
        s.wav.reset();
    }
    if (s.options.capture)
        s.capture.insert(s.capture.end(), s.mix16.begin(), s.mix16.end());
    s.framesMixed += frames;
}
} // namespace

void AudioMixer::Add(AudioSource* src)
{
    // Adding a source twice does nothing. Its index is kept in the source, so Remove needs no
    // search.
    State& s = S();
    if (src->m_RegIndex >= 0)
        return;
    src->m_RegIndex = static_cast<int>(s.sources.size());
    s.sources.push_back(src);
}
void AudioMixer::Remove(AudioSource* src)
{
    State& s = S();
    if (s.context)
        ReleaseVoice(src);
    src->m_Voice = 0;
    int i = src->m_RegIndex;
    if (i < 0)
        return;
    // The last source takes the freed place, so removal is quick but does not keep the order. For
    // the last source itself this is a harmless self-assignment, and its index must be cleared
    // after it, not before.
    AudioSource* last = s.sources.back();
    s.sources[static_cast<size_t>(i)] = last;
    last->m_RegIndex = i;
    s.sources.pop_back();
    src->m_RegIndex = -1;
}

void AudioMixer::Update(float dt)
{
    State& s = S();
    CheckConnected();
    Transform* listener = AudioListener::Current();
    // Two clocks are in use: objects move in scaled time, so speeds are measured against it, while
    // sound plays in real time and gets the time scale through its pitch.
    float sdt = Time::deltaTime();
    Vector3 listenerVel;
    if (listener)
    {
        Vector3 lp = listener->position();
        // A listener seen for the first time, or again after a gap, has no speed yet; otherwise
        // the jump to its position would sound as a Doppler shift.
        if (s.haveListener && sdt > 0)
            listenerVel = (lp - s.lastListener) / sdt;
        s.lastListener = lp;
        s.haveListener = true;
    }
    else
        s.haveListener = false;
    float ts = Time::timeScale();
    bool al = s.context != nullptr;
    if (al)
        alListenerf(AL_GAIN, std::max(0.0f, g_ListenerVolume));
    for (AudioSource* src : s.sources)
        UpdateSource(src, listener, listenerVel, dt, sdt, ts, al);
    // Mixed last, so the frames rendered now already have this update's gains, pitches and starts.
    Mix(dt);
}

// Brings one source up to date: first its own clock, which needs no OpenAL, then its voice. Every
// early return leaves the source in a state the next update can go on from.
void AudioMixer::UpdateSource(AudioSource* src, Transform* listener, const Vector3& listenerVel, float dt, float sdt,
                              float ts, bool al)
{
    std::shared_ptr<AudioClip> clip = src->clip.Get();
    Placement p = Place(src, listener, listenerVel, sdt);
    // A source that ignores the listener's pause also ignores the time scale. For the others a
    // time scale of 0.5 halves speed and pitch, and 0 holds them still.
    float rate = src->ignoreListenerPause ? 1.0f : (g_ListenerPause ? 0.0f : ts);
    float pitch = std::max(0.0f, src->pitch) * rate * p.doppler;
    float gain = src->mute ? 0.0f : std::max(0.0f, src->volume) * p.gain;
    src->m_LastGain = gain;
    src->m_LastPitch = pitch;
    bool restart = src->m_Restart;
    // Taken here so that one Play causes one start.
    src->m_Restart = false;
    if (!clip || clip->length() <= 0)
        src->m_Playing = false;
    bool running = src->m_Playing && !src->m_Paused;
    // A sound card plays in real time: a clip the worker has not made yet starts when it is
    // ready rather than holding up the frame (the null device likewise: nobody hears it). The
    // loopback mix waits for it instead, so a mix written to a file is the same every run.
    if (running && al && (!S().loopback || S().nullDevice) && !clip->IsReady() && AudioClips::PrefetchRunning())
    {
        // The request is put back and the clock left alone, so the start still happens, from the
        // same point, once the clip is ready. The voice of the earlier sound is let go now, or
        // that sound would play on during the wait.
        src->m_Restart = restart;
        if (restart)
            ReleaseVoice(src);
        return;
    }
    if (running && pitch > 0)
    {
        // Pitch is also the speed of the clock: 0.02 s at pitch 1.5 moves 0.03 s through the clip.
        // This runs without OpenAL too, so sounds end and loop at the same time in a silent game.
        src->m_Time += dt * pitch;
        float len = clip->length();
        if (src->m_Time >= len)
        {
            if (src->loop)
                src->m_Time = std::fmod(src->m_Time, len);
            else
            {
                src->m_Playing = false;
                src->m_Time = 0;
                running = false;
            }
        }
    }
    if (!al)
        return;
    if (!running)
    {
        Voice* v = VoiceOf(src);
        // A paused source keeps its voice and so its place in the sound; one that has ended or was
        // stopped gives its voice up.
        if (v && src->m_Playing && src->m_Paused)
            TurnDownAndPause(v);
        else if (v)
            ReleaseVoice(src);
        return;
    }
    Voice* v = VoiceOf(src);
    // Starting again: the old sound fades on its voice while the new one takes another.
    if (v && restart)
    {
        ReleaseVoice(src);
        v = nullptr;
    }
    bool fresh = false;
    if (!v)
    {
        v = AcquireVoice(src);
        // No voice is free. The source still counts as playing and its clock runs on, so the next
        // update tries again and would join in at the right point.
        if (!v)
            return;
        // A voice from the pool may already hold this very buffer, so comparing buffers is not
        // enough to tell that it has to be started.
        fresh = true;
    }
    ALuint buffer = BufferFor(clip, p.blend <= 0);
    if (!buffer)
        return;
    // Besides a new clip, a mono source that changes between flat and positional comes here, since
    // the two use different buffers. OpenAL accepts a new buffer only on a source that is not
    // playing, hence the stop first.
    if (v->buffer != buffer)
    {
        alSourceStop(v->source);
        alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
        v->buffer = buffer;
        fresh = true;
    }
    alSourcei(v->source, AL_LOOPING, src->loop ? AL_TRUE : AL_FALSE);
    alSourcef(v->source, AL_GAIN, gain);
    v->gain = gain;
    // OpenAL takes only pitches above zero, hence the lower bound.
    alSourcef(v->source, AL_PITCH, std::clamp(pitch, 0.01f, 64.0f));
    if (p.blend > 0)
    {
        // Listener space to OpenAL's: OpenAL looks down -z.
        Vector3 d = p.local.Normalized();
        // Only the direction is passed on, at distance 1, since distance is already in the gain. A
        // source straight ahead, (0, 0, 1), becomes (0, 0, -1).
        alSource3f(v->source, AL_POSITION, d.x, d.y, -d.z);
        // A source that is only partly positional is spread around the listener.
        alSourcef(v->source, AL_SOURCE_RADIUS, 2.0f * (1 - p.blend));
    }
    else
    {
        alSource3f(v->source, AL_POSITION, 0, 0, 0);
        alSourcef(v->source, AL_SOURCE_RADIUS, 0);
    }
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    if (restart || fresh || src->m_SeekPending)
    {
        // Rewound, not stopped, before the seek: the browser's OpenAL reads past the end of a
        // stopped source's queue when its offset is set, and stops the page.
        alSourceRewind(v->source);
        alSourcef(v->source, AL_SEC_OFFSET, src->m_Time);
        src->m_SeekPending = false;
        state = AL_STOPPED;
        if (pitch > 0)
            alSourcePlay(v->source);
        else
            alSourcePause(v->source);
        return;
    }
    if (pitch <= 0)
    {
        if (state == AL_PLAYING)
            TurnDownAndPause(v);
    }
    else if (state == AL_PAUSED)
        alSourcePlay(v->source);
}

// Takes two calls to pause a voice. The first finds it audible and only sets its gain to 0; a
// later one that finds the gain still 0 pauses it. It does nothing to a voice that is not playing.
void AudioMixer::TurnDownAndPause(Voice* v)
{
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING)
        return;
    if (v->gain > 0)
    {
        alSourcef(v->source, AL_GAIN, 0);
        v->gain = 0;
        v->pauseDue = true;
    }
    else
        alSourcePause(v->source);
}

AudioSource::AudioSource() = default;
// Takes the pointer out of the mixer's list before the object goes. After OnDisable there is
// nothing left to remove and the call has no effect.
AudioSource::~AudioSource() { AudioMixer::Remove(this); }

void AudioSource::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, clip);
    SKY_FIELD(v, volume);
    SKY_FIELD(v, pitch);
    SKY_FIELD(v, loop);
    SKY_FIELD(v, mute);
    SKY_FIELD(v, playOnAwake);
    SKY_FIELD(v, spatialBlend);
    SKY_FIELD(v, minDistance);
    SKY_FIELD(v, maxDistance);
    SKY_FIELD(v, dopplerLevel);
    SKY_FIELD(v, ignoreListenerPause);
}

void AudioSource::OnEnable()
{
    AudioMixer::Add(this);
    // The object may have been moved while disabled; its old position would give a huge speed and
    // a false Doppler shift.
    m_HavePosition = false;
    if (playOnAwake)
        Play();
}

void AudioSource::OnDisable()
{
    // Disabling forgets the place in the clip: enabling again starts nothing unless playOnAwake is
    // set.
    m_Playing = false;
    m_Paused = false;
    m_Time = 0;
    AudioMixer::Remove(this);
}

// Only asks for a start, which the next update carries out, so several calls within one frame give
// one sound. Calling it on a playing source starts the clip from the beginning.
void AudioSource::Play()
{
    if (clip.Empty())
        return; // nothing to play (as a template whose sound has no clip)
    if (!isActiveAndEnabled())
    {
        Debug::LogWarning("AudioSource on " + gameObject()->GetName() + ": cannot play while disabled or inactive");
        return;
    }
    m_Playing = true;
    m_Paused = false;
    m_Restart = true;
    m_Time = 0;
}

// The next update finds the source not running and releases its voice.
void AudioSource::Stop()
{
    m_Playing = false;
    m_Paused = false;
    m_Time = 0;
}

void AudioSource::Pause()
{
    // Pausing a source that is not playing is ignored, so a later Play is not affected by it.
    if (m_Playing)
        m_Paused = true;
}

void AudioSource::UnPause() { m_Paused = false; }

void AudioSource::SetTime(float t)
{
    std::shared_ptr<AudioClip> c = clip.Get();
    float len = c ? c->length() : 0.0f;
    // Kept just short of the end, because OpenAL refuses an offset beyond the clip: asking for 5 s
    // in a clip of 2 s gives 1.9999. Without a clip the time is 0.
    m_Time = std::clamp(t, 0.0f, std::max(0.0f, len - 0.0001f));
    m_SeekPending = true;
}

float AudioListener::volume() { return g_ListenerVolume; }
// A value that is not a number or is infinite becomes silence and never reaches OpenAL.
void AudioListener::SetVolume(float v) { g_ListenerVolume = std::isfinite(v) ? std::max(0.0f, v) : 0.0f; }
bool AudioListener::pause() { return g_ListenerPause; }
void AudioListener::SetPause(bool paused) { g_ListenerPause = paused; }

// The first active object with an enabled listener wins, in the world's order. It is looked up
// afresh on each call, so no pointer to a destroyed listener is kept. Null when there is neither a
// listener nor a fallback; sources then play without distance or direction.
Transform* AudioListener::Current()
{
    for (GameObject* g : World::AllObjects())
        if (g->activeInHierarchy())
            if (AudioListener* l = g->GetComponent<AudioListener>(); l && l->enabled())
                return l->transform();
    return g_ListenerFallback ? g_ListenerFallback() : nullptr;
}

void AudioListener::SetFallback(Transform* (*fallback)()) { g_ListenerFallback = fallback; }

namespace Audio
{
std::string Init(const AudioOptions& options)
{
    // A second Init first ends the previous run; without one this does nothing.
    Shutdown();
    State& s = S();
    // Stored before a device is opened, because OpenNull and Mix read the options from here.
    s.options = options;
    s.initialized = true;
    s.lost = false;
    World::AddSystem(&g_System);
    std::string warning;
    switch (options.output)
    {
    case AudioOptions::Output::Silent: s.outputName = "silent"; break;
    case AudioOptions::Output::Loopback:
        if (std::string err = OpenLoopback(options.frequency); !err.empty())
        {
            warning = "audio: " + err + "; the game runs without sound";
            s.outputName = "silent";
            break;
        }
        s.outputName = "loopback";
        if (!options.wavPath.empty())
        {
            s.wav = std::make_unique<WavWriter>();
            if (!s.wav->Open(options.wavPath, options.frequency, 2))
            {
                // The loopback device stays open: only the file is given up, and capture still
                // works.
                warning = "audio: cannot write " + options.wavPath;
                s.wav.reset();
            }
        }
        break;
    case AudioOptions::Output::Device:
        if (std::string err = OpenDevice(); !err.empty())
        {
            warning = "audio: " + err + "; the game runs without sound";
            // The device is still there when OpenAL chose its own null output, and then that one
            // is used.
            if (!s.device)
                OpenNull();
        }
        break;
    }
    if (!warning.empty())
        Debug::LogWarning(warning);
    return warning;
}

void Shutdown()
{
    State& s = S();
    if (!s.initialized)
        return;
    World::RemoveSystem(&g_System);
    // Samples nobody has fetched with TakeCapture are lost here, and the listener's volume and
    // pause return to their defaults. The sources remain registered for a later Init.
    AudioMixer::ClearAl();
    if (s.wav)
    {
        if (!s.wav->Close())
            Debug::LogError("audio: cannot finish " + s.options.wavPath);
        s.wav.reset();
    }
    s.capture.clear();
    s.framesMixed = 0;
    s.pendingFrames = 0;
    s.haveListener = false;
    s.outputName = "silent";
    s.initialized = false;
    g_ListenerVolume = 1;
    g_ListenerPause = false;
}

bool IsInitialized() { return S().initialized; }
std::string OutputName() { return S().outputName; }
bool IsMixing() { return S().context != nullptr; }

void Update(float unscaledDelta)
{
    // While the device is paused the whole update is skipped, so the sources' clocks stand still
    // together with the sound.
    if (!S().initialized || S().devicePaused)
        return;
    AudioMixer::Update(std::max(0.0f, unscaledDelta));
}

void SetDevicePaused(bool paused)
{
    State& s = S();
    if (s.devicePaused == paused)
        return;
    // Set before the checks below: even with no device, or a loopback one that mixes only on
    // request, the flag alone stops the updates.
    s.devicePaused = paused;
    if (!s.device || s.loopback)
        return;
    using PauseFn = void(ALC_APIENTRY*)(ALCdevice*);
    auto fn =
        reinterpret_cast<PauseFn>(alcGetProcAddress(s.device, paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT"));
    // Without the pause extension there is no function to call, and only the updates stop.
    if (fn)
        fn(s.device);
}

std::vector<int16_t> TakeCapture()
{
    std::vector<int16_t> out;
    // The swap hands the samples over without copying and leaves the store empty, so each call
    // returns only what was mixed since the last. Left and right alternate, two values a frame.
    out.swap(S().capture);
    return out;
}

uint64_t FramesMixed() { return S().framesMixed; }

// Takes the same steps as a real loss, but at once and for a loopback device too, which
// CheckConnected never looks at. The file is closed with what was mixed so far.
void SimulateDeviceLoss()
{
    State& s = S();
    if (!s.initialized || s.lost)
        return;
    Debug::LogWarning("audio: the sound device " + s.outputName + " is gone; the game goes on without sound");
    s.lost = true;
    std::unique_ptr<WavWriter> wav = std::move(s.wav);
    if (wav)
        wav->Close();
    s.options.capture = false;
    AudioMixer::ClearAl();
    OpenNull();
}

size_t SourceCount() { return S().sources.size(); }
// Counts voices that belong to a source; one that was released and is fading out has no owner and
// is left out.
size_t VoiceCount()
{
    size_t n = 0;
    for (const Voice& v : S().voices)
        n += v.owner != nullptr;
    return n;
}
} // namespace Audio
} // namespace sky
