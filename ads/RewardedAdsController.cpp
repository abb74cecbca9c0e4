/*
 * Takes a request for a reward video, remembers what it should pay, and pays it once the video has
 * been watched. ShowRewardedAd fixes the claim before the video starts; RewardedAdWatched saves it
 * to PlayerPrefs and schedules GiveReward, and Grant pays and deletes the saved keys. If the game
 * stops between saving and paying, Update finds the keys at the next launch and pays then. Cash is
 * paid here, while other rewards go to the owner registered for their type, which should be in
 * place before the request so that it can name the subject.
 */
#include "ads/RewardedAdsController.h"

#include <exception>
#include <map>

#include "ads/AdsManager.h"
#include "ads/Toast.h"
#include "analytics/AnalyticsCall.h"
#include "analytics/GameAnalytics.h"
#include "engine/core/Log.h"
#include "engine/core/Texts.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "progress/PersistenGameData.h"
#include "progress/Screens.h"
#include "progress/StaticVariables.h"

namespace sky
{
namespace
{
// Grows by one entry per request until ClearRequests empties it.
std::vector<RewardAdType>& RequestList()
{
    static std::vector<RewardAdType> r;
    return r;
}

// Held outside the controller object, so registered owners do not depend on one controller's
// lifetime.
std::map<RewardAdType, RewardOwner>& Owners()
{
    static std::map<RewardAdType, RewardOwner> o;
    return o;
}

// The tripled prize also pays cash but is left out: it opens no claim panel and may have an owner
// to call as well.
bool IsCash(RewardAdType t) { return t == RewardAdType::CashReward || t == RewardAdType::GiftReward; }
} // namespace

void RewardedAdsController::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, CashRewardValue);
    SKY_FIELD(v, RewardClaimPanel);
    SKY_FIELD(v, RewardAwardPanelTxt);
    SKY_FIELD(v, VideoOfferPanel);
}

// A controller made here has no panels assigned, so the code that uses them must accept empty
// references.
RewardedAdsController* RewardedAdsController::Get()
{
    if (RewardedAdsController* c = Instance())
        return c;
    GameObject* go = GameObject::Create("RewardedAdsController");
    return go->AddComponent<RewardedAdsController>();
}

void RewardedAdsController::Awake()
{
    PersistentBehaviourSingleton::Awake();
    // A duplicate must stop here, before it touches the panel or the saved trial level.
    if (IsDuplicate())
        return;
    SetActiveIf(RewardClaimPanel, false);
    // A level lent for one play belongs to the launch it was won in; clearing it when the
    // game starts also covers a game that was killed rather than quit.
    static bool cleared = false;
    if (!cleared)
    {
        cleared = true;
        PlayerPrefs::SetInt(StaticVariables::LevelTrialAwardedPrefs, 0);
    }
}

void RewardedAdsController::SetOwner(RewardAdType type, RewardOwner owner) { Owners()[type] = std::move(owner); }

const RewardOwner* RewardedAdsController::OwnerOf(RewardAdType type)
{
    auto it = Owners().find(type);
    return it == Owners().end() ? nullptr : &it->second;
}

void RewardedAdsController::ClearOwners() { Owners().clear(); }

void RewardedAdsController::ShowRewardedAd()
{
    RequestList().push_back(rewardAdType);
    StaticVariables::rewardAdType = rewardAdType;
    // Starts from an empty claim so that no subject or amount carries over from the last request.
    // The values are fixed now; later changes to the public fields do not alter what this video
    // pays.
    m_Request = RewardClaim{};
    m_Request.type = rewardAdType;
    if (IsCash(rewardAdType))
        m_Request.amount = CashRewardValue;
    else if (rewardAdType == RewardAdType::TrippleCompReward)
        m_Request.amount = 2 * StaticVariables::LevelReward;
    if (const RewardOwner* owner = OwnerOf(rewardAdType); owner && owner->subject)
        m_Request.subject = owner->subject();
    const std::string name = RewardAdTypeName(rewardAdType);
    if (AdsManager* manager = AdsManager::Instance())
    {
        try
        {
            manager->ShowRewardedAd();
        }
        catch (const std::exception& e)
        {
            Toast::Show(Texts::Get("Ads.NoAdRequest"));
            GameAnalytics::Warning(std::string("ShowRewarded Ads Here") + e.what());
        }
    }
    else
        Debug::Log("ads: reward video asked for (" + name + "): no ad manager in this run, nothing shown");
    // Counts the request, even when no advert could be shown.
    AnalyticsCall::Send("Rewarded_Requested_" + name);
}

// The type key alone marks a waiting reward, so Grant has to delete it.
bool RewardedAdsController::HasEarnedReward() { return PlayerPrefs::HasKey(kEarnedType); }

RewardClaim RewardedAdsController::EarnedReward()
{
    RewardClaim c;
    int type = PlayerPrefs::GetInt(kEarnedType, -1);
    // A stored type outside the known range is paid as cash, and a negative amount below becomes
    // 0, so a damaged save cannot produce an invalid claim.
    if (type < 0 || type > static_cast<int>(RewardAdType::UnlockAllPlanes))
        type = static_cast<int>(RewardAdType::CashReward);
    c.type = static_cast<RewardAdType>(type);
    c.subject = PlayerPrefs::GetString(kEarnedSubject);
    c.amount = std::max(0, PlayerPrefs::GetInt(kEarnedAmount, 0));
    return c;
}

void RewardedAdsController::RewardedAdWatched()
{
    // An earlier reward not handed over yet goes first: each video pays once.
    if (HasEarnedReward())
        GiveReward();
    // Saved before anything else happens, so a game that stops now still pays it.
    {
        // The three keys are committed together, so a type is not saved without its subject and
        // amount.
        PlayerPrefs::Transaction save;
        PlayerPrefs::SetInt(kEarnedType, static_cast<int>(m_Request.type));
        PlayerPrefs::SetString(kEarnedSubject, m_Request.subject);
        PlayerPrefs::SetInt(kEarnedAmount, m_Request.amount);
        save.Commit().IgnoreError(); // a failed commit has logged why; the grant below still runs
    }
    // Keeps Update's resume check from treating this reward as one left by an earlier launch.
    m_EarnedThisLaunch = true;
    // This copy lets GiveReward pay even if the save failed.
    m_Unsaved = m_Request;
    m_HasUnsaved = true;
    // If another video's end has already paid this reward, the delayed call finds neither keys nor
    // copy and does nothing.
    Invoke("GiveReward", 0.1f, [this] { GiveReward(); });
}

void RewardedAdsController::GiveReward()
{
    if (HasEarnedReward())
        Grant(EarnedReward());
    else if (m_HasUnsaved)
        Grant(m_Unsaved);
}

// The claim is taken by value, so a new m_Request or m_Unsaved set during the grant cannot change
// it.
void RewardedAdsController::Grant(RewardClaim claim)
{
    m_HasUnsaved = false;
    const std::string name = RewardAdTypeName(claim.type);
    {
        // Opened before paying and committed after the keys are deleted, so PlayerPrefs writes
        // made by the grant are saved together with the removal of the claim.
        PlayerPrefs::Transaction save;
        const RewardOwner* owner = OwnerOf(claim.type);
        if (IsCash(claim.type))
            AwardCashReward(claim.amount);
        else if (claim.type == RewardAdType::TrippleCompReward)
            TrippleWinPrize(claim.amount);
        // Cash types never reach an owner. The tripled prize has been paid above, so an owner is
        // optional and its absence gives no warning.
        if (!IsCash(claim.type))
        {
            if (owner && owner->grant)
                owner->grant(claim);
            else if (claim.type != RewardAdType::TrippleCompReward)
                Debug::LogWarning("rewards: nothing in this game grants " + name + "; the video paid nothing");
        }
        PlayerPrefs::DeleteKey(kEarnedType);
        PlayerPrefs::DeleteKey(kEarnedSubject);
        PlayerPrefs::DeleteKey(kEarnedAmount);
        save.Commit().IgnoreError();
    }
    Debug::Log("rewards: granted " + name + (claim.subject.empty() ? "" : " (" + claim.subject + ")") +
               (claim.resumed ? ", earned before the game last stopped" : ""));
    AnalyticsCall::Send("Rewarded_Done_" + name);
    GameAnalytics::Design("Rewarded_Done_" + name);
}

void RewardedAdsController::AwardCashReward(int amount)
{
    PersistenGameData::Instance()->AddPlayerCash(amount);
    SetActiveIf(VideoOfferPanel, false);
    if (Text* t = RewardAwardPanelTxt.Get())
        t->SetText(Texts::Format("Reward.Collect", {std::to_string(amount)}));
    SetActiveIf(RewardClaimPanel, true);
}

// Adds the cash without opening the claim panel.
void RewardedAdsController::TrippleWinPrize(int amount) { PersistenGameData::Instance()->AddPlayerCash(amount); }

void RewardedAdsController::OnClaimPanelClosed() { SetActiveIf(RewardClaimPanel, false); }

void RewardedAdsController::Update()
{
    // The check for a leftover reward runs once per controller, after the screen manager exists.
    if (m_ResumeChecked || IsDuplicate())
        return;
    // A reward saved by an earlier launch waits for the main scene, where its owners are.
    if (!ScreenManager::Existing())
        return;
    m_ResumeChecked = true;
    // A reward earned in this launch is left to the delayed GiveReward.
    if (m_EarnedThisLaunch || !HasEarnedReward())
        return;
    RewardClaim claim = EarnedReward();
    claim.resumed = true;
    Grant(claim);
}

const std::vector<RewardAdType>& RewardedAdsController::Requests() { return RequestList(); }
void RewardedAdsController::ClearRequests() { RequestList().clear(); }

// Goes through Get, so a controller is created if none exists yet.
void Data_QK::RewardedAdWatched() { RewardedAdsController::Get()->RewardedAdWatched(); }

void RewardedAdsCaller::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, rewardAdType);
    SKY_FIELD(v, CashRewardValue);
    SKY_FIELD(v, GiftRewardValue);
    SKY_FIELD(v, ModeId);
}

void RewardedAdsCaller::ShowRewardedAd()
{
    RewardedAdsController* c = RewardedAdsController::Get();
    c->rewardAdType = rewardAdType;
    // Set before the request below, which is when the owner is asked for its subject.
    if (rewardAdType == RewardAdType::UnlockMode)
        StaticVariables::ModeId = ModeId;
    // Cash and gift share the controller's one amount field; other types leave it as it was.
    if (rewardAdType == RewardAdType::CashReward)
        c->CashRewardValue = CashRewardValue;
    else if (rewardAdType == RewardAdType::GiftReward)
        c->CashRewardValue = GiftRewardValue;
    c->ShowRewardedAd();
}
} // namespace sky
