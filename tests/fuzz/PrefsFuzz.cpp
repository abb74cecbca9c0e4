// The saved-game reader: the store file and the game's records in it. The first byte picks how
// the rest is read:
//   even: the bytes of prefs.db itself (what a broken disk or a hand edit leaves);
//   odd:  lines "key=value" saved into a good store (an int where the text is a whole number,
//         a float where it is a number, text otherwise), as a hand-edited saved game holds.
// Then the store is opened as the game opens it, listed and dumped, and the game's keeper of
// saved progress loads every record, pays a reward and records a mission. Nothing may crash or
// loop over what a saved number claims.

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzTarget.h"
#include "app/GameTypes.h"
#include "engine/core/Core.h"
#include "engine/prefs/PlayerPrefs.h"
#include "progress/PersistenGameData.h"

namespace
{
namespace fs = std::filesystem;
fs::path g_Dir;

void SaveRows(const std::string& text)
{
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        int i = 0;
        float f = 0;
        const char* b = value.data();
        const char* e = value.data() + value.size();
        if (auto r = std::from_chars(b, e, i); r.ec == std::errc() && r.ptr == e)
            sky::PlayerPrefs::SetInt(key, i);
        else if (auto r2 = std::from_chars(b, e, f); r2.ec == std::errc() && r2.ptr == e)
            sky::PlayerPrefs::SetFloat(key, f);
        else
            sky::PlayerPrefs::SetString(key, value);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    sky::Log::SetStderr(false);
    sky::RegisterGameTypes();
    g_Dir = fs::temp_directory_path() / ("skyward-fuzz-prefs-" + std::to_string(::getpid()));
    std::atexit([] { fs::remove_all(g_Dir); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    fs::remove_all(g_Dir);
    fs::create_directories(g_Dir);
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0)
        std::ofstream(g_Dir / "prefs.db", std::ios::binary) << rest;
    else
    {
        sky::PlayerPrefs::Open(g_Dir.string());
        SaveRows(rest);
        sky::PlayerPrefs::Close();
    }

    sky::PlayerPrefs::OpenResult opened = sky::PlayerPrefs::Open(g_Dir.string());
    if (opened.refused && opened.problem.empty())
        std::abort();
    sky::PlayerPrefs::All();
    if (!nlohmann::json::accept(sky::PlayerPrefs::DumpJson()))
        std::abort();

    sky::GameObject* g = sky::GameObject::Create("SavedGame");
    auto* keeper = g->AddComponent<sky::PersistenGameData>();
    keeper->m_DefaultRank = "Cadet";
    keeper->m_DefaultUnlockedPlanes.Planes = {"ZI80"};
    keeper->EnsureLoaded();
    {
        sky::PlayerPrefs::Transaction save;
        keeper->AddNewCompletedMission(sky::MissionPlayerData("FirstFlight"));
        keeper->CreditMissionReward(100);
        save.Commit().IgnoreError();
    }
    keeper->RewardPlayerForTheMission(100);
    keeper->AddPlayerCash(2147483647);
    sky::World::Clear();
    sky::PlayerPrefs::Close();
    return 0;
}
