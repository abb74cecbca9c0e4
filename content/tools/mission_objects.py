"""The objects of the drop, rescue, fire and combat missions, written as templates by
make_gameplay_scene.py: the crate and the water and pesticide sprays the aircraft hands out,
the drop target, the fire, the sprayed field, the swimmer waiting to be picked up, the homing
missile, and the computer-flown aircraft on their routes (one route template per objective,
since each route is placed for its mission)."""
import copy, json, math, os, sys

sys.path.insert(0, os.path.dirname(__file__))
import make_aircraft as planes

root = os.path.join(os.path.dirname(__file__), '..')

# Layer 11: what water and spray can hit (fires, fields).
TARGETS_LAYER = 11
GROUND_LAYER, WATER_LAYER = 8, 4
SPRAY_HITS = (1 << TARGETS_LAYER) | (1 << GROUND_LAYER) | (1 << WATER_LAYER)


def write(rel, obj):
    path = os.path.join(root, rel + '.json')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        json.dump({"object": obj}, f, indent=1)
        f.write('\n')
    return rel


def mesh(name, shape, pos, color, emission=None, rot=None, transparent=False, **params):
    mf = {"type": "MeshFilter", "shape": shape}
    mf.update(params)
    mat = {"color": color}
    if emission:
        mat["emission"] = emission
    if transparent:
        mat["transparent"] = True
    o = {"name": name, "position": list(pos), "components": [mf, {"type": "MeshRenderer", "material": mat}]}
    if rot:
        o["rotation"] = list(rot)
    return o


def particles(name, pos, rot=None, active=True, **kw):
    c = {"type": "ParticleSystem"}
    c.update(kw)
    o = {"name": name, "position": list(pos), "components": [c]}
    if rot:
        o["rotation"] = list(rot)
    if not active:
        o["active"] = False
    return o


def sound(clip, loop=False, volume=1.0, spatial=0.6):
    return {"type": "AudioSource", "clip": clip, "playOnAwake": True, "loop": loop, "volume": volume,
            "spatialBlend": spatial, "minDistance": 40, "maxDistance": 1500}


# --- Things the aircraft hands out --------------------------------------------------------

def crate():
    return write("missions/objects/Crate", {
        "name": "Crate", "components": [
            {"type": "Rigidbody", "mass": 1, "drag": 0.05, "angularDrag": 0.5},
            {"type": "BoxCollider", "size": [2.4, 2.4, 2.4]},
            sound("sfx/DropRelease", spatial=0.3)],
        "children": [
            mesh("Box", "box", (0, 0, 0), "#a06a38", size=[2.4, 2.4, 2.4]),
            mesh("BandA", "box", (0, 0, 0), "#5a3a1c", size=[2.5, 0.3, 2.5]),
            mesh("BandB", "box", (0, 0, 0), "#5a3a1c", size=[0.3, 2.5, 2.5]),
            mesh("Chute", "sphere", (0, 5, 0), "#f2f2f2", radius=2.6, segments=12, rings=6),
            particles("Marker", (0, 1.5, 0), rot=[-90, 0, 0], emissionRate=10, startLifetime=2.5, startSpeed=3,
                      startSize=1.4, endSize=4, startColor="#ff6a20c0", endColor="#ff6a2000", shape="cone", angle=8,
                      simulationSpace="world")]})


def spray(name, color, rate, spread):
    """A stream poured below the aircraft: the sample particles that hit (ParticleHitEmitter)
    and the drawn ones, both pointing down from the nozzle."""
    return {
        "name": name, "components": [sound("sfx/SprayHiss", loop=True, volume=0.5, spatial=0.2)],
        "children": [{"name": "Nozzle", "rotation": [90, 0, 0], "components": [
            {"type": "ParticleHitEmitter", "rate": rate, "speed": 10, "spread": spread, "gravityModifier": 1,
             "lifetime": 3.5, "inheritVelocity": 0.6, "collidesWith": SPRAY_HITS, "hitTriggers": True},
            {"type": "ParticleSystem", "emissionRate": 150, "maxParticles": 700, "startLifetime": 2.2,
             "startSpeed": 10, "startSize": 1.6, "endSize": 5.5, "startColor": color, "endColor": color[:7] + "00",
             "shape": "cone", "angle": 9, "gravityModifier": 0.9, "simulationSpace": "world"}]}]}


def water_spray():
    return write("missions/objects/WaterSpray", spray("WaterSpray", "#d8ecffd0", 150, 4))


def pesticide_spray():
    return write("missions/objects/PesticideSpray", spray("PesticideSpray", "#b6e05ab0", 60, 9))


def missile():
    return write("missions/objects/Missile", {
        "name": "Missile", "tag": "Missile", "components": [
            {"type": "Rigidbody", "mass": 0.2, "drag": 0, "angularDrag": 0, "useGravity": False},
            {"type": "BoxCollider", "isTrigger": True, "size": [0.5, 0.5, 3]},
            {"type": "Bullet", "m_Delay": 9, "m_DelayBeforeTarget": 0.35, "angleChangingSpeed": 2.6,
             "movementSpeed": 190, "m_HitRadius": 9},
            sound("sfx/MissileLaunch", spatial=0.4)],
        "children": [
            mesh("Body", "cylinder", (0, 0, 0), "#e8e8e8", rot=[90, 0, 0], radius=0.22, height=3, segments=10),
            mesh("Nose", "cone", (0, 0, 1.8), "#d42a2a", rot=[90, 0, 0], radius=0.22, height=0.6, segments=10),
            {"name": "Trail", "position": [0, 0, -1.6], "components": [
                {"type": "TrailRenderer", "time": 2.5, "startWidth": 1.1, "endWidth": 4, "startColor": "#f0f0f0e0",
                 "endColor": "#c0c0c000", "minVertexDistance": 3}]},
            particles("Flame", (0, 0, -1.7), rot=[0, 180, 0], emissionRate=60, startLifetime=0.25, startSpeed=14,
                      startSize=0.9, endSize=0.2, startColor="#ffd060", endColor="#ff500000", shape="cone", angle=6,
                      blend="additive", simulationSpace="world")]})


def swimmer():
    """A person in the water, waiting: bobs on the swell, a flare beside. The pick-up is put 10 m
    below its objective's location; the swimmer floats at the location's height."""
    return write("missions/objects/Swimmer", {
        "name": "Swimmer", "components": [{"type": "Bob", "hight": 0.6}], "children": [{"name": "AtSurface", "position": [0, 10, 0], "children": [
            mesh("Head", "sphere", (0, 0.55, 0), "#e0b090", radius=0.28, segments=10, rings=6),
            mesh("Vest", "box", (0, 0.1, 0), "#ff7a10", size=[0.9, 0.5, 0.5]),
            mesh("Raft", "cylinder", (1.8, -0.1, 0), "#ffb020", radius=1.4, height=0.35, segments=16),
            particles("Flare", (1.8, 0.5, 0), rot=[-90, 0, 0], emissionRate=40, startLifetime=4, startSpeed=6,
                      startSize=2, endSize=9, startColor="#ff5a3a", endColor="#ff5a3a00", shape="cone", angle=6,
                      simulationSpace="world")]}]})


# --- Markers -------------------------------------------------------------------------------

def beacon(height, color):
    return mesh("Beacon", "cylinder", (0, height / 2, 0), color + "50", emission=color, transparent=True,
                radius=1.6, height=height, segments=10)


def drop_target():
    """A marked field: a dropped crate that rests in it reports the target."""
    kids = [mesh("Field", "box", (0, 0.05, 0), "#e8e8e8", size=[44, 0.1, 44]),
            mesh("Inner", "box", (0, 0.08, 0), "#d43a2a", emission="#601008", size=[30, 0.1, 30]),
            mesh("Centre", "box", (0, 0.11, 0), "#f8f8f8", emission="#707070", size=[12, 0.1, 12]),
            mesh("CrossA", "box", (0, 0.13, 0), "#d43a2a", size=[2, 0.1, 10]),
            mesh("CrossB", "box", (0, 0.13, 0), "#d43a2a", size=[10, 0.1, 2]),
            beacon(160, "#ff6a30")]
    return write("missions/markers/DropTarget", {
        "name": "DropTarget", "tag": "TargetPosition", "components": [
            {"type": "MissionObject"}, {"type": "BoxCollider", "isTrigger": True, "center": [0, 6, 0],
                                        "size": [44, 14, 44]}],
        "children": kids})


def drop_zone_volume(size, plane_pos, plane_yaw):
    """The volume that starts a drop run: the aircraft is held at PlanePos over the target."""
    return {"name": "DropZone", "tag": "DropZone", "position": [0, size[1] / 2, 0], "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": list(size)},
        {"type": "MissionObjects", "PlanePos": "./PlanePos"}],
        "children": [{"name": "PlanePos", "position": [plane_pos[0], plane_pos[1] - size[1] / 2, plane_pos[2]],
                      "rotation": [0, plane_yaw, 0]}]}


def drop_run_target():
    """A marked field with a drop run: the aircraft is held over it while the drop is filmed."""
    o = json.loads(json.dumps(json.load(open(os.path.join(root, "missions/markers/DropTarget.json")))["object"]))
    o["name"] = "DropRunTarget"
    o["children"].append(drop_zone_volume([420, 200, 420], (0, 70, -6), 0))
    return write("missions/markers/DropRunTarget", o)


def fire(name, size):
    """A fire: water that keeps hitting it shrinks it; once it is out it reports itself. Its
    drop zone holds the aircraft over it while the water pours."""
    s = size
    flames = particles("Flames", (0, 0, 0), rot=[-90, 0, 0], emissionRate=70, maxParticles=400, startLifetime=1.6,
                       startSpeed=6, startSize=5, endSize=1.5, startColor="#ffb040", endColor="#ff300000",
                       shape="sphere", radius=0.45, blend="additive", simulationSpace="local")
    smoke = particles("Smoke", (0, 0.5, 0), rot=[-90, 0, 0], emissionRate=18, maxParticles=200, startLifetime=7,
                      startSpeed=5, startSize=6, endSize=22, startColor="#3a3430b0", endColor="#6a646000",
                      shape="sphere", radius=0.4, simulationSpace="world")
    ring = mesh("OuterFireIndicator", "torus", (0, 0.4, 0), "#ff3300", emission="#a02000", rot=[90, 0, 0],
                radius=s * 0.8, tubeRadius=1.2, segments=40)
    glow = {"name": "Glow", "position": [0, 1.5, 0], "components": [
        {"type": "Light", "lightType": "point", "color": "#ff7030", "intensity": 2.5, "range": 40}]}
    o = {"name": name, "tag": "TargetPosition", "layer": "Targets", "scale": [s / 10] * 3, "components": [
        {"type": "PlaceOnGround", "m_Offset": -0.3}, {"type": "MissionObject"},
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0], "size": [12, 5, 12]},
        {"type": "MissionColliderFire", "OuterFireIndicator": "./OuterFireIndicator", "ScaleDown_Duration": 5,
         "Final_Delay": 1.2, "m_HitMemory": 0.25},
        sound("sfx/FireCrackle", loop=True, volume=0.6)],
        "children": [flames, smoke, ring, glow, mesh("Scorch", "box", (0, 0.05, 0), "#2a2420", size=[10, 0.1, 10])]}
    # The drop zone is not scaled with the fire (its own scale undoes the fire's).
    dz = drop_zone_volume([220 * 10 / s, 220 * 10 / s, 220 * 10 / s], (0, 55 * 10 / s, 0), 0)
    dz["scale"] = [1, 1, 1]
    o["children"].append(dz)
    return o


def fire_marker():
    return write("missions/markers/Fire", fire("Fire", 16))


def sprayed_field():
    """A crop field: spray that keeps falling on it for a moment counts it."""
    rows = [mesh("Row%d" % i, "box", (-22 + 4 * i, 0.45, 0), "#c8b040", size=[1.6, 0.9, 56]) for i in range(12)]
    return write("missions/markers/CropField", {
        "name": "CropField", "layer": "Targets", "components": [
            {"type": "MissionObject"},
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 3, 0], "size": [50, 6, 60]},
            {"type": "MissionColliderPesticide", "waitBeforeObjectiveDone": 1.2}],
        "children": [mesh("Soil", "box", (0, 0.05, 0), "#6a4a2a", size=[50, 0.1, 60])] + rows +
                    [beacon(70, "#a0ff40")]})


def pickup_spot():
    """Where the swimmer waits: the aircraft stopped on the water beside it picks them up."""
    return write("missions/markers/PickupSpot", {
        "name": "PickupSpot", "tag": "AirportParking", "components": [
            {"type": "MissionObject"},
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 4, 0], "size": [60, 12, 90]}],
        "children": [mesh("Ring", "torus", (0, 0.3, 0), "#ffd02a", emission="#806000", rot=[90, 0, 0], radius=26, tubeRadius=0.8,
                          segments=40), beacon(90, "#ffd02a")]})


def rescue_pad():
    """A landing pad beside people waiting to be lifted off: the helicopter coming down into its
    zone starts the rescue film (the mission's end film)."""
    o = json.loads(json.dumps(json.load(open(os.path.join(root, "missions/markers/Helipad.json")))["object"]))
    o["name"], o["tag"] = "RescuePad", "Untagged"
    o["components"] = [c for c in o["components"] if c["type"] != "BoxCollider"]
    o["children"].append({"name": "RescueZone", "tag": "Rescue", "position": [0, 4, 0], "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [24, 8, 24]}]})
    o["children"].append(beacon(80, "#ff5a3a"))
    return write("missions/markers/RescuePad", o)


def capture_zone():
    """A place to film in passing: flying through its zone holds the aircraft while the
    objective's camera films what is there, through the camera's frame."""
    return write("missions/markers/CaptureZone", {
        "name": "CaptureZone", "components": [{"type": "MissionObject"}], "children": [
            mesh("Frame", "torus", (0, 0, 0), "#40d8ff", emission="#1a6a80", radius=16, tubeRadius=0.7, segments=40),
            {"name": "Zone", "tag": "Capture", "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": [40, 40, 40]}]}]})


def loading_bay():
    """The cargo bay of an airfield: rolling in on the ground starts the loading."""
    return write("missions/markers/LoadingBay", {
        "name": "LoadingBay", "components": [{"type": "MissionObject"}], "children": [
            {"name": "Volume", "tag": "AirportLoading", "position": [0, 5, 0], "components": [
                {"type": "BoxCollider", "isTrigger": True, "size": [30, 10, 40]},
                {"type": "MissionObjects", "PlanePos": "./PlanePos"}],
             "children": [{"name": "PlanePos", "position": [0, -5, 0]}]},
            mesh("Paint", "box", (0, 0.03, 0), "#3ad0ff50", emission="#0a5070", transparent=True, size=[28, 0.04, 38]),
            beacon(60, "#3ad0ff")]})


# --- Computer-flown aircraft ------------------------------------------------------------------

def recolour(parts, colours):
    for p in parts:
        for c in p.get("components", []):
            if c["type"] == "MeshRenderer":
                col = c["material"]["color"]
                if col in colours:
                    c["material"]["color"] = colours[col]
        recolour(p.get("children", []), colours)
    return parts


def ai_model(kind):
    if kind == "raider":
        m, _ = planes.vortex()
        m = recolour(m, {"#9aa6b2": "#5a3030", "#5c6875": "#3a1c1c", "#23457a": "#d0a020"})
    elif kind == "spy":
        m, _ = planes.kestrel()
        m = recolour(m, {"#f5c518": "#2a2a30", "#d8352a": "#606870"})
    else:  # transport, tanker
        m, _ = planes.atlas()
        if kind == "tanker":
            m = recolour(m, {"#e9ebee": "#c8ccd2"})
    return [planes.strip_raised(p) for p in m]


SPEEDS = {  # engine power: the speed it settles at (metres per second)
    "raider": dict(power=30, lift=0.0022, start=95, roll=35),
    "spy": dict(power=26, lift=0.0024, start=88, roll=30),
    "transport": dict(power=23, lift=0.0028, start=80, roll=22),
    "tanker": dict(power=23, lift=0.0028, start=80, roll=20),
}


def propellers(model):
    return [p["name"] for p in model["children"] if p["name"].startswith("Propeller")]


def ai_aircraft(kind, yaw, extra_children=()):
    sp = SPEEDS[kind]
    kill_cam = {"name": "KillCam", "active": False, "components": [
        {"type": "AnimCamContoller", "AnimLifeTime": 2.4, "AnimCam": "./Camera",
         "OnAnimComplete": ["MobilizePlayerPlane", "SetNormalTimeScale"]}],
        "children": [{"name": "Camera", "active": False, "position": [-38, 14, -46], "components": [
            {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.5, "farClipPlane": 6000, "depth": 2},
            {"type": "LookAtConstraint", "sources": [{"sourceTransform": "../../Explosion", "weight": 1}]}]}]}
    explosion = {"name": "Explosion", "active": False, "components": [
        {"type": "ParticleSystem", "looping": False, "duration": 2, "burstCount": 140, "emissionRate": 0,
         "startLifetime": 2.2, "startSpeed": 22, "startSize": 4, "endSize": 12, "startColor": "#ffb040",
         "endColor": "#30302800", "shape": "sphere", "radius": 2, "gravityModifier": -0.05,
         "simulationSpace": "world"}],
        "children": [particles("Smoke", (0, 0, 0), looping=False, duration=3, emissionRate=30, startLifetime=5,
                               startSpeed=6, startSize=6, endSize=20, startColor="#2a2622c0", endColor="#50484000",
                               shape="sphere", radius=2, simulationSpace="world")]}
    children = [
        {"name": "Model", "children": ai_model(kind)},
        {"name": "Colliders", "layer": "Aircraft", "components": [{"type": "BoxCollider", "size": [9, 2.5, 9]}]},
        {"name": "Trail", "position": [0, 0, -5], "components": [
            {"type": "TrailRenderer", "time": 3, "startWidth": 1.2, "endWidth": 3.5, "startColor": "#ffffff90",
             "endColor": "#ffffff00", "minVertexDistance": 4}]},
        explosion, kill_cam] + list(extra_children)
    return {"name": "Aircraft", "rotation": [0, yaw, 0], "components": [
        {"type": "Rigidbody", "mass": 1, "drag": 0.2, "angularDrag": 0.06},
        {"type": "AiAeroplaneController", "m_MaxEnginePower": sp["power"], "m_Lift": sp["lift"],
         "m_StartSpeed": sp["start"], "thisPlane": "./Model", "colliders": "./Colliders", "tailParticles": "./Trail",
         "TargetParticles": "./TargetMarker" if any(c["name"] == "TargetMarker" for c in extra_children) else None,
         "KillCamAnim": "./KillCam", "explosionParticles": "./Explosion"},
        {"type": "AeroplaneAiControl", "m_RollSensitivity": 0.5, "m_PitchSensitivity": 0.6,
         "m_LateralWanderDistance": 4, "m_MaxRollAngle": sp["roll"], "m_MaxClimbAngle": 20, "m_SpeedEffect": 0.005,
         "m_GroundClearance": 70, "m_GroundLookAhead": 10},
        {"type": "WaypointProgressTracker", "lookAheadForTargetOffset": 160, "lookAheadForTargetFactor": 1.5,
         "lookAheadForSpeedOffset": 200, "lookAheadForSpeedFactor": 1.5},
        # Its engine and wind by the computer's rule; the blast plays its break-up sound.
        {"type": "AeroplaneAudio", "m_EngineSound": "engine/turbine" if kind == "raider" else "engine/piston"}] +
        [{"type": "AeroplanePropellerAnimator", "m_PropellorModel": "./Model/" + p,
          "m_PropellorBlur": "./Model/%s/PropBlur" % p, "m_PropellorBlurTextures": planes.BLUR,
          "m_ThrottleBlurStart": 0.25, "m_ThrottleBlurEnd": 0.5, "m_MaxRpm": 40} for p in propellers(children[0])],
        "children": children}


def target_marker():
    return {"name": "TargetMarker", "children": [
        mesh("Diamond", "box", (0, 9, 0), "#ff2020", emission="#ff2020", rot=[45, 0, 45], size=[3, 3, 3]),
        particles("Glow", (0, 9, 0), emissionRate=8, startLifetime=0.6, startSpeed=0, startSize=9, endSize=12,
                  startColor="#ff303060", endColor="#ff303000", shape="point", blend="additive",
                  simulationSpace="local")]}


def zone_edges(size, color):
    """The twelve edges of a box zone, so it reads from inside as well as from outside without
    tinting the whole view."""
    x, y, z = (v / 2 for v in size)
    t = 0.35
    bars = []
    for sy in (-y, y):
        for sx in (-x, x):
            bars.append(((sx, sy, 0), (t, t, size[2])))
        for sz in (-z, z):
            bars.append(((0, sy, sz), (size[0], t, t)))
    for sx in (-x, x):
        for sz in (-z, z):
            bars.append(((sx, 0, sz), (t, size[1], t)))
    return [mesh("Edge%d" % i, "box", p, color + "c0", emission=color, transparent=True, size=list(sz))
            for i, (p, sz) in enumerate(bars)]


def green_zone():
    """The refuelling zone trailing a tanker: the aircraft counts fuel while inside it."""
    return {"name": "GreenZone", "tag": "MissionCubeArea", "position": [0, -4, -150], "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [70, 45, 170]}],
        "children": [mesh("Box", "box", (0, 0, 0), "#30ff6010", emission="#104020", transparent=True,
                          size=[70, 45, 170])] + zone_edges((70, 45, 170), "#40ff70") + [
                     {"name": "Hose", "position": [0, 2, 70], "children": [
                         mesh("Line", "cylinder", (0, 0, 0), "#303030", rot=[90, 0, 0], radius=0.15, height=24,
                              segments=6),
                         mesh("Drogue", "cone", (0, 0, -12), "#e0e0e0", rot=[-90, 0, 0], radius=0.8, height=1.2,
                              segments=10)]}]}


def route(name, kind, waypoints):
    """A closed route placed at its mission's objective (waypoints relative to the first, which
    is at the route's origin), with its aircraft at the origin heading for the second."""
    w0 = waypoints[0]
    rel = [[p[0] - w0[0], p[1] - w0[1], p[2] - w0[2]] for p in waypoints]
    yaw = math.degrees(math.atan2(rel[1][0], rel[1][2]))
    extra = []
    if kind == "raider":
        extra.append(target_marker())
    if kind == "tanker":
        extra.append(green_zone())
    obj = {"name": name, "components": [{"type": "WaypointCircuit", "smoothRoute": True}],
           "children": [{"name": "Waypoint%02d" % i, "position": p} for i, p in enumerate(rel)] +
                       [ai_aircraft(kind, yaw, extra)]}
    return write("missions/routes/" + name, obj)


def oval(centre, rx, rz, height, n=8, yaw=0, start_angle=0):
    """Waypoints of an oval round `centre`, flown clockwise seen from above."""
    pts = []
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    for i in range(n):
        a = math.radians(start_angle) + 2 * math.pi * i / n
        x, z = rx * math.sin(a), rz * math.cos(a)
        pts.append([centre[0] + x * c + z * s, height, centre[2] - x * s + z * c])
    return pts


def build_all():
    return dict(crate=crate(), water=water_spray(), pesticide=pesticide_spray(), missile=missile(),
                swimmer=swimmer(), drop_target=drop_target(), drop_run=drop_run_target(), fire=fire_marker(),
                field=sprayed_field(), pickup=pickup_spot(), loading=loading_bay(), rescue_pad=rescue_pad(),
                capture=capture_zone())
