/*
 * Turns the activation of scene objects into advert requests. Adscaller_QK and its conditional
 * form check preferences and flags, then call Ads::ShowInterstitial, which records the placement
 * before turning to AdsManager; Adscaller_ZV calls the manager directly. Banner and MREC
 * behaviours use two helpers that do nothing without a manager. ComeFromSplash carries state from
 * the splash to the main menu, and a counter tracks the panels the banner yields to.
 */
#include "ads/AdPlacements.h"

#include "ads/AdsManager.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "progress/StaticVariables.h"

namespace sky::Ads
{
namespace
{
std::vector<std::string>& Requests()
{
    static std::vector<std::string> r;
    return r;
}
} // namespace

void ShowInterstitial(const std::string& placement)
{
    // Recorded before the manager is looked up, so the list also holds requests that the gate
    // refuses or that find no manager.
    Requests().push_back(placement);
    if (AdsManager* m = AdsManager::Instance())
    {
        Debug::LogVerbose("ads: interstitial asked for at " + placement);
        m->ShowInterstitialWithLoadingInst();
    }
    else
        Debug::LogVerbose("ads: interstitial asked for at " + placement + " (no ad manager in this run)");
}

const std::vector<std::string>& InterstitialRequests() { return Requests(); }
void ClearInterstitialRequests() { Requests().clear(); }
} // namespace sky::Ads

namespace sky
{
namespace
{
void Banner(bool show)
{
    if (AdsManager* m = AdsManager::Instance())
    {
        if (show)
            m->ShowBanner();
        else
            m->HideBanner();
    }
}

void Mrec(bool show)
{
    if (AdsManager* m = AdsManager::Instance())
    {
        if (show)
            m->ShowMRecAdBanner();
        else
            m->HideMRecAdBanner();
    }
}
} // namespace

void Adscaller_QK::OnEnable()
{
    if (!PlayerPrefs::HasKey(StaticVariables::NoAdsTutorial))
        PlayerPrefs::SetInt(StaticVariables::NoAdsTutorial, 0);
    if (PlayerPrefs::GetInt(StaticVariables::NoAdsTutorial) != 1)
        Ads::ShowInterstitial(gameObject()->GetName());
}

void Adscaller_QKConditional::OnEnable()
{
    if (!PlayerPrefs::HasKey(StaticVariables::NoAdsTutorial))
        PlayerPrefs::SetInt(StaticVariables::NoAdsTutorial, 0);
    if (PlayerPrefs::GetInt(StaticVariables::NoAdsTutorial) == 1)
        return;
    // ComeFromSplash stays 1 from the splash until CFSBannerController::HandleBanner clears it.
    if (StaticVariables::cameFromGamePlay || StaticVariables::RestartedFromGamePlay ||
        StaticVariables::RewardedAdInProcess || PlayerPrefs::GetInt(StaticVariables::ComeFromSplash) == 1)
        return;
    Ads::ShowInterstitial(gameObject()->GetName());
}

void Adscaller_ZV::OnEnable()
{
    // InterstitialRequests does not list this request, because it bypasses Ads::ShowInterstitial.
    if (AdsManager* m = AdsManager::Instance())
        m->ShowInt(isLoading, isDelay, unused);
}

void AdscallerBanner_QK::OnEnable()
{
    if (!reverse)
        Banner(true);
}

void AdscallerBanner_New::OnEnable() { Banner(true); }

// With isReverse false this shows on enable and hides on disable; with true the two are swapped.
void RectBannerCaller::OnEnable() { Mrec(!isReverse); }
void RectBannerCaller::OnDisable() { Mrec(isReverse); }

void RectBannerHider::OnEnable()
{
    Mrec(false);
    // The second hide catches an MREC shown in the meantime, for example by a RectBannerCaller
    // enabled just after this object.
    Invoke("HideAgain", 0.1f, [] { Mrec(false); });
}

void RectBannerHider::OnDisable()
{
    // A hide still pending could take away the MREC shown on the next line.
    CancelInvoke("HideAgain");
    Mrec(true);
}

void RectBannerOnlyHider::OnEnable()
{
    Mrec(false);
    Invoke("HideAgain", 0.1f, [] { Mrec(false); });
}

void CFSBannerController::Visit(FieldVisitor& v)
{
    SKY_FIELD(v, Splash);
    SKY_FIELD(v, Splash_OnShow);
    SKY_FIELD(v, MainMenu);
    SKY_FIELD(v, MainMenu_OnShow);
}

void CFSBannerController::Start()
{
    // The _OnShow flags choose the moment: off acts in Start, on acts at each OnEnable.
    if (Splash && !Splash_OnShow)
        SetComeFromSplash(1);
    if (MainMenu && !MainMenu_OnShow)
        HandleBanner();
}

void CFSBannerController::OnEnable()
{
    if (Splash && Splash_OnShow)
        SetComeFromSplash(1);
    if (MainMenu && MainMenu_OnShow)
        HandleBanner();
}

void CFSBannerController::HandleBanner()
{
    if (GetComeFromSplash() == 1)
        SetComeFromSplash(0);
    if (AdsManager* m = AdsManager::Instance())
    {
        m->HideBanner();
        m->HideMRecAdBanner();
    }
}

void CFSBannerController::SetComeFromSplash(int value) { PlayerPrefs::SetInt(StaticVariables::ComeFromSplash, value); }
int CFSBannerController::GetComeFromSplash() { return PlayerPrefs::GetInt(StaticVariables::ComeFromSplash, 0); }

namespace
{
// A count rather than a flag, because panels can overlap: with two enabled, closing one leaves 1
// and the banner still yields.
int g_MakeWay = 0;
} // namespace

void BannerMakeWay::OnEnable() { ++g_MakeWay; }
void BannerMakeWay::OnDisable() { g_MakeWay = g_MakeWay > 0 ? g_MakeWay - 1 : 0; }
int BannerMakeWay::Showing() { return g_MakeWay; }

void AdsIds_QK::Start()
{
    // Written only when absent, so stored values survive. With the defaults 0 and 2, PacingAllows
    // refuses while IsLevelDependant is set, since 2 >= 0.
    if (!PlayerPrefs::HasKey(StaticVariables::StartAdsAfterLevel))
        PlayerPrefs::SetInt(StaticVariables::StartAdsAfterLevel, 0);
    if (!PlayerPrefs::HasKey(StaticVariables::StartAdsAfterLevelLimit))
        PlayerPrefs::SetInt(StaticVariables::StartAdsAfterLevelLimit, 2);
}
} // namespace sky
