#pragma once
// Reward videos: the screens ask for one with a purpose (RewardAdType); once the ad manager
// reports that it was watched, the reward is granted by the owner of that purpose.
//
//   CashReward, GiftReward   coins (the request's amount) and the "收集 N 金币" claim panel
//   TrippleCompReward        twice the mission's reward more (three times in all)
//   TryPlane, UnlockPlane    the garage: one flight, or one more video towards the unlock
//   UnlockLevel, PlayLevelOnce, UnlockMode   the level and mode screens
//   the seven boosters, FillFuel             the flight
//   UnlockAllPlanes          nothing (the purpose exists and is dispatched)
//
// The owners sit above this folder; each installs its RewardOwner from its folder's
// Register...Types. An owner says, when the video is asked for, what it will be for (the
// aircraft shown, the level chosen), and grants it later.
//
// An earned reward is granted exactly once, even when the game is closed or killed right after
// the video: the moment it is earned, the reward (purpose, subject, amount) is saved; the grant,
// 0.1 s of game time later, makes its own saved changes and clears the saved reward in one
// transaction. A saved reward still there at the next start is granted then, once the main
// scene is up (RewardClaim::resumed), as far as it still means something: coins, unlocks, a
// trial aircraft and booster counts are granted; a refuel or a lent play of a flight that no
// longer exists is dropped with a log line.
//
// Only the latest request counts: a newer one replaces the purpose, and the video watched pays
// the newer one.
//
// Lifecycle: one per process (PersistentBehaviourSingleton on the services' object; Get() makes
// one when no scene holds it). Its delayed grant is its own.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "progress/BehaviourSingleton.h"
#include "progress/RewardAdType.h"

namespace sky
{
class Text;

// What a watched video pays.
struct RewardClaim
{
    RewardAdType type = RewardAdType::CashReward;
    // What the owner said the request was for ("Kestrel A2", "2:1" for mode 2's second level).
    std::string subject;
    // Coins, for the cash purposes and the triple reward.
    int amount = 0;
    // Granted at a later start: the game stopped between the video's end and the grant.
    bool resumed = false;
};

struct RewardOwner
{
    // At the request: what the reward will be for (may be empty).
    std::function<std::string()> subject;
    // Grants it, inside the transaction that also clears the saved reward.
    std::function<void(const RewardClaim&)> grant;
};

class RewardedAdsController : public PersistentBehaviourSingleton<RewardedAdsController>
{
public:
    SKY_COMPONENT(RewardedAdsController)

    // The saved reward: purpose, subject, amount.
    static constexpr const char* kEarnedType = "RewardEarnedType";
    static constexpr const char* kEarnedSubject = "RewardEarnedSubject";
    static constexpr const char* kEarnedAmount = "RewardEarnedAmount";

    RewardAdType rewardAdType = RewardAdType::CashReward;
    int CashRewardValue = 0;
    Ref<GameObject> RewardClaimPanel;
    Ref<Text> RewardAwardPanelTxt;
    // The panel that offered the cash video; hidden when the coins are granted.
    Ref<GameObject> VideoOfferPanel;

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    // The controller, made on first use when no scene holds one.
    static RewardedAdsController* Get();
    // Asks the ad manager for a video of the purpose set in rewardAdType.
    void ShowRewardedAd();
    void ShowRewardedAd(RewardAdType type)
    {
        rewardAdType = type;
        ShowRewardedAd();
    }
    // The ad manager's report (through Data_QK) that the reward was earned.
    void RewardedAdWatched();
    // Grants the saved reward, if any (0.1 s after the report).
    void GiveReward();
    void AwardCashReward(int amount);
    void TrippleWinPrize(int amount);
    // The claim panel's button.
    void OnClaimPanelClosed();

    // What the latest request is for.
    const RewardClaim& Request() const { return m_Request; }
    static bool HasEarnedReward();
    static RewardClaim EarnedReward();

    static void SetOwner(RewardAdType type, RewardOwner owner);
    static const RewardOwner* OwnerOf(RewardAdType type);
    static void ClearOwners();

    // Every purpose asked for since the start of the process, in order (tests, logs).
    static const std::vector<RewardAdType>& Requests();
    static void ClearRequests();

private:
    void Grant(RewardClaim claim);
    RewardClaim m_Request;
    // The earned reward as it was saved, for a session whose saved game takes no writes.
    RewardClaim m_Unsaved;
    bool m_HasUnsaved = false;
    bool m_EarnedThisLaunch = false;
    bool m_ResumeChecked = false;
};

// The reward relay between the ad manager and the rewards.
class Data_QK
{
public:
    static void RewardedAdWatched();
};

// A reward button: its purpose and amounts, handed to the controller when pressed.
class RewardedAdsCaller : public Behaviour
{
public:
    SKY_COMPONENT(RewardedAdsCaller)
    RewardAdType rewardAdType = RewardAdType::CashReward;
    int CashRewardValue = 0;
    int GiftRewardValue = 0;
    int ModeId = 0;
    void Visit(FieldVisitor& v) override;
    void ShowRewardedAd();
};
} // namespace sky
