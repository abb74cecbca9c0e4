#pragma once
// The values the game is tuned with from outside: the interstitial pacing, the A/B tests' variants,
// and the local stand-ins of the outside services (what the house ads have ready, whether the
// device is online, whether analytics may run, the store and privacy-policy addresses). The
// remote-configuration service is not here; its stand-in is remote-settings.json in the data
// folder, read over the built-in defaults:
//
//   {"IsLevelDependant": false, "ShowAdAfterTimeLimit": 10, "TimerAd": "1", "online": false,
//    "houseAds": {"mediation": {"rewarded": "none", "loadSeconds": 4}}}
//
// A missing file means the defaults. A file that is not JSON, or not an object, logs one line
// and means the defaults. A value of the wrong type, or a key the game does not know, logs one
// line and its default stands. Keys are written with dots for the nested ones
// ("houseAds.mediation.rewarded"); Defaults() lists every key with its default.
//
// Lifecycle: process-wide. Fetch reads the file, Activate makes what it read the values in use
// and raises OnUpdated (the remote-configs-updated event of the A/B tests) when a file was read.
// Until then, and after Reset, every value is its default. Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace sky::RemoteSettings
{
inline constexpr const char* kFileName = "remote-settings.json";

enum class FetchStatus
{
    Success, // the file was read
    NoFile,  // there is none: the defaults hold
    Failure  // it could not be read or is broken (logged): the defaults hold
};

struct Default
{
    const char* key;
    enum class Type
    {
        Bool,
        Number,
        Text
    } type;
    const char* value; // as JSON text: true, 30, "0"
    const char* meaning;
};
const std::vector<Default>& Defaults();

// The file in the data folder of the open store; empty when there is none (an in-memory store).
std::string FilePath();
// Reads the file (or `text`, for tests) into the fetched values; the values in use do not change.
FetchStatus Fetch(std::string* reason = nullptr);
FetchStatus FetchText(const std::string& text, const std::string& source, std::string* reason = nullptr);
// The fetched values become the ones in use.
void Activate();
// A fetch from a file has been activated this launch.
bool Received();

bool GetBool(std::string_view key);
long long GetLong(std::string_view key);
double GetDouble(std::string_view key);
std::string GetString(std::string_view key);
// Reads one value from the file as it is now, without changing the values in use (the
// connectivity stand-in looks again at each check): the file's value, else the value in use.
bool PeekBool(std::string_view key);

// Raised by Activate after a fetch that read a file.
inline Event<> OnUpdated;

// Back to the defaults, nothing fetched (tests).
void Reset();
} // namespace sky::RemoteSettings
