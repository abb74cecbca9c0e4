#pragma once
// Where the game asks for adverts. Every interstitial request, from the screens' own code or
// from the placement behaviours below, goes through Ads::ShowInterstitial and ends in the ad
// manager's gated interstitial with its cover, so every one of them passes the pacing gate.
//
//   Adscaller_QK              asks for an interstitial when switched on ("NoAdsTutorial" != 1)
//   Adscaller_QKConditional   the same, unless the player came from a flight, a restart, a
//                             reward video or straight from the splash
//   Adscaller_ZV              the manager's delayed request (isLoading, isDelay)
//   AdscallerBanner_QK        shows the top banner when switched on (unless reverse)
//   AdscallerBanner_New       shows the top banner when switched on
//   RectBannerCaller          shows the MREC while switched on (isReverse: while off)
//   RectBannerHider           hides the MREC while switched on, shows it again when off
//   RectBannerOnlyHider       hides the MREC when switched on
//   CFSBannerController       the main menu's banner handling and "ComeFromSplash"
//   BannerMakeWay             the top banner is not drawn while this panel shows (a panel whose
//                             title sits where the banner would)
//   AdsIds_QK                 writes the pacing preferences' defaults on start
//
// Lifecycle: the behaviours act on activation and deactivation of their objects; without an
// ad manager (a run that did not start at the start-up scene) their requests are only recorded.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace sky::Ads
{
// Asks for the gated interstitial at `placement` (a short name of the place that asks, for
// logs: "LevelSelection", "MissionSetup", ...).
void ShowInterstitial(const std::string& placement);
// Every placement asked for since the start of the process (or the last Clear), in order.
const std::vector<std::string>& InterstitialRequests();
void ClearInterstitialRequests();
} // namespace sky::Ads

namespace sky
{
class Adscaller_QK : public Behaviour
{
public:
    SKY_COMPONENT(Adscaller_QK)
    void OnEnable() override;
};

class Adscaller_QKConditional : public Behaviour
{
public:
    SKY_COMPONENT(Adscaller_QKConditional)
    void OnEnable() override;
};

class Adscaller_ZV : public Behaviour
{
public:
    SKY_COMPONENT(Adscaller_ZV)
    bool isLoading = false;
    bool isDelay = false;
    bool unused = false;
    void Visit(FieldVisitor& v) override
    {
        SKY_FIELD(v, isLoading);
        SKY_FIELD(v, isDelay);
        SKY_FIELD(v, unused);
    }
    void OnEnable() override;
};

class AdscallerBanner_QK : public Behaviour
{
public:
    SKY_COMPONENT(AdscallerBanner_QK)
    bool reverse = false;
    void Visit(FieldVisitor& v) override { SKY_FIELD(v, reverse); }
    void OnEnable() override;
};

class AdscallerBanner_New : public Behaviour
{
public:
    SKY_COMPONENT(AdscallerBanner_New)
    void OnEnable() override;
};

class RectBannerCaller : public Behaviour
{
public:
    SKY_COMPONENT(RectBannerCaller)
    bool isReverse = false;
    void Visit(FieldVisitor& v) override { SKY_FIELD(v, isReverse); }
    void OnEnable() override;
    void OnDisable() override;
};

class RectBannerHider : public Behaviour
{
public:
    SKY_COMPONENT(RectBannerHider)
    void OnEnable() override;
    void OnDisable() override;
};

class RectBannerOnlyHider : public Behaviour
{
public:
    SKY_COMPONENT(RectBannerOnlyHider)
    void OnEnable() override;
};

class CFSBannerController : public Behaviour
{
public:
    SKY_COMPONENT(CFSBannerController)
    bool Splash = false;
    bool Splash_OnShow = false;
    bool MainMenu = false;
    bool MainMenu_OnShow = false;
    void Visit(FieldVisitor& v) override;
    void Start() override;
    void OnEnable() override;
    void HandleBanner();
    static void SetComeFromSplash(int value);
    static int GetComeFromSplash();
};

class BannerMakeWay : public Behaviour
{
public:
    SKY_COMPONENT(BannerMakeWay)
    void OnEnable() override;
    void OnDisable() override;
    // Panels showing now that the banner makes way for.
    static int Showing();
};

class AdsIds_QK : public Behaviour
{
public:
    SKY_COMPONENT(AdsIds_QK)
    void Start() override;
};
} // namespace sky
