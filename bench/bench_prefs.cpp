// What one preferences write and one read cost on the main thread, against a real store file
// in a scratch folder under $TMPDIR.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace
{
class ScratchStore
{
public:
    ScratchStore()
    {
        const char* tmp = std::getenv("TMPDIR");
        m_dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/skyward-bench-prefs-XXXXXX";
        if (!mkdtemp(m_dir.data()))
            m_dir.clear();
        sky::Log::SetStderr(false);
        m_ok = !m_dir.empty() && !sky::PlayerPrefs::Open(m_dir).inMemory;
        // A store of a realistic size: a few hundred saved keys.
        for (int i = 0; m_ok && i < 300; ++i)
            sky::PlayerPrefs::SetInt("MissionDataCollectedStars" + std::to_string(i), i);
    }
    ~ScratchStore()
    {
        sky::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    bool Ok() const { return m_ok; }

private:
    std::string m_dir;
    bool m_ok = false;
};

void BM_PrefsSetInt(benchmark::State& state)
{
    ScratchStore store;
    if (!store.Ok())
    {
        state.SkipWithError("cannot open a store in $TMPDIR");
        return;
    }
    int cash = 0;
    for (auto _ : state)
        sky::PlayerPrefs::SetInt("PlayerCash", ++cash);
}
BENCHMARK(BM_PrefsSetInt);

void BM_PrefsGetInt(benchmark::State& state)
{
    ScratchStore store;
    if (!store.Ok())
    {
        state.SkipWithError("cannot open a store in $TMPDIR");
        return;
    }
    sky::PlayerPrefs::SetInt("PlayerCash", 120);
    for (auto _ : state)
        benchmark::DoNotOptimize(sky::PlayerPrefs::GetInt("PlayerCash"));
}
BENCHMARK(BM_PrefsGetInt);
} // namespace
