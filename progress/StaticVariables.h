#pragma once
// Process-wide game state: the preferences-store key names and the run-time flags through
// which behaviours and screens pass the player's choices (mode, level, mission) and the state
// of the running level. Nothing here is stored; the flags survive scene loads and are cleared
// only by ResetStatics (the ones marked "reset") or by the behaviour that owns each flag.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "progress/Modes.h"
#include "progress/RewardAdType.h"

namespace sky
{
class Camera;

class StaticVariables
{
public:
    // Preferences-store key names.
    static inline const std::string LevelsPrefsTutorial = "LevelsPrefsTut";
    static inline const std::string LevelsPrefsCargo = "LevelsPrefsCargo";
    static inline const std::string LevelsPrefsCareer = "LevelsPrefsCareer";
    static inline const std::string LevelsPrefsRescue = "LevelsPrefsRescue";
    static inline const std::string LevelsPrefsFreeFlight = "LevelsPrefsFreeFlight";
    static inline const std::string isModeLock = "isModeLock"; // + mode id
    static inline const std::string currentSelectedModePref = "CurrentSelectedMode";
    static inline const std::string TutModeStartPlay = "TutModeStartPlay";
    static inline const std::string LevelTrialAwardedPrefs = "LevelTrialAwardedPrefs";
    static inline const std::string CurrentSelectedPlane = "currentSelectedPlane";
    static inline const std::string VehicleRewardType = "VehicleRewardType";               // + plane id
    static inline const std::string VidsToWatchToUnlock = "VidsToWatch";                   // + plane id
    static inline const std::string VidsWatchedToUnlock = "VidsWatchedToUnlock";           // + plane id
    static inline const std::string VehicleTrialAwardedPrefs = "VehicleTrialAwardedPrefs"; // + plane id
    static inline const std::string UnlockOnce = "UnlockOnce";                             // + plane id
    static inline const std::string StartAdsAfterLevel = "StartAdsAfterLevel";
    static inline const std::string StartAdsAfterLevelLimit = "StartAdsAfterLevelLimit";
    static inline const std::string NoAdsTutorial = "NoAdsTutorial";
    // 1 while the player came to the menus straight from the splash or from a mode's last level.
    static inline const std::string ComeFromSplash = "ComeFromSplash";
    static inline const std::string NextAuto = "NextAuto";
    static inline const std::string FreeFlowPrefs = "FreeFlow";
    static inline const std::string FreeFlowBPrefs = "FreeFlowB";

    // The unlocked-level key of a mode.
    static const std::string& LevelsPrefsOf(Modes mode);

    // Run-time flags.
    static inline float currentTimeScale = 1;
    static inline int LevelId = 0;
    static inline int MissionId = 0;
    static inline int ModeId = 0;
    static inline Modes currentSelectedMode = Modes::Tutorial;
    static inline RewardAdType rewardAdType = RewardAdType::CashReward;
    static inline int currentModeTotalLevels = 0;
    static inline int nextLevelId = 0;
    static inline int RestartedLevel = 0;
    static inline int LevelReward = 0;
    static inline int rank = 0;
    static inline int CoinPickCashAddValue = 0;
    static inline int NextDirectFlow = 0;
    static inline int isFreeFlow = 0;
    static inline int isFreeFlowB = 0;
    static inline bool AllowSpeedOffTutNow = false;
    static inline bool AiPlaneDestroyed = false;
    static inline bool PlaneLandedOnParking = false;
    static inline bool oneTimeDelayDone = false;
    static inline bool ShieldActive = false;
    static inline bool cameFromGamePlay = false;
    static inline bool showDailyNow = false;
    static inline bool RestartedFromGamePlay = false;
    static inline bool NextFromGamePlay = false;
    static inline bool RewardedAdInProcess = false;
    static inline bool IsLevelDependant = true;
    static inline long long ShowAdAfterTimeLimit = 30;
    static inline bool StopFuelConsumption = false;
    static inline bool DropAnimActive = false;
    static inline bool CutSceneActive = false;
    static inline bool inAirPortPremises = false;
    static inline Ref<GameObject> DropAnim;
    static inline Ref<Camera> DropAnimCam;
    static inline std::string currentMissionName;
    static inline const Vector3 NormalGravity = Vector3::Up() * -9.8f;

    // Clears the flags marked "reset" and puts the physics gravity back to NormalGravity.
    static void ResetStatics();
};
} // namespace sky
