#!/usr/bin/env python3
"""Builds content/scenes/GamePlay.json: the airfield scene plus a second airfield, the
mission catalogue, the level lists, the saved-game keeper, the day/night lighting and the
screens (menus, intro, loading covers, pause panel; see make_ui.py). Edit the mission table
below and run this again; the marker templates are in content/missions/markers/. Every
text a player reads is a key of content/ui/texts.json: a mission's title, description and
objectives are "Mission.<name>.Title", ".Description" and ".Objective<n>"."""
import json, math, os, copy, sys

sys.path.insert(0, os.path.dirname(__file__))
import make_ui
import make_cockpit

root = os.path.join(os.path.dirname(__file__), '..')
base = json.load(open(os.path.join(root, 'scenes', 'airfield.json')))
objs = base['objects']

def find(name):
    for o in objs:
        if o.get('name') == name:
            return o
    raise KeyError(name)

# Ground surfaces are not mission volumes: only markers carry the landing tags.
def untag(o):
    if o.get('tag') in ('Airport', 'AirportParking'):
        del o['tag']
    for c in o.get('children', []):
        untag(c)
for o in objs:
    untag(o)

B = (1500.0, 12.0, -200.0)  # second airfield's runway centre, runway heading south
terrain = find('Landscape')['components'][0]['desc']
terrain['flatZones'].append({"center": [B[0], B[1], 500], "size": [420, 3300], "yaw": 0, "blend": 320})

# The development spawner is replaced by the mission's spawn points, and the camera rig in
# the scene by the one the screen flow makes for each flight.
# The booster inventory lives in the flight HUD (ui/FlightHUD's Cockpit): a second one here
# would be the one the game finds.
objs[:] = [o for o in objs if o.get('name') not in ('SpawnPoint', 'MainPlaneCam', 'Boosters')]

def box(name, pos, size, color, emission=None, collider=True, layer='Ground', rot=None):
    mat = {"color": color}
    if emission:
        mat["emission"] = emission
    o = {"name": name, "layer": layer, "position": list(pos),
         "components": [{"type": "MeshFilter", "shape": "box", "size": list(size)},
                        {"type": "MeshRenderer", "material": mat, "static": True}]}
    if rot:
        o["rotation"] = rot
    if collider:
        o["components"].append({"type": "BoxCollider", "size": list(size)})
    return o

north = {"name": "NorthField", "children": [
    box("Runway", (B[0], B[1] + 0.05, B[2]), (36, 0.1, 1700), "#ffffff"),
    box("Apron", (B[0] - 70, B[1] + 0.04, B[2] - 500), (60, 0.08, 220), "#5a5d63"),
    box("Hangar", (B[0] - 110, B[1] + 7, B[2] - 520), (30, 14, 44), "#b9bfc6"),
    box("Tower", (B[0] - 80, B[1] + 9, B[2] - 330), (10, 18, 10), "#d9d3c4"),
    # The cargo strip beside the runway's northern half: short aircraft land on it and park at
    # its southern end.
    box("CargoStrip", (B[0] - 60, B[1] + 0.04, 240), (44, 0.08, 360), "#5a5d63"),
    box("CargoShed", (B[0] - 118, B[1] + 6, 230), (26, 12, 60), "#a8b0b8"),
    box("CargoShedRoof", (B[0] - 118, B[1] + 12.3, 230), (28, 0.6, 62), "#7d3b2c", collider=False),
]}
north['children'][0]['components'][1]['material'].update({"texture": "runway", "textureScale": [1, 24]})
objs.append(north)

def runway_lights(name, centre, length, heading_south):
    kids = []
    z0 = centre[2] - length / 2
    n = 18
    for i in range(n):
        z = z0 + i * length / (n - 1)
        for side in (-21, 21):
            kids.append(box("L%d%s" % (i, 'a' if side < 0 else 'b'), (centre[0] + side, centre[1] + 0.4, z),
                            (0.8, 0.8, 0.8), "#fff6c8", "#ffe27a", collider=False))
    # Threshold bars and a few real lights so the surface is lit.
    end = centre[2] + (length / 2 if heading_south else -length / 2)
    for x in range(-16, 17, 4):
        kids.append(box("T%d" % x, (centre[0] + x, centre[1] + 0.4, end), (1, 0.6, 0.6), "#7cff7c", "#3cff3c", collider=False))
    for i in range(4):
        z = z0 + (i + 0.5) * length / 4
        kids.append({"name": "Lamp%d" % i, "position": [centre[0], centre[1] + 14, z],
                     "components": [{"type": "Light", "lightType": "point", "color": "#ffe9b0",
                                     "intensity": 2.2, "range": 260}]})
    return {"name": name, "active": False, "children": kids}

objs.append(runway_lights("SouthRunwayLights", (0, 12.05, -200), 1700, False))
objs.append(runway_lights("NorthRunwayLights", (B[0], B[1] + 0.05, B[2]), 1700, True))

objs.append({"name": "DayNight", "components": [{"type": "DayNightController", "m_Light": "Sun", "m_TimingsData": [
    {"name": "Day", "Color": "#fff4dc", "AmbientColor": "#6a7486", "Intensity": 1.1,
     "Skybox": {"shader": "sky", "skyTop": "#2f6fd0", "skyHorizon": "#cde2f5", "skyBottom": "#73808c"}},
    {"name": "Night", "Color": "#43558c", "AmbientColor": "#141a2a", "Intensity": 0.25,
     "Skybox": {"shader": "sky", "skyTop": "#02040c", "skyHorizon": "#0d1630", "skyBottom": "#05070d",
                "sunColor": "#c8d4ff", "sunSize": 0.8, "stars": 1}}]}]})
objs.append({"name": "SavedGame", "components": [{"type": "PersistenGameData", "m_DefaultCash": 0,
             "m_DefaultRank": "Cadet", "m_DefaultUnlockedPlanes": {"Planes": ["ZI80"]}}]})
# The hospital by the south field, with its landing pad on the roof (a mission marker).
objs.append({"name": "Hospital", "children": [
    box("Building", (-140, 20, -650), (34, 16, 40), "#e8e6e0"),
    box("CrossV", (-156.9, 23, -650), (0.3, 7, 2.2), "#d42a2a", collider=False),
    box("CrossH", (-156.9, 23, -650), (0.3, 2.2, 7), "#d42a2a", collider=False),
    box("Entrance", (-140, 14, -671), (10, 4, 2), "#7a8aa0", collider=False)]})

# The aircraft catalogue, in the order the garage shows it.
AIRCRAFT = ["ZI80", "Kestrel A2", "Pelican SP", "Atlas C4", "Vortex X1", "S92 Helicopter Ambulance"]
HELICOPTER = "S92 Helicopter Ambulance"
objs.append({"name": "PlaneCatalogue", "components": [{"type": "PlaneCatalogue", "m_DefaultPlane": "ZI80",
             "m_PlaneTemplates": ["aircraft/" + a for a in AIRCRAFT]}]})
objs.append({"name": "CutScenes", "components": [{"type": "CutSceneManager"}]})

# The grounds of each airfield: the cockpit knows the aircraft is at an airport inside them.
def premises(name, centre, size):
    return {"name": name, "position": list(centre), "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": list(size)}, {"type": "AirPortPremisesControl"}]}
objs.append(premises("SouthFieldGrounds", (40, 30, -200), (320, 60, 1800)))
objs.append(premises("NorthFieldGrounds", (B[0] - 20, B[1] + 18, B[2] + 100), (320, 60, 2100)))


# Spawn points: the south field's runway heading north, the north field's runway heading north.
A_SPAWN = ([0, 13.15, -980], [0, 0, 0])
B_SPAWN = ([B[0], 13.15, -980], [0, 0, 0])

def ring(p, yaw=0, angle=False):
    return {"marker": "missions/markers/AngleRing" if angle else "missions/markers/Ring", "pos": p, "yaw": yaw}

def coin(p):
    return {"marker": "missions/markers/Coin", "pos": p, "yaw": 0}

# The north field's runway, landing southwards: the zone covers its northern 600 m, where the
# wheels come down and the aircraft stops.
def runway_zone():
    return {"marker": "missions/markers/RunwayZone", "pos": [B[0], B[1] + 0.1, 250], "yaw": 180}

# A parking spot at the southern end of the cargo strip. The touchdown point tells the pilot
# (and the autopilot) where to land: southwards at the strip's northern end, rolling out into
# the spot.
def parking_zone():
    return {"marker": "missions/markers/ParkingZone", "pos": [B[0] - 60, B[1] + 0.1, 100], "yaw": 180,
            "touchdown": {"pos": [B[0] - 60, B[1] + 0.1, 390], "yaw": 180}}

def heading(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))

# Rings in a row, each turned to face the way from the one before.
def route(points, start=(0, 13, -500), angle_at=()):
    out, prev = [], start
    for i, p in enumerate(points):
        out.append(ring(p, heading(prev, p), i in angle_at))
        prev = p
    return out

# The aircraft each mission offers (none: every aircraft but the helicopter). The lessons are
# the trainer's; the patient for the hospital may go by helicopter too.
TRAINER = ["ZI80"]
FIXED_WING = ["ZI80", "Kestrel A2", "Pelican SP", "Atlas C4", "Vortex X1"]


def offered(*first, leave_out=()):
    """The aircraft a mission is made for first (the garage opens on the first of them), then
    every other aeroplane that flies it too, but those left out."""
    return list(first) + [a for a in FIXED_WING if a not in first and a not in leave_out]

EVERY = ["ZI80", "Kestrel A2", "Pelican SP", "Atlas C4", "Vortex X1", HELICOPTER]

M = []
# `desc` is the English text kept in content/ui/texts.json under "Mission.<name>.Description"; it
# stays here to read the table by. planes: the aircraft the mission offers (none: every
# aircraft but the helicopter).
def mission(name, mode, mtype, desc, reward, objectives, spawn=A_SPAWN, timing="Day", required=None, extra=None,
            quest=None, group=None, planes=None):
    assert make_ui.TEXTS.get("Mission.%s.Description" % name) == desc, "texts.json: Mission.%s.Description" % name
    M.append(dict(name=name, mode=mode, type=mtype, desc=desc, reward=reward, objectives=objectives,
                  spawn=spawn, timing=timing, required=required, extra=extra or {}, quest=quest, group=group,
                  planes=planes or []))

# Tutorial: the lessons' levels, one lesson each (Part of the tutorials: the quest attaches them).
# Level 0 teaches every control on a line of rings with a turn at the end, level 1 the take-off,
# level 2 the landing (its lesson starts near the last ring but one), level 3 the game speed
# (SpeedTut: a long run), level 4 staying low (a StayLow mission: the altitude lesson) and
# level 5 the emergency landing (a Crash mission: the brake lesson).
mission("FirstFlight", "Tutorial", "Checkpoints", "Take off and fly through the three rings ahead.", 100,
        route([[0, 60, 250], [0, 75, 850], [-200, 80, 1450]]), planes=TRAINER)
mission("TakeOffDrill", "Tutorial", "Checkpoints", "Lift off, climb out and pass the two rings.", 120,
        route([[0, 55, 800], [0, 95, 1800]]), planes=TRAINER)
mission("LandingPractice", "Tutorial", "Checkpoints",
        "Fly the circuit of the north field: the two rings, then land on the runway and stop.", 150,
        route([[B[0], 60, 150], [B[0], 110, 1900]], start=(B[0], 13, -500)) + [runway_zone()],
        spawn=B_SPAWN, extra={"Landing": True}, planes=TRAINER)
mission("SpeedTrial", "Tutorial", "Checkpoints",
        "A long run up the valley: speed the game up between the rings, back to normal for the last.", 150,
        route([[0, 70, 900], [0, 110, 1950], [-100, 120, 2550]]), extra={"SpeedTut": True}, planes=TRAINER)
mission("LowLevel", "Tutorial", "StayLow",
        "Learn to stay low: keep below 100 m over the ground and pass the two rings.", 150,
        route([[0, 40, 400], [-120, 35, 1450]]), quest={"type": "StealthCheckpointQuest", "maxMissionHeight": 100},
        extra={"NoAltitudeWarn": True}, planes=TRAINER)
mission("EmergencyLanding", "Tutorial", "Crash",
        "Your engine will fail after the ring: brake, come down and land on the north field.", 200,
        [ring([B[0], 90, 900], 0), runway_zone()], spawn=B_SPAWN, extra={"Landing": True}, planes=TRAINER)

# Career: a little of everything, getting harder.
mission("ValleyRun", "Career", "Checkpoints", "Follow the valley rings; bank through the tilted gate.", 250,
        route([[0, 70, 800], [-60, 70, 1550], [150, 120, 2450]], angle_at=(1,)))
mission("RingField", "Career", "MultipleCheckpoints", "Fly through all five rings over the lake, in any order.", 300,
        [ring([-250, 45, 1350], 90), ring([150, 50, 1300], 0), ring([-100, 55, 1700], 60), ring([200, 50, 1650], 300),
         ring([-300, 45, 1650], 180)], extra={"NeedCheckpointsCounter": True})
mission("UnderTheRadar", "Career", "StayLow",
        "Radar covers the valley: stay below 100 m over the ground and pass every ring.", 350,
        route([[0, 40, 400], [-120, 35, 1450], [180, 40, 1720]]), quest={"type": "StealthCheckpointQuest",
        "maxMissionHeight": 100}, extra={"NoAltitudeWarn": True})
mission("NightMail", "Career", "NightLand", "Deliver the night mail: pass the beacon and land at the north field.", 400,
        [ring([700, 120, 1800], 60), runway_zone()], timing="Night", extra={"Landing": True},
        group="NightMail")
mission("EngineOut", "Career", "Crash", "The engine will fail after the first ring: get down at the north field.", 450,
        [ring([600, 120, 1700], 40), runway_zone()], extra={"Landing": True})
mission("CoinTrail", "Career", "BonusCoins", "Collect the six coins along the valley and over the lake.", 200,
        [coin([0, 45, 300]), coin([0, 50, 700]), coin([0, 75, 1050]), coin([-80, 50, 1350]), coin([60, 45, 1550]),
         coin([-150, 45, 1680])], extra={"NeedCoinsCounter": True, "NeedCheckpointsCounter": False})

# Cargo: parcels to the north field's cargo apron.
mission("ShortHop", "Cargo", "FirstLanding",
        "Hop the parcel round the north field's circuit with the engine throttled back and park it on the cargo apron.",
        250, [ring([B[0], 60, 150], 0), parking_zone()], spawn=B_SPAWN, extra={"Landing": True},
        group="ShortHop")
mission("Delivery", "Cargo", "Checkpoints", "Pass the rings over the ridge and park on the north field's cargo apron.",
        300, route([[0, 70, 700], [600, 150, 1500]]) + [parking_zone()], group="Delivery")

# Rescue: searching low, getting down with a failing engine, carrying a patient.
mission("LowPass", "Rescue", "StayLow",
        "Search the lake for the missing boat: keep below 80 m over the water and pass the marker rings.", 300,
        route([[0, 40, 600]]) +
        [{"marker": "missions/markers/CaptureZone", "pos": [-180, 30, 1490], "yaw": -11,
          "objective": {"CheckPointAnim": "MissionObjects/LowPass/BoatFilm", "CPAnimLifetime": 3}}] +
        route([[150, 30, 1700]], start=(-180, 30, 1490)), quest={"type": "StealthCheckpointQuest",
        "maxMissionHeight": 80}, extra={"NoAltitudeWarn": True}, group="LowPass")
mission("DeadStick", "Rescue", "Crash", "Engine trouble after the ring: fly the circuit and land on the runway.", 350,
        [ring([B[0], 90, 900], 0), runway_zone()], spawn=B_SPAWN, extra={"Landing": True})
mission("Medevac", "Rescue", "FirstLanding",
        "A patient for the north field's hospital: cross the ridge with a throttled-back engine and land.", 400,
        [ring([650, 180, 1250], 45), runway_zone()], extra={"Landing": True}, planes=EVERY)

# Free flight: play.
mission("CoinHunt", "FreeFlight", "BonusCoins", "Coins over the lake and the bridge: collect them all.", 150,
        [coin([-200, 40, 1300]), coin([-100, 40, 1500]), coin([0, 35, 1690]), coin([100, 40, 1500]),
         coin([200, 40, 1300])], extra={"NeedCoinsCounter": True, "NeedCheckpointsCounter": False})
mission("FreeRings", "FreeFlight", "MultipleCheckpoints", "Any three of the four rings, in any order.", 150,
        [ring([0, 60, 700], 0), ring([-150, 60, 1400], 330), ring([150, 60, 1400], 30), ring([0, 70, 1800], 0)],
        required=3)
mission("NightCircuit", "FreeFlight", "NightLand", "A night circuit: the beacon, then the north field's lights.", 250,
        [ring([B[0], 100, 1800], 0), runway_zone()], spawn=B_SPAWN, timing="Night", extra={"Landing": True})
mission("AerobaticGates", "FreeFlight", "Checkpoints", "Tilted gates: match each gate's bank as you pass.", 300,
        route([[0, 70, 800], [0, 70, 1500], [0, 115, 2300]], angle_at=(0, 1, 2)))

# The helicopter's missions: landing pads on a mountain ledge and on the hospital's roof.
HOSPITAL = (-140.0, 12.0, -650.0)  # the building's footprint centre on the south field's ground
HOSPITAL_ROOF = HOSPITAL[1] + 16
LEDGE = (-1800.0, 142.0, -400.0)   # a flat ledge on the western mountain
terrain['flatZones'].append({"center": list(LEDGE), "size": [50, 50], "yaw": 0, "blend": 60})

def helipad(p, text):
    return {"marker": "missions/markers/Helipad", "pos": list(p), "yaw": 0, "text": text}

HELI_AT_HOSPITAL = ([HOSPITAL[0], HOSPITAL[1] + 1.35, HOSPITAL[2] - 50], [0, 280, 0])
HELI_AT_NORTH = ([B[0] - 70, B[1] + 1.35, -500], [0, 270, 0])
mission("MountainRescue", "Rescue", "Checkpoints",
        "Climbers are stranded on the western mountain: come down by them and lift them off to the hospital.", 500,
        route([[-950, 230, -560]], start=HELI_AT_HOSPITAL[0]) +
        [{"marker": "missions/markers/RescuePad", "pos": [LEDGE[0], LEDGE[1] + 0.05, LEDGE[2]], "yaw": 0}],
        spawn=HELI_AT_HOSPITAL, planes=[HELICOPTER], group="MountainRescue",
        extra={"HasEndAnim": True, "EndAnim": "MissionObjects/MountainRescue/RescueFilm", "EndAnimTime": 18.3})
mission("HospitalPad", "Career", "Checkpoints",
        "A patient at the north field: over the ridge and down the valley to the hospital's landing pad.", 450,
        route([[900, 110, -600], [250, 60, -640]], start=(B[0] - 70, 13, -500)) +
        [helipad((HOSPITAL[0], HOSPITAL_ROOF + 0.05, HOSPITAL[2]), "Land on the hospital's roof")],
        spawn=HELI_AT_NORTH, planes=[HELICOPTER])

# ---- Cargo, rescue and combat: drops, sprays, fires, pick-ups and the missions flown against
# computer-flown aircraft. The objects are templates under content/missions/ written by
# mission_objects.py; each route is placed for its mission.
import mission_objects as mob
OBJ = mob.build_all()
CARGO = ["Atlas C4"]
SEAPLANE = ["Pelican SP"]

def flat(x, y, z, size=64, blend=80):
    """A level patch for something that lies on the ground (a drop target, a field)."""
    terrain['flatZones'].append({"center": [x, y, z], "size": [size, size], "yaw": 0, "blend": blend})

def drop_target(p, run=False):
    flat(p[0], p[1], p[2])
    return {"marker": OBJ["drop_run"] if run else OBJ["drop_target"], "pos": [p[0], p[1] + 0.05, p[2]], "yaw": 0,
            "interactable": ("DropOnce" if run else "Drop", OBJ["crate"])}

def crop_field(p):
    flat(p[0], p[1], p[2], 70, 70)
    return {"marker": OBJ["field"], "pos": [p[0], p[1] + 0.05, p[2]], "yaw": 0,
            "interactable": ("ConstantDrop", OBJ["pesticide"])}

def fire_at(p):
    return {"marker": OBJ["fire"], "pos": list(p), "yaw": 0, "interactable": ("ConstantDrop", OBJ["water"])}

# The films of the drop runs: a camera beside the target, switched on while the aircraft is
# held over it (the objective's CheckPointAnim and DropCam).
FILMS = {}
def film(mission_name, i, target, offset=(-95, 45, -80)):
    cam = [target[0] + offset[0], target[1] + offset[1], target[2] + offset[2]]
    d = [target[0] - cam[0], target[1] + 12 - cam[1], target[2] - cam[2]]
    yaw = math.degrees(math.atan2(d[0], d[2]))
    down = math.degrees(math.atan2(-d[1], math.hypot(d[0], d[2])))
    FILMS.setdefault(mission_name, []).append(
        {"name": "Film%d" % i, "active": False, "position": cam, "rotation": [down, yaw, 0], "components": [
            {"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.5, "farClipPlane": 6000, "depth": 1}]})
    path = "MissionObjects/%s/Film%d" % (mission_name, i)
    return {"CheckPointAnim": path, "DropCam": path}

def ai_route(mission_name, i, kind, waypoints, interactable=None):
    name = "%s%d" % (mission_name, i)
    mob.route(name, kind, waypoints)
    o = {"marker": "missions/routes/" + name, "pos": list(waypoints[0]), "yaw": 0}
    if interactable:
        o["interactable"] = interactable
    return o

def raider(mission_name, i, waypoints):
    return ai_route(mission_name, i, "raider", waypoints, ("MissileFire", OBJ["missile"]))

# Cargo: loading at one field and delivery to the other, drops onto marked fields, a filmed
# drop run and crop spraying.
LOADING_BAY = (B[0], 12.1, 110)
mission("CargoLoading", "Cargo", "Checkpoints",
        "Fly to the north field, roll into its cargo bay to load, then fly the freight back and land it at the south "
        "field.", 450,
        route([[600, 150, 1500]]) +
        [{"marker": OBJ["loading"], "pos": list(LOADING_BAY), "yaw": 180,
          "touchdown": {"pos": [B[0], 12.1, 390], "yaw": 180}},
         {"marker": "missions/markers/RunwayZone", "pos": [0, 12.1, -250], "yaw": 0}],
        extra={"Landing": True, "HasEndAnim": True, "EndAnim": "MissionObjects/CargoLoading/Loading",
                              "EndAnimTime": 3}, group="CargoLoading", planes=offered(*CARGO))
mission("SupplyDrop", "Cargo", "Checkpoints",
        "Two villages up the valley are cut off: drop a crate of supplies onto each marked field.", 500,
        [drop_target((-330, 8.5, 330)), drop_target((200, 52.6, 2300))], extra={"InteractionRange": 900},
        planes=offered(*CARGO, "ZI80"))
mission("CropDuster", "Cargo", "MultipleCheckpoints",
        "Spray the three fields west of the south field: switch the spray on over each field and keep it on it.",
        400, [crop_field((-330, 9.5, -620)), crop_field((-330, 9, -320)), crop_field((-330, 11, -20))],
        extra={"HasConstantDrop": True, "InteractionRange": 170, "NeedCheckpointsCounter": True,
               # Spraying is flown low on purpose: no PULL UP.
               "NoAltitudeWarn": True},
        planes=offered("ZI80", "Kestrel A2"))
mission("DropRun", "Cargo", "Checkpoints",
        "A filmed drop: fly into the drop zone over the marked field and let the crate go on the run-in.", 550,
        [dict(drop_target((-620, 28.9, 820), run=True), objective=film("DropRun", 0, (-620, 28.9, 820), (-70, 30, -60)))],
        planes=offered(*CARGO), group="DropRun")

# Rescue: fires on the western hills put out with water, a pick-up from the lake, a drop to the
# stranded climbers and an escorted air ambulance.
# The height of the ground under each fire, for its film camera (the fire itself is put on the
# ground when it is made, PlaceOnGround).
FIRE_GROUND = {(-1400, 600): 50, (-1300, 900): 56, (-1550, 800): 77, (-1250, 1100): 61, (-1600, 300): 99}
def fire_mission(name, desc, reward, points, planes):
    fires = []
    for i, (x, z) in enumerate(points):
        f = fire_at((x, 60, z))
        f["objective"] = film(name, i, (x, FIRE_GROUND[(x, z)], z))
        fires.append(f)
    mission(name, "Rescue", "FireRescue", desc, reward, fires,
            extra={"MultipleOnceDrops": True, "HasConstantDrop": True, "NeedCheckpointsCounter": True}, planes=planes,
            group=name)

# The lake reaches south into the valley, so a seaplane can come down on it from the south field's side.
terrain['flatZones'].append({"center": [0, -14, 1150], "size": [480, 900], "yaw": 0, "blend": 200})
LAKE_SWIMMER = (0, 0.0, 1460)
mission("LakeRescue", "Rescue", "Checkpoints",
        "A sailor is in the lake: land on the water beside the flare, stop to take them aboard, then fly them to the "
        "north field.", 550,
        [{"marker": OBJ["pickup"], "pos": [LAKE_SWIMMER[0], 0.05, LAKE_SWIMMER[2]], "yaw": 0,
          "touchdown": {"pos": [LAKE_SWIMMER[0], 0.05, 860], "yaw": 0},
          "interactable": ("Pick", OBJ["swimmer"]), "pick_above": 10}, runway_zone()],
        extra={"Landing": True}, planes=SEAPLANE)
mission("MedicalDrop", "Rescue", "Checkpoints",
        "The climbers on the western mountain need a medical kit: drop it onto the marked field by their tents.", 450,
        [drop_target(LEDGE)], extra={"InteractionRange": 900},
        planes=offered("ZI80", "Atlas C4"))
fire_mission("HillsideFire", "A grass fire on the western hillside: fly into its drop zone and pour water on it until "
             "it is out.", 450, [(-1400, 600)], offered("ZI80", "Pelican SP"))
fire_mission("ForestFire", "Two fires in the woods on the western hills: put out each one with water.", 600,
             [(-1300, 900), (-1550, 800)], offered("Pelican SP"))
fire_mission("RidgeFire", "The ridge is burning in three places: water on every fire before it spreads.", 750,
             [(-1250, 1100), (-1600, 300), (-1400, 600)], offered("ZI80", leave_out=("Kestrel A2", "Atlas C4")))
mission("ConvoyEscort", "Rescue", "Escort",
        "The air ambulance is crossing the hills: catch up and keep within 1000 m of it for a minute.", 500,
        [ai_route("ConvoyEscort", 0, "transport", mob.oval((-300, 0, 600), 1100, 1300, 260, 10, 0, 180))],
        planes=offered("ZI80"))

# Career: shadowing, escorting and shooting down.
mission("ShadowRun", "Career", "Secrets",
        "A courier aircraft carries secret plans: follow it between 500 and 1500 m to download them. Too close and "
        "you are seen.", 500,
        [ai_route("ShadowRun", 0, "spy", mob.oval((500, 0, 900), 650, 950, 270, 10, 0, 180))],
        planes=offered("ZI80", "Vortex X1"))
mission("Intercept", "Career", "AttackPlanes",
        "An intruder over the lake: close in, lock on and bring it down with a missile.", 550,
        [raider("Intercept", 0, mob.oval((0, 0, 1500), 900, 700, 320, 10, 0, 200))], planes=offered("Vortex X1", "ZI80"))
mission("EscortDuty", "Career", "Escort",
        "Escort the transport: catch up and stay within 1000 m of it for a minute.", 550,
        [ai_route("EscortDuty", 0, "transport", mob.oval((700, 0, 500), 1100, 1400, 250, 10, 0, 200))],
        planes=offered("ZI80", "Kestrel A2", leave_out=("Vortex X1",)))
mission("SpyFlight", "Career", "Secrets",
        "The spy plane is back over the western hills: shadow it at a safe distance until the download is done.", 600,
        [ai_route("SpyFlight", 0, "spy", mob.oval((-700, 0, 600), 900, 1200, 300, 10, 15, 160))],
        planes=offered("ZI80", "Kestrel A2"))
mission("DoubleTrouble", "Career", "AttackPlanes",
        "Two raiders are heading for the airfields: shoot down one, then the other.", 700,
        [raider("DoubleTrouble", 0, mob.oval((-400, 0, 1000), 800, 900, 320, 10, 0, 200)),
         raider("DoubleTrouble", 1, mob.oval((800, 0, 1700), 800, 700, 360, 10, 0, 90))], planes=offered("Vortex X1"))
mission("Squadron", "Career", "AttackPlanes",
        "A squadron of three raiders: hunt them down one by one.", 900,
        [raider("Squadron", 0, mob.oval((0, 0, 1200), 900, 800, 320, 10, 0, 200)),
         raider("Squadron", 1, mob.oval((-900, 0, 900), 800, 1000, 360, 10, 0, 60)),
         raider("Squadron", 2, mob.oval((900, 0, 600), 800, 1000, 340, 10, 0, 300))], planes=offered("Vortex X1", "ZI80"))

# Free flight: refuelling behind the tanker, formation flying and a long shadowing.
mission("TankerLink", "FreeFlight", "RefuelingQuest",
        "Meet the tanker and fly in the green zone behind it until your tank is full.", 400,
        [ai_route("TankerLink", 0, "tanker", mob.oval((300, 0, 900), 1100, 1400, 300, 10, 0, 180))],
        planes=offered("ZI80"))
mission("FormationFlight", "FreeFlight", "Escort",
        "Fly alongside the transport: keep within 1000 m of it for a minute.", 350,
        [ai_route("FormationFlight", 0, "transport", mob.oval((-500, 0, 400), 1000, 1200, 240, 10, 0, 180))],
        planes=offered("Kestrel A2"))
mission("HighTanker", "FreeFlight", "RefuelingQuest",
        "The tanker waits high over the western hills: climb to it and refuel in its green zone.", 450,
        [ai_route("HighTanker", 0, "tanker", mob.oval((-400, 0, 500), 1000, 1300, 480, 10, 20, 160))],
        planes=offered("ZI80", "Kestrel A2"))
mission("LongShadow", "FreeFlight", "Secrets",
        "A long shadowing over the whole island: keep between 500 and 1500 m of the courier until the download ends.",
        500, [ai_route("LongShadow", 0, "spy", mob.oval((0, 0, 500), 1700, 1900, 320, 12, 0, 180))],
        planes=offered("Vortex X1"))
mission("TankerCircuit", "FreeFlight", "RefuelingQuest",
        "The tanker circles east of the north field: join it and take on fuel in the green zone.", 450,
        [ai_route("TankerCircuit", 0, "tanker", mob.oval((1300, 0, 700), 900, 1300, 330, 10, 0, 180))],
        planes=offered("ZI80"))

# The order of each mode's levels, easiest first (a level not named keeps its place after these).
ORDER = {
    "Cargo": ["ShortHop", "Delivery", "CargoLoading", "SupplyDrop", "CropDuster", "DropRun"],
    "Rescue": ["LowPass", "DeadStick", "Medevac", "HillsideFire", "MedicalDrop", "MountainRescue", "LakeRescue",
               "ConvoyEscort", "ForestFire", "RidgeFire"],
    "Career": ["ValleyRun", "RingField", "UnderTheRadar", "NightMail", "EngineOut", "CoinTrail", "HospitalPad",
               "ShadowRun", "Intercept", "EscortDuty", "SpyFlight", "DoubleTrouble", "Squadron"],
    "FreeFlight": ["CoinHunt", "FreeRings", "NightCircuit", "AerobaticGates", "TankerLink", "FormationFlight",
                   "HighTanker", "LongShadow", "TankerCircuit"],
}
TABLE_INDEX = {m['name']: i for i, m in enumerate(M)}
def order_key(m):
    names = ORDER.get(m['mode'], [])
    return names.index(m['name']) if m['name'] in names else len(names) + TABLE_INDEX[m['name']]
MODE_FIRST = {}
for m in M:
    MODE_FIRST.setdefault(m['mode'], len(MODE_FIRST))
M.sort(key=lambda m: (MODE_FIRST[m['mode']], order_key(m)))

# Objects that exist only while their mission is flown (WaypointController groups).
groups = {
    "MountainRescue": [box("Climber%d" % i, (LEDGE[0] + 12 + 1.6 * i, LEDGE[1] + 0.9, LEDGE[2] + 14), (0.6, 1.8, 0.5),
                           c, layer="Default") for i, c in enumerate(["#e0452c", "#2c6be0", "#f0c020"])] +
                      [box("Tent", (LEDGE[0] + 16, LEDGE[1] + 1, LEDGE[2] + 18), (3, 2, 3), "#ff8a20", layer="Default"),
                       {"name": "RescueFlare", "position": [LEDGE[0] + 20, LEDGE[1] + 1, LEDGE[2] + 12], "components": [
                           {"type": "ParticleSystem", "emissionRate": 40, "startLifetime": 4, "startSpeed": 5,
                            "startSize": 2, "endSize": 8, "startColor": "#ff5a3a", "endColor": "#ff5a3a00",
                            "shape": "cone", "angle": 6, "simulationSpace": "world"}]}],
    "MountainRescue_film": [],
    "NightMail": [box("MailVan", (B[0] - 40, B[1] + 1.5, 300), (2.4, 3, 5.5), "#c23a2e", layer="Default"),
                  box("MailBags", (B[0] - 40, B[1] + 0.6, 294), (2, 1.2, 2), "#8a6a3a", layer="Default")],
    "ShortHop": [box("Parcel", (B[0] - 90, B[1] + 0.8, 100), (1.6, 1.6, 1.6), "#b8864a", layer="Default")],
    "Delivery": [box("Crate%d" % i, (B[0] - 96 + 3.2 * (i % 3), B[1] + 1.2 + 2.4 * (i // 3), 110), (3, 2.4, 3),
                     "#9c6b3c", layer="Default") for i in range(5)],
    "CargoLoading": [box("Pallet%d" % i, (B[0] - 34 + 3.2 * (i % 3), 12.9 + 2.0 * (i // 3), LOADING_BAY[2] - 6), (2.8, 1.8, 2.8),
                         "#9c6b3c", layer="Default") for i in range(6)] +
                    [{"name": "Loading", "active": False, "children": [
                        box("Forklift", (B[0] - 22, 13.4, LOADING_BAY[2] - 2), (2.2, 2.6, 3.6), "#f0b020",
                            layer="Default"),
                        box("Load", (B[0] - 19, 14.4, LOADING_BAY[2] - 2), (2.6, 1.8, 2.6), "#9c6b3c", layer="Default"),
                        {"name": "LoadingCamera", "position": [B[0] - 48, 24, LOADING_BAY[2] + 40],
                         "rotation": [14, 140, 0],
                         "components": [{"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.5,
                                         "farClipPlane": 6000}]}]}],
    "LowPass": [{"name": "BoatFilm", "active": False, "position": [-150, 9, 1500], "rotation": [14, -60, 0],
                 "components": [{"type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.5, "farClipPlane": 6000,
                                 "depth": 2}]},
                box("Boat", (-180, 0.6, 1520), (3, 1.2, 8), "#f2f2f2", layer="Default"),
                {"name": "Flare", "position": [-180, 3, 1520], "components": [
                    {"type": "ParticleSystem", "emissionRate": 40, "startLifetime": 4, "startSpeed": 6, "startSize": 2,
                     "endSize": 9, "startColor": "#ff5a3a", "endColor": "#ff5a3a00", "shape": "cone", "angle": 6,
                     "simulationSpace": "world"}]}],
}

# The mountain rescue's film (RescueAnimControl): the helicopter hovers by the ledge and lets
# its ladder down, a climber climbs aboard; then, with a fade between each, it leaves the
# mountain, settles on the hospital's roof and the climbers are safe beside it.
def film_heli(name, pos, yaw, pitch=0, comps=(), kids=()):
    model, _ = mob.planes.s92()
    model = [mob.planes.strip_raised(p) for p in model if p["name"] != "MainRotor"]
    # The turning blades as their blur: a disc.
    model.append({"name": "RotorDisc", "position": [0, 2.05, 0.4], "components": [
        {"type": "MeshFilter", "shape": "cylinder", "radius": 8, "height": 0.05, "segments": 32},
        {"type": "MeshRenderer", "material": {"color": "#30343a50", "transparent": True, "doubleSided": True}}]})
    return {"name": name, "position": list(pos), "rotation": [pitch, yaw, 0], "components": list(comps),
            "children": model + list(kids)}

def film_cam(pos, at, fov=50):
    d = [at[0] - pos[0], at[1] - pos[1], at[2] - pos[2]]
    return {"name": "Camera", "position": list(pos), "rotation": [
        math.degrees(math.atan2(-d[1], math.hypot(d[0], d[2]))), math.degrees(math.atan2(d[0], d[2])), 0],
        "components": [{"type": "Camera", "fieldOfView": fov, "nearClipPlane": 0.5, "farClipPlane": 6000, "depth": 2}]}

def person(name, pos, colour):
    return box(name, pos, (0.6, 1.8, 0.5), colour, collider=False, layer="Default")

def rescue_film():
    L = LEDGE
    hover = (L[0] + 11, L[1] + 21.5, L[2] + 14)
    door = (1.3, -0.6, 0.6)
    ladder = {"name": "Ladder", "position": list(door), "children": [
        box("Rails", (0, -10, 0), (0.5, 20, 0.08), "#d8a040", collider=False, layer="Default")]}
    marks = [{"name": "ClimbFrom", "position": [door[0], door[1] - 19.1, door[2] + 0.3]},
             {"name": "ClimbTo", "position": [door[0], door[1] - 0.6, door[2] + 0.3]}]
    rescue = {"name": "RescueShot", "children": [
        film_heli("Hover", hover, 0, comps=[{"type": "Bob", "hight": 0.8}], kids=[ladder] + marks),
        person("Climber", (hover[0] + 1.3, L[1] + 0.9, hover[2] + 0.9), "#e0452c"),
        film_cam((L[0] - 22, L[1] + 12, L[2] - 14), (hover[0], hover[1] - 9, hover[2]))]}
    dx, dz = HOSPITAL[0] - L[0], HOSPITAL[2] - L[2]
    away_yaw = math.degrees(math.atan2(dx, dz))
    start = (L[0] + 11, L[1] + 30, L[2] + 14)
    ahead = (start[0] + 60 * dx / math.hypot(dx, dz), start[1] + 8, start[2] + 60 * dz / math.hypot(dx, dz))
    fly = {"name": "FlyAwayShot", "active": False, "children": [
        film_heli("Heli", start, away_yaw, pitch=10, comps=[{"type": "FilmFlight", "speed": 32, "climb": 5}]),
        film_cam((L[0] - 30, L[1] + 18, L[2] - 24), ahead, fov=55)]}
    roof = (HOSPITAL[0], HOSPITAL_ROOF + 1.62, HOSPITAL[2])
    land = {"name": "LandShot", "active": False, "children": [
        film_heli("Heli", (roof[0], roof[1] + 6, roof[2]), 280, comps=[{"type": "FilmFlight", "speed": 0,
                                                                        "climb": -2}]),
        film_cam((HOSPITAL[0] - 26, HOSPITAL_ROOF + 22, HOSPITAL[2] - 26), (roof[0], roof[1] + 2, roof[2]), fov=55)]}
    safe = [person("Climber%d" % i, (roof[0] + 5 + 1.3 * i, HOSPITAL_ROOF + 0.9, roof[2] - 6), c)
            for i, c in enumerate(["#e0452c", "#2c6be0", "#f0c020"])]
    safe.append(person("Medic", (roof[0] + 3, HOSPITAL_ROOF + 0.9, roof[2] - 4.5), "#f4f4f2"))
    celebrate = {"name": "CelebrateShot", "active": False, "children": [
        film_heli("Heli", roof, 280)] + safe + [
        film_cam((roof[0] + 16, HOSPITAL_ROOF + 5, roof[2] - 20), (roof[0] + 4, HOSPITAL_ROOF + 1.5, roof[2] - 4))]}
    return {"name": "RescueFilm", "active": False, "components": [
        {"type": "RescueAnimControl", "Heli_Rescue_Object": "./RescueShot", "Heli_Rescue_Time": 7,
         "Ruvo_InDanger": "../Climber0", "Ruvo_InRescue": "./RescueShot/Climber",
         "RuvoIR_initialPos": "./RescueShot/Hover/ClimbFrom", "RuvoIR_topPos": "./RescueShot/Hover/ClimbTo",
         "GreenPoleHighLighter": "../RescueFlare", "Ladder": "./RescueShot/Hover/Ladder", "Ladder_Time": 2.5,
         "Heli_FlyAway_Object": "./FlyAwayShot", "Heli_FlyAway_Time": 3, "Heli_Land_Object": "./LandShot",
         "Heli_Land_Time": 3, "Heli_Celebrate_Object": "./CelebrateShot", "Heli_Celebrate_Time": 5}],
        "children": [rescue, fly, land, celebrate]}

groups["MountainRescue"].append(rescue_film())
del groups["MountainRescue_film"]

# Refuel stations on the long missions' way (a fuller tank for a pilot who takes the scenic
# route): a green ring the aircraft flies through; it refills the tank over the gauge's
# refill time and is spent for the rest of the flight.
def fuel_station(name, p, yaw=0):
    return {"name": name, "position": list(p), "rotation": [0, yaw, 0], "children": [
        {"name": "Ring", "components": [
            {"type": "MeshFilter", "shape": "torus", "radius": 11, "tubeRadius": 0.9, "segments": 40},
            {"type": "MeshRenderer", "material": {"color": "#3fd27a", "emission": "#1d8a48"}}]},
        {"name": "Spent", "active": False, "components": [
            {"type": "MeshFilter", "shape": "torus", "radius": 11, "tubeRadius": 0.5, "segments": 40},
            {"type": "MeshRenderer", "material": {"color": "#9aa6b230", "transparent": True}}]},
        {"name": "Gate", "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [20, 20, 8]},
            {"type": "FuelTriggerControl", "Delay": False}]}]}

STATIONS = {"RingField": [(-50, 70, 1500, 0)], "CoinHunt": [(0, 55, 1080, 0)], "Delivery": [(300, 110, 1100, 37)],
            "ShortHop": [(B[0], 45, -380, 0)], "Medevac": [(1000, 150, 950, 150)]}
for name, places in STATIONS.items():
    group = next(m for m in M if m['name'] == name)
    group['group'] = group['group'] or name
    stations = []
    for i, (x, y, z, yaw) in enumerate(places):
        st = fuel_station("FuelStation%d" % i, (x, y, z), yaw)
        path = "MissionObjects/%s/FuelStation%d" % (group['group'], i)
        gate = st['children'][2]['components'][1]
        gate.update({"TriggerMesh": path + "/Ring", "ReActivator": path + "/Spent", "OnTriggerWithPlayer": [
            {"target": "HUD/FuelTank", "component": "FuelController", "method": "Trigger_FuelFilling"}]})
        stations.append(st)
    groups.setdefault(group['group'], []).extend(stations)

for k, v in FILMS.items():
    groups.setdefault(k, []).extend(v)
missions_root = {"name": "Missions", "children": []}
manager_refs, waypoints = [], []
levels = {m: [] for m in ("Tutorial", "Cargo", "Career", "Rescue", "FreeFlight")}
for m in M:
    level = len(levels[m['mode']])
    locs = []
    for i, o in enumerate(m['objectives']):
        loc = {"name": "Objective%d" % i, "position": o['pos'], "rotation": [0, o['yaw'], 0]}
        if 'touchdown' in o:
            # A child keeps the world placement given here: local to the location.
            td = o['touchdown']
            dx, dz = td['pos'][0] - o['pos'][0], td['pos'][2] - o['pos'][2]
            a = math.radians(o['yaw'])
            local = [dx * math.cos(a) - dz * math.sin(a), td['pos'][1] - o['pos'][1], dx * math.sin(a) + dz * math.cos(a)]
            loc["children"] = [{"name": "Touchdown", "position": local, "rotation": [0, td['yaw'] - o['yaw'], 0]}]
        locs.append(loc)
    mo = {"name": m['name'], "children": [
        {"name": "SpawnPoint", "position": m['spawn'][0], "rotation": m['spawn'][1]},
        {"name": "Objectives", "children": locs}]}
    if m['quest']:
        # The quest's own settings for this mission, copied onto the quest when it starts; kept
        # inactive so it is never mistaken for the running quest.
        mo["children"].append({"name": "QuestSettings", "active": False, "components": [m['quest']]})
    objectives = []
    for i, o in enumerate(m['objectives']):
        objectives.append({"ObjectiveDescription": make_ui.key("Mission.%s.Objective%d" % (m['name'], i + 1)),
                           "ObjectiveLocation": "Missions/%s/Objectives/Objective%d" % (m['name'], i),
                           "CheckPointObject": o['marker']})
        if 'interactable' in o:
            objectives[-1]["InteractableObjectType"], objectives[-1]["InteractableObject"] = o['interactable']
        objectives[-1].update(o.get('objective', {}))
    lights = []
    if m['timing'] == 'Night':
        lights = ["NorthRunwayLights", "SouthRunwayLights"]
    comp = {"type": "Mission", "name": m['name'], "title": make_ui.key("Mission.%s.Title" % m['name']),
            "levelID": level + 1, "AnalyticsLevelID": "%s_%d" % (m['mode'], level + 1),
            "Description": make_ui.key("Mission.%s.Description" % m['name']),
            "MissionType": m['type'], "Timing": m['timing'], "Reward": m['reward'],
            "SpawnPoint": "Missions/%s/SpawnPoint" % m['name'], "RunWayLights": lights,
            "RequiredPlanes": m['planes'], "MissionObjectives": objectives,
            "RequiredAmount": m['required'] if m['required'] else len(objectives),
            # The objective indicator sits just over the ring or the landing spot it points at.
            "m_MissionWaypointYOffset": 20}
    # The action button's face: what the mission's objectives hand out.
    for o in m['objectives']:
        kind, thing = o.get('interactable', (None, None))
        face = {"MissileFire": "Missile", "Drop": "AirDrop", "DropOnce": "AirDrop"}.get(kind)
        if kind == "ConstantDrop":
            face = "SprayPesticides" if thing == OBJ["pesticide"] else "SprayWater"
        if face:
            comp["DropType"] = face
    comp.update(m['extra'])
    mo["components"] = [comp]
    missions_root["children"].append(mo)
    manager_refs.append("Missions/%s" % m['name'])
    levels[m['mode']].append(m)
objs.append(missions_root)
mission_objects = {"name": "MissionObjects", "children": []}
waypoints = []
for name, kids in groups.items():
    mission_objects["children"].append({"name": name, "children": kids})
    waypoints.append({"Name": name, "WaypointObject": "MissionObjects/%s" % name})
objs.append(mission_objects)
objs.append({"name": "MissionsManager", "components": [{"type": "MissionsManager", "mission": manager_refs},
             {"type": "WaypointController", "m_waypointsList": waypoints}]})

# ---- The screens. The menus, the overlay and the pause panel are scene objects (their
# buttons call the scene's screen flow); the flight HUD is the ui/FlightHUD template, wired here
# to the overlay's covers.
make_ui.write_common()
make_cockpit.patch()
find('GameController')['components'][0]['FuelController'] = "HUD/FuelTank"
wiring = make_ui.overlay_wiring()
objs.append(make_ui.menus_root(levels))
objs.append(make_ui.overlay_root())
objs.append(make_ui.pause_root())
hud = find('HUD')
hud['components'] = [dict({"type": "GamePlayUIController"}, **wiring["GamePlayUIController"])]
find('CutScenes')['components'][0].update(wiring["CutSceneManager"])

# The showroom: the apron in front of the hangars. The garage camera circles the aircraft
# screen's display model on the anchor; the other menus show the showcase aircraft there under
# the menu camera. The anchors are on the apron: each model stands on its wheels by its own
# height offset (m_StaticPlane_Y_POS_Offset).
SHOW = (86, 13.1, -455)
APRON = -1.05
objs.append({"name": "Showroom", "position": list(SHOW), "rotation": [0, 200, 0], "children": [
    {"name": "MenuShowcase", "position": [0, APRON, 0], "components": [
        {"type": "MainMenuLiveController", "Randomize": False, "m_StaticPlaneObjectParent": "Showroom/MenuShowcase",
         "PlaneSelection": "Menus/PlaneSelection", "StartingPlaneIndex": 0}]}]})
# The garage: the northern end of the apron, far enough from the hangars and the tower for the
# garage camera to circle the biggest aircraft. The rig circles the target; its camera stands
# out by each aircraft's hangar distance.
GARAGE = (74, 12.09, -385)
objs.append({"name": "Garage", "position": list(GARAGE), "rotation": [0, 150, 0], "children": [
    {"name": "PlaneAnchor"},
    {"name": "CamTarget", "position": [0, 1.6, 0]}]})
objs.append({"name": "GarageCamera", "position": [GARAGE[0] - 10, GARAGE[1] + 5, GARAGE[2] - 12],
             "rotation": [20, 40, 0], "active": False,
             "components": [{"type": "HandHeldCam", "targetObject": "Garage/CamTarget", "averageDistance": 5,
                             "m_BarCanvasGroup": "Menus/TopBar",
                             "m_SelectionScreeCanvasGroup": "Menus/PlaneSelection/Controls",
                             "m_SelectionScreenCamera": "GarageCamera/Camera"}],
             "children": [{"name": "Camera", "position": [0, 0, -10], "components": [
                 {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 6000,
                  "cullingLayers": ["Default", "TransparentFX", "Ground", "Aircraft"]}]}]})
# The sea is out of its view: leaving its layer out keeps the menus still screens, drawn only
# when something on them changes.
objs.append({"name": "MenuCamera", "position": [70, 15.5, -470], "rotation": [6, 38, 0], "active": False,
             "components": [{"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.3, "farClipPlane": 6000,
                             "cullingLayers": ["Default", "TransparentFX", "Ground", "Aircraft"]}]})
objs.append({"name": "IntroCamera", "active": False,
             "components": [{"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.5, "farClipPlane": 6000}]})
objs.append({"name": "MenuManager", "components": [
    {"type": "GameUIManager", "m_PlayerCash": ["Menus/TopBar/Coins/Amount"]},
    {"type": "ScenesManagementScript"}, {"type": "LevelReset"}]})

menu_world = ["MenuCamera", "Showroom/MenuShowcase", "Menus/TopBar"]
screens = [
    {"m_Name": "MainMenu", "m_Objects": ["Menus/MainMenu"] + menu_world},
    {"m_Name": "ModeSelection", "m_Objects": ["Menus/ModeSelection"] + menu_world},
    {"m_Name": "LevelSelection", "m_Objects": ["Menus/LevelSelection"] + menu_world},
    {"m_Name": "PlaneSelection", "m_Objects": ["Menus/PlaneSelection", "GarageCamera", "Menus/TopBar"]},
    {"m_Name": "GamePlay", "m_Objects": [], "m_Canvases": ["HUD"]},
    {"m_Name": "Store", "m_Objects": ["Menus/Store"] + menu_world},
]
find('SceneController')['components'] = [dict({
    "type": "SceneController", "m_BackButton": "Menus/TopBar/BackButton", "noAdLoadTime": 2.5,
    "withAdLoadTime": 2.5, "CameraObject": "rigs/MainPlaneCam", "PostMissionCameraObject": "rigs/PostMissionCam",
    "m_PreviousIndex": 0, "m_startIndex": 0, "m_Screens": screens,
    "m_PlaneSelection": "Menus/PlaneSelection"}, **wiring["SceneController"])]

json.dump(base, open(os.path.join(root, 'scenes', 'GamePlay.json'), 'w'), indent=1, ensure_ascii=False)
print("%d missions" % len(M))
