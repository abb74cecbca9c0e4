#!/usr/bin/env python3
"""The screens of the services around the game: the services' own template (content/ui/Services.json:
the house adverts, the consent panel, the no-internet panel, the reward claim panel, the idle
countdown, the toast, and the behaviours that run them), plus the parts other screens carry: the
achievements panel and its main-menu button, the rating panel of the victory screen and the store's
free-coins video. make_ui.py places the parts; run alone this writes the services' template."""
import json, os

from ui_kit import *

root = os.path.join(os.path.dirname(__file__), '..')
TEXTS = json.load(open(os.path.join(root, 'ui', 'texts.json')))['texts']


def key(k):
    assert k in TEXTS, "no text for the key %s in content/ui/texts.json" % k
    return k


# The promotions the house adverts show in turn: the modes and the aircraft of the game.
PROMOS = [
    ("Vortex", "plane", "#1b3a6b"), ("Career", "star", "#23306b"), ("Kestrel", "plane", "#8a4b0a"),
    ("Rescue", "warning", "#6b1b24"), ("Pelican", "plane", "#0e5a5a"), ("FreeFlight", "ringIcon", "#2d1f6b"),
    ("Atlas", "plane", "#3d4a1c"), ("Cargo", "diamond", "#5a3a12"), ("S92", "plane", "#6b1b1b"),
]

CLOSE = "\u00d7"


# Every button below it plays "ButtonBasicSound": only those active when it first starts, so each
# panel or button that starts hidden carries its own.
def clicks(o):
    o.setdefault('components', []).append({"type": "ForceAllButtons"})
    return o


def shade(name="Shade", color="#000000b8"):
    return obj(name, fill_parent(), [image(color, None, True)])


def house_tag(pos=(24, -24), pivot=(0, 1), anchor=(0, 1)):
    return panel("HouseTag", rt(anchor, anchor, pos, (250, 34), pivot), "#00000066", [
        label("Text", fill_parent(), key=key("Ad.HouseAd"), size=16, bold=True, color=AMBER, fit=10)],
        rim=False, sprite="pill")


def close_button(name="AdCloseButton"):
    return clicks(button(name, rt((1, 1), (1, 1), (-48, -44), (68, 68)), text=CLOSE, style="secondary", size=40,
                         active=False, fit=None, on_click=[call("Services", "HouseAdScreen", "Close")]))


def card_art():
    """A full-screen promotional background: the promotion's colour, a glow and a light band."""
    return [
        obj("Art", fill_parent(), [image("#1b3a6b", None, True)]),
        obj("Glow", rt((0.3, 0.5), (0.3, 0.5), (0, 0), (900, 900)), [image("#ffffff22", "glow")]),
    ]


def interstitial_card():
    return obj("Interstitial", fill_parent(), [], card_art() + [
        obj("Icon", rt((0.3, 0.55), (0.3, 0.55), (0, 0), (280, 280)), [image(WHITE, "plane", preserveAspect=True)]),
        label("Title", rt((0.5, 0.5), (0.5, 0.5), (20, 80), (560, 90), (0, 0.5)), text="", size=64, bold=True,
              align="MiddleLeft", fit=28),
        label("Body", rt((0.5, 0.5), (0.5, 0.5), (20, -30), (540, 120), (0, 0.5)), text="", size=28,
              color="#dde7f5", align="UpperLeft", fit=16),
        label("Studio", rt((0.5, 0), (0.5, 0), (0, 60), (900, 40)), key=key("Ad.Studio"), size=22, color=MUTED),
        house_tag(),
        close_button(),
    ], active=False)


def rewarded_card():
    sky = obj("Sky", rt((0.5, 0.5), (0.5, 0.5), (0, -150), (860, 100)), [image("#00000044", "pill")], [
        obj("Ring1", rt((0.5, 0.5), (0.5, 0.5), (-170, 0), (64, 64)), [image("#ffffff55", "ring")]),
        obj("Ring2", rt((0.5, 0.5), (0.5, 0.5), (60, 0), (64, 64)), [image("#ffffff55", "ring")]),
        obj("Ring3", rt((0.5, 0.5), (0.5, 0.5), (290, 0), (64, 64)), [image("#ffffff55", "ring")]),
        obj("Plane", rt((0.5, 0.5), (0.5, 0.5), (-390, 0), (70, 70)), [image(AMBER, "plane", preserveAspect=True)]),
    ])
    return obj("Rewarded", fill_parent(), [], card_art() + [
        obj("Icon", rt((0.5, 1), (0.5, 1), (0, -128), (140, 140)), [image(WHITE, "plane", preserveAspect=True)]),
        label("Title", rt((0.5, 0.5), (0.5, 0.5), (0, 110), (1000, 80)), text="", size=56, bold=True, fit=26),
        label("Body", rt((0.5, 0.5), (0.5, 0.5), (0, 40), (980, 60)), text="", size=26, color="#dde7f5", fit=14),
        sky,
        filled_bar("Progress", rt((0.5, 0), (0.5, 0), (0, 110), (860, 24)), AMBER, "#ffffff26"),
        label("Countdown", rt((0.5, 0), (0.5, 0), (0, 66), (860, 40)), text="", size=26, bold=True, fit=14),
        house_tag(),
        close_button(),
    ], active=False)


def app_open_card():
    return obj("AppOpen", fill_parent(), [], [
        obj("Art", fill_parent(), [image(NAVY_SOLID, None, True)]),
        obj("Glow", rt((0.5, 0.55), (0.5, 0.55), (0, 0), (1000, 700)), [image("#2b5fa855", "glow")]),
        obj("Icon", rt((0.5, 0.5), (0.5, 0.5), (0, 150), (150, 150)), [image(AMBER, "plane", preserveAspect=True)]),
        label("Title", rt((0.5, 0.5), (0.5, 0.5), (0, 20), (1000, 90)), key=key("Ad.WelcomeTitle"), size=60,
              bold=True, fit=26),
        label("Body", rt((0.5, 0.5), (0.5, 0.5), (0, -60), (900, 60)), key=key("Ad.WelcomeBody"), size=28,
              color=MUTED, fit=14),
        house_tag(),
        close_button(),
    ], active=False)


def banner():
    # Below the menus' top bar, between the back button and the coins, clear of the main menu's
    # side panel.
    return obj("Banner", rt((0.5, 1), (0.5, 1), (0, -104), (360, 56), (0.5, 1)), [image(WHITE, "rounded", True)], [
        obj("Art", fill_parent(2), [image("#1b3a6b", "rounded")]),
        obj("Icon", rt((0, 0.5), (0, 0.5), (34, 0), (38, 38)), [image(WHITE, "plane", preserveAspect=True)]),
        label("Title", rt((0, 0), (1, 1), (22, 0), (-120, -8)), text="", size=22, bold=True, align="MiddleLeft",
              fit=12),
        panel("Tag", rt((1, 0.5), (1, 0.5), (-30, 0), (44, 22)), "#00000088", [
            label("Text", fill_parent(), key=key("Ad.Tag"), size=13, bold=True, color=AMBER)], rim=False,
              sprite="pill"),
    ], active=False)


def mrec():
    return obj("MREC", rt((0, 0), (0, 0), (16, 16), (300, 250), (0, 0)), [image(WHITE, "rounded", True)], [
        obj("Art", fill_parent(2), [image("#1b3a6b", "rounded")]),
        obj("Icon", rt((0.5, 1), (0.5, 1), (0, -64), (90, 90)), [image(WHITE, "plane", preserveAspect=True)]),
        label("Title", rt((0, 0), (1, 0), (0, 92), (-24, 40)), text="", size=26, bold=True, fit=14),
        label("Body", rt((0, 0), (1, 0), (0, 40), (-28, 60)), text="", size=17, color="#dde7f5", fit=11),
        panel("Tag", rt((0, 1), (0, 1), (30, -18), (44, 22)), "#00000088", [
            label("Text", fill_parent(), key=key("Ad.Tag"), size=13, bold=True, color=AMBER)], rim=False,
              sprite="pill"),
    ], active=False)


def idle_countdown():
    return panel("IdleCountdown", rt((1, 1), (1, 1), (-130, -150), (220, 64)), NAVY, [
        label("Caption", rt((0, 0), (1, 1), (-30, 0), (-90, 0)), key=key("Ad.IdleIn"), size=20, color=MUTED,
              align="MiddleLeft", fit=12),
        label("Number", rt((1, 0.5), (1, 0.5), (-40, 0), (60, 56)), text="5", size=36, bold=True, color=AMBER),
    ], active=False)


def dialog(name, size, children, active=False):
    return obj(name, fill_parent(), [{"type": "ForceAllButtons"}], [shade(), panel("Box", rt((0.5, 0.5), (0.5, 0.5), (0, 0), size), NAVY_SOLID,
                                                       children)], active=active)


def reward_claim():
    return dialog("RewardClaim", (520, 300), [
        obj("Coin", rt((0.5, 1), (0.5, 1), (0, -70), (80, 80)), [image(AMBER, "coin")]),
        label("Text", rt((0.5, 0.5), (0.5, 0.5), (0, -10), (460, 60)), text="", size=36, bold=True, color=AMBER,
              fit=18),
        button("RewardCollectButton", rt((0.5, 0), (0.5, 0), (0, 56), (240, 64)), key=key("Reward.Ok"),
               style="primary", size=28, on_click=[call("Services", "RewardedAdsController", "OnClaimPanelClosed")]),
    ])


def consent():
    return dialog("Consent", (760, 400), [
        label("Title", rt((0.5, 1), (0.5, 1), (0, -50), (660, 56)), key=key("Consent.Title"), size=38, bold=True),
        label("Body", rt((0.5, 1), (0.5, 1), (0, -150), (660, 130)), key=key("Consent.Body"), size=22, color=MUTED,
              align="UpperLeft", fit=13),
        button("PrivacyPolicyButton", rt((0.5, 0), (0.5, 0), (0, 132), (300, 44)), key=key("Consent.Policy"),
               style="ghost", size=22, on_click=[call("Services", "AdsManager", "Event_VisitWebsite")]),
        button("ConsentDeclineButton", rt((0.5, 0), (0.5, 0), (-165, 56), (290, 70)), key=key("Consent.Decline"),
               style="secondary", size=26, on_click=[call("Services", "AdsManager", "DeclinePolicy")]),
        button("ConsentAcceptButton", rt((0.5, 0), (0.5, 0), (165, 56), (290, 70)), key=key("Consent.Accept"),
               style="primary", size=28, on_click=[call("Services", "AdsManager", "AcceptPolicy")]),
    ])


def no_internet():
    return dialog("NoInternet", (640, 380), [
        obj("Icon", rt((0.5, 1), (0.5, 1), (0, -66), (72, 72)), [image("#ffd24a", "warning")]),
        label("Title", rt((0.5, 1), (0.5, 1), (0, -140), (580, 50)), key=key("NoNet.Title"), size=34, bold=True,
              fit=18),
        label("Body", rt((0.5, 1), (0.5, 1), (0, -206), (560, 70)), key=key("NoNet.Body"), size=22, color=MUTED,
              fit=13),
        button("RetryButton", rt((0.5, 0), (0.5, 0), (0, 56), (260, 70)), key=key("NoNet.Retry"), style="primary",
               size=30, on_click=[call("Services", "CheckInternet", "Retry")]),
    ])


def ad_loading():
    return obj("AdLoading", fill_parent(), [image("#000000c0", None, True)], [
        label("Text", rt((0.5, 0.5), (0.5, 0.5), (0, 0), (600, 60)), key=key("Ad.Loading"), size=30, color=MUTED)],
               active=False)


def ad_loading_cover():
    return obj("AdLoadingCover", fill_parent(), [
        image(NAVY_SOLID, None, True),
        {"type": "LoadingProgress", "fillAmount1": "./Bar/Fill", "ShowLoadingAmount": "./Percent", "multiplaxer": 65}], [
        label("Title", rt((0.5, 0.5), (0.5, 0.5), (0, 60), (700, 60)), key=key("Loading.Title"), size=40, bold=True),
        filled_bar("Bar", rt((0.5, 0.5), (0.5, 0.5), (0, -10), (520, 22)), AMBER, "#ffffff1c"),
        label("Percent", rt((0.5, 0.5), (0.5, 0.5), (0, -50), (200, 30)), text="0%", size=22, color=MUTED),
    ], active=False)


def toast():
    return panel("Toast", rt((0.5, 0), (0.5, 0), (0, 120), (760, 60)), "#000000d0", [
        label("Text", fill_parent(), text="", size=24, fit=12)], rim=False, sprite="pill", active=False)


def services_template():
    promos = [{"Title": key("Ad.Promo.%s.Title" % p), "Body": key("Ad.Promo.%s.Body" % p), "Icon": icon,
               "Colour": colour} for p, icon, colour in PROMOS]
    comps = [
        canvas(60),
        {"type": "AdsManager", "SdkKey": "house", "InterstitialAdUnitId": "house-interstitial",
         "RewardedAdUnitId": "house-rewarded", "BannerAdUnitId": "house-banner", "MRecAdUnitId": "house-mrec",
         "AppOpenAdUnitId": "house-appopen", "AdLoadingInst": "./AdLoading", "Loading": "./AdLoadingCover",
         "progress": "./AdLoadingCover", "CustomPrivacyPolicyPanel": "./Consent"},
        {"type": "DirectAdsClient", "SimpleVideoInterstitialID": "house-direct-interstitial",
         "SimpleVideoRewardedID": "house-direct-rewarded"},
        {"type": "HouseAdScreen", "InterstitialCard": "./Interstitial", "RewardedCard": "./Rewarded",
         "AppOpenCard": "./AppOpen", "Banner": "./Banner", "MREC": "./MREC", "Promos": promos,
         "CloseAfterSeconds": 2},
        {"type": "RewardedAdsController", "CashRewardValue": 100, "RewardClaimPanel": "./RewardClaim",
         "RewardAwardPanelTxt": "./RewardClaim/Box/Text"},
        {"type": "Toast", "Panel": "./Toast", "Label": "./Toast/Text", "Seconds": 2.5},
        {"type": "AnalyticsCall"},
        {"type": "ThirdPartyAssetsController"},
        {"type": "CustomEventReporter"},
        {"type": "ABTestController", "FreeFlowValue": 0, "FreeFlowBValue": 0},
        {"type": "NoNetABTest"},
        {"type": "CheckInternet", "PanelToShow": "./NoInternet"},
        {"type": "AdOnNoTouch", "showingAdPanel": "./IdleCountdown", "countdownText": "./IdleCountdown/Number"},
        {"type": "AdsIds_QK"},
    ]
    children = [banner(), mrec(), idle_countdown(), reward_claim(), consent(), no_internet(), ad_loading_cover(),
                ad_loading(), interstitial_card(), rewarded_card(), app_open_card(), toast()]
    return template({"name": "Services", "components": comps, "children": children})


def write_services():
    json.dump(services_template(), open(os.path.join(root, 'ui', 'Services.json'), 'w'), indent=1,
              ensure_ascii=False)


# ---------------------------------------------------------------- parts of other screens

ACHIEVEMENT_REWARDS = [100, 150, 200, 250, 300, 400, 500, 600, 800, 1000]


def achievement_entry(i, x, y):
    e = "Menus/MainMenu/Achievements/Box/Entries/Achievement_%d" % i
    return panel("Achievement_%d" % i, rt((0.5, 0.5), (0.5, 0.5), (x, y), (520, 92)), NAVY_LIGHT, [
        panel("Badge", rt((0, 0.5), (0, 0.5), (44, 0), (60, 60)), "#ffffff14", [
            label("Number", fill_parent(), text="", size=24, bold=True, color=AMBER)], rim=False, sprite="circle"),
        label("Title", rt((0, 1), (1, 1), (-73, -28), (-314, 32)), text="", size=21, bold=True, align="MiddleLeft",
              fit=12),
        label("SubTitle", rt((0, 0), (1, 0), (-73, 26), (-314, 34)), text="", size=16, color=MUTED,
              align="MiddleLeft", fit=10),
        obj("Reward", rt((1, 0.5), (1, 0.5), (-186, 0), (86, 40)), [], [
            obj("Coin", rt((0, 0.5), (0, 0.5), (13, 0), (24, 24)), [image(AMBER, "coin")]),
            label("Value", rt((0, 0), (1, 1), (15, 0), (-30, 0)), text="", size=19, bold=True, align="MiddleLeft",
                  fit=11),
        ]),
        obj("Completed", rt((0, 0.5), (0, 0.5), (68, 22), (24, 24)), [image(GREEN, "check")], active=False),
        button("ClaimButton_%d" % i, rt((1, 0.5), (1, 0.5), (-70, 0), (116, 52)), key=key("Achievements.Claim"),
               style="primary", size=20, fit=11,
               children=[obj("Shine", rt((0.5, 0.5), (0.5, 0.5), (0, 0), (30, 52)),
                             [image("#ffffff00", "white"), {"type": "ButtonShine"}], active=False)]),
        label("Claimed", rt((1, 0.5), (1, 0.5), (-70, 0), (116, 52)), key=key("Achievements.Claimed"), size=18,
              bold=True, color=GREEN, active=False),
    ], comps=[{"type": "AnAchievement", "Title": key("Achievement.%d.Title" % i),
               "Sub_Title": key("Achievement.%d.Sub" % i), "Sr_No": i + 1, "Pref_Index": i,
               "RewardValue": ACHIEVEMENT_REWARDS[i], "ClaimBtn": e + "/ClaimButton_%d" % i,
               "ClaimShine": e + "/ClaimButton_%d/Shine" % i, "SrNoTxt": e + "/Badge/Number",
               "TitleTxt": e + "/Title", "Sub_TitleTxt": e + "/SubTitle", "RewardValueTxt": e + "/Reward/Value",
               "CompletedObj": e + "/Completed", "ClaimedObj": e + "/Claimed"}])


def achievements_panel():
    """The achievements panel over the main menu (a child of the main menu screen)."""
    p = "Menus/MainMenu/Achievements"
    entries = [achievement_entry(i, -272 if i % 2 == 0 else 272, 176 - 100 * (i // 2)) for i in range(10)]
    delivered = obj("Delivered", fill_parent(), [image("#000000a0", None, True), {"type": "ForceAllButtons"}], [
        panel("Box", rt((0.5, 0.5), (0.5, 0.5), (0, 0), (460, 280)), NAVY_SOLID, [
            label("Title", rt((0.5, 1), (0.5, 1), (0, -46), (400, 44)), key=key("Achievements.Delivered"), size=28,
                  bold=True, fit=14),
            obj("Coin", rt((0.5, 0.5), (0.5, 0.5), (-74, 0), (50, 50)), [image(AMBER, "coin")]),
            label("Value", rt((0.5, 0.5), (0.5, 0.5), (38, 0), (160, 60)), text="", size=44, bold=True, color=AMBER,
                  align="MiddleLeft"),
            button("RewardThanksButton", rt((0.5, 0), (0.5, 0), (0, 50), (220, 60)), key=key("Achievements.Thanks"),
                   style="primary", size=26, on_click=[call(p, "AchievementController", "OnRewardThanksPressed")]),
        ]),
    ], active=False)
    return obj("Achievements", fill_parent(), [
        {"type": "BannerMakeWay"}, {"type": "ForceAllButtons"},
        {"type": "AchievementController", "RewardDeliveredPanel": p + "/Delivered",
         "RewardDeliveredPanelValueTxt": p + "/Delivered/Box/Value",
         "Achievements": [p + "/Box/Entries/Achievement_%d" % i for i in range(10)]}], [
        shade(),
        panel("Box", rt((0.5, 0.5), (0.5, 0.5), (0, -10), (1120, 640)), NAVY_SOLID, [
            label("Title", rt((0.5, 1), (0.5, 1), (0, -40), (700, 50)), key=key("Achievements.Title"), size=34,
                  bold=True),
            button("AchievementsCloseButton", rt((1, 1), (1, 1), (-44, -40), (60, 56)), text=CLOSE, style="secondary",
                   size=34, fit=None, on_click=[call(p, "AchievementController", "ClosePanel")]),
            obj("Entries", rt((0.5, 0.5), (0.5, 0.5), (0, -30), (1100, 560)), [], entries),
        ]),
        delivered,
    ], active=False)


def achievements_button_call():
    return [call("Menus/MainMenu/Achievements", "", "SetActive", "true")]


def rate_us(victory):
    """The rating panel of the victory screen at `victory` (the path its buttons call through)."""
    r = victory + "/RateUs/Panel"
    stars = []
    for n in range(1, 6):
        stars.append(button("Star%d" % n, rt((0.5, 0.5), (0.5, 0.5), ((n - 3) * 84, -6), (72, 72)), style="ghost",
                            on_click=[call(r, "RateUsHandler", "FillImage", "%.1f" % (n / 5.0))], children=[
                                obj("Off", fill_parent(), [image("#ffffff40", "star")]),
                                obj("On", fill_parent(), [image(AMBER, "star")], active=False)]))
    stars_panel = clicks(panel("Stars", rt((0.5, 0.5), (0.5, 0.5), (0, 0), (620, 340)), NAVY_SOLID, [
        label("Title", rt((0.5, 1), (0.5, 1), (0, -50), (560, 50)), key=key("Rate.Title"), size=34, bold=True,
              fit=18),
        label("Body", rt((0.5, 1), (0.5, 1), (0, -100), (560, 36)), key=key("Rate.Body"), size=22, color=MUTED,
              fit=13),
        obj("Row", rt((0.5, 0.5), (0.5, 0.5), (0, -10), (440, 80)), [], stars),
        obj("Hand", rt((0.5, 0.5), (0.5, 0.5), (196, -70), (44, 44)), [image(WHITE, "arrow")]),
        button("RateCloseButton", rt((0.5, 0), (0.5, 0), (0, 40), (200, 52)), key=key("Rate.NotNow"),
               style="secondary", size=20, on_click=[call(r, "RateUsHandler", "Close")]),
    ]))
    review = clicks(panel("Review", rt((0.5, 0.5), (0.5, 0.5), (0, 0), (620, 320)), NAVY_SOLID, [
        label("Title", rt((0.5, 1), (0.5, 1), (0, -54), (560, 50)), key=key("Rate.ReviewTitle"), size=34, bold=True),
        label("Body", rt((0.5, 1), (0.5, 1), (0, -110), (560, 40)), key=key("Rate.ReviewBody"), size=22,
              color=MUTED, fit=13),
        button("RateLaterButton", rt((0.5, 0), (0.5, 0), (-165, 56), (220, 64)), key=key("Rate.Later"),
               style="secondary", size=22, on_click=[call(r, "RateUsHandler", "Close")]),
        button("RateStoreButton", rt((0.5, 0), (0.5, 0), (125, 56), (320, 64)), key=key("Rate.Store"),
               style="primary", size=22, on_click=[call(r, "RateUsHandler", "OpenStorePage")]),
    ], active=False))
    handler = {"type": "RateUsHandler", "Hand": "./Stars/Hand", "RatePannel": "./Stars", "ReviewObject": "./Review",
               "ToHideOnShowObjects": ["../../RewardArea", "../../RestartButton", "../../HomeButton"],
               "AllStars": ["./Stars/Row/Star%d/On" % n for n in range(1, 6)]}
    # Shown after the second, fourth and sixth level of a mode, until the player has rated once.
    return obj("RateUs", fill_parent(), [{"type": "RateUsCaller", "RateUsPanel": "./Panel",
                                          "ActivateIfLevelId": [1, 3, 5]}], [
        obj("Panel", rt((0.5, 0.5), (0.5, 0.5), (0, 0), (1280, 720)), [image("#000000a0", None, True), handler],
            [stars_panel, review], active=False)])


def free_coins_button():
    # Under the coin packs: a video for a few coins, the packs' free cousin.
    b = button("FreeCoinsButton", rt((0.5, 0), (0.5, 0), (0, 70), (470, 64)), key=key("Store.FreeCoins"),
               style="secondary", size=24, icon="play", icon_size=22,
               on_click=[call("Menus/Store/Offers/FreeCoinsButton", "RewardedAdsCaller", "ShowRewardedAd")])
    b["components"].append({"type": "RewardedAdsCaller", "rewardAdType": "CashReward", "CashRewardValue": 100})
    return b


def child(o, name):
    for c in o.get('children', []):
        if c['name'] == name:
            return c
    raise KeyError(name)


def place_menu_parts(menus):
    """The menus' services: the achievements button and panel and the banner handling of the main
    menu, the banner from the mode screen on, the store's free-coins video."""
    main = child(menus, "MainMenu")
    main["components"].append({"type": "CFSBannerController", "MainMenu": True, "MainMenu_OnShow": True})
    main["children"].append(achievements_panel())
    for screen in ("ModeSelection", "LevelSelection"):
        child(menus, screen)["components"].append({"type": "AdscallerBanner_New"})
    child(child(menus, "Store"), "Offers")["children"].append(free_coins_button())


def place_pause_parts(pause_box):
    """The MREC beside the pause and settings panel while it shows; the top banner makes way for
    the panel's title."""
    pause_box["components"] += [{"type": "RectBannerCaller"}, {"type": "BannerMakeWay"}]


def place_hud_parts(ingame, victory):
    """The victory screen carries the rating panel. (No MREC hider on the flight's interface: the
    house MREC never shows over a running flight anyway, and the interface is switched on and off
    as the main scene loads, where a hider's late second hide would take away the settings' MREC.)"""
    # The HUD file is patched in place: an older run's hider goes.
    ingame["components"] = [c for c in ingame["components"] if c["type"] != "RectBannerOnlyHider"]
    victory["children"].append(rate_us("HUD/Results/Victory"))


if __name__ == '__main__':
    write_services()
    print("content/ui/Services.json written")
