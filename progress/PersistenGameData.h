#pragma once
// The keeper of the player's saved progress: coin balance, rank, owned aircraft, completed
// missions, completed tutorials and the settings. Everything lives in the preferences store
// and is written back by the operation that changes it.
//
// Lifecycle: a BehaviourSingleton of the gameplay scene, rebuilt with every scene load. On
// Start it loads every record once (settings, rank, missions, cash, aircraft, tutorials, in
// that order) and raises an event after each. An operation that changes a record before
// Start has run loads first, so a change never overwrites saved lists with empty ones.
// The records are owned here; the lists handed to event handlers are only good for the call.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "progress/BehaviourSingleton.h"
#include "progress/Enums.h"

namespace sky
{
struct SettingsData
{
    std::string ControlSetting;
    float SoundVolume = 0;
    float MusicVolume = 0;
    // How fast the keys and the controller move the stick (1: as designed).
    float StickSensitivity = 1;
    // Stick back pulls the nose down.
    bool InvertPitch = false;
    // The language of the texts ("zh" or "en"); a first run takes the system locale's.
    std::string Language;
    void Visit(FieldVisitor& v)
    {
        SKY_FIELD(v, Language);
        SKY_FIELD(v, ControlSetting);
        SKY_FIELD(v, SoundVolume);
        SKY_FIELD(v, MusicVolume);
        SKY_FIELD(v, StickSensitivity);
        SKY_FIELD(v, InvertPitch);
    }
};

struct TutorialData
{
    std::vector<std::string> CompletedTutorials;
    void Visit(FieldVisitor& v) { SKY_FIELD(v, CompletedTutorials); }
};

struct UnlockedPlanes
{
    std::vector<std::string> Planes;
    void Visit(FieldVisitor& v) { SKY_FIELD(v, Planes); }
};

// A mission's saved record (the base of what the catalogue keeps per mission).
struct MissionData
{
    std::string Name;
    int Reward = 0;
};

struct MissionPlayerData : MissionData
{
    int CollectedStars = 0;
    MissionPlayerData() = default;
    explicit MissionPlayerData(std::string name) { Name = std::move(name); }
};

struct PlayerMissionsData
{
    std::vector<MissionPlayerData> MissionsData;
};

// a + b kept within the range of an int: saved numbers come from a file anyone can edit, and a
// reward on top of a balance near the limit must not wrap round. Logs when it clamps, naming
// `what` (the saved key).
int ClampedSum(long long a, long long b, const std::string& what);

class PersistenGameData : public BehaviourSingleton<PersistenGameData>
{
public:
    SKY_COMPONENT(PersistenGameData)

    int m_PlayerCash = 0;
    int m_DefaultCash = 0;
    std::string m_CurrentRank;
    std::string m_DefaultRank;
    bool m_IsNewPlayer = false;
    TutorialData m_PlayerTutorialData;
    UnlockedPlanes m_UnlockedPlanes;
    UnlockedPlanes m_DefaultUnlockedPlanes;
    PlayerMissionsData m_PlayerMissionsData;
    SettingsData m_PlayerSettingsData;
    std::map<std::string, MissionPlayerData> m_PlayerMissionsDataDict;

    // Key names of the settings.
    const std::string ControlSetting = "ControlSettings";
    const std::string SoundVolume = "SoundVolume";
    const std::string MusicVolume = "MusicVolume";
    const std::string StickSensitivity = "StickSensitivity";
    const std::string InvertPitch = "InvertPitch";

    static inline Event<std::string, const std::map<std::string, MissionPlayerData>&> OnMissionsLoaded;
    static inline Event<std::string> OnPlayerCashUpdated;
    static inline Event<const std::vector<std::string>&> OnPlanesUpdated;
    static inline Event<const SettingsData&> SettingsDataLoaded;
    // The first settings save chose this control scheme (the controls, above, switch to it).
    static inline Event<Enums::ControlType> OnInitialControlType;

    const std::string& CurrentRank() const { return m_CurrentRank; }

    void Visit(FieldVisitor& v) override;
    void Start() override;

    void LoadSettingsData();
    void SetSettingsOnStart();
    void SaveSettingsData();
    // The saved language if it has texts, else the system locale's (nothing is written):
    // switched to, and returned. Run when the settings load; the game also runs it at start,
    // before any screen is built.
    static std::string ApplySavedLanguage();
    // Switches the texts to a language that has them, and saves it at once.
    void SetLanguage(const std::string& language);
    void LoadPlayerRank(const std::function<void()>& callback = {});
    void SavePlayerRank();
    void LoadPlayerCash();
    void SavePlayerCash();
    void AddPlayerCash(int amount);
    // A finished mission's reward, saved with its completion (inside the quest's transaction)
    // so that neither can be kept without the other; the balance is shown when the result
    // screen pays out.
    void CreditMissionReward(int amount);
    // The result screen's payout: shows the reward credited with the completion, or pays it now
    // when no completion credited it.
    void RewardPlayerForTheMission(int amount);
    void AttemptPurchase(int amount, const std::string& planeName, bool& locked);
    void AttemptPurchase(int amount, const std::string& planeName);
    void LoadUnlockedPlanes();
    void SaveUnlockedPlanes();
    void LoadTutorialData();
    void SaveTutorialData();
    void AddCompletedTutorial(const std::string& name);
    bool CheckIfTutorialAlreadyExists(const std::string& name);
    void LoadPlayerMissionsData();
    void SavePlayerMissionsData();
    void AddNewCompletedMission(const MissionPlayerData& m);
    void ConvertToDictionary();
    bool IsThisNewPlayer();
    int GetCurrentRankNumber() const;
    float CalculatePlayerCurrentRankProgreess() const { return 1; }
    int GetCurrentMissionPrefs() const;
    void AddPLayerCashTest() { AddPlayerCash(100000); }

    // Runs the start-up load now if it has not run on this instance.
    void EnsureLoaded();

private:
    bool m_Loaded = false;
    bool m_RewardAwaitingResultScreen = false;
};
} // namespace sky
