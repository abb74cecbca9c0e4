#pragma once
// Audio clips: sound as 16-bit PCM, mono or stereo, shared by every source that plays it.
//
// Lifecycle: AudioClip::Create makes a clip from samples at once. The game's own sounds are
// named by an AudioClipRef ("ui/CoinPick") and made from their text recipe under
// content/sounds/ (see Synth.h): the clip library parses the recipe on first use, which gives
// the clip its length at once, and synthesises the samples only when something needs them
// (a device that plays, or Prefetch on a worker thread). The library keeps every clip it made
// for the life of the process (AudioClips::Clear in tests).
//
// A clip is immutable once made. Data() blocks until the samples exist.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace sky
{
struct ClipData
{
    int channels = 1;
    int frequency = 48000;
    std::vector<int16_t> samples; // interleaved
};

class AudioClip
{
public:
    static std::shared_ptr<AudioClip> Create(std::string name, ClipData data);
    // A clip whose samples `make` produces on first need. `length` (seconds) must be what
    // make will produce.
    static std::shared_ptr<AudioClip> CreateDeferred(std::string name, int channels, int frequency, float length,
                                                     std::function<ClipData()> make);

    const std::string& name() const { return m_Name; }
    int channels() const { return m_Channels; }
    int frequency() const { return m_Frequency; }
    float length() const { return m_Length; }
    // Sample frames (one per channel).
    size_t samples() const;

    bool IsReady() const;
    // The samples; synthesises them on this thread if nobody has yet (or waits for the worker).
    const ClipData& Data() const;
    // Seconds the synthesis took (0 for clips made from samples or not yet made).
    double SynthesisSeconds() const { return m_SynthSeconds; }

    AudioClip(std::string name, int channels, int frequency, float length);

private:
    std::string m_Name;
    int m_Channels;
    int m_Frequency;
    float m_Length;
    mutable std::once_flag m_Once;
    mutable std::function<ClipData()> m_Make;
    mutable ClipData m_Data;
    mutable double m_SynthSeconds = 0;
    mutable bool m_Ready = false;
    mutable std::mutex m_ReadyMutex;
};

namespace AudioClips
{
// The clip of content/sounds/<name>.json, or null when the recipe is missing or broken (one
// error line per name, logged the first time).
std::shared_ptr<AudioClip> Get(const std::string& name);
// Every recipe name under content/sounds/ ("engine/piston", "ui/CoinPick", ...), sorted.
std::vector<std::string> Names();
// Starts synthesising every recipe's clip on one worker thread, shortest first, so that the
// first play of a clip does not wait. Returns at once. `lowPriority`: the worker yields to the
// game's own threads on a busy or small machine (a window's start-up: the scene loading and the
// first frames go first; a sound played before its clip is made starts when it is ready).
void PrefetchAll(bool lowPriority = false);
// Waits for the worker (if any) to finish.
void WaitForPrefetch();
// Whether the worker is still making clips.
bool PrefetchRunning();
// The game is ending: stops the worker (soon, not at the end of what it is making) and waits
// for it. Clips it had not finished stay silent; Clear forgets them.
void CancelPrefetch();
// Forgets every clip (tests); waits for the worker first.
void Clear();
} // namespace AudioClips

// A field naming a clip of the library ("ui/CoinPick"), or holding one made in code. In a
// content file it is the clip's name; an empty name is no clip.
class AudioClipRef
{
public:
    AudioClipRef() = default;
    AudioClipRef(const char* name) : m_Name(name) {}
    AudioClipRef(std::string name) : m_Name(std::move(name)) {}
    AudioClipRef(std::shared_ptr<AudioClip> clip);
    const std::string& Name() const { return m_Name; }
    bool Empty() const { return m_Name.empty() && !m_Cache; }
    // The clip, or null (no name, or a recipe that does not load: logged once).
    std::shared_ptr<AudioClip> Get() const;
    bool operator==(const AudioClipRef& o) const { return m_Name == o.m_Name && Get() == o.Get(); }
    friend void Visit(FieldVisitor& v, const char* name, AudioClipRef& c);

private:
    std::string m_Name;
    mutable std::shared_ptr<AudioClip> m_Cache;
    mutable bool m_Tried = false;
};
inline void Visit(FieldVisitor& v, const char* name, AudioClipRef& c)
{
    std::string before = c.m_Name;
    v.Field(name, c.m_Name);
    if (c.m_Name != before)
    {
        c.m_Cache.reset();
        c.m_Tried = false;
    }
}
} // namespace sky
