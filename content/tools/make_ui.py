#!/usr/bin/env python3
"""The game's screens as content: the menus, the overlay (loading covers, the mission intro,
the fade), the pause and settings panel, the HUD's mission and result parts (patched into
content/ui/FlightHUD.json, leaving its other parts as they are) and the start-up scene.
make_gameplay_scene.py calls this with the level lists; run alone it writes the parts that
need no mission table. The aircraft's display models come from make_aircraft.py
--static-planes."""
import json, os

from ui_kit import *
import services_ui

root = os.path.join(os.path.dirname(__file__), '..')
TEXTS = json.load(open(os.path.join(root, 'ui', 'texts.json')))['texts']

MODES = ["Tutorial", "Cargo", "Career", "Rescue", "FreeFlight"]


def key(k):
    assert k in TEXTS, "no text for the key %s in content/ui/texts.json" % k
    return k


def screen_title(name, k):
    return label(name, rt((0.5, 1), (0.5, 1), (0, -48), (640, 60)), key=key(k), size=36, bold=True, fit=20)


# ---------------------------------------------------------------- menus (scene root "Menus")

def top_bar():
    # Its group fades with the garage's while the player drags the view round.
    return obj("TopBar", rt((0, 1), (1, 1), (0, 0), (0, 96), (0.5, 1)), [{"type": "CanvasGroup"}], [
        # Hidden on the main menu, where the bar first starts: it carries its own clicks.
        clicks(icon_button("BackButton", rt((0, 1), (0, 1), (58, -48), (76, 60)), "back",
                           on_click=[call("SceneController", "SceneController", "PreviousScreen")])),
        panel("Coins", rt((1, 1), (1, 1), (-118, -48), (190, 56)), NAVY, rim=False, children=[
            obj("Icon", rt((0, 0.5), (0, 0.5), (32, 0), (36, 36)), [image(AMBER, "coin")]),
            label("Amount", rt((0, 0), (1, 1), (20, 0), (-64, 0)), text="0", size=28, bold=True,
                  align="MiddleRight", fit=14),
        ], sprite="pill"),
    ])


def main_menu():
    buttons = [
        ("PlayButton", "Menu.Play", "primary", [call("SceneController", "SceneController", "NextScreen")], 30, 88),
        ("StoreButton", "Menu.Store", "secondary", [call("SceneController", "SceneController", "OpenStore")], 26, 64),
        ("AchievementsButton", "Menu.Achievements", "secondary", services_ui.achievements_button_call(), 26, 64),
        ("SettingsButton", "Menu.Settings", "secondary", [call("Pause", "PauseMenuController", "SettingsPressed")], 26,
         64),
        ("ExitButton", "Menu.Exit", "secondary", [call("SceneController", "SceneController", "Exit")], 26, 64),
    ]
    kids, y = [], 100
    for name, k, style, clicks, size, h in buttons:
        kids.append(button(name, rt((0.5, 0.5), (0.5, 0.5), (0, y - h / 2), (360, h)), key=key(k), style=style,
                           on_click=clicks, size=size))
        y -= h + 14
    return obj("MainMenu", fill_parent(), [], [
        obj("Sidebar", rt((0, 0), (0, 1), (230, 0), (460, 0)), [image("#0b1424c8")], [
            label("Title", rt((0.5, 1), (0.5, 1), (0, -150), (420, 96)), key=key("Game.Title"), size=76, bold=True,
                  color=WHITE, fit=40),
            label("Subtitle", rt((0.5, 1), (0.5, 1), (0, -212), (420, 34)), key=key("Game.Subtitle"), size=22,
                  color=AMBER, fit=14),
            obj("Buttons", rt((0.5, 0.5), (0.5, 0.5), (0, -40), (360, 380)), [], kids),
        ]),
    ], active=False)


def mode_card(i, mode, total, x):
    card = "Mode_%s" % mode
    return obj(card, rt((0.5, 0.5), (0.5, 0.5), (x, -10), (200, 330)), [
        image(NAVY, "rounded", True),
        {"type": "Button", "colors": {"disabledColor": "#ffffffff"}},
        {"type": "Mode", "ModeType": mode, "ModeId": i, "totalLevels": total, "ModeName": "Mode." + mode,
         "isLockinStart": False, "ModeBtn": ".", "SelectedHighLighter": "./Selected", "Lock": "./Lock",
         "ModeProgressionSlider": "./Progress", "progressionTxt": "./ProgressText"},
    ], [
        obj("Rim", fill_parent(), [image(RIM, "roundedOutline")]),
        obj("Selected", fill_parent(-4), [image(AMBER, "roundedOutline")], active=False),
        obj("Badge", rt((0.5, 1), (0.5, 1), (0, -58), (76, 76)), [image("#ffffff14", "circle")], [
            label("Number", fill_parent(), text=str(i + 1), size=38, bold=True, color=AMBER)]),
        label("Name", rt((0, 1), (1, 1), (0, -128), (-20, 44)), key=key("Mode." + mode), size=26, bold=True, fit=14),
        label("Blurb", rt((0, 1), (1, 1), (0, -196), (-28, 84)), key=key("Mode.%s.Blurb" % mode), size=19,
              color=MUTED, fit=12, align="UpperCenter"),
        obj("Progress", rt((0, 0), (1, 0), (0, 70), (-40, 10)), [
            {"type": "Slider", "interactable": False, "fillRect": "./FillArea/Fill", "direction": "LeftToRight",
             "minValue": 0, "maxValue": max(total, 1), "value": 0, "transition": "None"}], [
            obj("Track", fill_parent(), [image("#ffffff26", "pill")]),
            obj("FillArea", fill_parent(), [], [obj("Fill", rt((0, 0), (0, 1), (0, 0), (0, 0)), [image(AMBER, "pill")])]),
        ]),
        label("ProgressText", rt((0, 0), (1, 0), (0, 42), (-20, 30)), text="0 / %d" % total, size=20, bold=True),
        label("ProgressCaption", rt((0, 0), (1, 0), (0, 20), (-20, 22)), key=key("Mode.Levels"), size=15,
              color=MUTED, fit=10),
        obj("Lock", fill_parent(), [image("#050a12d8", "rounded", True), {"type": "Button"}], [
            obj("LockIcon", rt((0.5, 0.5), (0.5, 0.5), (0, 30), (56, 56)), [image(WHITE, "lock")]),
            button("UnlockModeButton", rt((0.5, 0), (0.5, 0), (0, 60), (160, 52)), key=key("Mode.Unlock"),
                   style="primary", size=22, icon="play", icon_size=22),
        ], active=False),
    ])


def mode_selection(level_counts):
    cards = []
    n = len(MODES)
    for i, mode in enumerate(MODES):
        cards.append(mode_card(i, mode, level_counts[mode], (i - (n - 1) / 2) * 214))
    modes = ["Menus/ModeSelection/ModesPanel/Mode_%s" % m for m in MODES]
    return obj("ModeSelection", fill_parent(), [
        {"type": "ModesController", "AllModes": modes, "ModesPanel": "Menus/ModeSelection/ModesPanel"}], [
        screen_title("Title", "Modes.Title"),
        obj("ModesPanel", fill_parent(), [], cards),
    ], active=False)


def level_card(mode, i, m):
    path = "Menus/LevelSelection/Levels_%s/Content/Level_%d" % (mode, i)
    return obj("Level_%d" % i, rt((0.5, 0.5), (0.5, 0.5), (i * 250, 0), (230, 230)), [
        image(NAVY, "rounded", True),
        {"type": "Button"},
        {"type": "LevelAttributes", "levelID": i, "displayLevelID": i + 1, "Name": m['name'],
         "DisplayName": key("Mission.%s.Title" % m['name']), "LevelDesc": key("Mission.%s.Description" % m['name']),
         "Reward": m['reward'], "LevelBtn": ".", "RewardText": "./Reward/Amount", "TitleText": "./Title",
         "NumberText": "./Number", "PlayLevelOnceBtn": "./Lock/PlayOnceButton",
         "UnlockLevelBtn": "./Lock/UnlockButton", "SelectedInd": "./Selected", "LevelLock": "./Lock"},
    ], [
        obj("Rim", fill_parent(), [image(RIM, "roundedOutline")]),
        obj("Selected", fill_parent(-5), [image(AMBER, "roundedOutline")], active=False),
        label("Number", rt((0, 1), (1, 1), (0, -30), (-24, 34)), text="", size=22, color=AMBER, bold=True),
        label("Title", rt((0, 0.5), (1, 0.5), (0, 14), (-24, 76)), text="", size=26, bold=True, fit=14),
        panel("Reward", rt((0.5, 0), (0.5, 0), (0, 36), (150, 44)), "#00000050", [
            obj("Icon", rt((0, 0.5), (0, 0.5), (26, 0), (28, 28)), [image(AMBER, "coin")]),
            label("Amount", rt((0, 0), (1, 1), (16, 0), (-52, 0)), text="0", size=22, bold=True, fit=12),
        ], rim=False, sprite="pill"),
        # Locked: the card dimmed but its title still readable, the lock in the corner, the
        # button over the reward.
        obj("Lock", fill_parent(), [image("#050a1290", "rounded", False)], [
            obj("LockIcon", rt((1, 1), (1, 1), (-30, -30), (30, 30)), [image(WHITE, "lock")]),
            button("UnlockButton", rt((0.5, 0), (0.5, 0), (0, 36), (180, 50)), key=key("Level.Unlock"),
                   style="primary", size=20, icon="play", icon_size=20),
            button("PlayOnceButton", rt((0.5, 0), (0.5, 0), (0, 36), (180, 50)), key=key("Level.PlayOnce"),
                   style="secondary", size=20, icon="play", icon_size=20),
        ], active=False),
    ])


def level_selection(levels):
    lists = []
    for mode in MODES:
        cards = [level_card(mode, i, m) for i, m in enumerate(levels[mode])]
        lp = "Menus/LevelSelection/Levels_%s" % mode
        lists.append(obj("Levels_%s" % mode, rt((0, 0.5), (1, 0.5), (0, 60), (0, 250)), [
            image("#00000000", None, True),
            {"type": "ScrollSnap", "m_Content": "./Content", "m_ItemSpacing": 250}], [
            obj("Content", rt((0.5, 0.5), (0.5, 0.5), (0, 0), (230, 230)), [], cards),
            # The list starts hidden until its mode is chosen: its arrows carry their own clicks
            # (the controller gives the cards theirs as it wires them).
            clicks(icon_button("PreviousLevelsButton", rt((0, 0.5), (0, 0.5), (46, 0), (64, 96)), "chevronLeft",
                               on_click=[call(lp, "ScrollSnap", "Previous")])),
            clicks(icon_button("NextLevelsButton", rt((1, 0.5), (1, 0.5), (-46, 0), (64, 96)), "chevronRight",
                               on_click=[call(lp, "ScrollSnap", "Next")])),
        ], active=False))
    c = {"type": "LevelSelectionController", "SwipeInstPanel": "Menus/LevelSelection/SwipeHint",
         "PlayBtn": "Menus/LevelSelection/PlayLevelButton", "m_MissionDescriptionPanel": "Menus/LevelSelection/Description",
         "m_MissionDescriptionText": "Menus/LevelSelection/Description/Text", "m_ModeTitleText": "Menus/LevelSelection/Title"}
    for mode in MODES:
        c["LevelScrollSnap_" + mode] = "Menus/LevelSelection/Levels_" + mode
        c["LevelAttrData_" + mode] = ["Menus/LevelSelection/Levels_%s/Content/Level_%d" % (mode, i)
                                      for i in range(len(levels[mode]))]
    return obj("LevelSelection", fill_parent(), [c], [
        label("Title", rt((0.5, 1), (0.5, 1), (0, -48), (640, 60)), text="", size=36, bold=True, fit=20),
    ] + lists + [
        panel("Description", rt((0, 0), (1, 0), (-130, 96), (-340, 128)), NAVY, [
            label("Caption", rt((0, 1), (1, 1), (0, -20), (-40, 26)), key=key("Level.Description"), size=16,
                  color=AMBER, bold=True, align="MiddleLeft"),
            label("Text", rt((0, 0), (1, 1), (0, -14), (-40, -40)), text="", size=23, align="UpperLeft", fit=13),
        ]),
        button("PlayLevelButton", rt((1, 0), (1, 0), (-150, 96), (240, 96)), key=key("Level.Play"), style="primary",
               size=34, on_click=[call("Menus/LevelSelection", "LevelSelectionController", "PlayLevel")]),
        # A hint the first time, under the cards; it goes by itself and blocks nothing.
        panel("SwipeHint", rt((0.5, 0.5), (0.5, 0.5), (0, -96), (640, 54)), NAVY_SOLID, [
            obj("Icon", rt((0, 0.5), (0, 0.5), (34, 0), (26, 26)), [image(AMBER, "chevronRight")]),
            label("Text", rt((0, 0), (1, 1), (20, 0), (-80, -6)), key=key("Level.SwipeHint"), size=20, fit=12),
        ], sprite="pill", rim=False, comps=[{"type": "TimedHide", "m_Seconds": 6}], active=False),
    ], active=False)


# A coin drawn on an amber button: darker, so it reads as a coin and not as a hole.
COIN_ON_AMBER = "#8a5a10"


def stat_row(name, k, y):
    """A figure of the stats panel: its caption, its value (./Value) and a bar (./Bar/Fill)."""
    return obj(name, rt((0, 1), (1, 1), (0, y), (-36, 52)), [], [
        label("Caption", rt((0, 1), (0, 1), (58, -12), (116, 22)), key=key(k), size=15, color=MUTED, bold=True,
              align="MiddleLeft", fit=10),
        label("Value", rt((1, 1), (1, 1), (-70, -12), (140, 24)), text="", size=19, bold=True, align="MiddleRight",
              fit=11),
        filled_bar("Bar", rt((0, 0), (1, 0), (0, 12), (0, 12)), AMBER, "#ffffff1c"),
    ])


def modal(name, box_size, children, active=False, low=False):
    """A panel over the screen, the rest shaded and not pressable. low: the panel sits in the
    lower part of the screen, the rest lightly shaded, so what it is about stays in view."""
    box = rt((0.5, 0), (0.5, 0), (0, 40 + box_size[1] / 2), box_size) if low else \
        rt((0.5, 0.5), (0.5, 0.5), (0, 0), box_size)
    return obj(name, fill_parent(), [image("#00000059" if low else "#000000a0", None, True)], [
        panel("Box", box, NAVY_SOLID, children)], active=active)


def plane_selection():
    ps = "Menus/PlaneSelection"
    c = ps + "/Controls"
    act = lambda m: [call(ps, "PlaneSelection", m)]
    controls = obj("Controls", fill_parent(), [{"type": "CanvasGroup"}], [
        screen_title("Title", "Plane.Title"),
        icon_button("PreviousPlaneButton", rt((0, 0.5), (0, 0.5), (70, -44), (72, 110)), "chevronLeft",
                    on_click=act("PreviousPlane"), active=False),
        icon_button("NextPlaneButton", rt((1, 0.5), (1, 0.5), (-70, -44), (72, 110)), "chevronRight",
                    on_click=act("NextPlane"), active=False),
        panel("Stats", rt((0, 1), (0, 1), (180, -222), (300, 236)), NAVY, [
            label("Kind", rt((0, 1), (1, 1), (0, -26), (-36, 28)), text="", size=20, bold=True, color=AMBER,
                  align="MiddleLeft", fit=12),
            stat_row("Speed", "Plane.Speed", -64),
            stat_row("Handling", "Plane.Handling", -122),
            stat_row("Weight", "Plane.Weight", -180),
        ], comps=[{"type": "PlaneStatsPanel", "m_KindText": c + "/Stats/Kind", "m_SpeedText": c + "/Stats/Speed/Value",
                   "m_SpeedBar": c + "/Stats/Speed/Bar/Fill", "m_HandlingText": c + "/Stats/Handling/Value",
                   "m_HandlingBar": c + "/Stats/Handling/Bar/Fill", "m_WeightText": c + "/Stats/Weight/Value",
                   "m_WeightBar": c + "/Stats/Weight/Bar/Fill"}]),
        panel("Info", rt((0.5, 0), (0.5, 0), (0, 96), (460, 128)), NAVY, [
            label("Caption", rt((0, 1), (1, 1), (0, -20), (-40, 26)), key=key("Plane.Hangar"), size=16, color=AMBER,
                  bold=True),
            label("Name", rt((0, 0.5), (1, 0.5), (0, -2), (-40, 50)), text="", size=38, bold=True, fit=18),
            label("Count", rt((0, 0), (1, 0), (0, 20), (-40, 24)), text="", size=18, color=MUTED),
        ]),
        label("DragHint", rt((0.5, 0), (0.5, 0), (0, 176), (460, 26)), key=key("Plane.DragHint"), size=16,
              color=MUTED, fit=10),
        button("SelectPlaneButton", rt((1, 0), (1, 0), (-150, 96), (240, 96)), key=key("Plane.Fly"), style="primary",
               size=34, on_click=act("FlySelected")),
        button("TrialFlyButton", rt((1, 0), (1, 0), (-150, 96), (240, 96)), key=key("Plane.FlyTrial"),
               style="primary", size=28, on_click=act("FlySelected"), active=False),
        button("BuyPlaneButton", rt((1, 0), (1, 0), (-150, 92), (240, 80)), text="0", style="primary", size=30,
               on_click=act("BuyPlane"), active=False,
               children=[obj("Coin", rt((0, 0.5), (0, 0.5), (40, 0), (34, 34)), [image(COIN_ON_AMBER, "coin")])]),
        button("UnlockVideoButton", rt((1, 0), (1, 0), (-150, 184), (240, 80)), text="", style="secondary", size=19,
               icon="play", icon_size=24, fit=11, on_click=act("WatchUnlockVideo"), active=False),
        button("TrialVideoButton", rt((1, 0), (1, 0), (-150, 184), (240, 80)), key=key("Plane.TryVideo"),
               style="secondary", size=20, icon="play", icon_size=24, fit=11, on_click=act("WatchTrialVideo"),
               active=False),
        # What to do next, on a plate of its own above the fly button.
        panel("UnlockedInst", rt((1, 0), (1, 0), (-150, 176), (240, 56)), NAVY, [
            label("Text", fill_parent(8), key=key("Plane.UnlockedInst"), size=17, color=GREEN, bold=True, fit=10),
        ], active=False),
        panel("TrialInst", rt((1, 0), (1, 0), (-150, 176), (240, 56)), NAVY, [
            label("Text", fill_parent(8), key=key("Plane.TrialInst"), size=17, color=GREEN, bold=True, fit=10),
        ], active=False),
    ])
    shortage = modal("NotEnoughCash", (560, 280), [
        obj("Icon", rt((0.5, 1), (0.5, 1), (0, -50), (56, 56)), [image(AMBER, "coin")]),
        label("Title", rt((0, 1), (1, 1), (0, -106), (-40, 40)), key=key("Plane.NotEnoughTitle"), size=30,
              bold=True),
        label("Text", rt((0, 0.5), (1, 0.5), (0, -20), (-70, 60)), text="", size=20, color=MUTED, fit=12),
        button("GetCoinsButton", rt((0.5, 0), (0.5, 0), (-120, 52), (220, 64)), key=key("Plane.GetCoins"),
               style="primary", size=24, on_click=act("OpenStoreForCoins")),
        button("ShortageOkButton", rt((0.5, 0), (0.5, 0), (120, 52), (220, 64)), key=key("Plane.Ok"),
               style="secondary", size=24, on_click=act("CloseNotEnoughCash")),
    ])
    # Low on the screen: the aircraft just won stands in view above it.
    awarded = modal("Awarded", (560, 240), [
        obj("Glow", rt((0.5, 1), (0.5, 1), (0, -40), (300, 100)), [image("#f5b83d33", "glow")]),
        label("TitleUnlock", rt((0, 1), (1, 1), (0, -40), (-40, 46)), key=key("Plane.UnlockedTitle"), size=36,
              bold=True, color=AMBER, active=False),
        label("TitleTrial", rt((0, 1), (1, 1), (0, -40), (-40, 46)), key=key("Plane.TrialTitle"), size=30,
              bold=True, color=AMBER, fit=16, active=False),
        panel("Plate", rt((0.5, 0.5), (0.5, 0.5), (0, 8), (400, 64)), NAVY_LIGHT, [
            obj("Icon", rt((0, 0.5), (0, 0.5), (42, 0), (40, 40)), [image(WHITE, "plane")]),
            label("Name", rt((0, 0), (1, 1), (30, 0), (-110, 0)), text="", size=28, bold=True, fit=14),
        ], active=False),
        button("ClaimButton", rt((0.5, 0), (0.5, 0), (0, 44), (240, 62)), key=key("Plane.Claim"), style="primary",
               size=28, on_click=act("OnCongratsClaim")),
    ], low=True)
    return obj("PlaneSelection", fill_parent(), [
        {"type": "PlaneSelection", "HandHeldCam": "GarageCamera", "m_PlaneObjectParent": "Garage/PlaneAnchor",
         "Next_Btn": c + "/NextPlaneButton", "Previous_Btn": c + "/PreviousPlaneButton",
         "m_StartGameButton": c + "/SelectPlaneButton", "m_PlanePurchaseButton": c + "/BuyPlaneButton",
         "m_PlanePrice": c + "/BuyPlaneButton/Label", "WatchXVidBtn": c + "/UnlockVideoButton",
         "WatchXVidBtnTxt": c + "/UnlockVideoButton/Label", "FreeFlightAdBtn": c + "/TrialVideoButton",
         "FreeFlightPlayBtn": c + "/TrialFlyButton", "m_NotEnoughCashPanel": ps + "/NotEnoughCash",
         "m_NotEnoughCashText": ps + "/NotEnoughCash/Box/Text", "VehicleAwardedPanel": ps + "/Awarded",
         "PlaneLogoPanel": ps + "/Awarded/Box/Plate", "m_AwardedPlaneName": ps + "/Awarded/Box/Plate/Name",
         "Title_FreeTrial": ps + "/Awarded/Box/TitleTrial", "Title_Unlock": ps + "/Awarded/Box/TitleUnlock",
         "FreeTrialInst": c + "/TrialInst", "UnlockedInst": c + "/UnlockedInst", "PlaneSelectionCanvas": c,
         "TopBarCanvas": "Menus/TopBar", "m_PlaneNameText": c + "/Info/Name", "m_PlaneCountText": c + "/Info/Count",
         "m_PlaneStatusText": c + "/Info/Caption"}], [
        # Drags anywhere the buttons are not turn the garage camera round the aircraft.
        obj("DragArea", fill_parent(), [image("#00000000", None, True),
                                        {"type": "SimpleUIDrag", "cameraOrbit": "GarageCamera"}]),
        controls, shortage, awarded,
    ], active=False)


# The store's coin packs: (name key, coins). Local offers: a pack is granted by confirming it.
PACKS = [("Store.Pack0", 1000), ("Store.Pack1", 5000), ("Store.Pack2", 12000)]
STORE_ENABLED = True


def pack_card(i, name_key, coins, x):
    grouped = "{:,}".format(coins).replace(",", " ")
    return panel("Pack%d" % i, rt((0.5, 0.5), (0.5, 0.5), (x, -10), (250, 300)), NAVY, [
        obj("Glow", rt((0.5, 1), (0.5, 1), (0, -70), (200, 110)), [image("#f5b83d26", "glow")]),
        obj("Coins", rt((0.5, 1), (0.5, 1), (0, -70), (64 + 14 * i, 64 + 14 * i)), [image(AMBER, "coin")]),
        label("Amount", rt((0, 1), (1, 1), (0, -140), (-30, 44)), text=grouped, size=36, bold=True, fit=18),
        label("Name", rt((0, 1), (1, 1), (0, -178), (-30, 28)), key=key(name_key), size=20, color=MUTED, fit=12),
        label("Offer", rt((0, 0), (1, 0), (0, 100), (-30, 22)), key=key("Store.Offer"), size=14, color=GREEN,
              bold=True),
        button("Pack%dButton" % i, rt((0.5, 0), (0.5, 0), (0, 50), (190, 62)), key=key("Store.Get"),
               style="primary", size=26, on_click=[call("Menus/Store", "CoinStore", "ChoosePack", i)]),
    ])


def store():
    st = "Menus/Store"
    cards = [pack_card(i, k, coins, (i - (len(PACKS) - 1) / 2) * 280) for i, (k, coins) in enumerate(PACKS)]
    return obj("Store", fill_parent(), [
        {"type": "CoinStore", "m_StoreEnabled": STORE_ENABLED,
         "m_Packs": [{"m_NameKey": k, "m_Coins": coins} for k, coins in PACKS],
         "m_PackCards": [st + "/Offers/Pack%d" % i for i in range(len(PACKS))], "m_Offers": st + "/Offers",
         "m_ClosedPanel": st + "/Closed", "m_ConfirmPanel": st + "/Confirm", "m_ConfirmText": st + "/Confirm/Box/Text",
         "m_GrantedPanel": st + "/Granted", "m_GrantedText": st + "/Granted/Box/Text",
         "m_StoreButtons": ["Menus/MainMenu/Sidebar/Buttons/StoreButton",
                            "Menus/PlaneSelection/NotEnoughCash/Box/GetCoinsButton"]}], [
        screen_title("Title", "Store.Title"),
        obj("Offers", fill_parent(), [], [
            # On a plate of its own: the sky behind it is too light for the text alone.
            panel("BodyPlate", rt((0.5, 1), (0.5, 1), (0, -104), (720, 44)), NAVY, [
                label("Body", fill_parent(10), key=key("Store.Body"), size=20, color=WHITE, fit=12),
            ], rim=False, sprite="pill"),
        ] + cards),
        panel("Closed", rt((0.5, 0.5), (0.5, 0.5), (0, -20), (620, 240)), NAVY, [
            obj("Icon", rt((0.5, 1), (0.5, 1), (0, -60), (60, 60)), [image(MUTED, "lock")]),
            label("Heading", rt((0, 1), (1, 1), (0, -124), (-60, 46)), key=key("Store.Closed"), size=32, bold=True),
            label("Body", rt((0, 0), (1, 0), (0, 50), (-80, 50)), key=key("Store.ClosedBody"), size=20, color=MUTED,
                  fit=12),
        ], active=False),
        modal("Confirm", (600, 280), [
            obj("Icon", rt((0.5, 1), (0.5, 1), (0, -50), (56, 56)), [image(AMBER, "coin")]),
            label("Text", rt((0, 0.5), (1, 0.5), (0, 14), (-70, 90)), text="", size=22, fit=12),
            button("ConfirmPackButton", rt((0.5, 0), (0.5, 0), (-120, 52), (220, 64)), key=key("Store.ConfirmButton"),
                   style="primary", size=24, on_click=[call(st, "CoinStore", "ConfirmPack")]),
            button("CancelPackButton", rt((0.5, 0), (0.5, 0), (120, 52), (220, 64)), key=key("Store.Cancel"),
                   style="secondary", size=24, on_click=[call(st, "CoinStore", "CancelPack")]),
        ]),
        modal("Granted", (480, 220), [
            obj("Icon", rt((0.5, 1), (0.5, 1), (0, -52), (60, 60)), [image(AMBER, "coin")]),
            label("Text", rt((0, 0.5), (1, 0.5), (0, -4), (-60, 44)), text="", size=30, bold=True, color=GREEN),
            button("GrantedOkButton", rt((0.5, 0), (0.5, 0), (0, 46), (200, 60)), key=key("Plane.Ok"),
                   style="primary", size=24, on_click=[call(st, "CoinStore", "CloseGranted")]),
        ]),
    ], active=False)


def loading_cover(name, bar_path, active=False, hint="Loading.Hint", comps=()):
    """A full-screen cover: the title, a bar (./Bar/Fill) and its percentage (./Percent)."""
    return obj(name, fill_parent(), [image(NAVY_SOLID, None, True)] + list(comps), [
        obj("Glow", rt((0.5, 0.5), (0.5, 0.5), (0, 40), (900, 500)), [image("#2b5fa833", "glow")]),
        label("Title", rt((0.5, 0.5), (0.5, 0.5), (0, 90), (700, 100)), key=key("Game.Title"), size=80, bold=True),
        label("Subtitle", rt((0.5, 0.5), (0.5, 0.5), (0, 28), (700, 34)), key=key("Loading.Title"), size=24,
              color=AMBER),
        filled_bar("Bar", rt((0.5, 0.5), (0.5, 0.5), (0, -40), (520, 22)), AMBER, "#ffffff1c"),
        label("Percent", rt((0.5, 0.5), (0.5, 0.5), (0, -80), (200, 30)), text="0 %", size=22, color=MUTED),
        label("Hint", rt((0.5, 0), (0.5, 0), (0, 60), (900, 60)), key=key(hint), size=20, color=MUTED, fit=12),
    ], active=active)


def fake_loading(cover_path, seconds=2.5):
    return {"type": "FakeLoading", "MyCanvas": cover_path, "loadingText": cover_path + "/Percent",
            "loadingFillers": [cover_path + "/Bar/Fill"], "timeToLoad": seconds}


# Every button below it plays "ButtonBasicSound" (the buttons active when it first starts: so it
# goes on each screen or panel, which starts when it is first shown).
def clicks(o):
    o.setdefault('components', []).append({"type": "ForceAllButtons"})
    return o


def menus_root(levels):
    counts = {m: len(levels[m]) for m in MODES}
    menus = {"name": "Menus", "components": [canvas(10)], "children": [clicks(s) for s in [
        top_bar(), main_menu(), mode_selection(counts), level_selection(levels), plane_selection(), store()]]}
    services_ui.place_menu_parts(menus)
    return menus


# ---------------------------------------------------------------- overlay (scene root "Overlay")

def intro():
    """The mission intro: letterbox bars with the mission's title, its description and the
    objective being shown, and the skip button."""
    return obj("Intro", fill_parent(), [], [
        obj("Border", fill_parent(), [], [
            obj("Top", rt((0, 1), (1, 1), (0, 0), (0, 96), (0.5, 1)), [image("#000000e6")]),
            obj("Bottom", rt((0, 0), (1, 0), (0, 0), (0, 150), (0.5, 0)), [image("#000000e6")]),
        ], active=False),
        obj("Canvas", fill_parent(), [], [
            label("Title", rt((0, 1), (1, 1), (-60, -48), (-200, 60)), text="", size=34, bold=True, color=AMBER,
                  align="MiddleLeft", fit=18),
            obj("Description", rt((0, 0), (1, 0), (0, 75), (-80, 130)), [image("#00000000", "white")], [
                label("Text", rt((0, 1), (1, 1), (0, -30), (0, 56)), text="", size=26, bold=True,
                      align="MiddleLeft", fit=14),
                label("Objective", rt((0, 0), (1, 0), (0, 30), (0, 56)), text="", size=22, color=MUTED,
                      align="MiddleLeft", fit=13),
            ]),
            button("SkipButton", rt((1, 1), (1, 1), (-100, -48), (150, 58)), key=key("Intro.Skip"), style="secondary",
                   size=24, icon="chevronRight", icon_size=22,
                   on_click=[call("CutScenes", "CutSceneManager", "Skip")]),
        ], active=False),
    ])


def overlay_root():
    return {"name": "Overlay", "components": [canvas(30)], "children": [
        intro(),
        obj("Covers", fill_parent(), [], [
            loading_cover("MenuLoading", "Overlay/Covers/MenuLoading",
                          comps=[fake_loading("Overlay/Covers/MenuLoading")]),
            loading_cover("FlightLoading", "Overlay/Covers/FlightLoading", hint="Loading.Flight",
                          comps=[fake_loading("Overlay/Covers/FlightLoading")]),
            # The restart's cover stays until the restart flow takes it away: its bar does not
            # hide it.
            loading_cover("RestartLoading", "Overlay/Covers/RestartLoading", hint="Loading.Flight",
                          comps=[dict(fake_loading("Overlay/Covers/RestartLoading", 1.0), MyCanvas=None)]),
        ]),
        obj("FadeIn", fill_parent(), [{"type": "FadeFlash", "m_Duration": 0.7}], active=False),
    ]}


def overlay_wiring():
    """Fields of scene behaviours that point into the overlay."""
    return {
        "SceneController": {"m_Loading": "Overlay/Covers/MenuLoading", "m_FakeLoading": "Overlay/Covers/MenuLoading"},
        "CutSceneManager": {"CutSceneCamera": "IntroCamera", "MainGameCamera": "IntroCamera",
                            "FadeIn": "Overlay/FadeIn", "CutSceneCanvas": "Overlay/Intro/Canvas",
                            "CutSceneBorder": "Overlay/Intro/Border", "titleText": "Overlay/Intro/Canvas/Title",
                            "descriptionText": "Overlay/Intro/Canvas/Description/Text",
                            "objectiveText": "Overlay/Intro/Canvas/Description/Objective"},
        "GamePlayUIController": {"LoadingPanel": "Overlay/Covers/RestartLoading",
                                 "LoadingPanelMenuLive": "Overlay/Covers/FlightLoading",
                                 "LPM_FakeLoading": "Overlay/Covers/FlightLoading",
                                 "m_CutsceneBorderParent": "Overlay/Intro"},
    }


# ---------------------------------------------------------------- pause and settings (scene root "Pause")

def pause_root():
    p = "Pause/Panel/Box"
    row = lambda name, k, y, control: obj(name, rt((0.5, 1), (0.5, 1), (0, y), (540, 52)), [], [
        label("Label", rt((0, 0.5), (0, 0.5), (100, 0), (200, 40)), key=key(k), size=22, align="MiddleLeft", fit=13),
        control])
    # Each volume slider sets its player's volume as it moves and is saved with the settings.
    volume = lambda player: slider("Slider", rt((1, 0.5), (1, 0.5), (-150, 0), (300, 40)),
                                   on_change=[call(*player, "ValueUpdated"),
                                              call("Pause", "PauseMenuController", "SaveCall")])
    quality = []
    for i, k in enumerate(("Settings.Quality0", "Settings.Quality1", "Settings.Quality2")):
        quality.append(button("Quality%d" % i, rt((1, 0.5), (1, 0.5), (-254 + 104 * i, 0), (96, 44)), key=key(k),
                              style="secondary", size=18, fit=11,
                              on_click=[call("Pause", "PauseMenuController", "SetQuality", i)],
                              children=[obj("Mark", rt((0, 0), (1, 0), (0, 3), (-24, 4)), [image(AMBER, "pill")],
                                            active=False)]))
    qp = p + "/Graphics/Levels/Quality%d"
    # The language buttons name themselves in their own language, whatever the one in use.
    languages = [("zh", "Settings.LanguageZh"), ("en", "Settings.LanguageEn")]
    language = []
    for i, (code, k) in enumerate(languages):
        language.append(button("Language_" + code, rt((1, 0.5), (1, 0.5), (-228 + 156 * i, 0), (148, 44)), key=key(k),
                               style="secondary", size=18, fit=11,
                               on_click=[call("Pause", "PauseMenuController", "SetLanguage", code)],
                               children=[obj("Mark", rt((0, 0), (1, 0), (0, 3), (-24, 4)), [image(AMBER, "pill")],
                                             active=False)]))
    lp = p + "/Language/Choices/Language_%s/Mark"
    pause = {"name": "Pause", "components": [canvas(20), {
        "type": "PauseMenuController", "PauseSettingsUIParent": "Pause/Panel", "m_PauseScreen": "Pause/Panel/Box",
        "m_GamePlayUI": "HUD/InGameUI", "m_GamePlayObjects": p + "/PauseButtons", "m_PauseTitle": p + "/PauseTitle",
        "m_MainMenuObjects": p + "/SettingsButtons", "m_SettingsTitle": p + "/SettingsTitle",
        "m_MusicSlider": p + "/Music/Slider", "m_SoundSlider": p + "/Sound/Slider",
        "m_SensitivitySlider": p + "/Stick/Slider", "m_InvertToggle": p + "/Invert/Toggle",
        "m_QualityButtons": [qp % i for i in range(3)], "m_QualityMarks": [(qp + "/Mark") % i for i in range(3)],
        "m_Languages": [c for c, _ in languages], "m_LanguageMarks": [lp % c for c, _ in languages]}],
        "children": [
        obj("Panel", fill_parent(), [], [
            obj("Shade", fill_parent(), [image("#000000a8", None, True)]),
            panel("Box", rt((0.5, 0.5), (0.5, 0.5), (0, 0), (640, 636)), NAVY_SOLID, [
                label("PauseTitle", rt((0.5, 1), (0.5, 1), (0, -46), (500, 56)), key=key("Pause.Title"), size=40,
                      bold=True, active=False),
                label("SettingsTitle", rt((0.5, 1), (0.5, 1), (0, -46), (500, 56)), key=key("Settings.Title"),
                      size=40, bold=True, active=False),
                row("Music", "Settings.Music", -108, volume(("SoundPlayers/Music", "MusicController"))),
                row("Sound", "Settings.Sound", -164, volume(("SoundPlayers/Effects", "SoundsController"))),
                row("Stick", "Settings.Stick", -220, slider("Slider", rt((1, 0.5), (1, 0.5), (-150, 0), (300, 40)),
                    value=1, on_change=[call("Pause", "PauseMenuController", "SetStickSensitivity")])),
                row("Invert", "Settings.Invert", -276, toggle("Toggle", rt((1, 0.5), (1, 0.5), (-278, 0), (44, 44)),
                    on_change=[call("Pause", "PauseMenuController", "SetInvertPitch")])),
                row("Graphics", "Settings.Quality", -332, obj("Levels", fill_parent(), [], quality)),
                row("Language", "Settings.Language", -388, obj("Choices", fill_parent(), [{"type": "ForceAllButtons"}],
                                                                  language)),
                obj("PauseButtons", rt((0.5, 0), (0.5, 0), (0, 104), (540, 170)), [{"type": "ForceAllButtons"}], [
                    button("ResumeButton", rt((0.5, 1), (0.5, 1), (0, -34), (540, 66)), key=key("Pause.Resume"),
                           style="primary", size=30, on_click=[call("Pause", "PauseMenuController", "ResumePressed")]),
                    button("RestartButton", rt((0, 0), (0, 0), (132, 30), (264, 58)), key=key("Pause.Restart"),
                           style="secondary", size=24,
                           on_click=[call("Pause", "PauseMenuController", "RestartPressed")]),
                    button("HomeButton", rt((1, 0), (1, 0), (-132, 30), (264, 58)), key=key("Pause.Home"),
                           style="secondary", size=24, on_click=[call("Pause", "PauseMenuController", "HomePressed")]),
                ], active=False),
                obj("SettingsButtons", rt((0.5, 0), (0.5, 0), (0, 78), (540, 100)), [{"type": "ForceAllButtons"}], [
                    button("SettingsDoneButton", rt((0.5, 0.5), (0.5, 0.5), (0, 0), (300, 68)),
                           key=key("Settings.Done"), style="primary", size=28,
                           on_click=[call("Pause", "PauseMenuController", "SettingsSavePressed")]),
                ], active=False),
            ], active=False),
        ], active=False),
    ]}
    services_ui.place_pause_parts(services_ui.child(services_ui.child(pause, "Panel"), "Box"))
    return pause


# ---------------------------------------------------------------- HUD parts (patched into FlightHUD.json)

def counter(name, icon, x):
    # A light rim keeps the pill readable over a night sky as well as a day one.
    return panel(name, rt((1, 1), (1, 1), (x, -186), (150, 50)), NAVY, children=[
        obj("Icon", rt((0, 0.5), (0, 0.5), (28, 0), (30, 30)), [image(AMBER, icon)]),
        label("Text", rt((0, 0), (1, 1), (18, 0), (-62, 0)), text="0 / 0", size=24, bold=True, fit=12),
    ], sprite="pill", active=False)


def mission_hud():
    """The mission's own parts of the flight screen, under InGameUI."""
    return obj("MissionHud", fill_parent(), [], [
        counter("Checkpoints", "ringIcon", -100),
        counter("Coins", "coin", -100),
        obj("CoinsPicked", rt((1, 1), (1, 1), (-100, -238), (150, 40)), [{"type": "TimedHide", "m_Seconds": 1.2}], [
            label("Text", fill_parent(), text="+ 10", size=28, bold=True, color=AMBER)], active=False),
        label("Timer", rt((0.5, 1), (0.5, 1), (0, -102), (220, 36)), text="00:00", size=30, bold=True,
              active=False),
        obj("LeftBar", rt((0, 0.5), (0, 0.5), (36, 0), (40, 260)), [image(NAVY, "pill")], [
            obj("Rim", fill_parent(), [image(RIM, "roundedOutline")]),
            obj("Fill", fill_parent(5), [image(GREEN, None, imageType="Filled", fillMethod="Vertical", fillOrigin=0,
                                               fillAmount=0)]),
        ], active=False),
        label("LeftBarCaption", rt((0, 0.5), (0, 0.5), (170, 110), (200, 30)), text="", size=20, bold=True,
              align="MiddleLeft", active=False),
        panel("MidBar", rt((0.5, 1), (0.5, 1), (0, -156), (420, 56)), NAVY, [
            label("Caption", rt((0, 1), (1, 1), (0, -16), (-30, 24)), text="", size=18, color=MUTED),
            obj("Slider", rt((0, 0), (1, 0), (0, 18), (-40, 12)), [
                {"type": "Slider", "interactable": False, "fillRect": "./Fill", "value": 1, "transition": "None"}], [
                obj("Fill", rt((0, 0), (0, 1), (0, 0), (0, 0)), [image(AMBER, "pill")])]),
            obj("SecretsBar", fill_parent(), [], active=False),
            obj("EscortBar", fill_parent(), [], active=False),
            obj("Target", rt((1, 0.5), (1, 0.5), (22, 0), (40, 40)), [image(WHITE, "plane")]),
        ], active=False),
        panel("Warning", rt((0.5, 0.5), (0.5, 0.5), (0, 20), (620, 118)), "#5a0f12e0", [
            obj("Icon", rt((0, 0.5), (0, 0.5), (52, 0), (56, 56)), [image("#ffd24a", "warning")]),
            label("WarningText", rt((0, 1), (1, 1), (40, -34), (-120, 48)), text="", size=26, bold=True,
                  align="MiddleLeft", fit=14),
            label("InformationText", rt((0, 0), (1, 0), (40, 30), (-120, 40)), text="", size=22,
                  color="#ffd9d9", align="MiddleLeft", fit=12),
        ], active=False),
    ])


def cam_record_overlay():
    """The camera's frame while a capture is filmed: white corner brackets and a red REC."""
    arm, thick, inset = 70, 6, 36
    kids = []
    for name, ax, ay in (("TL", 0, 1), ("TR", 1, 1), ("BL", 0, 0), ("BR", 1, 0)):
        sx, sy = (1 if ax == 0 else -1), (1 if ay == 0 else -1)
        kids.append(obj(name + "H", rt((ax, ay), (ax, ay), (sx * (inset + arm / 2), sy * inset), (arm, thick)),
                        [image(WHITE)]))
        kids.append(obj(name + "V", rt((ax, ay), (ax, ay), (sx * inset, sy * (inset + arm / 2)), (thick, arm)),
                        [image(WHITE)]))
    kids.append(obj("Dot", rt((0, 1), (0, 1), (78, -78), (22, 22)), [image("#ff3030", "circle")]))
    kids.append(label("Rec", rt((0, 1), (0, 1), (140, -78), (90, 30)), key=key("Hud.Rec"), size=24, bold=True,
                      color="#ff3030", align="MiddleLeft"))
    return obj("CamRecordOverlay", fill_parent(), [], kids, active=False)


def mission_successful():
    return panel("MissionSuccessful", rt((0.5, 0.5), (0.5, 0.5), (0, 60), (560, 90)), "#0f3d27e8", [
        label("Text", fill_parent(), key=key("Hud.MissionSuccessful"), size=40, bold=True, color=WHITE, fit=20)],
                 active=False)


def result_buttons(restart_x, home_x, y):
    return [
        button("RestartButton", rt((0.5, 0), (0.5, 0), (restart_x, y), (200, 64)), key=key("Result.Restart"),
               style="secondary", size=24, on_click=[call("HUD", "GamePlayUIController", "RestartMission")]),
        button("HomeButton", rt((0.5, 0), (0.5, 0), (home_x, y), (200, 64)), key=key("Result.Home"),
               style="secondary", size=24, on_click=[call("HUD", "GamePlayUIController", "GoToHome")]),
    ]


def results():
    victory = panel("Victory", rt((0.5, 0.5), (0.5, 0.5), (0, 0), (700, 560)), NAVY_SOLID, [
        label("Title", rt((0.5, 1), (0.5, 1), (0, -52), (620, 56)), key=key("Result.WinTitle"), size=40, bold=True,
              color=GREEN, fit=20),
        label("Headline", rt((0.5, 1), (0.5, 1), (0, -108), (620, 44)), text="", size=30, bold=True, fit=16),
        label("CoinsCaption", rt((0.5, 1), (0.5, 1), (0, -160), (400, 26)), key=key("Result.Coins"), size=18,
              color=MUTED),
        obj("Coins", rt((0.5, 1), (0.5, 1), (0, -208), (400, 64)), [], [
            obj("Icon", rt((0.5, 0.5), (0.5, 0.5), (-110, 0), (48, 48)), [image(AMBER, "coin")]),
            label("Amount", rt((0.5, 0.5), (0.5, 0.5), (30, 0), (220, 64)), text="0", size=52, bold=True,
                  color=AMBER, align="MiddleLeft", comps=[{"type": "NumberCounter"}]),
        ]),
        obj("Rank", rt((0.5, 1), (0.5, 1), (0, -268), (460, 40)), [], [
            obj("Star", rt((0, 0.5), (0, 0.5), (18, 0), (34, 34)), [image(AMBER, "star")]),
            label("Caption", rt((0, 0.5), (0, 0.5), (86, 0), (90, 30)), key=key("Result.Rank"), size=18,
                  color=MUTED, align="MiddleLeft"),
            filled_bar("Bar", rt((0, 0.5), (1, 0.5), (70, 0), (-200, 18)), AMBER, "#ffffff1c"),
        ]),
        obj("RewardArea", rt((0.5, 0), (0.5, 0), (0, 190), (620, 120)), [], [
            label("TripleOffer", rt((0.5, 1), (0.5, 1), (0, -18), (600, 30)), key=key("Result.TripleOffer"), size=20,
                  color=MUTED, fit=12),
            button("TripleRewardButton", rt((0.5, 0.5), (0.5, 0.5), (-150, -12), (280, 64)),
                   key=key("Result.Triple"), style="secondary", size=22, icon="play", icon_size=22, right=84,
                   on_click=[call("HUD", "GamePlayUIController", "TripleReward")],
                   children=[obj("Coin", rt((1, 0.5), (1, 0.5), (-80, 0), (24, 24)), [image(AMBER, "coin")]),
                             label("Value", rt((1, 0.5), (1, 0.5), (-36, 0), (60, 40)), text="", size=22, bold=True,
                                   color=AMBER, align="MiddleLeft", fit=12)]),
            label("Multiplied", rt((0.5, 0.5), (0.5, 0.5), (-150, -12), (280, 40)), key=key("Result.Multiplied"),
                  size=24, bold=True, color=GREEN, active=False),
            button("NextButton", rt((0.5, 0.5), (0.5, 0.5), (150, -12), (280, 72)), key=key("Result.Next"),
                   style="primary", size=30, on_click=[call("HUD", "GamePlayUIController", "GoToMissionSelection")]),
        ]),
    ] + result_buttons(-110, 110, 50), active=False)
    failed = panel("Failed", rt((0.5, 0.5), (0.5, 0.5), (0, 0), (640, 300)), NAVY_SOLID, [
        label("Title", rt((0.5, 1), (0.5, 1), (0, -64), (560, 64)), key=key("Result.FailTitle"), size=44, bold=True,
              color=RED, fit=22),
        label("Body", rt((0.5, 1), (0.5, 1), (0, -130), (540, 40)), key=key("Result.FailBody"), size=24,
              color=MUTED, fit=14),
    ] + result_buttons(-120, 120, 50), active=False)
    return obj("Results", fill_parent(), [], [obj("Shade", fill_parent(), [image("#000000a0", None, True)]),
                                              clicks(victory), clicks(failed)], active=False)


def patch_hud():
    path = os.path.join(root, 'ui', 'FlightHUD.json')
    doc = json.load(open(path))
    hud = doc['object']

    def comp(o, t):
        for c in o['components']:
            if c['type'] == t:
                return c
        raise KeyError(t)

    ingame = child(hud, 'InGameUI')
    put(ingame, mission_hud())
    results_node = results()
    services_ui.place_hud_parts(ingame, child(results_node, 'Victory'))
    put(ingame, icon_button("PauseButton", rt((1, 1), (1, 1), (-48, -44), (64, 56)), "pause",
                            on_click=[call("HUD", "GamePlayUIController", "PausePressed")]))
    put(hud, mission_successful())
    put(hud, cam_record_overlay())
    put(hud, results_node)
    # The pause button takes the top-right corner; the control toggle moves beside it.
    toggle = child(ingame, 'ControlToggle')
    if toggle:
        comp(toggle, 'RectTransform')['anchoredPosition'] = [-176, -40]

    # Every label names its text by key.
    literal_keys = {"SPEED": "Hud.Speed", "ALT": "Hud.Alt", "PITCH": "Hud.Pitch", "GROUND": "Hud.Ground",
                    "PULL UP": "Hud.PullUp", "ENGINE LOST": "Hud.EngineLost",
                    "Free flight: take off from the runway": "Hud.FreeFlight", "1x": "Hud.Speed1x",
                    "2x": "Hud.Speed2x", "3x": "Hud.Speed3x", "THR": "Hud.Throttle", "BRAKE": "Hud.Brake",
                    "PLANE CRASHED": "Hud.PlaneCrashed", "Edge of the map: turn back": "Hud.EdgeWarning",
                    "Switch to Tilt": "Control.SwitchToTilt", "JoyStick": "Control.JoyStick"}

    def keyed(o):
        for c in o.get('components', []):
            if c['type'] == 'Text' and c.get('text') in literal_keys:
                c['key'] = key(literal_keys[c.pop('text')])
        for k in o.get('children', []):
            keyed(k)
    keyed(hud)

    # Panels with a light rim over a deep navy, readable over a bright sky and a night sky.
    def rimmed(o, color=NAVY, sprite="rounded"):
        img = comp(o, 'Image')
        img['color'] = color
        img['sprite'] = sprite
        img['imageType'] = 'Sliced'
        o.setdefault('children', [])
        if not child(o, 'Rim'):
            o['children'].insert(0, obj("Rim", fill_parent(), [image(RIM, "roundedOutline")]))

    instruments = child(ingame, 'Instruments')
    rimmed(instruments)
    comp(instruments, 'RectTransform').update({"anchoredPosition": [16, -16], "sizeDelta": [262, 150]})
    for i, (lab, val) in enumerate([("SpeedLabel", "SpeedText"), ("AltitudeLabel", "AltitudeText"),
                                    ("PitchLabel", "PitchText"), ("GroundLabel", "GroundText")]):
        y = -10 - 33 * i
        l = child(instruments, lab)
        comp(l, 'RectTransform').update({"anchoredPosition": [14, y], "sizeDelta": [96, 30]})
        lt = comp(l, 'Text')
        lt.update({"fontSize": 17, "color": MUTED, "bold": True, "resizeTextForBestFit": True,
                   "resizeTextMinSize": 11, "horizontalOverflow": "Wrap"})
        v = child(instruments, val)
        comp(v, 'RectTransform').update({"anchoredPosition": [112, y], "sizeDelta": [142, 30]})
        comp(v, 'Text').update({"fontSize": 23, "bold": True, "color": WHITE})

    banner = child(ingame, 'ObjectivePanel')
    rimmed(banner)
    # Between the instruments and the buttons of the top-right corner, as wide as the window
    # allows; the objective wraps into two lines and shrinks before it would spill out.
    comp(banner, 'RectTransform').update({"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                          "anchoredPosition": [7, -12], "sizeDelta": [-546, 64]})
    text = comp(child(banner, 'Instructions'), 'Text')
    text.update({"fontSize": 23, "resizeTextForBestFit": True, "resizeTextMinSize": 13, "bold": True})
    comp(child(banner, 'Instructions'), 'RectTransform').update({"sizeDelta": [-28, -10]})

    if toggle:
        rimmed(toggle, NAVY_LIGHT)
    speed = child(ingame, 'SpeedXPanel')
    for b in speed.get('children', []):
        rimmed(b, NAVY_LIGHT)
    crash = child(hud, 'CrashPanel')
    rimmed(crash, "#5a0f12e8")
    # The top of the screen is the objective's, the timer's and the distance bar's; the flight
    # warnings flash below the middle, over the aircraft, where the eyes are.
    for w, y in (('LowAltitudeWarning', -80), ('EngineLostWarning', -136)):
        node = child(ingame, w)
        comp(node, 'RectTransform').update({"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                                           "anchoredPosition": [0, y], "sizeDelta": [420, 52]})
        t = comp(node, 'Text')
        t['color'] = "#ff5a4f"
        t['bold'] = True
    edge = child(ingame, 'EdgeWarning')
    if edge:
        comp(edge, 'RectTransform').update({"anchoredPosition": [0, -210], "sizeDelta": [520, 36]})

    ui = comp(hud, 'GamePlayUIController')
    m = "./InGameUI/MissionHud/"
    v = "./Results/Victory/"
    ui.update({
        "m_NumberCounter": v + "Coins/Amount", "m_MissionVictoryScreen": "./Results/Victory",
        "ThreeXRewardValueTxt": v + "RewardArea/TripleRewardButton/Value", "m_MissionFailedScreen": "./Results/Failed",
        "m_MidScreenBar": m + "MidBar", "m_WarningPanel": m + "Warning", "m_MissionSuccessfulPanel": "./MissionSuccessful",
        "m_camRecordOverlay": "./CamRecordOverlay",
        "m_Controls": "./JoyStickControls/Inner",
        "m_RemainingCheckpoints": m + "Checkpoints", "m_RemainingCoins": m + "Coins",
        "m_CoinsPickedInd": m + "CoinsPicked", "SecretsBar": m + "MidBar/SecretsBar", "EscortBar": m + "MidBar/EscortBar",
        "RewardMultiplyInst": v + "RewardArea/TripleOffer", "RewardAdButton": v + "RewardArea/TripleRewardButton",
        "NextBtn": v + "RewardArea/NextButton", "RewardMultipliedInd": v + "RewardArea/Multiplied",
        "m_MidScreenBarDesc": m + "MidBar/Caption", "m_LeftBarDesc": m + "LeftBarCaption",
        "m_FyingHighInformationText": m + "Warning/InformationText", "m_FyingHighWarningText": m + "Warning/WarningText",
        "m_PostMatchReviewText": v + "Headline", "m_RemainingCheckpointsText": m + "Checkpoints/Text",
        "m_RemainingCoinsText": m + "Coins/Text", "m_CoinsPickedIndText": m + "CoinsPicked/Text",
        "m_TimerText": m + "Timer", "m_ObjectivesParentPanel": "./InGameUI/ObjectivePanel",
        "m_LeftBar": m + "LeftBar/Fill", "m_TargetPlane": m + "MidBar/Target", "m_GamePlayRankSlider": v + "Rank/Bar/Fill",
        "m_ContinueButton": v + "RewardArea/NextButton", "m_PauseButton": "./InGameUI/PauseButton",
        "m_MidScreenSlider": m + "MidBar/Slider",
    })
    json.dump(doc, open(path, 'w'), indent=1, ensure_ascii=False)


# ---------------------------------------------------------------- start-up scene

def startup_scene():
    cover = loading_cover("Loading", "Startup/Loading", active=True)
    scene = {"objects": [
        {"name": "Startup", "components": [canvas(0), {
            "type": "GD_Loading", "sceneToLoad": "GamePlay", "speedFactor": 40, "loadingPanel": "Startup/Loading",
            "loadingText": "Startup/Loading/Percent", "loadingFillers": ["Startup/Loading/Bar/Fill"]}],
         "children": [cover]},
        {"name": "SceneControllerHelper", "components": [{"type": "SceneControllerHelper"}]},
        {"name": "ScreenFade", "components": [{"type": "Fade", "FadeSpeed": 0.8, "FadeTime": 0.4, "Alpha": 0}]},
        {"template": "ui/Services"},
    ]}
    json.dump(scene, open(os.path.join(root, 'scenes', 'Startup.json'), 'w'), indent=1, ensure_ascii=False)


def write_common():
    services_ui.write_services()
    patch_hud()
    startup_scene()


if __name__ == '__main__':
    write_common()
    print("HUD parts and start-up scene written")
