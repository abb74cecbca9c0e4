/*
 * Holds clips whose samples are produced on first need, and a process-wide library that finds them
 * by name. A library lookup reads and parses a recipe but stores only a maker function; the first
 * call to Data runs it once, on whichever thread comes first, while others wait for the result.
 * The prefetch worker only calls Data on a list gathered beforehand, so it does not take the
 * library's mutex. Renders of library clips poll one shared cancel flag, which PrefetchAll and
 * Clear lower only after joining the old worker.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "engine/audio/Synth.h"
#include "engine/core/ContentRoot.h"
#include "engine/core/Log.h"

namespace sky
{
AudioClip::AudioClip(std::string name, int channels, int frequency, float length)
    : m_Name(std::move(name)), m_Channels(channels), m_Frequency(frequency), m_Length(length)
{
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, ClipData data)
{
    int ch = data.channels < 1 ? 1 : data.channels;
    // The integer division drops an incomplete last frame: 96000 stereo samples at 48000 Hz are
    // 48000 frames, so 1 second.
    float length = data.frequency > 0 ? static_cast<float>(data.samples.size() / ch) / data.frequency : 0.0f;
    auto clip = std::make_shared<AudioClip>(std::move(name), ch, data.frequency, length);
    // The lambda is mutable so the samples can be moved out instead of copied; that works once,
    // which Data's once_flag ensures.
    clip->m_Make = [d = std::move(data)]() mutable { return std::move(d); };
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateDeferred(std::string name, int channels, int frequency, float length,
                                                     std::function<ClipData()> make)
{
    auto clip = std::make_shared<AudioClip>(std::move(name), channels, frequency, length);
    clip->m_Make = std::move(make);
    return clip;
}

size_t AudioClip::samples() const { return static_cast<size_t>(m_Length * m_Frequency + 0.5f); }

bool AudioClip::IsReady() const
{
    // Data takes this mutex only after the synthesis, so asking here does not wait for a render in
    // progress.
    std::lock_guard<std::mutex> lock(m_ReadyMutex);
    return m_Ready;
}

const ClipData& AudioClip::Data() const
{
    // If the maker throws, the flag stays unset and the next caller tries again.
    std::call_once(m_Once, [this] {
        auto t0 = std::chrono::steady_clock::now();
        if (m_Make)
            m_Data = m_Make();
        // Frees what the maker captured, such as the parsed recipe.
        m_Make = nullptr;
        m_SynthSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::lock_guard<std::mutex> lock(m_ReadyMutex);
        m_Ready = true;
    });
    return m_Data;
}

namespace
{
namespace fs = std::filesystem;

struct Library
{
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<AudioClip>> clips;
    std::set<std::string> failed;
    std::thread worker;
    std::atomic<bool> working{false};
    // Set when the game ends: the worker stops, and what it had not made stays silent.
    std::atomic<bool> cancel{false};
    ~Library()
    {
        // Destroying a thread that is still joinable would end the process. CancelPrefetch
        // beforehand keeps this wait short.
        if (worker.joinable())
            worker.join();
    }
};

Library& Lib()
{
    static Library lib;
    return lib;
}

fs::path SoundsDir() { return fs::path(ContentRoot::Get()) / "sounds"; }

bool PlainName(const std::string& name)
{
    // The name becomes part of a path, so parent steps and absolute paths are refused:
    // "ui/CoinPick" passes, "../x" does not.
    if (name.empty() || name.find("..") != std::string::npos || name.find('\\') != std::string::npos ||
        name.front() == '/')
        return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '_' || c == '-' || c == ' ' || c == '.'))
            return false;
    return true;
}

std::shared_ptr<AudioClip> LoadRecipe(const std::string& name, std::string& error)
{
    std::string source = "sounds/" + name + ".json";
    if (!PlainName(name))
    {
        error = "sound \"" + name + "\": expected a plain clip name such as \"ui/CoinPick\"";
        return nullptr;
    }
    std::ifstream f(SoundsDir() / (name + ".json"), std::ios::binary);
    if (!f)
    {
        error = source + ": no such sound recipe";
        return nullptr;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    Synth::Parsed p = Synth::ParseRecipe(ss.str(), source);
    if (!p.recipe)
    {
        error = p.error;
        return nullptr;
    }
    std::shared_ptr<const Synth::Recipe> recipe = p.recipe;
    return AudioClip::CreateDeferred(name, p.channels, p.frequency, p.length,
                                     [recipe] { return Synth::Render(*recipe, &Lib().cancel); });
}
} // namespace

namespace AudioClips
{
std::shared_ptr<AudioClip> Get(const std::string& name)
{
    Library& lib = Lib();
    std::string error;
    {
        // Held across the parse, so two threads asking for one name get the same clip. Synthesis
        // happens later, outside the lock.
        std::lock_guard<std::mutex> lock(lib.mutex);
        auto it = lib.clips.find(name);
        if (it != lib.clips.end())
            return it->second;
        // A failed name returns null without reading the disk again, until Clear.
        if (lib.failed.count(name))
            return nullptr;
        std::shared_ptr<AudioClip> clip = LoadRecipe(name, error);
        if (clip)
        {
            lib.clips[name] = clip;
            return clip;
        }
        lib.failed.insert(name);
    }
    Debug::LogError("audio: " + error + "; the sound stays silent");
    return nullptr;
}

std::vector<std::string> Names()
{
    std::vector<std::string> out;
    std::error_code ec;
    fs::path root = SoundsDir();
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json")
        {
            fs::path rel = fs::relative(it->path(), root, ec);
            rel.replace_extension();
            out.push_back(rel.generic_string());
        }
    std::sort(out.begin(), out.end());
    return out;
}

void PrefetchAll(bool lowPriority)
{
    Library& lib = Lib();
    // Assigning a new thread over a joinable one would end the process, so the old worker is
    // joined first.
    WaitForPrefetch();
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (const std::string& n : Names())
        if (auto c = Get(n))
            clips.push_back(c);
    // The short sounds of the menus first; the long music last.
    std::stable_sort(clips.begin(), clips.end(),
                     [](const auto& a, const auto& b) { return a->length() < b->length(); });
#if defined(__EMSCRIPTEN__)
    (void)clips; // no worker threads there: clips are made when first played
    (void)lib;
    (void)lowPriority;
#else
    // Set before the thread starts, so it cannot overwrite the worker's own false at the end.
    lib.working = true;
    lib.cancel = false;
    lib.worker = std::thread([clips, &lib, lowPriority] {
#if defined(__linux__)
        if (lowPriority)
            setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#else
        (void)lowPriority;
#endif
        for (const auto& c : clips)
            if (!lib.cancel)
                c->Data();
#if defined(__GLIBC__)
        // The synthesiser's work buffers (the music's was 12 MB) came from this thread's own
        // malloc arena, which keeps freed memory mapped: give it back.
        malloc_trim(0);
#endif
        lib.working = false;
    });
#endif
}

void WaitForPrefetch()
{
    Library& lib = Lib();
    if (lib.worker.joinable())
        lib.worker.join();
}

bool PrefetchRunning() { return Lib().working; }

void CancelPrefetch()
{
    // The flag stays raised afterwards: library clips rendered before the next PrefetchAll or
    // Clear stop early too.
    Lib().cancel = true;
    WaitForPrefetch();
}

void Clear()
{
    // The worker is joined before the flag is lowered; the other way round it would carry on with
    // the remaining clips.
    WaitForPrefetch();
    Library& lib = Lib();
    lib.cancel = false;
    std::lock_guard<std::mutex> lock(lib.mutex);
    lib.clips.clear();
    lib.failed.clear();
}
} // namespace AudioClips

// Marked as tried even for a null clip, so Get returns null without a lookup.
AudioClipRef::AudioClipRef(std::shared_ptr<AudioClip> clip) : m_Cache(std::move(clip)), m_Tried(true)
{
    if (m_Cache)
        m_Name = m_Cache->name();
}

std::shared_ptr<AudioClip> AudioClipRef::Get() const
{
    // Either outcome is remembered, so a failed lookup is not repeated until Visit changes the
    // name.
    if (m_Cache || m_Tried)
        return m_Cache;
    m_Tried = true;
    if (!m_Name.empty())
        m_Cache = AudioClips::Get(m_Name);
    return m_Cache;
}
} // namespace sky
