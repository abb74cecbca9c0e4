/*
 * Makes the advertising components known to the engine's type registry and binds the method names
 * that UI content may call on them, as one flat list with no state of its own.
 */
#include "ads/AdsTypes.h"

#include "ads/ABTests.h"
#include "ads/AdOnNoTouch.h"
#include "ads/AdPlacements.h"
#include "ads/AdsManager.h"
#include "ads/CheckInternet.h"
#include "ads/DirectAdsClient.h"
#include "ads/HouseAdScreen.h"
#include "ads/LoadingProgress.h"
#include "ads/RateUs.h"
#include "ads/RewardedAdsController.h"
#include "ads/Toast.h"
#include "engine/core/ComponentTypes.h"
#include "engine/ui/UiMethods.h"

namespace sky
{
// The list is kept by hand: nothing here discovers types, so a new advertising component needs its
// own line, and a method called from a button needs one further down as well. A type may be listed
// without any bound method, as DirectAdsClient is.
void RegisterAdsTypes()
{
    ComponentTypes::Register<AdsManager>();
    ComponentTypes::Register<DirectAdsClient>();
    ComponentTypes::Register<HouseAdScreen>();
    ComponentTypes::Register<Toast>();
    ComponentTypes::Register<AdOnNoTouch>();
    ComponentTypes::Register<NoTouchAdCaller>();
    ComponentTypes::Register<RewardedAdsController>();
    ComponentTypes::Register<RewardedAdsCaller>();
    ComponentTypes::Register<ABTestController>();
    ComponentTypes::Register<NoNetABTest>();
    ComponentTypes::Register<CheckInternet>();
    ComponentTypes::Register<RateUsCaller>();
    ComponentTypes::Register<RateUsHandler>();
    ComponentTypes::Register<LoadingProgress>();
    ComponentTypes::Register<DestroyAdsLoadPannel>();
    ComponentTypes::Register<Adscaller_QK>();
    ComponentTypes::Register<Adscaller_QKConditional>();
    ComponentTypes::Register<Adscaller_ZV>();
    ComponentTypes::Register<AdscallerBanner_QK>();
    ComponentTypes::Register<AdscallerBanner_New>();
    ComponentTypes::Register<RectBannerCaller>();
    ComponentTypes::Register<RectBannerHider>();
    ComponentTypes::Register<RectBannerOnlyHider>();
    ComponentTypes::Register<CFSBannerController>();
    ComponentTypes::Register<AdsIds_QK>();
    ComponentTypes::Register<BannerMakeWay>();

    // What the services' buttons call (content names them in onClick).
    UiMethods::Register<AdsManager>("AcceptPolicy", &AdsManager::AcceptPolicy);
    // The quoted name is what content refers to, so it has to stay the same when the C++ method is
    // renamed.
    UiMethods::Register<AdsManager>("DeclinePolicy", &AdsManager::DeclinePolicy);
    UiMethods::Register<AdsManager>("Event_VisitWebsite", &AdsManager::Event_VisitWebsite);
    // ShowAd and ShowInterstitial are separate entries, because ShowAd forwards to
    // ShowInterstitialWithLoadingInst.
    UiMethods::Register<AdsManager>("ShowAd", &AdsManager::ShowAd);
    UiMethods::Register<AdsManager>("ShowInterstitial", &AdsManager::ShowInterstitial);
    // "Close" is bound here and again for RateUsHandler: a name belongs to its class and need not
    // be unique.
    UiMethods::Register<HouseAdScreen>("Close", &HouseAdScreen::Close);
    UiMethods::Register<CheckInternet>("Retry", &CheckInternet::Retry);
    UiMethods::Register<RateUsHandler>("FillImage", &RateUsHandler::FillImage);
    UiMethods::Register<RateUsHandler>("OpenStorePage", &RateUsHandler::OpenStorePage);
    UiMethods::Register<RateUsHandler>("Close", &RateUsHandler::Close);
    // Only the caller component's method is bound; AdsManager and DirectAdsClient have methods of
    // the same name that are not.
    UiMethods::Register<RewardedAdsCaller>("ShowRewardedAd", &RewardedAdsCaller::ShowRewardedAd);
    UiMethods::Register<RewardedAdsController>("OnClaimPanelClosed", &RewardedAdsController::OnClaimPanelClosed);
    UiMethods::Register<AdOnNoTouch>("ResetTouchTimer", &AdOnNoTouch::ResetTouchTimer);
}
} // namespace sky
