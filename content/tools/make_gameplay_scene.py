#!/usr/bin/env python3
"""Builds content/scenes/GamePlay.json: the airfield scene plus a second airfield, the
mission catalogue, the level lists, the saved-game keeper and the day/night lighting.
Edit the mission table below and run this again; the marker templates are in
content/missions/markers/."""
import json, math, os, copy

root = os.path.join(os.path.dirname(__file__), '..')
base = json.load(open(os.path.join(root, 'scenes', 'airfield.json')))
objs = base['objects']

def find(name):
    for o in objs:
        if o['name'] == name:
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

# The development spawner is replaced by the mission's spawn points.
objs[:] = [o for o in objs if o['name'] != 'SpawnPoint']
find('SceneController')['components'][0]['PostMissionCameraObject'] = 'rigs/PostMissionCam'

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
objs.append({"name": "CutScenes", "components": [{"type": "CutSceneManager"}]})

A_SPAWN = ([0, 13.15, -980], [0, 0, 0])
B_SPAWN = ([B[0], 13.15, B[2] + 780], [0, 180, 0])

def ring(p, yaw=0, angle=False):
    return {"marker": "missions/markers/AngleRing" if angle else "missions/markers/Ring", "pos": p, "yaw": yaw}

def coin(p):
    return {"marker": "missions/markers/Coin", "pos": p, "yaw": 0}

def runway_zone(at_b=True):
    # The zone's forward is the landing direction; it covers the touchdown and roll-out.
    if at_b:
        return {"marker": "missions/markers/RunwayZone", "pos": [B[0], B[1] + 0.1, 250], "yaw": 180}
    return {"marker": "missions/markers/RunwayZone", "pos": [0, 12.15, 100], "yaw": 0}

def parking_zone():
    return {"marker": "missions/markers/ParkingZone", "pos": [B[0], B[1] + 0.1, -150], "yaw": 180}

def heading(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))

def route(points, start=(0, 13, -600), angle_at=()):
    out, prev = [], start
    for i, p in enumerate(points):
        out.append(ring(p, heading(prev, p), i in angle_at))
        prev = p
    return out

M = []
def mission(name, mode, mtype, desc, reward, objectives, spawn=A_SPAWN, timing="Day", required=None, extra=None):
    M.append(dict(name=name, mode=mode, type=mtype, desc=desc, reward=reward, objectives=objectives,
                  spawn=spawn, timing=timing, required=required, extra=extra or {}))

north_route = route([[0, 60, 700], [0, 70, 1500], [0, 80, 2300]])
mission("FirstFlight", "Tutorial", "Checkpoints", "Take off and fly through the three rings ahead.", 100, north_route)
mission("TakeOffDrill", "Tutorial", "Checkpoints", "Lift off, climb out and pass the two rings.", 120,
        route([[0, 55, 800], [0, 90, 1800]]))
mission("FirstLanding", "Tutorial", "FirstLanding", "Fly to the north field and land on its runway.", 150,
        [ring([700, 120, 1800], 60), runway_zone()], extra={"Landing": True})

mission("ValleyRun", "Career", "Checkpoints", "Follow the valley rings; bank through the tilted gates.", 250,
        route([[0, 70, 800], [150, 80, 1600], [450, 90, 2300]], angle_at=(1,)))
mission("RingField", "Career", "MultipleCheckpoints", "Fly through any five rings of the ring field.", 300,
        route([[0, 70, 500], [-60, 80, 1200], [0, 80, 1900], [80, 90, 2500], [-40, 70, 900]]), required=5,
        extra={"NeedCheckpointsCounter": True})
mission("UnderTheRadar", "Career", "StayLow", "Stay below the radar and pass every ring.", 350,
        route([[0, 70, 700], [0, 80, 1400], [0, 90, 2100]]))
mission("NightMail", "Career", "NightLand", "Deliver the night mail: pass the beacon and land at the north field.", 400,
        [ring([700, 120, 1800], 60), runway_zone()], timing="Night", extra={"Landing": True})
mission("EngineOut", "Career", "Crash", "The engine will fail after the first ring: glide to the north field.", 450,
        [ring([600, 110, 1700], 40), runway_zone()], extra={"Landing": True})
mission("CoinTrail", "Career", "BonusCoins", "Collect the coins along the coast.", 200,
        [coin([0, 80, 500 + 300 * i]) for i in range(6)], extra={"NeedCoinsCounter": True, "NeedCheckpointsCounter": False})

mission("ShortHop", "Cargo", "FirstLanding", "Take the parcel to the north field and stop on the parking spot.", 250,
        [ring([700, 120, 1800], 60), parking_zone()], extra={"Landing": True})
mission("Delivery", "Cargo", "Checkpoints", "Pass the rings and park at the north field.", 300,
        route([[0, 70, 800], [400, 100, 1800]]) + [parking_zone()])

mission("LowPass", "Rescue", "StayLow", "Search low along the runway line; keep under the radar.", 300,
        route([[0, 70, 700], [0, 80, 1400], [40, 90, 2100]]))
mission("DeadStick", "Rescue", "Crash", "Engine trouble after the ring: land on the north field.", 350,
        [ring([500, 100, 1500], 30), runway_zone()], extra={"Landing": True})

mission("CoinHunt", "FreeFlight", "BonusCoins", "Coins over the lake and the bridge: collect them all.", 150,
        [coin([0, 85, 700 + 320 * i]) for i in range(5)], extra={"NeedCoinsCounter": True, "NeedCheckpointsCounter": False})
mission("FreeRings", "FreeFlight", "MultipleCheckpoints", "Any three rings, in any order.", 150,
        route([[0, 60, 700], [50, 70, 1500], [-50, 80, 2300]]), required=3)
mission("NightCircuit", "FreeFlight", "NightLand", "A night circuit: the beacon, then the north field's lights.", 250,
        [ring([800, 130, 2000], 60), runway_zone()], timing="Night", extra={"Landing": True})
mission("AerobaticGates", "FreeFlight", "Checkpoints", "Tilted gates: match each gate's bank as you pass.", 300,
        route([[0, 70, 800], [0, 80, 1600], [0, 90, 2400]], angle_at=(0, 1, 2)))

missions_root = {"name": "Missions", "children": []}
manager_refs, waypoints = [], []
levels = {m: [] for m in ("Tutorial", "Cargo", "Career", "Rescue", "FreeFlight")}
cards = {"name": "LevelCards", "children": []}
for m in M:
    level = len(levels[m['mode']])
    locs = []
    for i, o in enumerate(m['objectives']):
        locs.append({"name": "Objective%d" % i, "position": o['pos'], "rotation": [0, o['yaw'], 0]})
    mo = {"name": m['name'], "children": [
        {"name": "SpawnPoint", "position": m['spawn'][0], "rotation": m['spawn'][1]},
        {"name": "Objectives", "children": locs}]}
    objectives = []
    for i, o in enumerate(m['objectives']):
        objectives.append({"ObjectiveDescription": "Objective %d of %s" % (i + 1, m['name']),
                           "ObjectiveLocation": "Missions/%s/Objectives/Objective%d" % (m['name'], i),
                           "CheckPointObject": o['marker']})
    lights = []
    if m['timing'] == 'Night':
        lights = ["NorthRunwayLights", "SouthRunwayLights"]
    comp = {"type": "Mission", "name": m['name'], "title": m['name'], "levelID": level + 1,
            "AnalyticsLevelID": "%s_%d" % (m['mode'], level + 1), "Description": m['desc'],
            "MissionType": m['type'], "Timing": m['timing'], "Reward": m['reward'],
            "SpawnPoint": "Missions/%s/SpawnPoint" % m['name'], "RunWayLights": lights,
            "RequiredPlanes": ["ZI80"], "MissionObjectives": objectives,
            "RequiredAmount": m['required'] if m['required'] else len(objectives)}
    comp.update(m['extra'])
    mo["components"] = [comp]
    missions_root["children"].append(mo)
    manager_refs.append("Missions/%s" % m['name'])
    card = {"name": "%s%d" % (m['mode'], level), "components": [{"type": "LevelAttributes", "levelID": level,
            "displayLevelID": level + 1, "Name": m['name'], "DisplayName": m['name'], "LevelDesc": m['desc'],
            "Reward": m['reward']}]}
    cards["children"].append(card)
    levels[m['mode']].append("LevelCards/%s" % card['name'])
objs.append(missions_root)
objs.append(cards)
objs.append({"name": "MissionsManager", "components": [{"type": "MissionsManager", "mission": manager_refs},
             {"type": "WaypointController", "m_waypointsList": []}]})
objs.append({"name": "LevelSelection", "components": [{"type": "LevelSelectionController",
             "LevelAttrData_Tutorial": levels["Tutorial"], "LevelAttrData_Cargo": levels["Cargo"],
             "LevelAttrData_Career": levels["Career"], "LevelAttrData_Rescue": levels["Rescue"],
             "LevelAttrData_FreeFlight": levels["FreeFlight"]}]})

json.dump(base, open(os.path.join(root, 'scenes', 'GamePlay.json'), 'w'), indent=1)
print("%d missions" % len(M))
