#!/usr/bin/env python3
"""Writes the game's humanoid models (assets/models/NAME.gltf) from readable parameters.

Every character shares one rig. Axes follow glTF: y up, the character faces +Z, its left side
is +X (the game mirrors x as it loads, so "LeftHand" stays the left hand). The rest pose
stands upright with the arms hanging a little away from the body; every bone's rest rotation
is the identity, so a clip's rotation of a bone is a rotation from this pose about the
parent's axes. Bones and their rest offsets from the parent, in metres, for the base
proportions (height 1.8 m; variants scale them, see `rig()`):

    Hips           (0, 0.95, 0) from the model root
    Spine          (0, 0.10, 0)        Chest (0, 0.18, 0)     Neck (0, 0.22, 0)
    Head           (0, 0.10, 0)
    LeftShoulder   (0.06, 0.15, 0) from Chest    RightShoulder: x mirrored
    LeftUpperArm   (0.13, 0.01, 0)    LeftLowerArm (0.035, -0.29, 0)    LeftHand (0.01, -0.26, 0)
    LeftUpperLeg   (0.10, -0.06, 0) from Hips    RightUpperLeg: x mirrored
    LeftLowerLeg   (0, -0.42, 0.01)   LeftFoot (0, -0.40, -0.02)    LeftToes (0, -0.06, 0.12)
    WeaponSocket   (0, -0.09, 0.02) from RightHand (not a joint: where held things hang)

Each model (NAME.gltf, its buffer in NAME.bin) is a root node named after it with two
children: "Hips" (the bone tree) and "Body", the skinned mesh with up to two primitives:
material "Body" (the suit; a hero's skin texture goes on it) and material "Skin" (bare skin,
hair and gear). Limbs and torso are tapered tubes swept along the bones with their weights blended across each joint, so bent
joints stay closed. Colours are vertex colours; materials stay white unless textured.

Run it from anywhere; it rewrites the same bytes for the same parameters.
"""
import json
import math
import os
import struct

BONES = [  # name, parent, rest offset (base proportions)
    ("Hips", None, (0.0, 0.95, 0.0)),
    ("Spine", "Hips", (0.0, 0.10, 0.0)),
    ("Chest", "Spine", (0.0, 0.18, 0.0)),
    ("Neck", "Chest", (0.0, 0.22, 0.0)),
    ("Head", "Neck", (0.0, 0.10, 0.0)),
    ("LeftShoulder", "Chest", (0.06, 0.15, 0.0)),
    ("LeftUpperArm", "LeftShoulder", (0.13, 0.01, 0.0)),
    ("LeftLowerArm", "LeftUpperArm", (0.035, -0.29, 0.0)),
    ("LeftHand", "LeftLowerArm", (0.01, -0.26, 0.0)),
    ("RightShoulder", "Chest", (-0.06, 0.15, 0.0)),
    ("RightUpperArm", "RightShoulder", (-0.13, 0.01, 0.0)),
    ("RightLowerArm", "RightUpperArm", (-0.035, -0.29, 0.0)),
    ("RightHand", "RightLowerArm", (-0.01, -0.26, 0.0)),
    ("LeftUpperLeg", "Hips", (0.10, -0.06, 0.0)),
    ("LeftLowerLeg", "LeftUpperLeg", (0.0, -0.42, 0.01)),
    ("LeftFoot", "LeftLowerLeg", (0.0, -0.40, -0.02)),
    ("LeftToes", "LeftFoot", (0.0, -0.06, 0.12)),
    ("RightUpperLeg", "Hips", (-0.10, -0.06, 0.0)),
    ("RightLowerLeg", "RightUpperLeg", (0.0, -0.42, 0.01)),
    ("RightFoot", "RightLowerLeg", (0.0, -0.40, -0.02)),
    ("RightToes", "RightFoot", (0.0, -0.06, 0.12)),
]
SOCKET = ("WeaponSocket", "RightHand", (0.0, -0.09, 0.02))
JOINT = {name: i for i, (name, _, _) in enumerate(BONES)}

SEGMENTS = 12   # vertices around a tube
RING_STEP = 0.05  # metres between rings along a tube at most

# Colours as seen (sRGB 0..255).
SKIN_TONES = [(230, 190, 160), (196, 140, 100), (140, 95, 65), (238, 198, 160)]


def base_params():
    return {
        "height": 1.0,       # scale of the whole rig
        "width": 1.0,        # shoulders and hips, across
        "bulk": 1.0,         # limb and torso thickness
        "arms": 1.0,         # extra thickness of the arms
        "head": 1.0,         # head size
        "chest": 1.0,        # torso breadth (on top of width and bulk)
        "waist": 1.0,        # waist and belly breadth against the chest
        "colors": {
            "skin": SKIN_TONES[0], "suit": (70, 90, 150), "suit2": (70, 90, 150),
            "pants": (50, 55, 70), "shoes": (40, 35, 30), "gloves": None, "hair": (60, 40, 25),
            "gear": (90, 95, 80), "belt": (40, 30, 25), "eyes": (30, 30, 35),
        },
        "bare_arms": False,   # arms are skin (short sleeves) instead of suit
        "mask": False,        # head covered in the suit colour (eyes show)
        "helmet": False,      # a helmet dome over the head
        "faceplate": None,    # armour face colour
        "vest": False,        # a vest over the chest
        "hair": True,         # a cap of hair
        "headband": None,     # a band round the forehead
        "belt": True,         # a belt at the waist
        "texture": None,      # skin texture of the suit
    }


def variant(name, **changes):
    p = base_params()
    colors = changes.pop("colors", {})
    p.update(changes)
    p["colors"] = dict(p["colors"], **colors)
    p["name"] = name
    return p


VARIANTS = [
    variant("Brute", height=1.25, width=1.3, bulk=1.45, arms=1.25, head=0.95, chest=1.1,
            waist=0.82, bare_arms=True,
            hair=False, texture="../textures/Skins/Skin_0.png",
            colors={"skin": (95, 165, 70), "suit": (255, 255, 255), "suit2": (255, 255, 255),
                    "pants": (90, 60, 120), "shoes": (95, 165, 70), "belt": (60, 40, 80)}),
    variant("FlyingHero", height=1.02, width=1.08, bulk=1.12, helmet=True, hair=False,
            faceplate=(225, 180, 60), belt=False,
            colors={"suit": (175, 25, 30), "suit2": (225, 180, 60), "pants": (175, 25, 30),
                    "shoes": (225, 180, 60), "gloves": (175, 25, 30), "gear": (175, 25, 30)}),
    variant("WebHero", height=0.98, width=0.92, bulk=0.85, mask=True, hair=False, belt=False,
            colors={"suit": (200, 25, 35), "suit2": (30, 55, 160), "pants": (30, 55, 160),
                    "shoes": (200, 25, 35), "gloves": (200, 25, 35),
                    "eyes": (235, 240, 250)}),
    variant("Soldier", bulk=1.08, helmet=True, vest=True, hair=False,
            colors={"suit": (95, 105, 70), "suit2": (95, 105, 70), "pants": (85, 95, 62),
                    "shoes": (30, 28, 25), "gloves": (40, 38, 32), "gear": (65, 72, 50),
                    "skin": SKIN_TONES[1]}),
    variant("Pedestrian_0", colors={"suit": (200, 70, 60), "suit2": (200, 70, 60),
                                    "pants": (50, 70, 120), "hair": (40, 30, 20)}),
    variant("Pedestrian_1", height=0.95, width=0.92, bulk=0.92,
            colors={"skin": SKIN_TONES[2], "suit": (235, 200, 70), "suit2": (235, 200, 70),
                    "pants": (60, 60, 60), "hair": (20, 18, 16), "shoes": (200, 200, 200)}),
    variant("Pedestrian_2", height=1.03, bulk=1.1, bare_arms=True,
            colors={"skin": SKIN_TONES[3], "suit": (80, 150, 90), "suit2": (80, 150, 90),
                    "pants": (140, 110, 80), "hair": (150, 110, 60)}),
    variant("Pedestrian_3", height=0.97, width=0.95,
            colors={"skin": SKIN_TONES[1], "suit": (110, 80, 150), "suit2": (110, 80, 150),
                    "pants": (35, 35, 45), "hair": (90, 60, 35), "shoes": (120, 40, 40)}),
    variant("Fighter", bulk=1.1, arms=1.1, bare_arms=True, headband=(200, 30, 30),
            colors={"suit": (240, 240, 235), "suit2": (240, 240, 235), "pants": (240, 240, 235),
                    "belt": (25, 25, 25), "shoes": SKIN_TONES[0], "hair": (25, 20, 18)}),
    variant("EnemyThug", height=1.05, width=1.15, bulk=1.3, arms=1.15, bare_arms=True,
            hair=False, headband=(30, 30, 30),
            colors={"skin": SKIN_TONES[1], "suit": (60, 60, 65), "suit2": (60, 60, 65),
                    "pants": (120, 30, 30), "shoes": (30, 30, 30), "belt": (200, 160, 40)}),
    variant("EnemyNinja", height=0.97, width=0.95, bulk=0.9, mask=True, hair=False,
            colors={"suit": (35, 35, 45), "suit2": (35, 35, 45), "pants": (35, 35, 45),
                    "shoes": (25, 25, 30), "gloves": (35, 35, 45), "belt": (150, 30, 30),
                    "eyes": (240, 220, 200)}),
]


# ---- small vector helpers ----
def add(a, b): return (a[0] + b[0], a[1] + b[1], a[2] + b[2])
def sub(a, b): return (a[0] - b[0], a[1] - b[1], a[2] - b[2])
def mul(a, s): return (a[0] * s, a[1] * s, a[2] * s)
def dot(a, b): return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]
def cross(a, b): return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])
def length(a): return math.sqrt(dot(a, a))
def norm(a):
    n = length(a)
    return mul(a, 1.0 / n) if n > 1e-9 else (0.0, 1.0, 0.0)
def lerp(a, b, t): return add(mul(a, 1 - t), mul(b, t))


def srgb_to_linear(c):
    c = c / 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def rig(p):
    """Rest offsets scaled by the variant: height along y, width across x for the shoulders
    and hips."""
    offsets = {}
    for name, parent, (x, y, z) in BONES + [SOCKET]:
        sx = p["width"] if name in ("LeftShoulder", "RightShoulder", "LeftUpperArm",
                                    "RightUpperArm", "LeftUpperLeg", "RightUpperLeg") else 1.0
        offsets[name] = (x * sx * p["height"], y * p["height"], z * p["height"])
    world = {}
    for name, parent, _ in BONES + [SOCKET]:
        world[name] = add(world[parent], offsets[name]) if parent else offsets[name]
    return offsets, world


class Builder:
    """Collects vertices of the two primitives ("Body" and "Skin")."""

    def __init__(self):
        self.parts = {"Body": ([], []), "Skin": ([], [])}

    def tube(self, material, stations, front=(0.0, 0.0, 1.0), caps=(True, True), v_range=(0, 1),
             color=None, v_of=None):
        """Sweeps a ring through `stations` (position, radius across, radius front-back,
        weights {bone: w}); `color(u, t, position)` gives each vertex's colour."""
        verts, tris = self.parts[material]
        # Fill in rings between stations so no step is longer than RING_STEP.
        rings = []
        for i in range(len(stations) - 1):
            a, b = stations[i], stations[i + 1]
            steps = max(1, int(math.ceil(length(sub(b[0], a[0])) / RING_STEP)))
            for s in range(steps):
                t = s / steps
                rings.append(blend_station(a, b, t))
        rings.append(stations[-1])
        total = sum(length(sub(rings[i + 1][0], rings[i][0])) for i in range(len(rings) - 1))
        along = [0.0]
        for i in range(len(rings) - 1):
            along.append(along[-1] + length(sub(rings[i + 1][0], rings[i][0])))
        frames = []
        for i, r in enumerate(rings):
            prev = rings[max(i - 1, 0)][0]
            nxt = rings[min(i + 1, len(rings) - 1)][0]
            tangent = norm(sub(nxt, prev))
            f = sub(front, mul(tangent, dot(front, tangent)))
            if length(f) < 1e-6:
                f = (0.0, 1.0, 0.0)
            f = norm(f)
            side = norm(cross(tangent, f))
            frames.append((tangent, f, side))

        grid = []  # rows of vertex indices
        # Caps: rings shrinking towards a pole, rounded like half an ellipsoid. A row is
        # (ring, distance towards the pole, ring scale, which end).
        rows = []
        if caps[0]:
            for k in (1, 2):
                ang = k * math.pi / 6  # from near the pole to the equator
                rows.append((0, math.cos(ang), math.sin(ang), -1))
        for i in range(len(rings)):
            rows.append((i, 0.0, 1.0, 0))
        if caps[1]:
            for k in (1, 2):
                ang = k * math.pi / 6
                rows.append((len(rings) - 1, math.sin(ang), math.cos(ang), 1))
        for (i, offset, scale, direction) in rows:
            center, rx, rz, weights = rings[i]
            tangent, f, side = frames[i]
            reach = min(rx, rz) * 0.9
            c = add(center, mul(tangent, direction * offset * reach))
            t = along[i] / total if total > 0 else 0.0
            v = v_of(center[1]) if v_of else v_range[0] + (v_range[1] - v_range[0]) * t
            row = []
            for s in range(SEGMENTS + 1):
                u = s / SEGMENTS
                a = 2 * math.pi * (u - 0.5)
                d = add(mul(f, math.cos(a) * rz * scale), mul(side, math.sin(a) * rx * scale))
                pos = add(c, d)
                col = color(u, t, pos) if color else (255, 255, 255)
                verts.append({"p": pos, "uv": (u, v), "c": col, "w": weights,
                              "key": (id(rings), i, offset, direction, s % SEGMENTS), "center": center})
                row.append(len(verts) - 1)
            grid.append(row)
        for r in range(len(grid) - 1):
            for s in range(SEGMENTS):
                a, b = grid[r][s], grid[r][s + 1]
                c, d = grid[r + 1][s + 1], grid[r + 1][s]
                tris.append((a, b, c))
                tris.append((a, c, d))
        # poles
        for end, row in ((0, grid[0]), (1, grid[-1])):
            if not caps[end]:
                continue
            i = 0 if end == 0 else len(rings) - 1
            center, rx, rz, weights = rings[i]
            tangent = frames[i][0]
            reach = min(rx, rz) * 0.9
            pole = add(center, mul(tangent, (-1 if end == 0 else 1) * reach))
            t = 0.0 if end == 0 else 1.0
            col = color(0.5, t, pole) if color else (255, 255, 255)
            pole_v = v_of(center[1]) if v_of else v_range[end]
            verts.append({"p": pole, "uv": (0.5, pole_v), "c": col, "w": weights,
                          "key": (id(rings), "pole", end), "center": center})
            pi = len(verts) - 1
            for s in range(SEGMENTS):
                tris.append((pi, row[s], row[s + 1]))

    def finish(self):
        """Orients every triangle outwards and welds normals across seams."""
        out = {}
        for material, (verts, tris) in self.parts.items():
            if not tris:
                continue
            oriented = []
            for (a, b, c) in tris:
                pa, pb, pc = verts[a]["p"], verts[b]["p"], verts[c]["p"]
                n = cross(sub(pb, pa), sub(pc, pa))
                centroid = mul(add(add(pa, pb), pc), 1 / 3)
                axis = mul(add(add(verts[a]["center"], verts[b]["center"]), verts[c]["center"]), 1 / 3)
                if dot(n, sub(centroid, axis)) < 0:
                    b, c = c, b
                oriented.append((a, b, c))
            sums = {}
            for (a, b, c) in oriented:
                pa, pb, pc = verts[a]["p"], verts[b]["p"], verts[c]["p"]
                n = cross(sub(pb, pa), sub(pc, pa))
                for k in (a, b, c):
                    key = verts[k]["key"]
                    sums[key] = add(sums.get(key, (0.0, 0.0, 0.0)), n)
            for v in verts:
                v["n"] = norm(sums.get(v["key"], (0.0, 1.0, 0.0)))
            out[material] = (verts, oriented)
        return out


def blend_station(a, b, t):
    pos = lerp(a[0], b[0], t)
    rx = a[1] + (b[1] - a[1]) * t
    rz = a[2] + (b[2] - a[2]) * t
    weights = {}
    for bone, w in a[3].items():
        weights[bone] = weights.get(bone, 0.0) + w * (1 - t)
    for bone, w in b[3].items():
        weights[bone] = weights.get(bone, 0.0) + w * t
    return (pos, rx, rz, {k: v for k, v in weights.items() if v > 1e-6})


def st(pos, rx, rz, *bones):
    """A station; `bones` alternate name and weight."""
    w = {}
    for i in range(0, len(bones), 2):
        w[bones[i]] = bones[i + 1]
    return (pos, rx, rz, w)


def build_body(p):
    _, W = rig(p)
    h, b, C = p["height"], p["bulk"], p["colors"]
    g = Builder()
    sr = h * b  # radius scale

    def solid(col):
        return lambda u, t, pos: col

    # ---- torso: pelvis to shoulders, suit above the belt, pants below
    hips, spine, chest, neck = W["Hips"], W["Spine"], W["Chest"], W["Neck"]
    wid = p["width"]
    # The torso grows slower with bulk than the limbs do, so big builds keep a shape.
    tr = h * (1 + (b - 1) * 0.6) * p["chest"]
    wa = p["waist"]
    # A textured suit covers the torso only; legs and the rest keep plain colours.
    legs_mat = "Skin" if p["texture"] else "Body"
    belt_y = hips[1] + 0.06 * h

    def torso_color(u, t, pos):
        if p["belt"] and abs(pos[1] - belt_y) < 0.025 * h:
            return C["belt"]
        if pos[1] < belt_y:
            return C["pants"]
        side = abs(u - 0.5) > 0.2 and abs(u - 0.5) < 0.3
        return C["suit2"] if side else C["suit"]

    torso = [
        st(add(hips, (0, -0.09 * h, 0)), 0.15 * tr * wa, 0.11 * tr * wa, "Hips", 1.0),
        st(add(hips, (0, 0.0, 0)), 0.165 * tr * wa, 0.115 * tr * wa, "Hips", 1.0),
        st(add(hips, (0, 0.06 * h, 0)), 0.15 * tr * wa, 0.105 * tr * wa, "Hips", 0.5, "Spine", 0.5),
        st(add(spine, (0, 0.06 * h, 0)), 0.14 * tr * wa, 0.10 * tr * wa, "Spine", 1.0),
        st(add(chest, (0, 0.0, 0)), 0.16 * tr, 0.112 * tr, "Spine", 0.4, "Chest", 0.6),
        st(add(chest, (0, 0.10 * h, 0.01)), 0.185 * tr * wid, 0.122 * tr, "Chest", 1.0),
        st(add(chest, (0, 0.17 * h, 0)), 0.19 * tr * wid, 0.105 * tr, "Chest", 1.0),
        st(add(chest, (0, 0.215 * h, 0)), 0.11 * tr * wid, 0.075 * tr, "Chest", 1.0),
    ]
    # The skin textures put the emblem high on the chest and the belt at 62 % down.
    bottom, top = torso[0][0][1], torso[-1][0][1]

    def torso_v(y):
        if y < belt_y:
            return 0.78 - 0.16 * (y - bottom) / (belt_y - bottom)
        return 0.62 - 0.5 * (y - belt_y) / (top - belt_y)

    g.tube("Body", torso, v_of=torso_v, color=torso_color)

    # ---- neck and head
    skin_or_mask = "Body" if p["mask"] else "Skin"
    head_col = C["suit"] if p["mask"] else C["skin"]
    neck_r = 0.05 * h * (1 + (b - 1) * 0.7)
    g.tube(skin_or_mask, [
        st(add(neck, (0, -0.04 * h, 0)), neck_r, neck_r, "Chest", 1.0),
        st(neck, neck_r, neck_r, "Neck", 1.0),
        st(add(W["Head"], (0, 0.03 * h, 0)), neck_r * 0.9, neck_r * 0.9, "Head", 1.0),
    ], caps=(False, False), color=solid(head_col))
    head = W["Head"]
    hs = h * p["head"]
    eye_y = head[1] + 0.115 * hs
    face = p["faceplate"]

    def head_color(u, t, pos):
        front = abs(u - 0.5) < 0.22
        if p["headband"] and abs(pos[1] - (head[1] + 0.17 * hs)) < 0.018 * hs:
            return p["headband"]
        if front and abs(pos[1] - eye_y) < 0.014 * hs and 0.035 * hs < abs(pos[0]) < 0.065 * hs:
            return C["eyes"]
        if face and abs(u - 0.5) < 0.2 and pos[1] < head[1] + 0.16 * hs:
            return face
        if p["hair"] and not p["mask"] and (pos[1] > head[1] + 0.16 * hs or
                                           (not front and pos[1] > head[1] + 0.07 * hs)):
            return C["hair"]
        if p["helmet"] and not face and pos[1] > head[1] + 0.145 * hs:
            return C["gear"]
        return head_col

    head_stations = [
        st(add(head, (0, 0.0, 0.012 * hs)), 0.045 * hs, 0.05 * hs, "Head", 1.0),  # chin
        st(add(head, (0, 0.04 * hs, 0.008 * hs)), 0.07 * hs, 0.08 * hs, "Head", 1.0),
        st(add(head, (0, 0.10 * hs, 0.0)), 0.085 * hs, 0.098 * hs, "Head", 1.0),
        st(add(head, (0, 0.16 * hs, -0.005 * hs)), 0.088 * hs, 0.102 * hs, "Head", 1.0),
        st(add(head, (0, 0.205 * hs, -0.008 * hs)), 0.072 * hs, 0.085 * hs, "Head", 1.0),
    ]
    g.tube("Body" if p["mask"] else "Skin", head_stations, color=head_color)
    # nose
    if not p["mask"] and not face:
        g.tube("Skin", [
            st(add(head, (0, 0.105 * hs, 0.09 * hs)), 0.012 * hs, 0.012 * hs, "Head", 1.0),
            st(add(head, (0, 0.085 * hs, 0.115 * hs)), 0.014 * hs, 0.012 * hs, "Head", 1.0),
        ], front=(0, 1, 0), color=solid(C["skin"]))
    if p["hair"] and not p["mask"]:
        # a little volume over the crown and the back of the head
        g.tube("Skin", [
            st(add(head, (0, 0.15 * hs, -0.012 * hs)), 0.092 * hs, 0.104 * hs, "Head", 1.0),
            st(add(head, (0, 0.2 * hs, -0.014 * hs)), 0.08 * hs, 0.093 * hs, "Head", 1.0),
            st(add(head, (0, 0.228 * hs, -0.016 * hs)), 0.055 * hs, 0.066 * hs, "Head", 1.0),
        ], caps=(False, True), color=solid(C["hair"]))
    if p["helmet"]:
        helmet = [
            st(add(head, (0, 0.13 * hs, -0.005 * hs)), 0.102 * hs, 0.115 * hs, "Head", 1.0),
            st(add(head, (0, 0.19 * hs, -0.008 * hs)), 0.098 * hs, 0.11 * hs, "Head", 1.0),
            st(add(head, (0, 0.235 * hs, -0.01 * hs)), 0.07 * hs, 0.082 * hs, "Head", 1.0),
        ]
        g.tube("Skin", helmet, caps=(False, True), color=solid(C["gear"]))
    if p["vest"]:
        vest = [
            st(add(spine, (0, 0.02 * h, 0)), 0.155 * sr * wid, 0.125 * sr, "Spine", 1.0),
            st(add(chest, (0, 0.02 * h, 0)), 0.175 * sr * wid, 0.135 * sr, "Spine", 0.3, "Chest", 0.7),
            st(add(chest, (0, 0.14 * h, 0.01)), 0.19 * sr * wid, 0.14 * sr, "Chest", 1.0),
            st(add(chest, (0, 0.185 * h, 0)), 0.15 * sr * wid, 0.1 * sr, "Chest", 1.0),
        ]
        g.tube("Skin", vest, caps=(False, False), color=solid(C["gear"]))

    # ---- arms: shoulder to wrist, then a hand
    for side in ("Left", "Right"):
        sx = 1 if side == "Left" else -1
        sh, ua, la, hand = (W[side + n] for n in ("Shoulder", "UpperArm", "LowerArm", "Hand"))
        ar = h * b * p["arms"]
        arm_mat = "Skin" if p["bare_arms"] else "Body"
        sleeve_end = 0.35  # share of the arm the sleeve covers when the arms are bare

        def arm_color(u, t, pos, arm_mat=arm_mat):
            if p["bare_arms"]:
                return C["suit"] if t < sleeve_end else C["skin"]
            if C["suit2"] != C["suit"] and t > 0.55:
                return C["suit2"]
            return C["suit"]

        mid_u = lerp(ua, la, 0.5)
        mid_l = lerp(la, hand, 0.5)
        stations = [
            st(add(sh, (0.02 * sx * h, -0.01 * h, 0)), 0.06 * ar, 0.055 * ar, side + "Shoulder", 1.0),
            st(ua, 0.058 * ar, 0.056 * ar, side + "Shoulder", 0.3, side + "UpperArm", 0.7),
            st(lerp(ua, la, 0.25), 0.056 * ar, 0.054 * ar, side + "UpperArm", 1.0),
            st(mid_u, 0.052 * ar, 0.05 * ar, side + "UpperArm", 1.0),
            st(lerp(ua, la, 0.85), 0.045 * ar, 0.044 * ar, side + "UpperArm", 1.0),
            st(la, 0.042 * ar, 0.042 * ar, side + "UpperArm", 0.5, side + "LowerArm", 0.5),
            st(lerp(la, hand, 0.15), 0.043 * ar, 0.041 * ar, side + "LowerArm", 1.0),
            st(mid_l, 0.04 * ar, 0.036 * ar, side + "LowerArm", 1.0),
            st(lerp(la, hand, 0.9), 0.032 * ar, 0.028 * ar, side + "LowerArm", 1.0),
            st(hand, 0.03 * ar, 0.026 * ar, side + "LowerArm", 0.5, side + "Hand", 0.5),
        ]
        if p["bare_arms"]:
            g.tube("Body", stations[:4], caps=(True, False), v_range=(0.1, 0.4),
                   color=solid(C["suit"]))
            scale = 1.0 + 0.03 / max(ar, 0.01)
            g.tube("Skin", [(s[0], s[1] * (1.0 if i else scale), s[2] * (1.0 if i else scale), s[3])
                            for i, s in enumerate(stations[3:])], caps=(False, False),
                   color=solid(C["skin"]))
        else:
            g.tube(arm_mat, stations, caps=(True, False), v_range=(0.1, 0.9), color=arm_color)
        glove = C["gloves"] or C["skin"]
        hand_mat = "Body" if C["gloves"] else "Skin"
        hr = h * (1 + (p["arms"] * b - 1) * 0.6)
        g.tube(hand_mat, [
            st(add(hand, (0, 0.025 * h, 0)), 0.028 * hr, 0.02 * hr, side + "LowerArm", 0.5,
               side + "Hand", 0.5),
            st(add(hand, (0, -0.01 * h, 0)), 0.034 * hr, 0.022 * hr, side + "Hand", 1.0),
            st(add(hand, (0.004 * sx * h, -0.06 * h, 0)), 0.042 * hr, 0.022 * hr, side + "Hand", 1.0),
            st(add(hand, (0.006 * sx * h, -0.12 * h, 0.005 * h)), 0.036 * hr, 0.018 * hr,
               side + "Hand", 1.0),
        ], front=(1, 0, 0), caps=(False, True), color=solid(glove))
        # thumb, towards the front
        g.tube(hand_mat, [
            st(add(hand, (-0.005 * sx * h, -0.03 * h, 0.02 * h)), 0.012 * hr, 0.012 * hr,
               side + "Hand", 1.0),
            st(add(hand, (-0.01 * sx * h, -0.075 * h, 0.035 * h)), 0.011 * hr, 0.011 * hr,
               side + "Hand", 1.0),
        ], front=(1, 0, 0), caps=(False, True), color=solid(glove))

    # ---- legs: hip to ankle, then a foot
    for side in ("Left", "Right"):
        ul, ll, foot, toes = (W[side + n] for n in ("UpperLeg", "LowerLeg", "Foot", "Toes"))
        lr = h * b
        boot_from = 0.78

        def leg_color(u, t, pos):
            return C["shoes"] if t > boot_from else C["pants"]

        g.tube(legs_mat, [
            st(add(ul, (0, 0.05 * h, 0)), 0.09 * lr, 0.09 * lr, "Hips", 1.0),
            st(ul, 0.088 * lr, 0.088 * lr, "Hips", 0.35, side + "UpperLeg", 0.65),
            st(lerp(ul, ll, 0.25), 0.082 * lr, 0.08 * lr, side + "UpperLeg", 1.0),
            st(lerp(ul, ll, 0.6), 0.07 * lr, 0.068 * lr, side + "UpperLeg", 1.0),
            st(lerp(ul, ll, 0.88), 0.058 * lr, 0.058 * lr, side + "UpperLeg", 1.0),
            st(ll, 0.056 * lr, 0.058 * lr, side + "UpperLeg", 0.5, side + "LowerLeg", 0.5),
            st(lerp(ll, foot, 0.12), 0.056 * lr, 0.058 * lr, side + "LowerLeg", 1.0),
            st(lerp(ll, foot, 0.4), 0.058 * lr, 0.062 * lr, side + "LowerLeg", 1.0),
            st(lerp(ll, foot, 0.85), 0.042 * lr, 0.044 * lr, side + "LowerLeg", 1.0),
            st(foot, 0.042 * lr, 0.046 * lr, side + "LowerLeg", 0.5, side + "Foot", 0.5),
        ], caps=(True, False), v_range=(0.5, 1.0), color=leg_color)
        fr = h * (1 + (b - 1) * 0.5)
        g.tube(legs_mat, [
            st((foot[0], foot[1] - 0.045 * h, foot[2] - 0.06 * h), 0.04 * fr, 0.035 * fr,
               side + "Foot", 1.0),
            st((foot[0], foot[1] - 0.04 * h, foot[2] + 0.0 * h), 0.046 * fr, 0.05 * fr,
               side + "Foot", 1.0),
            st((foot[0], foot[1] - 0.05 * h, foot[2] + 0.07 * h), 0.048 * fr, 0.035 * fr,
               side + "Foot", 1.0),
            st((toes[0], foot[1] - 0.055 * h, toes[2]), 0.047 * fr, 0.028 * fr,
               side + "Foot", 0.5, side + "Toes", 0.5),
            st((toes[0], foot[1] - 0.058 * h, toes[2] + 0.06 * h), 0.04 * fr, 0.022 * fr,
               side + "Toes", 1.0),
        ], front=(0, 1, 0), color=solid(C["shoes"]))
    return g.finish()


# ---- glTF writing ----
class Buffer:
    def __init__(self):
        self.data = bytearray()
        self.views = []
        self.accessors = []

    def add(self, fmt_char, values, comps, gl_type, kind, target=None, normalized=False,
            minmax=False):
        while len(self.data) % 4:
            self.data.append(0)
        offset = len(self.data)
        flat = [x for v in values for x in (v if isinstance(v, (tuple, list)) else (v,))]
        packed = struct.pack("<%d%s" % (len(flat), fmt_char), *flat)
        self.data += packed
        view = {"buffer": 0, "byteOffset": offset, "byteLength": len(packed)}
        if target:
            view["target"] = target
        self.views.append(view)
        acc = {"bufferView": len(self.views) - 1, "componentType": gl_type,
               "count": len(values), "type": kind}
        if normalized:
            acc["normalized"] = True
        if minmax:
            back = struct.unpack("<%d%s" % (len(flat), fmt_char), packed)
            acc["min"] = [min(back[i::comps]) for i in range(comps)]
            acc["max"] = [max(back[i::comps]) for i in range(comps)]
        self.accessors.append(acc)
        return len(self.accessors) - 1


def quantize_weights(weights):
    """Up to four (joint, weight) pairs with byte weights summing to 255."""
    items = sorted(weights.items(), key=lambda kv: (-kv[1], JOINT[kv[0]]))[:4]
    total = sum(w for _, w in items)
    q = [int(round(w / total * 255)) for _, w in items]
    q[0] += 255 - sum(q)
    joints = [JOINT[n] for n, _ in items]
    while len(joints) < 4:
        joints.append(0)
        q.append(0)
    return joints, q


def write_model(p, folder):
    offsets, world = rig(p)
    parts = build_body(p)
    buf = Buffer()
    primitives = []
    materials = []
    images, textures, samplers = [], [], []
    for material in ("Body", "Skin"):
        if material not in parts:
            continue
        verts, tris = parts[material]
        r5 = lambda x: round(x, 5)
        pos = [tuple(r5(c) for c in v["p"]) for v in verts]
        nrm = [norm(v["n"]) for v in verts]
        uv = [(r5(v["uv"][0]), r5(v["uv"][1])) for v in verts]
        col = [tuple(int(round(srgb_to_linear(c) * 255)) for c in v["c"]) + (255,) for v in verts]
        jw = [quantize_weights(v["w"]) for v in verts]
        attributes = {
            "POSITION": buf.add("f", pos, 3, 5126, "VEC3", 34962, minmax=True),
            "NORMAL": buf.add("f", nrm, 3, 5126, "VEC3", 34962),
            "TEXCOORD_0": buf.add("f", uv, 2, 5126, "VEC2", 34962),
            "COLOR_0": buf.add("B", col, 4, 5121, "VEC4", 34962, normalized=True),
            "JOINTS_0": buf.add("B", [j for j, _ in jw], 4, 5121, "VEC4", 34962),
            "WEIGHTS_0": buf.add("B", [w for _, w in jw], 4, 5121, "VEC4", 34962,
                                 normalized=True),
        }
        indices = buf.add("H", [i for t in tris for i in t], 1, 5123, "SCALAR", 34963)
        mat = {"name": material,
               "pbrMetallicRoughness": {"baseColorFactor": [1.0, 1.0, 1.0, 1.0],
                                        "metallicFactor": 0.0, "roughnessFactor": 0.6}}
        if material == "Body" and p["texture"]:
            if not samplers:
                samplers.append({"magFilter": 9729, "minFilter": 9729})
            images.append({"uri": p["texture"]})
            textures.append({"source": len(images) - 1, "sampler": 0})
            mat["pbrMetallicRoughness"]["baseColorTexture"] = {"index": len(textures) - 1}
        materials.append(mat)
        primitives.append({"attributes": attributes, "indices": indices,
                           "material": len(materials) - 1})

    # nodes: 0 root, 1 Body, then the bones, then the socket
    nodes = [{"name": p["name"], "children": [1, 2]}, {"name": "Body", "mesh": 0, "skin": 0}]
    index = {}
    for name, _, _ in BONES + [SOCKET]:
        index[name] = len(nodes)
        nodes.append({"name": name})
    for name, parent, _ in BONES + [SOCKET]:
        o = offsets[name]
        node = nodes[index[name]]
        node["translation"] = [round(o[0], 5), round(o[1], 5), round(o[2], 5)]
        if parent:
            nodes[index[parent]].setdefault("children", []).append(index[name])
    ibm = []
    for name, _, _ in BONES:
        x, y, z = world[name]
        # the bind pose has no rotation: the inverse is a translation back
        ibm.append((1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -round(x, 5), -round(y, 5), -round(z, 5), 1))
    # rounding each offset and summing in float32 is what readers do: recompute from nodes
    ibm_acc = buf.add("f", ibm_from_nodes(nodes, index), 16, 5126, "MAT4")
    skin = {"name": p["name"] + "Rig", "joints": [index[n] for n, _, _ in BONES],
            "inverseBindMatrices": ibm_acc, "skeleton": index["Hips"]}
    while len(buf.data) % 4:
        buf.data.append(0)
    doc = {
        "asset": {"version": "2.0", "generator": "Hero City tools/make-models.py"},
        "scene": 0,
        "scenes": [{"name": p["name"], "nodes": [0]}],
        "nodes": nodes,
        "meshes": [{"name": p["name"] + "Body", "primitives": primitives}],
        "skins": [skin],
        "materials": materials,
        "buffers": [{"byteLength": len(buf.data), "uri": p["name"] + ".bin"}],
        "bufferViews": buf.views,
        "accessors": buf.accessors,
    }
    if images:
        doc["images"] = images
        doc["textures"] = textures
        doc["samplers"] = samplers
    with open(os.path.join(folder, p["name"] + ".bin"), "wb") as f:
        f.write(bytes(buf.data))
    path = os.path.join(folder, p["name"] + ".gltf")
    with open(path, "w", newline="\n") as f:
        json.dump(doc, f, indent=1, separators=(",", ": "))
        f.write("\n")
    return path


def ibm_from_nodes(nodes, index):
    """Inverse bind matrices from the written (rounded) node offsets, in float32 sums."""
    def f32(x):
        return struct.unpack("<f", struct.pack("<f", x))[0]
    world = {}
    for name, parent, _ in BONES:
        t = nodes[index[name]]["translation"]
        base = world[parent] if parent else (0.0, 0.0, 0.0)
        world[name] = tuple(f32(base[k] + f32(t[k])) for k in range(3))
    out = []
    for name, _, _ in BONES:
        x, y, z = world[name]
        out.append((1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, -x, -y, -z, 1.0))
    return out


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "models")
    os.makedirs(folder, exist_ok=True)
    for p in VARIANTS:
        path = write_model(p, folder)
        print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
