#!/usr/bin/env python3
"""Builds the aircraft templates other than the ZI80 (content/aircraft/<name>.json). With
--static-planes it also writes every aircraft's display model for the garage's showroom
(content/resources/StaticPlanes/<name>.json: the look only), for when the garage loads them.

Each aircraft starts from the ZI80's template, so the parts every aircraft carries (effects,
boosters, manoeuvres, engine failure, mission sensor) stay alike; its own look (the model
tree), its handling (the flight-model values), its wheels, its catalogue entry and where its
effects sit are set from the table below. Edit the table and run this again."""
import copy, json, math, os, sys

root = os.path.join(os.path.dirname(__file__), '..')
base = json.load(open(os.path.join(root, 'aircraft', 'ZI80.json')))['object']
BLUR = ["propblur1", "propblur1", "propblur2", "propblur3"]


def mat(color, **extra):
    m = {"color": color}
    if len(color) == 9 and not color.endswith('ff'):
        m["transparent"] = True
    m.update(extra)
    return m


def part(name, shape, pos, color, rot=None, scale=None, children=None, emission=None, **params):
    mf = {"type": "MeshFilter", "shape": shape}
    mf.update(params)
    m = mat(color)
    if emission:
        m["emission"] = emission
    o = {"name": name, "position": list(pos), "components": [mf, {"type": "MeshRenderer", "material": m}]}
    if rot:
        o["rotation"] = list(rot)
    if scale:
        o["scale"] = list(scale)
    if children:
        o["children"] = children
    return o


def group(name, pos, children, rot=None):
    o = {"name": name, "position": list(pos), "children": children}
    if rot:
        o["rotation"] = list(rot)
    return o


def box(name, pos, size, color, **kw):
    return part(name, "box", pos, color, size=list(size), **kw)


def along_z(name, shape, pos, color, **kw):
    """A capsule, cylinder or cone lying along the aircraft (its axis on z)."""
    return part(name, shape, pos, color, rot=[90, 0, 0], **kw)


def hinge(name, pos, size, color, back=None):
    """A control surface: the object sits on its hinge line, the surface trails behind it."""
    back = size[2] / 2 if back is None else back
    return group(name, pos, [box("Surface", (0, 0, -back), size, color)])


def propeller(name, pos, radius, color, blades=2, spinner=None):
    kids = [box("Blade%d" % i, (0, 0, 0), (radius * 2, radius * 0.13, 0.05), color, rot=[0, 0, 20 + i * 180 / blades])
            for i in range(blades // 2 if blades % 2 == 0 else blades)]
    kids.append({"name": "PropBlur", "components": [
        {"type": "MeshFilter", "shape": "quad", "size": [radius * 2.1, radius * 2.1, 0]},
        {"type": "MeshRenderer", "enabled": False,
         "material": {"color": color, "texture": BLUR[1], "transparent": True, "doubleSided": True}}]})
    return group(name, pos, kids)


def wheel(name, pos, radius, width=0.18):
    return part(name, "cylinder", pos, "#2b2d33", rot=[0, 0, 90], radius=radius, height=width, segments=14)


def leg(name, pivot, length, wheel_radius, raised, strut="#9aa0a8"):
    """A gear leg hanging from its pivot, with its wheel at the bottom."""
    return {"name": name, "position": list(pivot), "children": [
        box("Strut", (0, -length / 2, 0), (0.12, length, 0.14), strut),
        wheel("Wheel", (0, -length, 0), wheel_radius)], "raised": raised}


def strip_raised(node):
    node.pop("raised", None)
    for c in node.get("children", []):
        strip_raised(c)
    return node


# ---------------------------------------------------------------------------------------
# The aircraft. Geometry is in the aircraft's frame (x right, y up, z forward, metres).

def kestrel():
    Y, R, K = "#f5c518", "#d8352a", "#1d1f24"
    m = [
        along_z("Fuselage", "capsule", (0, 0, 0), Y, radius=0.5, height=5.4, segments=16, rings=6),
        box("Sunburst", (0, 0.05, 0.6), (1.04, 0.14, 2.8), R),
        along_z("Cowling", "cylinder", (0, 0, 2.3), K, radius=0.56, height=0.8, segments=16),
        along_z("Spinner", "cone", (0, 0, 2.85), R, radius=0.22, height=0.45, segments=12),
        part("Canopy", "sphere", (0, 0.45, -0.2), "#6fa8d0c0", scale=[0.8, 0.6, 1.3], radius=0.5, segments=14, rings=8),
        box("UpperWing", (0, 1.0, 0.7), (7.4, 0.12, 1.25), Y),
        box("UpperWingStripeL", (-3.0, 1.07, 0.7), (0.5, 0.02, 1.26), R),
        box("UpperWingStripeR", (3.0, 1.07, 0.7), (0.5, 0.02, 1.26), R),
        box("LowerWing", (0, -0.38, 0.4), (6.8, 0.12, 1.15), Y),
        box("StrutL", (-2.6, 0.31, 0.55), (0.08, 1.32, 0.1), K),
        box("StrutR", (2.6, 0.31, 0.55), (0.08, 1.32, 0.1), K),
        box("CabaneL", (-0.45, 0.62, 0.8), (0.06, 0.76, 0.08), K, rot=[0, 0, -15]),
        box("CabaneR", (0.45, 0.62, 0.8), (0.06, 0.76, 0.08), K, rot=[0, 0, 15]),
        box("Tailplane", (0, 0.1, -2.5), (2.8, 0.08, 0.7), Y),
        box("Fin", (0, 0.7, -2.6), (0.08, 1.1, 0.8), R),
        box("GearStrutL", (-0.75, -0.72, 0.9), (0.07, 0.7, 0.1), K, rot=[0, 0, -28]),
        box("GearStrutR", (0.75, -0.72, 0.9), (0.07, 0.7, 0.1), K, rot=[0, 0, 28]),
        wheel("WheelLeft", (-0.95, -1.0, 0.9), 0.28),
        wheel("WheelRight", (0.95, -1.0, 0.9), 0.28),
        box("NoseStrut", (0, -0.72, 2.0), (0.07, 0.6, 0.08), K),
        wheel("WheelNose", (0, -1.0, 2.0), 0.2, 0.12),
        propeller("Propeller", (0, 0, 2.82), 1.0, K),
        hinge("AileronLeft", (-2.9, -0.38, -0.175), (1.6, 0.08, 0.34), R),
        hinge("AileronRight", (2.9, -0.38, -0.175), (1.6, 0.08, 0.34), R),
        hinge("Elevator", (0, 0.1, -2.85), (2.7, 0.06, 0.36), R),
        hinge("Rudder", (0, 0.7, -3.0), (0.06, 1.0, 0.34), Y),
    ]
    surfaces = [("AileronLeft", -28, "Aileron"), ("AileronRight", 28, "Aileron"), ("Elevator", 25, "Elevator"),
                ("Rudder", -25, "Rudder")]
    return m, surfaces


def vortex():
    G, D, B, K = "#9aa6b2", "#5c6875", "#23457a", "#25282d"
    m = [
        along_z("Fuselage", "capsule", (0, 0, 0), G, radius=0.7, height=10.5, segments=16, rings=6),
        along_z("Nose", "cone", (0, 0, 5.6), D, radius=0.45, height=1.4, segments=14),
        part("Canopy", "sphere", (0, 0.62, 2.4), "#203040c8", scale=[0.7, 0.55, 2.0], radius=0.55, segments=14, rings=8),
        box("IntakeL", (-0.85, -0.1, 1.2), (0.5, 0.7, 2.4), D),
        box("IntakeR", (0.85, -0.1, 1.2), (0.5, 0.7, 2.4), D),
        box("WingL", (-2.4, -0.1, -0.8), (3.8, 0.12, 2.6), G, rot=[0, -28, 0]),
        box("WingR", (2.4, -0.1, -0.8), (3.8, 0.12, 2.6), G, rot=[0, 28, 0]),
        box("WingBandL", (-3.9, -0.03, -1.75), (0.6, 0.02, 1.2), B, rot=[0, -28, 0]),
        box("WingBandR", (3.9, -0.03, -1.75), (0.6, 0.02, 1.2), B, rot=[0, 28, 0]),
        box("TailplaneL", (-1.55, 0, -4.2), (2.0, 0.08, 1.2), G, rot=[0, -25, 0]),
        box("TailplaneR", (1.55, 0, -4.2), (2.0, 0.08, 1.2), G, rot=[0, 25, 0]),
        box("FinL", (-0.55, 1.1, -3.9), (0.08, 1.9, 1.5), B, rot=[0, 0, -12]),
        box("FinR", (0.55, 1.1, -3.9), (0.08, 1.9, 1.5), B, rot=[0, 0, 12]),
        along_z("Nozzle", "cylinder", (0, 0, -5.3), K, radius=0.5, height=0.8, segments=14),
        hinge("AileronLeft", (-3.7, -0.1, -1.55), (1.4, 0.08, 0.36), D),
        hinge("AileronRight", (3.7, -0.1, -1.55), (1.4, 0.08, 0.36), D),
        hinge("ElevatorLeft", (-1.5, 0, -4.75), (1.6, 0.06, 0.36), D),
        hinge("ElevatorRight", (1.5, 0, -4.75), (1.6, 0.06, 0.36), D),
        hinge("Rudder", (0, 0, 0), (0.06, 1.5, 0.4), B),  # replaced below by twin rudders
    ]
    m = [p for p in m if p["name"] != "Rudder"]
    m += [group("RudderLeft", (-0.6, 1.1, -4.6), [box("Surface", (0, 0, -0.2), (0.06, 1.5, 0.4), D)], rot=[0, 0, -12]),
          group("RudderRight", (0.6, 1.1, -4.6), [box("Surface", (0, 0, -0.2), (0.06, 1.5, 0.4), D)], rot=[0, 0, 12])]
    legs = [leg("GearLeft", (-1.3, -0.45, -0.4), 0.75, 0.32, [0, 0, 88]),
            leg("GearRight", (1.3, -0.45, -0.4), 0.75, 0.32, [0, 0, -88]),
            leg("GearNose", (0, -0.5, 3.2), 0.7, 0.25, [95, 0, 0])]
    surfaces = [("AileronLeft", -22, "Aileron"), ("AileronRight", 22, "Aileron"), ("ElevatorLeft", 18, "Elevator"),
                ("ElevatorRight", 18, "Elevator"), ("RudderLeft", -18, "Rudder"), ("RudderRight", -18, "Rudder")]
    return m + legs, surfaces


def pelican():
    W, T, O, K = "#f4f4f0", "#1f8a8a", "#f08a24", "#2b2d33"
    m = [
        along_z("Fuselage", "capsule", (0, 0, 0), W, radius=0.62, height=7.2, segments=16, rings=6),
        box("CheatLine", (0, -0.05, 0.2), (1.26, 0.2, 5.8), T),
        along_z("Cowling", "cylinder", (0, 0.05, 3.2), T, radius=0.58, height=0.9, segments=16),
        along_z("Spinner", "cone", (0, 0.05, 3.8), W, radius=0.22, height=0.45, segments=12),
        part("Cabin", "sphere", (0, 0.45, 1.6), "#6fa8d0c0", scale=[0.95, 0.6, 1.6], radius=0.6, segments=14, rings=8),
        box("Wing", (0, 0.95, 1.1), (11.0, 0.14, 1.6), W),
        box("WingTipL", (-5.35, 0.96, 1.1), (0.3, 0.16, 1.62), T),
        box("WingTipR", (5.35, 0.96, 1.1), (0.3, 0.16, 1.62), T),
        box("WingStrutL", (-1.6, 0.3, 1.0), (0.08, 0.08, 3.2), K, rot=[0, 90, -24]),
        box("WingStrutR", (1.6, 0.3, 1.0), (0.08, 0.08, 3.2), K, rot=[0, 90, 24]),
        box("Tailplane", (0, 0.3, -3.4), (3.8, 0.1, 1.0), W),
        box("Fin", (0, 1.0, -3.45), (0.1, 1.6, 1.1), T),
        along_z("FloatLeft", "capsule", (-1.35, -1.45, 0.6), O, radius=0.34, height=5.6, segments=12, rings=4),
        along_z("FloatRight", "capsule", (1.35, -1.45, 0.6), O, radius=0.34, height=5.6, segments=12, rings=4),
        box("FloatStrutLF", (-0.7, -0.85, 1.6), (0.08, 1.1, 0.12), K, rot=[0, 0, -40]),
        box("FloatStrutRF", (0.7, -0.85, 1.6), (0.08, 1.1, 0.12), K, rot=[0, 0, 40]),
        box("FloatStrutLB", (-0.7, -0.85, -0.6), (0.08, 1.1, 0.12), K, rot=[0, 0, -40]),
        box("FloatStrutRB", (0.7, -0.85, -0.6), (0.08, 1.1, 0.12), K, rot=[0, 0, 40]),
        wheel("WheelLeft", (-1.35, -1.75, 0.2), 0.22, 0.14),
        wheel("WheelRight", (1.35, -1.75, 0.2), 0.22, 0.14),
        wheel("WheelNoseLeft", (-1.35, -1.75, 2.6), 0.18, 0.12),
        wheel("WheelNoseRight", (1.35, -1.75, 2.6), 0.18, 0.12),
        propeller("Propeller", (0, 0.05, 3.76), 1.15, K),
        hinge("AileronLeft", (-4.1, 0.95, 0.3), (2.2, 0.1, 0.4), T),
        hinge("AileronRight", (4.1, 0.95, 0.3), (2.2, 0.1, 0.4), T),
        hinge("Elevator", (0, 0.3, -3.9), (3.6, 0.08, 0.42), T),
        hinge("Rudder", (0, 1.0, -4.0), (0.08, 1.5, 0.4), W),
    ]
    surfaces = [("AileronLeft", -20, "Aileron"), ("AileronRight", 20, "Aileron"), ("Elevator", 20, "Elevator"),
                ("Rudder", -20, "Rudder")]
    return m, surfaces


def atlas():
    O, G, K, Y = "#6f7d5c", "#596549", "#2b2d33", "#e0c040"
    m = [
        along_z("Fuselage", "capsule", (0, 0, 0), O, radius=1.5, height=17.5, segments=18, rings=6),
        along_z("Nose", "sphere", (0, -0.1, 8.3), G, radius=1.35, segments=14, rings=8, scale=[1, 1, 0.7]),
        box("Cockpit", (0, 0.75, 7.0), (1.6, 0.6, 1.4), "#203040c8"),
        box("Wing", (0, 1.45, 1.0), (24.0, 0.35, 2.8), O),
        box("WingRoot", (0, 1.25, 1.0), (3.4, 0.6, 3.0), G),
        box("Fin", (0, 3.2, -7.6), (0.22, 4.4, 3.0), O, rot=[-18, 0, 0]),
        box("Tailplane", (0, 5.1, -8.6), (8.2, 0.2, 1.9), O),
        box("Ramp", (0, -0.3, -8.3), (2.4, 0.16, 3.0), G, rot=[-25, 0, 0]),
        box("SponsonL", (-1.55, -1.0, 0.5), (0.8, 1.0, 4.6), G),
        box("SponsonR", (1.55, -1.0, 0.5), (0.8, 1.0, 4.6), G),
        box("Stripe", (0, 0.1, 1.0), (3.04, 0.3, 12.0), Y, scale=[1, 1, 1]),
    ]
    nacelles = [-8.2, -4.2, 4.2, 8.2]
    for i, x in enumerate(nacelles):
        m.append(along_z("Nacelle%d" % i, "capsule", (x, 1.05, 2.1), G, radius=0.5, height=3.6, segments=12, rings=4))
        m.append(propeller("Propeller%d" % i, (x, 1.05, 3.95), 1.6, K))
    m += [
        hinge("AileronLeft", (-9.5, 1.45, -0.4), (4.4, 0.16, 0.6), G),
        hinge("AileronRight", (9.5, 1.45, -0.4), (4.4, 0.16, 0.6), G),
        hinge("Elevator", (0, 5.1, -9.55), (7.6, 0.12, 0.7), G),
        group("Rudder", (0, 3.2, -9.1), [box("Surface", (0, 0, -0.35), (0.18, 3.8, 0.7), G)], rot=[-18, 0, 0]),
    ]
    legs = [leg("GearLeft", (-1.55, -1.3, 0.5), 0.8, 0.55, [0, 0, 80], strut=K),
            leg("GearRight", (1.55, -1.3, 0.5), 0.8, 0.55, [0, 0, -80], strut=K),
            leg("GearNose", (0, -1.1, 6.4), 1.0, 0.45, [95, 0, 0], strut=K)]
    surfaces = [("AileronLeft", -16, "Aileron"), ("AileronRight", 16, "Aileron"), ("Elevator", 15, "Elevator"),
                ("Rudder", -15, "Rudder")]
    return m + legs, surfaces


def s92():
    R, W, K, G = "#d42a2a", "#f4f4f2", "#2b2d33", "#8a9099"
    blade = lambda i: box("Blade%d" % i, (0, 0, 0), (16.0, 0.08, 0.55), K, rot=[0, 90 * i, 0])
    m = [
        along_z("Cabin", "capsule", (0, 0, 0.6), W, radius=1.15, height=7.4, segments=16, rings=6),
        box("Belly", (0, -0.7, 0.6), (2.1, 0.9, 5.6), R),
        along_z("Nose", "sphere", (0, -0.1, 4.0), R, radius=1.0, segments=14, rings=8, scale=[1, 1, 0.9]),
        box("Windscreen", (0, 0.35, 3.75), (1.7, 0.7, 1.0), "#203040c8", rot=[-25, 0, 0]),
        box("CrossV_L", (-1.16, 0.2, 0.2), (0.02, 1.1, 0.34), R),
        box("CrossH_L", (-1.16, 0.2, 0.2), (0.02, 0.34, 1.1), R),
        box("CrossV_R", (1.16, 0.2, 0.2), (0.02, 1.1, 0.34), R),
        box("CrossH_R", (1.16, 0.2, 0.2), (0.02, 0.34, 1.1), R),
        box("EngineHousing", (0, 1.25, 0.2), (1.4, 0.6, 3.0), W),
        part("TailBoom", "cone", (0, 0.4, -5.8), W, rot=[-90, 0, 0], radius=0.6, height=6.2, segments=12),
        box("BoomStripe", (0, 0.4, -4.2), (0.9, 0.2, 2.6), R),
        box("TailFin", (0, 1.4, -8.3), (0.14, 2.0, 1.0), R, rot=[-15, 0, 0]),
        box("Stabiliser", (0, 0.5, -8.0), (2.6, 0.08, 0.6), W),
        box("SponsonL", (-1.35, -0.75, 0.2), (0.7, 0.5, 2.4), R),
        box("SponsonR", (1.35, -0.75, 0.2), (0.7, 0.5, 2.4), R),
        part("Mast", "cylinder", (0, 1.75, 0.4), G, radius=0.16, height=0.6, segments=10),
        group("MainRotor", (0, 2.05, 0.4), [blade(0), blade(1)]),
        group("RotorHead", (0, 2.1, 0.4), [
            group("Hub", (0, 0, 0), [part("Cap", "cylinder", (0, 0, 0), G, radius=0.35, height=0.22, segments=10),
                                      box("LinkA", (0, 0.05, 0), (1.2, 0.1, 0.1), K),
                                      box("LinkB", (0, 0.05, 0), (0.1, 0.1, 1.2), K)], rot=[-90, 0, 0])]),
        group("TailRotor", (0.22, 1.3, -8.6), [box("BladeA", (0, 0, 0), (0.06, 2.6, 0.22), K),
                                               box("BladeB", (0, 0, 0), (0.06, 0.22, 2.6), K)]),
        box("GearNoseStrut", (0, -1.0, 2.9), (0.1, 0.5, 0.1), G),
        wheel("WheelNose", (0, -1.3, 2.9), 0.26, 0.14),
        wheel("WheelLeft", (-1.45, -1.3, 0.2), 0.32, 0.2),
        wheel("WheelRight", (1.45, -1.3, 0.2), 0.32, 0.2),
    ]
    return m, []


# name, id, maker, catalogue entry, handling, sizes.
AIRCRAFT = [
    dict(name="Kestrel A2", id=2, model=kestrel, kind="prop",
         data=dict(m_MaxSpeed=360, m_Handling=68,
                   PlaneType="TryAble", vidsToWatchToUnlock=0, m_PriceBoundFlow=1500, m_PriceFreeFlow=1200,
                   m_Weight=0.6, m_StaticPlane_Y_POS_Offset=1.1),
         rb=dict(mass=0.8, drag=0.22), agility=dict(roll=1.8, pitch=1.6, turn=1.7, response=1.6),
         ac=dict(m_MaxEnginePower=32, m_Lift=0.0021, m_ZeroLiftSpeed=280,
                 m_AerodynamicEffect=0.025, m_AutoTurnPitch=0.6,
                 m_AutoRollLevel=0.15, m_AutoPitchLevel=0.15, m_DragIncreaseFactor=0.0012),
         collider=dict(center=[0, 0, 0.2], size=[1.0, 1.0, 5.6]), wing=dict(pos=[0, -0.38, 0.4], size=[6.8, 0.2, 1.15]),
         halfspan=3.7, wing_y=0.4, nose=2.9, tail=-3.0, cockpit=[0, 0.8, -0.2], shield=5.0,
         wheels=[("Left", [-0.95, -0.72, 0.9], 0.28), ("Right", [0.95, -0.72, 0.9], 0.28),
                 ("Nose", [0, -0.78, 2.0], 0.2)],
         views=dict(wing=[-4.9, 1.3, -2.0], tail=[0, 2.6, -4.8]),
         cam=dict(height=2.8, distance=-11, hangar=-8.5), brake=6),
    dict(name="Vortex X1", id=3, model=vortex, kind="jet",
         data=dict(m_MaxSpeed=630, m_Handling=41,
                   PlaneType="TryAble", vidsToWatchToUnlock=0, m_PriceBoundFlow=6000, m_PriceFreeFlow=5000,
                   m_Weight=9.5, m_StaticPlane_Y_POS_Offset=1.62),
         rb=dict(mass=1.6, drag=0.16), agility=dict(roll=1.4, pitch=1.2, turn=1.0),
         ac=dict(m_MaxEnginePower=88, m_Lift=0.0028, m_ZeroLiftSpeed=420,
                 m_AerodynamicEffect=0.012, m_AutoTurnPitch=0.5,
                 m_AutoRollLevel=0.2, m_AutoPitchLevel=0.2, m_DragIncreaseFactor=0.0006),
         collider=dict(center=[0, 0, 0.2], size=[1.4, 1.4, 11.0]), wing=dict(pos=[0, -0.1, -0.8], size=[8.4, 0.2, 2.4]),
         halfspan=4.1, wing_y=-0.1, nose=6.2, tail=-5.8, cockpit=[0, 1.0, 2.4], shield=8.0,
         wheels=[("Left", [-1.3, -1.2, -0.4], 0.32), ("Right", [1.3, -1.2, -0.4], 0.32),
                 ("Nose", [0, -1.2, 3.2], 0.25)],
         views=dict(wing=[-5.4, 0.9, -4.0], tail=[0, 3.4, -8.8]),
         cam=dict(height=3.6, distance=-17, hangar=-13), brake=10, gear=True),
    dict(name="Pelican SP", id=4, model=pelican, kind="prop", water=True,
         data=dict(m_MaxSpeed=350, m_Handling=37,
                   PlaneType="UnlockAble", vidsToWatchToUnlock=3, m_PriceBoundFlow=2500, m_PriceFreeFlow=2000,
                   m_Weight=1.6, m_StaticPlane_Y_POS_Offset=1.85),
         rb=dict(mass=1.2, drag=0.26), agility=dict(roll=1.0, pitch=0.9, turn=0.95),
         ac=dict(m_MaxEnginePower=50, m_Lift=0.0026, m_ZeroLiftSpeed=280,
                 m_AerodynamicEffect=0.02, m_AutoTurnPitch=0.5,
                 m_AutoRollLevel=0.2, m_AutoPitchLevel=0.2, m_DragIncreaseFactor=0.0012, m_IsWaterPlane=True),
         collider=dict(center=[0, 0, 0.4], size=[1.2, 1.2, 7.6]), wing=dict(pos=[0, 0.95, 1.1], size=[11.0, 0.2, 1.6]),
         halfspan=5.5, wing_y=0.95, nose=3.9, tail=-3.9, cockpit=[0, 0.9, 1.6], shield=6.5,
         wheels=[("Left", [-1.35, -1.45, 0.2], 0.3), ("Right", [1.35, -1.45, 0.2], 0.3),
                 ("Nose", [0, -1.5, 2.6], 0.25)],
         views=dict(wing=[-6.8, 1.9, -1.6], tail=[0, 3.4, -6.2]),
         cam=dict(height=3.4, distance=-14, hangar=-11), brake=7),
    dict(name="Atlas C4", id=5, model=atlas, kind="prop", engine_sound="engine/turbine",
         data=dict(m_MaxSpeed=365, m_Handling=19,
                   PlaneType="UnlockAble", vidsToWatchToUnlock=4, m_PriceBoundFlow=4000, m_PriceFreeFlow=3500,
                   m_Weight=38, m_StaticPlane_Y_POS_Offset=2.4),
         # Broad wings and a clean body: it holds its height on the share of its power a
         # throttled-back landing gives it, yet takes the longest run to lift its weight.
         rb=dict(mass=3.0, drag=0.05), agility=dict(roll=0.8, pitch=0.8, turn=0.9),
         ac=dict(m_MaxEnginePower=56, m_Lift=0.0064, m_ZeroLiftSpeed=300, m_AirBrakesEffect=2.5,
                 m_AerodynamicEffect=0.02, m_AutoTurnPitch=0.5,
                 m_AutoRollLevel=0.2, m_AutoPitchLevel=0.2, m_DragIncreaseFactor=0.001, minimumCollisionForce=45),
         collider=dict(center=[0, 0, 0], size=[3.0, 3.0, 18.0]), wing=dict(pos=[0, 1.45, 1.0], size=[24.0, 0.4, 2.8]),
         halfspan=12.0, wing_y=1.45, nose=9.0, tail=-9.2, cockpit=[0, 1.2, 6.9], shield=14.0,
         wheels=[("Left", [-1.55, -1.65, 0.5], 0.55), ("Right", [1.55, -1.65, 0.5], 0.55),
                 ("Nose", [0, -1.65, 6.4], 0.45)],
         views=dict(wing=[-14.5, 3.4, -3.5], tail=[0, 11.5, -21.0]),
         cam=dict(height=7.0, distance=-34, hangar=-26), brake=22, gear=True),
    dict(name="S92 Helicopter Ambulance", id=6, model=s92, kind="heli",
         data=dict(m_MaxSpeed=160, m_Handling=24,
                   PlaneType="UnlockAble", vidsToWatchToUnlock=3, m_PriceBoundFlow=3500, m_PriceFreeFlow=3000,
                   m_Weight=12, m_StaticPlane_Y_POS_Offset=1.47),
         rb=dict(mass=2.0, drag=0.45, angularDrag=0.8),
         ac=dict(m_MaxEnginePower=40, minimumCollisionForce=25),
         heli=dict(TurnForce=3, ForwardForce=20, ForwardTiltForce=12, TurnTiltForce=20, EffectiveHeight=1200,
                   turnTiltForcePercent=1.5, turnForcePercent=1.3, StationayRotorSpeed=2, StationaySoundPitch=0.3,
                   MaxEngineForce=22),
         collider=dict(center=[0, 0, 0.4], size=[2.3, 2.4, 8.6]), wing=dict(pos=[0, 0.5, -8.0], size=[2.6, 0.2, 0.6]),
         halfspan=1.3, wing_y=0.5, nose=4.8, tail=-8.6, cockpit=[0, 1.05, 4.0], shield=10.0,
         wheels=[("Left", [-1.45, -1.0, 0.2], 0.32), ("Right", [1.45, -1.0, 0.2], 0.32),
                 ("Nose", [0, -1.0, 2.9], 0.26)],
         views=dict(wing=[-3.0, 1.1, -1.2], tail=[0, 4.4, -12.0]),
         cam=dict(height=4.0, distance=-20, hangar=-17), brake=6),
]


def collider_boxes(node, offset=(0, 0, 0)):
    """The solid box colliders of a template (centre in the aircraft's frame, size)."""
    out = []
    p = [a + b for a, b in zip(node.get("position", [0, 0, 0]), offset)]
    for c in node.get("components", []):
        if c["type"] == "BoxCollider" and not c.get("isTrigger"):
            out.append(([a + b for a, b in zip(p, c.get("center", [0, 0, 0]))], c["size"]))
    for ch in node.get("children", []):
        out += collider_boxes(ch, p)
    return out


def inertia(node, mass):
    """Moments of inertia about x (pitch), y (yaw) and z (roll): the physics spreads the mass
    over the solid colliders by volume, as here."""
    boxes = collider_boxes(node)
    vols = [s[0] * s[1] * s[2] for _, s in boxes]
    masses = [v / sum(vols) * mass for v in vols]
    com = [sum(m * c[i] for m, (c, _) in zip(masses, boxes)) for i in range(3)]
    moments = [0.0, 0.0, 0.0]
    for m, (c, (x, y, z)) in zip(masses, boxes):
        d = [c[i] - com[i] for i in range(3)]
        moments[0] += m / 12 * (y * y + z * z) + m * (d[1] ** 2 + d[2] ** 2)
        moments[1] += m / 12 * (x * x + z * z) + m * (d[0] ** 2 + d[2] ** 2)
        moments[2] += m / 12 * (x * x + y * y) + m * (d[0] ** 2 + d[1] ** 2)
    return moments


def find(node, name):
    for c in node.get("children", []):
        if c["name"] == name:
            return c
    raise KeyError(name)


def comp(node, kind):
    for c in node["components"]:
        if c["type"] == kind:
            return c
    raise KeyError(kind)


def side(name):
    return -1 if name.endswith(("L", "Left")) else (1 if name.endswith(("R", "Right")) else 0)


def place_wingtips(node, a, z=None):
    for c in node.get("children", []):
        s = side(c["name"])
        if s:
            c["position"] = [s * a["halfspan"], a["wing_y"], c["position"][2] if z is None else z]
        place_wingtips(c, a, z)


def surfaces_component(surfaces):
    return {"type": "AeroplaneControlSurfaceAnimator", "m_Smoothing": 5, "m_ControlSurfaces": [
        {"transform": "./Body/Model/" + n, "amount": amount, "type": t} for n, amount, t in surfaces]}


def build(a):
    o = copy.deepcopy(base)
    o["name"] = a["name"]
    model_parts, surfaces = a["model"]()
    body = find(o, "Body")
    model = find(body, "Model")
    gear_legs = [p for p in model_parts if "raised" in p]
    # The manoeuvres' smoke rides on the model node (it traces the roll): kept after the look.
    smoke = [c for c in model.get("children", []) if c["name"].startswith("WingSmoke")]
    model["children"] = [strip_raised(copy.deepcopy(p)) for p in model_parts] + smoke

    comp(o, "Rigidbody").update(a["rb"])
    comp(o, "BoxCollider").update(a["collider"])
    ac = comp(o, "AeroplaneController")
    ac["m_PlaneName"] = a["name"]
    ac.update(a["ac"])
    comp(find(o, "WingCollider"), "BoxCollider")["size"] = a["wing"]["size"]
    find(o, "WingCollider")["position"] = a["wing"]["pos"]
    if "agility" in a:
        # Torques for the agility asked for, over the trainer's: each control's effect grows with
        # the moment of inertia it turns, so a big aircraft is as slow to respond as its
        # agility says, not as its size would make it. The angular drag (which sets how quickly
        # a turn settles) stays the trainer's.
        ref = inertia(base, comp(base, "Rigidbody")["mass"])
        own = inertia(o, a["rb"]["mass"])
        zi = comp(base, "AeroplaneController")
        g = a["agility"]
        # A quicker response (more damping, matched by stronger controls) keeps an agile
        # aircraft from overshooting the bank it is asked for.
        r = g.get("response", 1)
        comp(o, "Rigidbody")["angularDrag"] = round(comp(base, "Rigidbody")["angularDrag"] * r, 4)
        ac["m_RollEffect"] = round(zi.get("m_RollEffect", 1) * own[2] / ref[2] * g["roll"] * r, 3)
        ac["m_PitchEffect"] = round(zi.get("m_PitchEffect", 1) * own[0] / ref[0] * g["pitch"] * r, 3)
        ac["m_YawEffect"] = round(zi.get("m_YawEffect", 0.2) * own[1] / ref[1] * g["turn"] * r, 3)
        ac["m_BankedTurnEffect"] = round(zi.get("m_BankedTurnEffect", 0.5) * own[1] / ref[1] * g["turn"] * r, 3)
    mass = a["rb"]["mass"]
    comp(o, "WheelBrakes")["brakeTorque"] = a["brake"]
    cc = comp(o, "CameraConfig")
    cc.update({"height": a["cam"]["height"], "distance": a["cam"]["distance"], "HangerCamDistance": a["cam"]["hangar"],
               "height_crashCam": a["cam"]["height"] * 2.5, "distance_crashCam": a["cam"]["distance"] * 1.8})
    pd = comp(o, "PlaneData")
    pd.clear()
    # The stats panel's figures are the measured ones (scripts/measure-aircraft.py): the top
    # speed readout and the full-stick turn rate in degrees a second.
    pd.update({"type": "PlaneData", "PlaneId": a["id"], "PlaneName": a["name"], "isUnlocked": False,
               "planeLogo": a["name"]})
    pd.update(a["data"])

    props = [p["name"] for p in model_parts if p["name"].startswith("Propeller")]
    o["components"] = [c for c in o["components"]
                       if c["type"] not in ("AeroplanePropellerAnimator", "AeroplaneControlSurfaceAnimator",
                                            "PlaneNightLightControl")]
    for p in props:
        o["components"].append({"type": "AeroplanePropellerAnimator", "m_PropellorModel": "./Body/Model/" + p,
                                 "m_PropellorBlur": "./Body/Model/%s/PropBlur" % p, "m_PropellorBlurTextures": BLUR,
                                 "m_ThrottleBlurStart": 0.25, "m_ThrottleBlurEnd": 0.5, "m_MaxRpm": 40})
    blown = comp(o, "EngineBlownController")
    blown["AllFans"] = ["./Body/Model/" + p for p in props]
    if a["kind"] == "heli":
        blown["AllFans"] = ["./Body/Model/MainRotor", "./Body/Model/TailRotor"]
    if surfaces:
        o["components"].append(surfaces_component(surfaces))
    if a.get("gear"):
        o["components"].append({"type": "LandingGear", "raiseAtAltitude": 40, "lowerAtAltitude": 40})
        o["components"].append({"type": "LandingGearAnimator", "m_TransitionTime": 1.6, "m_Legs": [
            {"transform": "./Body/Model/" + g["name"], "raisedRotation": g["raised"]} for g in gear_legs]})
    o["components"].append({"type": "PlaneNightLightControl", "m_NightPlaneLight": "./NightLight"})

    # Mission sensor, wing collider and wheels sized for this aircraft.
    find(o, "WingCollider").update({"position": a["wing"]["pos"]})
    comp(find(o, "WingCollider"), "BoxCollider")["size"] = a["wing"]["size"]
    sensor = comp(find(o, "PlaneCollider"), "BoxCollider")
    length = a["nose"] - a["tail"]
    low = min(w[1][1] for w in a["wheels"]) - 0.3
    sensor.update({"center": [0, low / 2, (a["nose"] + a["tail"]) / 2],
                   "size": [max(3.0, a["halfspan"] * 0.7), max(1.4, -low), length * 0.9]})
    wheels = find(o, "Wheels")
    template_wheel = comp(wheels["children"][0], "WheelCollider")
    wheels["children"] = []
    for suffix, pos, radius in a["wheels"]:
        w = copy.deepcopy(template_wheel)
        nose = suffix == "Nose"
        w.update({"radius": radius, "spring": (30 if nose else 60) * mass, "damper": (4 if nose else 8) * mass,
                  "mass": 0.05 * mass, "suspensionDistance": 0.25 if radius < 0.4 else 0.35})
        wheels["children"].append({"name": "WheelCollider" + suffix, "position": pos, "components": [w]})

    # Effects where this aircraft's wingtips, nose and tail are.
    for name in ("Trails", "WingSmoke"):
        place_wingtips(find(o, name), a)
    for name in ("WingSmokeBarrelRoll", "WingSmokeKnifeEdge", "WingSmokePugachevsCobra", "WingSmokeLoopTheLoop"):
        place_wingtips(find(model, name), a)
    dl = find(o, "DayLight")
    dl["position"] = [a["halfspan"], a["wing_y"], dl["position"][2]]
    find(o, "SpeedBoosterExhaust")["position"] = [0, 0, a["tail"] - 0.3]
    find(o, "EngineFire")["position"] = [0, 0.5, a["nose"] - 0.6]
    find(o, "NightLight")["position"] = [0, -0.3, a["nose"]]
    find(o, "MissileDropPos")["position"] = [0, low + 0.2, 0.4]
    find(o, "CockpitView")["position"] = a["cockpit"]
    # The camera button's other viewpoints: off the left wing looking ahead, and over the tail.
    find(o, "WingView")["position"] = a["views"]["wing"]
    find(o, "TailView")["position"] = a["views"]["tail"]
    sh = comp(find(o, "Shield"), "MeshFilter")
    sh["radius"] = a["shield"]

    # The engine's sound: pistons for the propeller aircraft, a turbine for the jet and the
    # turboprop cargo plane, the rotor for the helicopter.
    sound = {"jet": "engine/turbine", "heli": "engine/rotor"}.get(a["kind"], a.get("engine_sound", "engine/piston"))
    for c in o["components"]:
        if c["type"] == "AeroplaneAudio":
            c["m_EngineSound"] = sound
    if a["kind"] == "jet":
        o["children"].append({"name": "JetExhaust", "position": [0, 0, a["tail"] + 0.2], "components": [
            {"type": "ParticleSystem", "emissionRate": 160, "startLifetime": 0.4, "startSpeed": -16, "startSize": 1.5,
             "endSize": 0.3, "startColor": "#ffb060e0", "endColor": "#ff402000", "shape": "cone", "angle": 4,
             "blend": "additive"},
            {"type": "JetParticleEffect", "minColour": "#8090a040"}]})
    if a["kind"] == "heli":
        heli_parts(o, a)
    return o


def heli_parts(o, a):
    o["components"] = [c for c in o["components"] if c["type"] not in ("AeroplaneUserControl2Axis", "LoopTheLoop")]
    # A helicopter flies no aerobatics: without the manoeuvres their booster buttons stay hidden.
    ac = comp(o, "AeroplaneController")
    for k in ("m_BarrelRoll", "m_KnifeEdgeFlight", "m_PugachevsCobra", "m_LoopTheLoop", "m_WingSmokeBarrelRoll",
              "m_WingSmokeKnifeEdge", "m_WingSmokePugachevsCobra", "m_WingSmokeLoopTheLoop"):
        ac.pop(k, None)
    o["children"] = [c for c in o["children"] if c["name"] != "LoopPath"]
    model = find(find(o, "Body"), "Model")
    model["components"] = [c for c in model.get("components", [])
                           if c["type"] not in ("BarrelRoll", "KnifeEdgeFlight", "PugachevsCobra", "ModelAnimator")]
    model["children"] = [c for c in model["children"] if not c["name"].startswith("WingSmoke")]
    h = {"type": "HelicopterController", "HelicopterRB": ".", "MainRotorController": "./Body/Model/MainRotor",
         "SubRotorController": "./Body/Model/TailRotor"}
    h.update(a["heli"])
    o["components"] += [h, {"type": "HelicopterInputController",
                            "EngineForceSlider": "./HelicopterControls/EngineForceSlider",
                            "m_Controls": "./HelicopterControls"},
                        {"type": "HeliRotorsAnimator", "m_PropellorModel": "./Body/Model/RotorHead/Hub", "m_MaxRpm": 30}]
    model = find(find(o, "Body"), "Model")
    find(model, "MainRotor")["components"] = [{"type": "HeliRotor", "RotateAxis": "Y"}]
    find(model, "TailRotor")["components"] = [{"type": "HeliRotor", "RotateAxis": "X"}]
    o["children"].append({"name": "CamPositions", "children": [
        {"name": "Chase", "position": [0, a["cam"]["height"], a["cam"]["distance"]], "rotation": [12, 0, 0]},
        {"name": "Close", "position": [0, a["cam"]["height"] * 0.6, a["cam"]["distance"] * 0.6], "rotation": [10, 0, 0]}]})
    o["children"].append(heli_controls(a["heli"]["MaxEngineForce"]))


def rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos),
            "sizeDelta": list(size), "pivot": list(pivot)}


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
            "sizeDelta": [0, 0], "pivot": [0.5, 0.5]}


def heli_controls(max_force):
    """The helicopter's own HUD controls: the engine-force slider where the throttle sits."""
    return {"name": "HelicopterControls", "components": [
        {"type": "Canvas", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
         "matchWidthOrHeight": 0.5}], "children": [
        {"name": "EngineForceSlider", "components": [
            rect((1, 0), (-80, 230), (64, 320)),
            {"type": "Image", "color": "#0000007a", "raycastTarget": True, "sprite": "rounded"},
            {"type": "Slider", "direction": "BottomToTop", "minValue": 0, "maxValue": max_force, "value": 0,
             "fillRect": "./FillArea/Fill", "handleRect": "./HandleArea/Handle"}], "children": [
            {"name": "FillArea", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
                 "sizeDelta": [-16, -16], "pivot": [0.5, 0.5]}], "children": [
                {"name": "Fill", "components": [stretch(), {"type": "Image", "color": "#d42a2ab0", "raycastTarget": False,
                                                            "sprite": "rounded"}]}]},
            {"name": "HandleArea", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
                 "sizeDelta": [-8, -48], "pivot": [0.5, 0.5]}], "children": [
                {"name": "Handle", "components": [
                    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "anchoredPosition": [0, 0],
                     "sizeDelta": [0, 44], "pivot": [0.5, 0.5]},
                    {"type": "Image", "color": "#f4f4f2", "raycastTarget": True, "sprite": "pill"}]}]},
            {"name": "LiftLabel", "components": [
                rect((0, 1), (0, 34), (64, 26), (0, 1)),
                {"type": "Text", "text": "LIFT", "fontSize": 18, "color": "#ffffff", "alignment": "MiddleCenter",
                 "bold": True, "raycastTarget": False}]}]}]}


def static_model(o):
    """The garage's display model: the aircraft's look only (no physics, no behaviours)."""
    model = copy.deepcopy(find(find(o, "Body"), "Model"))
    model.pop("components", None)
    model.pop("tag", None)
    model["children"] = [c for c in model.get("children", []) if not c["name"].startswith("WingSmoke")]
    return {"object": {"name": o["name"], "children": [model]}}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    static_dir = os.path.join(root, "resources", "StaticPlanes")
    statics = "--static-planes" in sys.argv
    if statics:
        write(os.path.join(static_dir, "ZI80.json"), static_model(base))
    for a in AIRCRAFT:
        o = build(a)
        write(os.path.join(root, "aircraft", a["name"] + ".json"), {"object": o})
        if statics:
            write(os.path.join(static_dir, a["name"] + ".json"), static_model(o))
    print("%d aircraft" % (len(AIRCRAFT) + 1))


if __name__ == "__main__":
    main()
