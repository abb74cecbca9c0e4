/*
 * Holds the player's progress in memory beside its copy in PlayerPrefs. EnsureLoaded fills the
 * records once; the operations that change cash, planes, tutorials or missions call it first, then
 * alter the record and save it. Lists are stored as numbered entries plus a length, and
 * SavedLength decides how many of them are read. Coin sums go through ClampedSum. A mission reward
 * can take two steps: it is credited silently with the completion, then announced when the result
 * screen pays out.
 */
#include "progress/PersistenGameData.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "engine/core/Texts.h"
#include "engine/prefs/PlayerPrefs.h"
#include "progress/StaticVariables.h"

namespace sky
{
namespace
{
// These strings are the saved game's format, so renaming one loses what players have stored under
// it. "PlayerCash" is also StaticVars::CashPrefs, so both names reach the same balance. A list
// prefix takes an index, as in "UnlockedVehicles0", and its length sits under
// "UnlockedVehiclesLength".
const std::string kPlayerCash = "PlayerCash";
const std::string kPlayerRank = "PlayerRank";
const std::string kInitialControlType = "initialControlType";
const std::string kUnlockedVehicles = "UnlockedVehicles";
const std::string kUserTutorialData = "UserTutorialData";
const std::string kMissionDataName = "MissionDataName";
const std::string kMissionDataCollectedStar = "MissionDataCollectedStar";
const std::string kMissionDataLength = "MissionDataLength";
const std::string kLength = "Length";
const std::string kLanguage = "Language";

// A saved length is believed only as far as its entries are really there, and never past a
// bound no real saved game reaches (the catalogue has a few dozen missions and aircraft): a
// hand-edited length of millions would otherwise be looped over at every start, and saved
// back as millions of empty entries.
constexpr int kMaxSavedList = 10000;

// Counts entries from 0 up to the first missing one, so a gap ends the list: a length of 4 with
// entries 0, 1 and 3 gives 2. A negative length gives 0.
int SavedLength(const std::string& lengthKey, const std::string& entryPrefix)
{
    const int stored = PlayerPrefs::GetInt(lengthKey, 0);
    int present = 0;
    while (present < std::min(stored, kMaxSavedList) && PlayerPrefs::HasKey(entryPrefix + std::to_string(present)))
        ++present;
    if (present != stored)
        Debug::LogWarning("saved game: " + lengthKey + " is " + std::to_string(stored) + " but " +
                          std::to_string(present) + " entries are there; reading " + std::to_string(present));
    return present;
}

void SaveList(const std::string& prefix, const std::vector<std::string>& items)
{
    // Entries go in before the length, so the stored length does not count an entry that has yet
    // to be written. A shorter list leaves its old tail in the store, where the new length hides
    // it.
    for (size_t i = 0; i < items.size(); ++i)
        PlayerPrefs::SetString(prefix + std::to_string(i), items[i]);
    PlayerPrefs::SetInt(prefix + kLength, static_cast<int>(items.size()));
}

// Appends to `into` without clearing it. A caller that has already counted the entries passes n,
// which avoids a second count and a repeated warning.
void LoadList(const std::string& prefix, std::vector<std::string>& into, int n = -1)
{
    if (n < 0)
        n = SavedLength(prefix + kLength, prefix);
    for (int i = 0; i < n; ++i)
        into.push_back(PlayerPrefs::GetString(prefix + std::to_string(i)));
}
} // namespace

int ClampedSum(long long a, long long b, const std::string& what)
{
    // Added as long long, so two int-sized values cannot overflow before the check: 2147483000 +
    // 1000 is 2147484000, which is kept at 2147483647.
    const long long sum = a + b;
    if (sum > INT_MAX || sum < INT_MIN)
    {
        const int kept = sum > INT_MAX ? INT_MAX : INT_MIN;
        Debug::LogWarning("saved game: " + what + " " + std::to_string(a) + (b < 0 ? " - " : " + ") +
                          std::to_string(b < 0 ? -b : b) + " is beyond what it can hold; it is kept at " +
                          std::to_string(kept));
        return kept;
    }
    return static_cast<int>(sum);
}

void PersistenGameData::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, m_DefaultCash);
    SKY_FIELD(v, m_DefaultRank);
    SKY_FIELD(v, m_DefaultUnlockedPlanes);
}

void PersistenGameData::Start() { EnsureLoaded(); }

void PersistenGameData::EnsureLoaded()
{
    if (m_Loaded)
        return;
    // Set before the loading, because the loaders raise events: a handler that calls back into a
    // method using EnsureLoaded returns here instead of loading again and doubling the lists.
    m_Loaded = true;
    LoadSettingsData();
    // Rank comes before missions because OnMissionsLoaded passes m_CurrentRank along.
    LoadPlayerRank();
    LoadPlayerMissionsData();
    LoadPlayerCash();
    LoadUnlockedPlanes();
    LoadTutorialData();
}

void PersistenGameData::LoadSettingsData()
{
    m_PlayerSettingsData.ControlSetting = PlayerPrefs::GetString(ControlSetting);
    m_PlayerSettingsData.SoundVolume = PlayerPrefs::GetFloat(SoundVolume, 0);
    m_PlayerSettingsData.MusicVolume = PlayerPrefs::GetFloat(MusicVolume, 2);
    m_PlayerSettingsData.StickSensitivity = PlayerPrefs::GetFloat(StickSensitivity, 1);
    m_PlayerSettingsData.InvertPitch = PlayerPrefs::GetInt(InvertPitch, 0) == 1;
    m_PlayerSettingsData.Language = ApplySavedLanguage();
    SetSettingsOnStart();
}

void PersistenGameData::SetSettingsOnStart() { SettingsDataLoaded.Invoke(m_PlayerSettingsData); }

void PersistenGameData::SaveSettingsData()
{
    // The very first save sets JoyStick whatever the record held; the marker key keeps later saves
    // from doing so again.
    if (!PlayerPrefs::HasKey(kInitialControlType))
    {
        PlayerPrefs::SetInt(kInitialControlType, 1);
        m_PlayerSettingsData.ControlSetting = "JoyStick";
        PlayerPrefs::SetString(ControlSetting, m_PlayerSettingsData.ControlSetting);
        OnInitialControlType.Invoke(Enums::ControlType::JoyStick);
    }
    PlayerPrefs::SetString(ControlSetting, m_PlayerSettingsData.ControlSetting);
    PlayerPrefs::SetFloat(SoundVolume, m_PlayerSettingsData.SoundVolume);
    PlayerPrefs::SetFloat(MusicVolume, m_PlayerSettingsData.MusicVolume);
    PlayerPrefs::SetFloat(StickSensitivity, m_PlayerSettingsData.StickSensitivity);
    PlayerPrefs::SetInt(InvertPitch, m_PlayerSettingsData.InvertPitch ? 1 : 0);
    if (!m_PlayerSettingsData.Language.empty())
        PlayerPrefs::SetString(kLanguage, m_PlayerSettingsData.Language);
}

std::string PersistenGameData::ApplySavedLanguage()
{
    std::string saved = PlayerPrefs::GetString(kLanguage);
    // SetLanguage both tests and switches: it returns false when the language has no texts, and
    // the search then moves on to the system's language and last to "en".
    if (!saved.empty() && Texts::SetLanguage(saved))
        return saved;
    if (!saved.empty())
        Debug::LogWarning("settings: the saved language \"" + Log::Printable(saved) +
                          "\" has no texts; using the system's");
    std::string system = Texts::LanguageFromLocale();
    if (!Texts::SetLanguage(system))
        Texts::SetLanguage(system = "en");
    return system;
}

void PersistenGameData::SetLanguage(const std::string& language)
{
    // A language without texts leaves the record and the saved key as they were.
    if (!Texts::SetLanguage(language))
        return;
    m_PlayerSettingsData.Language = language;
    PlayerPrefs::SetString(kLanguage, language);
}

void PersistenGameData::LoadPlayerRank(const std::function<void()>& callback)
{
    // With no saved rank the default is held in memory only, until SavePlayerRank writes it.
    m_CurrentRank =
        PlayerPrefs::HasKey(kPlayerRank) ? PlayerPrefs::GetString(kPlayerRank, m_DefaultRank) : m_DefaultRank;
    if (callback)
        callback();
}

void PersistenGameData::SavePlayerRank() { PlayerPrefs::SetString(kPlayerRank, m_CurrentRank); }

void PersistenGameData::LoadPlayerCash()
{
    m_PlayerCash = PlayerPrefs::GetInt(kPlayerCash, 0);
    OnPlayerCashUpdated.Invoke(std::to_string(m_PlayerCash));
}

void PersistenGameData::SavePlayerCash() { PlayerPrefs::SetInt(kPlayerCash, m_PlayerCash); }

void PersistenGameData::AddPlayerCash(int amount)
{
    EnsureLoaded();
    // From the stored balance: another writer (a reward relay) may have changed it.
    m_PlayerCash = ClampedSum(PlayerPrefs::GetInt(kPlayerCash, 0), amount, kPlayerCash);
    SavePlayerCash();
    OnPlayerCashUpdated.Invoke(std::to_string(m_PlayerCash));
}

void PersistenGameData::CreditMissionReward(int amount)
{
    EnsureLoaded();
    // Raises no cash event, unlike AddPlayerCash. With 500 stored and a reward of 200, 700 is
    // saved now, and the later payout announces "700".
    m_PlayerCash = ClampedSum(PlayerPrefs::GetInt(kPlayerCash, 0), amount, kPlayerCash);
    SavePlayerCash();
    m_RewardAwaitingResultScreen = true;
}

void PersistenGameData::RewardPlayerForTheMission(int amount)
{
    // The flag tells whether the reward is already in the balance. If so, `amount` is not added
    // again, and clearing the flag makes the next call pay normally unless another credit comes
    // first.
    if (!m_RewardAwaitingResultScreen)
    {
        AddPlayerCash(amount);
        return;
    }
    m_RewardAwaitingResultScreen = false;
    OnPlayerCashUpdated.Invoke(std::to_string(m_PlayerCash));
}

void PersistenGameData::AttemptPurchase(int amount, const std::string& planeName, bool& locked)
{
    EnsureLoaded();
    // A price equal to the balance is accepted and leaves 0.
    if (m_PlayerCash < amount)
    {
        Debug::LogVerbose("Not Enough Cash");
        Debug::LogVerbose("Open Store");
        locked = true;
        return;
    }
    // The amount is widened before it is negated, since negating the lowest int would overflow.
    m_PlayerCash = ClampedSum(m_PlayerCash, -static_cast<long long>(amount), kPlayerCash);
    SavePlayerCash();
    OnPlayerCashUpdated.Invoke(std::to_string(m_PlayerCash));
    m_UnlockedPlanes.Planes.push_back(planeName);
    SaveUnlockedPlanes();
    locked = false;
}

void PersistenGameData::AttemptPurchase(int amount, const std::string& planeName)
{
    EnsureLoaded();
    if (m_PlayerCash < amount)
        return;
    m_PlayerCash = ClampedSum(m_PlayerCash, -static_cast<long long>(amount), kPlayerCash);
    SavePlayerCash();
    OnPlayerCashUpdated.Invoke(std::to_string(m_PlayerCash));
    m_UnlockedPlanes.Planes.push_back(planeName);
    SaveUnlockedPlanes();
}

void PersistenGameData::LoadUnlockedPlanes()
{
    int n = SavedLength(kUnlockedVehicles + kLength, kUnlockedVehicles);
    // Also reached when a length is saved but entry 0 is missing. The defaults are saved at once,
    // so the next load finds them as ordinary entries.
    if (n <= 0)
    {
        std::vector<std::string> defaults = m_DefaultUnlockedPlanes.Planes;
        m_UnlockedPlanes.Planes.insert(m_UnlockedPlanes.Planes.end(), defaults.begin(), defaults.end());
        SaveUnlockedPlanes();
    }
    else
        LoadList(kUnlockedVehicles, m_UnlockedPlanes.Planes, n);
    OnPlanesUpdated.Invoke(m_UnlockedPlanes.Planes);
}

void PersistenGameData::SaveUnlockedPlanes() { SaveList(kUnlockedVehicles, m_UnlockedPlanes.Planes); }

void PersistenGameData::LoadTutorialData() { LoadList(kUserTutorialData, m_PlayerTutorialData.CompletedTutorials); }

void PersistenGameData::SaveTutorialData() { SaveList(kUserTutorialData, m_PlayerTutorialData.CompletedTutorials); }

void PersistenGameData::AddCompletedTutorial(const std::string& name)
{
    EnsureLoaded();
    // Keeps each name in the list once, however often a tutorial is finished.
    if (CheckIfTutorialAlreadyExists(name))
        return;
    m_PlayerTutorialData.CompletedTutorials.push_back(name);
    SaveTutorialData();
}

bool PersistenGameData::CheckIfTutorialAlreadyExists(const std::string& name)
{
    EnsureLoaded();
    const auto& list = m_PlayerTutorialData.CompletedTutorials;
    return std::find(list.begin(), list.end(), name) != list.end();
}

void PersistenGameData::LoadPlayerMissionsData()
{
    int n = SavedLength(kMissionDataLength, kMissionDataName);
    for (int i = 0; i < n; ++i)
        // Stars are written for the record but not read back.
        m_PlayerMissionsData.MissionsData.emplace_back(PlayerPrefs::GetString(kMissionDataName + std::to_string(i)));
    ConvertToDictionary();
    OnMissionsLoaded.Invoke(m_CurrentRank, m_PlayerMissionsDataDict);
}

void PersistenGameData::SavePlayerMissionsData()
{
    const auto& list = m_PlayerMissionsData.MissionsData;
    for (size_t i = 0; i < list.size(); ++i)
    {
        PlayerPrefs::SetString(kMissionDataName + std::to_string(i), list[i].Name);
        PlayerPrefs::SetInt(kMissionDataCollectedStar + std::to_string(i), list[i].CollectedStars);
    }
    PlayerPrefs::SetInt(kMissionDataLength, static_cast<int>(list.size()));
}

void PersistenGameData::AddNewCompletedMission(const MissionPlayerData& m)
{
    EnsureLoaded();
    auto& list = m_PlayerMissionsData.MissionsData;
    // Missions are matched by name, so a replay replaces the record in place and the list does not
    // grow.
    auto it = std::find_if(list.begin(), list.end(), [&](const MissionPlayerData& e) { return e.Name == m.Name; });
    if (it != list.end())
        *it = m;
    else
        list.push_back(m);
    ConvertToDictionary();
    SavePlayerMissionsData();
    SavePlayerRank();
}

void PersistenGameData::ConvertToDictionary()
{
    m_PlayerMissionsDataDict.clear();
    // emplace keeps the first record of a repeated name, the same one that AddNewCompletedMission
    // finds and replaces.
    for (const MissionPlayerData& m : m_PlayerMissionsData.MissionsData)
        m_PlayerMissionsDataDict.emplace(m.Name, m);
}

bool PersistenGameData::IsThisNewPlayer()
{
    // Without the load, an unread list would be empty and a returning player would look new.
    EnsureLoaded();
    return m_PlayerMissionsData.MissionsData.empty();
}

// Comes from StaticVariables, not from m_CurrentRank, so loading the saved rank here does not set
// it.
int PersistenGameData::GetCurrentRankNumber() const { return StaticVariables::rank; }

// The stored length as it stands, without SavedLength's check against the entries.
int PersistenGameData::GetCurrentMissionPrefs() const { return PlayerPrefs::GetInt(kMissionDataLength, 0); }
} // namespace sky
