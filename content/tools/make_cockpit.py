#!/usr/bin/env python3
"""The pilot's parts of the flight HUD, patched into content/ui/FlightHUD.json (the other parts
are left as they are): the fuel gauge and its low-fuel warning, the out-of-fuel panel, the
booster row, the objective indicator, the camera and action buttons and the tutorial overlay
(prompt box, hand hint, dark cut-outs and blockers, okay button). Run it again after changing
them here; make_gameplay_scene.py runs it too."""
import json, os

from ui_kit import *

root = os.path.join(os.path.dirname(__file__), '..')
TEXTS = json.load(open(os.path.join(root, 'ui', 'texts.json')))['texts']


def key(k):
    assert k in TEXTS, "no text for the key %s in content/ui/texts.json" % k
    return k


# The seven boosters: name (as the scenarios press them: Booster_<name>), icon, the reward
# purpose (RewardAdType), real seconds it runs, the saved count's key, what a new player owns,
# what a reward video grants, its sound.
BOOSTERS = [
    ("SpeedBooster", "boostSpeed", 8, 8.0, "Boo_SpeedBooster", 3, 3, "sfx/SpeedBoost", "Speed", "Activate_SpeedBooster"),
    ("WingSmoke", "boostSmoke", 9, 10.0, "Boo_WingSmoke", 3, 3, "sfx/WingSmoke", "WingSmoke", "Activate_WingSmoke"),
    ("Shield", "boostShield", 10, 12.0, "Boo_Shield", 2, 2, "sfx/Shield", "Shield", "Activate_Shield"),
    ("BarrelRoll", "boostRoll", 11, 3.4, "Boo_BarrelRoll", 3, 3, "sfx/Manoeuvre", "BarrelRoll", "Activate_BarrelRoll"),
    ("KnifeEdge", "boostKnife", 12, 3.8, "Boo_KnifeEdge", 3, 3, "sfx/Manoeuvre", "KnifeEdgeFlight",
     "Activate_KnifeEdge"),
    ("PugachevsCobra", "boostCobra", 13, 3.6, "Boo_PugachevsCobra", 3, 3, "sfx/Manoeuvre", "PugachevsCobra",
     "Activate_PugachevsCobra"),
    ("LoopTheLoop", "boostLoop", 14, 6.5, "Boo_LoopTheLoop", 0, 2, "sfx/Manoeuvre", "LoopTheLoop",
     "Activate_LoopTheLoop"),
]
# The row's slots from the HUD's root.
ROW = "InGameUI/BoosterBtnsPanel/Row/"


def booster(i, b):
    name, icon, purpose, duration, pref, initial, reward, sound, field, use = b
    x = -288 + 96 * i
    icon_img = obj("Icon", rt((0.5, 0.5), (0.5, 0.5), (0, 8), (40, 40)), [image(WHITE, icon)])
    caption = label("Name", rt((0.5, 0), (0.5, 0), (0, 12), (84, 20)), key=key("Booster." + name), size=13, bold=True,
                    color=MUTED, fit=9)
    use_btn = obj("Booster_" + name, rt((0.5, 0.5), (0.5, 0.5), (0, 0), (84, 84)), [
        image(NAVY, "rounded", True),
        {"type": "Button", "onClick": [call("HUD/Cockpit", "BoostersController", use)]}], [
        obj("Rim", fill_parent(), [image(RIM, "roundedOutline")]), icon_img, caption,
        panel("Count", rt((1, 1), (1, 1), (-6, -6), (34, 26)), AMBER, rim=False, sprite="pill", children=[
            label("Text", fill_parent(), text="0", size=16, bold=True, color=INK)])])
    # Hidden while the booster has a count, so it carries its own clicks.
    video = obj("Booster_%s_Video" % name, rt((0.5, 0.5), (0.5, 0.5), (0, 0), (84, 84)), [
        image(NAVY_LIGHT, "rounded", True), {"type": "ForceAllButtons"},
        {"type": "Button", "onClick": [call("HUD/Cockpit", "BoostersController", "WatchBoosterVideo",
                                            purpose)]}], [
        obj("Rim", fill_parent(), [image(AMBER, "roundedOutline")]),
        obj("Icon", rt((0.5, 0.5), (0.5, 0.5), (0, 8), (40, 40)), [image("#ffffff80", icon)]),
        obj("Play", rt((1, 1), (1, 1), (-16, -16), (22, 22)), [image(AMBER, "play")]),
        label("Name", rt((0.5, 0), (0.5, 0), (0, 12), (84, 20)), key=key("Booster.Free"), size=13, bold=True,
              color=AMBER, fit=9)], active=False)
    active = obj("Active", rt((0.5, 0.5), (0.5, 0.5), (0, 0), (84, 84)), [image("#0b1424f0", "circle")], [
        obj("Bar", fill_parent(), [image(AMBER, "circle", imageType="Filled", fillMethod="Radial360", fillOrigin=2,
                                         fillAmount=1)]),
        obj("Centre", fill_parent(8), [image(NAVY_SOLID, "circle")]),
        obj("Icon", rt((0.5, 0.5), (0.5, 0.5), (0, 0), (40, 40)), [image(AMBER, icon)])], active=False)
    comps = [{"type": "Booster", "Booster_Ad_Btn": "./Booster_%s_Video" % name, "Booster_Btn": "./Booster_" + name,
              "AvailableCounterTxt": "./Booster_%s/Count/Text" % name, "Booster_ActiveObj": "./Active",
              "Booster_FillLerp": "./Active/Bar", "Booster_Duration": duration, "PrefString": pref,
              "initialBoosterCount": initial, "RewardBoosterCount": reward, "BoosterSFX": "."},
             {"type": "AudioSource", "clip": sound, "playOnAwake": False, "loop": True, "mute": True},
             # At the effects' volume, and at its own pitch at any game speed (it is the HUD's).
             {"type": "VolumeCopy"}, {"type": "IgnoreTimescaleAudio"}]
    return obj("Slot_" + name, rt((0.5, 0.5), (0.5, 0.5), (x, 0), (84, 84)), comps, [use_btn, video, active]), field


def booster_row():
    slots, fields = [], {}
    for i, b in enumerate(BOOSTERS):
        slot, field = booster(i, b)
        slots.append(slot)
        fields[field] = "../" + ROW + slot["name"]
    return obj("BoosterBtnsPanel", fill_parent(), [{"type": "ForceAllButtons"}], [
        obj("Row", rt((0.5, 0), (0.5, 0), (0, 58), (680, 84)), [], slots)], active=False), fields


def cockpit(fields):
    """The cockpit's behaviours, on an object that stays active while the HUD is (the booster
    row and the indicator they drive come and go): the booster inventory and the guidance."""
    ctrl = {"type": "BoostersController", "BoosterPrefs": ".", "pauseBtn": "../InGameUI/PauseButton",
            "cameraBtn": "../InGameUI/CameraButton", "FuelPanel": "../InGameUI/Fuel/Gauge",
            "SpeedMultiplierPanel": "../InGameUI/SpeedXPanel", "ScaleFactor": 1}
    ctrl.update(fields)
    prefs = {"type": "BoosterPrefs", "AllBoosters": [fields[b[8]] for b in BOOSTERS]}
    guidance = {"type": "MissionWaypoint", "WaypointObject": "../InGameUI/Waypoint", "m_Image": "../InGameUI/Waypoint",
                "m_Meter": "../InGameUI/Waypoint/Distance", "Y_Offset": 100,
                # the clear middle of the sides: below the fuel gauge, above the joystick
                "SideEdgeBand": [0.4, 0.6]}
    return {"name": "Cockpit", "components": [ctrl, prefs, guidance]}


def fuel_gauge():
    """The tank's gauge under the instruments; the FuelController's object, switched on when the
    aircraft appears."""
    gauge = panel("Gauge", rt((0, 1), (0, 1), (0, 0), (262, 46), (0, 1)), NAVY, [
        obj("Icon", rt((0, 0.5), (0, 0.5), (24, 0), (28, 28)), [image(WHITE, "fuel")]),
        label("Label", rt((0, 0.5), (0, 0.5), (72, 0), (70, 26)), key=key("Fuel.Label"), size=15, bold=True,
              color=MUTED, align="MiddleLeft", fit=10),
        filled_bar("Bar", rt((0, 0.5), (1, 0.5), (28, 0), (-192, 14)), GREEN, "#ffffff22", amount=1),
        label("Value", rt((1, 0.5), (1, 0.5), (-34, 0), (60, 28)), text="100%", size=19, bold=True,
              align="MiddleRight"),
    ])
    warning = panel("LowFuelWarning", rt((0, 1), (0, 1), (0, -52), (262, 34), (0, 1)), "#5a0f12e0", [
        obj("Icon", rt((0, 0.5), (0, 0.5), (20, 0), (22, 22)), [image("#ffd24a", "warning")]),
        label("Text", rt((0, 0), (1, 1), (14, 0), (-44, 0)), key=key("Fuel.LowWarning"), size=18, bold=True,
              color="#ffd9d9", fit=11)], active=False)
    return obj("Fuel", rt((0, 1), (0, 1), (16, -174), (262, 90), (0, 1)), [], [gauge, warning])


def fuel_tank():
    """The FuelController, on an object of its own beside the flight screen (the out-of-fuel
    panel hides the flight screen, and the refill goes on meanwhile); switched on when the
    aircraft appears."""
    f = "../InGameUI/Fuel/"
    fuel = {"type": "FuelController", "totalFuelCapacity": 100, "fuelComsumptionRate": 0.55, "fuelwarningValue": 25,
            "fuelFilltime": 2.5, "FuelImg": f + "Gauge/Bar/Fill", "FuelValueTxt": f + "Gauge/Value",
            "FuelFillingImg": "../FuelPanels/Box/Bar/Fill", "FuelFillingRoundImg": "../FuelPanels/Box/Round/Fill",
            "FuelfillingValueTxt": "../FuelPanels/Box/Round/Value",
            "FuelFillcolor_Normal": GREEN, "FuelFillcolor_Below50": AMBER, "FuelFillcolor_Below25": RED,
            "FuelFillingAskPanels": ["../FuelPanels/Box/Ask"], "FuelFillingPanels": ["../FuelPanels/Box/Filling"],
            "LowFuelWarningPanel": f + "LowFuelWarning", "WatchVidRewardedBtn": "../FuelPanels/Box/Ask/RefillButton",
            "GamePlayCanvas": "../InGameUI", "FuelFillPanels": ["../FuelPanels"]}
    return {"name": "FuelTank", "active": False, "components": [fuel]}


def fuel_panels():
    """The out-of-fuel panel: the offer of a refill and, once accepted, the refill's animation."""
    box = panel("Box", rt((0.5, 0.5), (0.5, 0.5), (0, 0), (600, 440)), NAVY_SOLID, [
        label("Title", rt((0.5, 1), (0.5, 1), (0, -46), (540, 52)), key=key("Fuel.EmptyTitle"), size=38, bold=True,
              color=RED, fit=18),
        obj("Round", rt((0.5, 1), (0.5, 1), (0, -160), (140, 140)), [image("#ffffff14", "circle")], [
            obj("Fill", fill_parent(), [image(RED, "circle", imageType="Filled", fillMethod="Radial360", fillOrigin=2,
                                              fillAmount=0)]),
            obj("Centre", fill_parent(12), [image(NAVY_SOLID, "circle")]),
            obj("Icon", rt((0.5, 0.5), (0.5, 0.5), (0, 14), (40, 40)), [image(WHITE, "fuel")]),
            label("Value", rt((0.5, 0.5), (0.5, 0.5), (0, -24), (100, 30)), text="0%", size=24, bold=True)]),
        filled_bar("Bar", rt((0.5, 1), (0.5, 1), (0, -256), (420, 16)), RED, "#ffffff22"),
        obj("Ask", rt((0.5, 0), (0.5, 0), (0, 84), (540, 130)), [], [
            label("Body", rt((0.5, 1), (0.5, 1), (0, -14), (520, 44)), key=key("Fuel.EmptyBody"), size=20, color=MUTED,
                  fit=12),
            button("RefillButton", rt((0.5, 0), (0.5, 0), (-130, 44), (240, 64)), key=key("Fuel.Refill"),
                   style="primary", size=26, icon="play", icon_size=24,
                   on_click=[call("HUD/FuelTank", "FuelController", "WatchVidPressed")]),
            button("NoThanksButton", rt((0.5, 0), (0.5, 0), (130, 44), (240, 64)), key=key("Fuel.NoThanks"),
                   style="secondary", size=22,
                   on_click=[call("HUD/FuelTank", "FuelController", "NoThanksPressed")]),
        ]),
        obj("Filling", rt((0.5, 0), (0.5, 0), (0, 84), (540, 130)), [], [
            label("Text", fill_parent(), key=key("Fuel.Filling"), size=28, bold=True, color=GREEN)], active=False),
    ])
    return obj("FuelPanels", fill_parent(), [{"type": "ForceAllButtons"}],
               [obj("Shade", fill_parent(), [image("#000000a0", None, True)]), box],
               active=False)


def waypoint():
    """The objective indicator: the marker the guidance moves, with the distance under it."""
    return obj("Waypoint", rt((0, 0), (0, 0), (640, 360), (46, 46)), [image(AMBER, "waypoint")], [
        # A dark plate under the distance, so it reads over a white aircraft or cloud too.
        obj("Plate", rt((0.5, 0), (0.5, 0), (0, -16), (84, 24)), [image("#0b1424b0", "pill")]),
        label("Distance", rt((0.5, 0), (0.5, 0), (0, -16), (120, 26)), text="", size=18, bold=True, color=WHITE,
              wrap=False)], active=False)


def camera_button():
    return icon_button("CameraButton", rt((1, 1), (1, 1), (-310, -120), (64, 52)), "camera",
                       on_click=[call("HUD", "DashboardController", "ToggleCam")])


def action_button():
    """The context action (drop, spray, fire): the dashboard gives it its one click listener."""
    return obj("ActionButton", rt((1, 0), (1, 0), (-200, 232), (104, 104)), [
        image(AMBER, "circle", True), {"type": "Button"}], [
        obj("AirDrop", rt((0.5, 0.5), (0.5, 0.5), (0, 0), (52, 52)), [image(INK, "dropBox")], active=False),
        obj("DropWater", rt((0.5, 0.5), (0.5, 0.5), (0, 0), (52, 52)), [image(INK, "dropWater")], active=False),
        obj("Missile", rt((0.5, 0.5), (0.5, 0.5), (0, 0), (52, 52)), [image(INK, "missile")], active=False),
        obj("Hand", rt((0.5, 0.5), (0.5, 0.5), (34, -34), (40, 40)), [image(WHITE, "hand")]),
    ], active=False)


def hint_states():
    """The hand's animation for each prompt key: what it points at and how it moves."""
    jt, tt = "../../JoyStickControls/Inner/", "../../TiltControls/Inner/"
    s = []
    for k in ("ThrottleAnimation", "ThrottleTakeOff"):
        s.append({"Name": k, "Target": jt + "Throttle", "Anchor": [0.5, 0.15], "Offset": [0, 220], "Move": "Slide"})
    s.append({"Name": "ThrottleLanding", "Target": jt + "Throttle", "Anchor": [0.5, 0.85], "Offset": [0, -220],
              "Move": "Slide"})
    s.append({"Name": "JoyStickPitch", "Target": jt + "Joystick", "Anchor": [0.5, 0.5], "Offset": [0, 80],
              "Move": "Slide"})
    s.append({"Name": "JoyStickRoll", "Target": jt + "Joystick", "Anchor": [0.5, 0.5], "Offset": [80, 0],
              "Move": "Slide"})
    s.append({"Name": "TakeOffJoyStick", "Target": jt + "Joystick", "Anchor": [0.5, 0.5], "Offset": [0, -80],
              "Move": "Sweep"})
    s.append({"Name": "LandingJoyStick", "Target": jt + "Joystick", "Anchor": [0.5, 0.5], "Offset": [0, 80],
              "Move": "Sweep"})
    s.append({"Name": "BrakesAnimation", "Target": jt + "Brake", "Move": "Tap"})
    s.append({"Name": "SpeedMultiplierOn", "Target": "../../InGameUI/SpeedXPanel/SpeedX2", "Move": "Tap"})
    s.append({"Name": "SpeedMultiplierOff", "Target": "../../InGameUI/SpeedXPanel/SpeedX1", "Move": "Tap"})
    s.append({"Name": "BoosterTutorial", "Target": "../../" + ROW + "Slot_LoopTheLoop", "Move": "Tap"})
    s.append({"Name": "CameraRotationAnimation", "Anchor": [0.38, 0.55], "Offset": [260, 0], "Move": "Sweep"})
    s.append({"Name": "AltitudeTutorial", "Target": "../../InGameUI/Instruments", "Anchor": [0.8, 0.6], "Move": "Tap"})
    for k in ("TiltPitchAnimation", "TakeOffTilt", "LandingTilt"):
        s.append({"Name": k, "Anchor": [0.5, 0.42], "Offset": [0, 70], "Move": "Slide", "Period": 1.6})
    s.append({"Name": "TiltRollAnimation", "Anchor": [0.42, 0.42], "Offset": [150, 0], "Move": "Slide", "Period": 1.6})
    return s


def tutorial_overlay():
    """The prompts' own canvas, over the flight HUD: the dark cut-outs, the blockers that swallow
    every touch but the lifted control's, the lifted control, the hand and the prompt box."""
    dark = "#000000a6"
    ctrl = {"type": "TutorialController", "m_Animator": "./Hint", "m_TutorialText": "./Prompt",
            "TutorialOkayButton": "./Prompt/OkayButton",
            "m_JoyStickPosition": "./../JoyStickControls/Inner/Joystick",
            "m_ThrottlePositionJT": "./../JoyStickControls/Inner/Throttle",
            "m_ThrottlePositionTT": "./../TiltControls/Inner/Throttle",
            "m_BrakePositionJT": "./../JoyStickControls/Inner/Brake",
            "m_BrakePositionTT": "./../TiltControls/Inner/Brake",
            "m_SpeedMultiplierPos": "./../InGameUI/SpeedXPanel",
            "m_BoosterTutorialPos": "./../" + ROW + "Slot_LoopTheLoop",
            "m_PauseButton": "./../InGameUI/PauseButton", "m_CameraButton": "./../InGameUI/CameraButton",
            "m_JoytickCutoutImg": "./CutoutJT", "m_TiltCutoutImg": "./CutoutTT",
            "m_ActionsBlockerImgJT": "./BlockerJT", "m_ActionsBlockerImgTT": "./BlockerTT",
            "m_LiftedControls": "./Lifted"}
    prompt = panel("Prompt", rt((0.5, 1), (0.5, 1), (0, -200), (720, 92)), "#0d1626f2", [
        obj("Hand", rt((0, 0.5), (0, 0.5), (40, 0), (40, 40)), [image(AMBER, "hand")]),
        label("Text", rt((0, 0), (1, 1), (30, 0), (-100, -14)), text="", size=26, bold=True, fit=14),
        button("OkayButton", rt((0.5, 0), (0.5, 0), (0, -42), (180, 56)), key=key("Tutorial.Okay"), style="primary",
               size=24, on_click=[call("HUD", "GameSpeedScaler", "AltitudeMeterTutReaction")], active=False),
    ], active=False)
    comps = [canvas(10), ctrl, {"type": "ForceAllButtons"}]
    return obj("TutorialOverlay", fill_parent(), comps, [
        obj("CutoutJT", fill_parent(), [image(dark, None, False, enabled=False)]),
        obj("CutoutTT", fill_parent(), [image(dark, None, False, enabled=False)]),
        obj("BlockerJT", fill_parent(), [image("#00000000", None, True)], active=False),
        obj("BlockerTT", fill_parent(), [image("#00000000", None, True)], active=False),
        obj("Lifted", fill_parent()),
        obj("Hint", rt((0, 0), (0, 0), (0, 0), (64, 64), (0.4, 0.9)),
            [image(WHITE, "hand", enabled=False), {"type": "TutorialHint", "m_States": hint_states()}]),
        prompt,
    ])


def patch():
    path = os.path.join(root, 'ui', 'FlightHUD.json')
    doc = json.load(open(path))
    hud = doc['object']

    def comp(o, t):
        for c in o['components']:
            if c['type'] == t:
                return c
        raise KeyError(t)

    ingame = child(hud, 'InGameUI')
    # The booster row belongs to the flight screen: it goes with it (crash, cut scenes, fuel).
    hud['children'] = [c for c in hud['children'] if c['name'] != 'BoosterBtnsPanel']
    row, fields = booster_row()
    put(ingame, row)
    put(ingame, fuel_gauge())
    put(ingame, waypoint(), before='ObjectivePanel')
    put(ingame, camera_button())
    put(ingame, action_button())
    put(hud, fuel_panels(), before='CutSceneBorder')
    put(hud, fuel_tank(), before='FuelPanels')
    hud['children'] = [c for c in hud['children'] if c['name'] != 'Guidance']
    put(hud, cockpit(fields))
    put(hud, tutorial_overlay())

    # The brake lamp: the held brake button lights up (a bright rim and a lighter face) in
    # either control scheme.
    lamps = []
    for scheme in ('JoyStickControls', 'TiltControls'):
        brake = child(child(child(hud, scheme), 'Inner'), 'Brake')
        brake['children'] = [c for c in brake.get('children', []) if c['name'] != 'Lit']
        brake['children'].insert(0, obj("Lit", fill_parent(), [], [
            obj("Face", fill_parent(), [image("#ffffff38", "circle")]),
            obj("Rim", fill_parent(-9), [image(AMBER, "ring")])], active=False))
        lamps.append("./%s/Inner/Brake/Lit" % scheme)

    comp(hud, 'ControlsController')["BoosterBtnsPanel"] = "./InGameUI/BoosterBtnsPanel"
    ui = comp(hud, 'GamePlayUIController')
    ui.update({"m_Image": "./InGameUI/Waypoint", "m_MeterText": "./InGameUI/Waypoint/Distance",
               "m_CamToggleButton": "./InGameUI/CameraButton"})
    dash = comp(hud, 'DashboardController')
    # The HUD's root holds the result screens too: a filmed spray hides only the cockpit.
    dash.update({"m_CockpitPanel": "./InGameUI", "m_ActionButton": "./InGameUI/ActionButton", "m_ActionButtonObject": "./InGameUI/ActionButton",
                 "m_ActionButtonDropWater": "./InGameUI/ActionButton/DropWater",
                 "m_ActionButtonMissile": "./InGameUI/ActionButton/Missile",
                 "m_ActionButtonAirDrop": "./InGameUI/ActionButton/AirDrop",
                 "m_ActionBtn_Hand": "./InGameUI/ActionButton/Hand",
                 "m_ActionButtonDefaultPos": [-200, 232], "m_ActionButtonMissilePos": [-330, 300],
                 "m_BrakeOnObjects": lamps})
    json.dump(doc, open(path, 'w'), indent=1, ensure_ascii=False)


if __name__ == '__main__':
    patch()
    print("cockpit parts written into content/ui/FlightHUD.json")
