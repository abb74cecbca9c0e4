/*
 * Keeps the tuning values as three JSON trees: the built-in defaults, the set last fetched and the
 * set in use. A fetch checks the file's entries against the table of defaults and fills only the
 * fetched tree; Activate copies that tree over the one in use, which the typed getters read. The
 * trees and two flags sit in one process-wide state without a lock, hence the single-thread rule.
 * PeekBool leaves this path: it parses the file itself and changes no state.
 */
#include "analytics/RemoteSettings.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace sky::RemoteSettings
{
namespace
{
using json = nlohmann::json;
namespace fs = std::filesystem;

// clang-format off
const std::vector<Default> kDefaults = {
    {"IsLevelDependant", Default::Type::Bool, "true", "interstitials wait until StartAdsAfterLevel passes StartAdsAfterLevelLimit"},
    {"ShowAdAfterTimeLimit", Default::Type::Number, "30", "seconds of play between two interstitials"},
    {"TimerAd", Default::Type::Text, "\"0\"", "A/B test of the idle advert: \"0\" waits 10 s, \"1\" 15 s (from the next launch)"},
    {"NoNetPlay", Default::Type::Text, "\"0\"", "A/B test of offline play: \"0\" the no-internet panel stops the game, \"1\" it never shows"},
    {"online", Default::Type::Bool, "true", "the connectivity stand-in: false is a device without a network (looked at again at each check)"},
    {"analytics", Default::Type::Bool, "true", "false switches analytics off entirely: nothing is written"},
    {"storeUrl", Default::Type::Text, "\"https://store.skyward.example/apps/skyward\"", "the store page the rating panel opens (https:// only)"},
    {"privacyPolicyUrl", Default::Type::Text, "\"https://skyward.example/privacy\"", "the privacy policy the consent panel links to (https:// only)"},
    {"houseAds.consentRegion", Default::Type::Bool, "false", "the player counts as in a consent region (the consent flow runs)"},
    {"houseAds.rewardedSeconds", Default::Type::Number, "12", "length of a rewarded video, 10 to 15 s"},
    {"houseAds.mediation.interstitial", Default::Type::Text, "\"ready\"", "\"ready\", \"none\" (nothing ever ready) or \"fail\" (every load fails)"},
    {"houseAds.mediation.rewarded", Default::Type::Text, "\"ready\"", "as above, the rewarded video"},
    {"houseAds.mediation.banner", Default::Type::Text, "\"ready\"", "as above, the top banner"},
    {"houseAds.mediation.mrec", Default::Type::Text, "\"ready\"", "as above, the medium rectangle"},
    {"houseAds.mediation.appOpen", Default::Type::Text, "\"ready\"", "as above, the app-open advert"},
    {"houseAds.mediation.loadSeconds", Default::Type::Number, "1", "how long a load takes (slow: more)"},
    {"houseAds.direct.interstitial", Default::Type::Text, "\"ready\"", "the fallback source's interstitial"},
    {"houseAds.direct.rewarded", Default::Type::Text, "\"ready\"", "the fallback source's rewarded video"},
    {"houseAds.direct.loadSeconds", Default::Type::Number, "1", "how long a load of the fallback source takes"},
};
// clang-format on

struct State
{
    json defaults;
    json fetched;
    json active;
    // True when the fetched tree came from parsed text and not from the defaults; Activate raises
    // the event only then.
    bool fetchedFromFile = false;
    // Set by Activate and cleared only by Reset, so a later fetch that fails leaves it true.
    bool received = false;
};
// The state is built on first use. Each key's dots become slashes, and assigning through a JSON
// pointer creates the objects in between, so the flat table turns into a nested tree. All three
// trees start equal, which lets the getters answer before any fetch.
State& S()
{
    static State s = [] {
        State st;
        st.defaults = json::object();
        for (const Default& d : kDefaults)
            st.defaults[json::json_pointer("/" + [&] {
                std::string p = d.key;
                for (char& c : p)
                    if (c == '.')
                        c = '/';
                return p;
            }())] = json::parse(d.value);
        st.fetched = st.defaults;
        st.active = st.defaults;
        return st;
    }();
    return s;
}

// Turns a dotted key into a path through the nested trees: "houseAds.mediation.rewarded" becomes
// "/houseAds/mediation/rewarded".
json::json_pointer Pointer(std::string_view key)
{
    std::string p = "/";
    for (char c : key)
        p += c == '.' ? '/' : c;
    return json::json_pointer(p);
}

// Matches the full dotted key. Only leaves are in the table, so a group name such as "houseAds"
// gives null just as an unknown key does.
const Default* DefaultOf(const std::string& key)
{
    for (const Default& d : kDefaults)
        if (key == d.key)
            return &d;
    return nullptr;
}

// A text setting also accepts a whole number, so "TimerAd": 1 works like "TimerAd": "1"; GetString
// does the conversion.
bool SameKind(const json& value, Default::Type type)
{
    switch (type)
    {
    case Default::Type::Bool: return value.is_boolean();
    case Default::Type::Number: return value.is_number() && std::isfinite(value.get<double>());
    default: return value.is_string() || value.is_number_integer();
    }
}

// Lays the file's values over the defaults, key by key: what the game does not know, and a
// value of the wrong kind, are named in the log and left out.
void Merge(const json& from, const std::string& prefix, json& into, const std::string& source)
{
    for (auto it = from.begin(); it != from.end(); ++it)
    {
        const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        if (it->is_object())
        {
            // An object is entered only if some default lies beneath it. The added dot matters:
            // without it "house" would count as a parent of "houseAds.consentRegion". Any other
            // object falls through to the checks below and gets one warning for its whole content.
            bool known = false;
            for (const Default& d : kDefaults)
                if (std::string_view(d.key).starts_with(key + "."))
                    known = true;
            if (known)
            {
                Merge(*it, key, into, source);
                continue;
            }
        }
        const Default* d = DefaultOf(key);
        if (!d)
        {
            Debug::LogWarning(source + ": unknown setting \"" + key + "\" (left out)");
            continue;
        }
        if (!SameKind(*it, d->type))
        {
            Debug::LogWarning(source + ": \"" + key + "\" should be " +
                              (d->type == Default::Type::Bool     ? "true or false"
                               : d->type == Default::Type::Number ? "a number"
                                                                  : "a text") +
                              "; the default " + d->value + " stands");
            continue;
        }
        // Only listed keys with an accepted kind get here, so the merged tree keeps a usable value
        // for every default.
        into[Pointer(key)] = *it;
    }
}

// Gives null for a key in neither tree, which the typed getters turn into false, 0 or an empty
// text. The reference points into the shared state, so it must not be held across Activate or
// Reset.
const json& Value(std::string_view key)
{
    static const json none;
    const json::json_pointer p = Pointer(key);
    // The check comes before the indexing because the tree is not const: [] with a pointer would
    // insert a missing key.
    if (S().active.contains(p))
        return S().active[p];
    if (S().defaults.contains(p))
        return S().defaults[p];
    return none;
}

bool ReadFile(const std::string& path, std::string& text, std::string& why)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        why = "cannot read it";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}
} // namespace

const std::vector<Default>& Defaults() { return kDefaults; }

std::string FilePath()
{
    const std::string& dir = PlayerPrefs::Directory();
    return dir.empty() ? std::string() : (fs::path(dir) / kFileName).string();
}

FetchStatus FetchText(const std::string& text, const std::string& source, std::string* reason)
{
    State& s = S();
    // Parsed without exceptions first; only broken text is parsed again, with exceptions, to get
    // the error that tells the log where it went wrong.
    json doc = json::parse(text, nullptr, false);
    std::string why;
    if (doc.is_discarded())
    {
        try
        {
            json again = json::parse(text);
            why = "expected an object of settings";
        }
        catch (const std::exception& e)
        {
            why = Content::JsonErrorPlace(text, e);
        }
    }
    else if (!doc.is_object())
        why = "expected an object of settings";
    if (!why.empty())
    {
        Debug::LogWarning(source + ": " + why + "; using the built-in settings");
        if (reason)
            *reason = why;
        // A failed fetch also drops what an earlier fetch had read, so a following Activate goes
        // back to the defaults.
        s.fetched = s.defaults;
        s.fetchedFromFile = false;
        return FetchStatus::Failure;
    }
    // Merging starts from the defaults and not from the previous fetch, so a key removed from the
    // file returns to its default. Entries that Merge leaves out do not stop the result from being
    // Success.
    json merged = s.defaults;
    Merge(doc, "", merged, source);
    s.fetched = std::move(merged);
    s.fetchedFromFile = true;
    return FetchStatus::Success;
}

FetchStatus Fetch(std::string* reason)
{
    State& s = S();
    const std::string path = FilePath();
    std::error_code ec;
    // The error_code form of exists does not throw; a path that cannot be examined counts as no
    // file.
    if (path.empty() || !fs::exists(path, ec))
    {
        s.fetched = s.defaults;
        s.fetchedFromFile = false;
        if (reason)
            *reason = "no " + std::string(kFileName);
        return FetchStatus::NoFile;
    }
    std::string text, why;
    if (!ReadFile(path, text, why))
    {
        Debug::LogWarning(path + ": " + why + "; using the built-in settings");
        if (reason)
            *reason = why;
        s.fetched = s.defaults;
        s.fetchedFromFile = false;
        return FetchStatus::Failure;
    }
    return FetchText(text, path, reason);
}

void Activate()
{
    State& s = S();
    s.active = s.fetched;
    // After a missing or broken file the values in use are the defaults again, but listeners are
    // not told and Received does not change.
    if (!s.fetchedFromFile)
        return;
    s.received = true;
    OnUpdated.Invoke();
}

bool Received() { return S().received; }

bool GetBool(std::string_view key)
{
    const json& v = Value(key);
    return v.is_boolean() ? v.get<bool>() : false;
}

// The range is checked on the double first, because converting an out-of-range double to an
// integer is undefined behaviour.
long long GetLong(std::string_view key)
{
    const json& v = Value(key);
    if (!v.is_number())
        return 0;
    double d = v.get<double>();
    // The file is anyone's to edit: a number past the range of a long long stops at its edge.
    if (d >= 9.2e18)
        return 9200000000000000000LL;
    if (d <= -9.2e18)
        return -9200000000000000000LL;
    // Integers are read directly, since a double holds whole numbers exactly only up to 2^53. A
    // fraction is cut toward zero: 10.9 gives 10.
    return v.is_number_integer() ? v.get<long long>() : static_cast<long long>(d);
}

double GetDouble(std::string_view key)
{
    const json& v = Value(key);
    return v.is_number() ? v.get<double>() : 0.0;
}

std::string GetString(std::string_view key)
{
    const json& v = Value(key);
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_number_integer())
        return std::to_string(v.get<long long>());
    return {};
}

// Skips Merge, so nothing is logged here. No file, broken JSON, a missing key or a value that is
// not true or false all end at the value in use.
bool PeekBool(std::string_view key)
{
    const std::string path = FilePath();
    std::error_code ec;
    if (!path.empty() && fs::exists(path, ec))
    {
        std::string text, why;
        if (ReadFile(path, text, why))
        {
            json doc = json::parse(text, nullptr, false);
            const json::json_pointer p = Pointer(key);
            if (doc.is_object() && doc.contains(p) && doc[p].is_boolean())
                return doc[p].get<bool>();
        }
    }
    return GetBool(key);
}

void Reset()
{
    State& s = S();
    s.fetched = s.defaults;
    s.active = s.defaults;
    s.fetchedFromFile = false;
    s.received = false;
}
} // namespace sky::RemoteSettings
