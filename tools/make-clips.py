#!/usr/bin/env python3
"""Writes the game's animation clips (assets/anim/clips/) and animator controllers
(assets/anim/*.json) from the key-pose tables below, the characters' templates that put a
model of tools/make-models.py and its controller together (assets/templates/Characters/), and
the test scene AnimTest (assets/scenes/AnimTest.json). Deterministic: running it again gives the
same files byte for byte.

Rig conventions (the humanoid rig of tools/make-models.py as the game loads it: Y up, the
character faces +Z, its left side is -X, arms hang in the rest pose, every rest rotation is the
identity). The tables below are written as if the arms stood out sideways (a T-pose), which
makes arm angles easy to read; arm_to_rest() turns them into rotations from the hanging rest
pose when the files are written. Angles are Euler degrees [x, y, z] (applied Z, then X, then Y):
  legs:  UpperLeg x < 0 swings the leg forward; LowerLeg x > 0 bends the knee;
         Foot x < 0 lifts the toes.
  arms:  UpperArm z = +75 (left) / -75 (right) lets the arm hang; x < 0 then swings it
         forward (x = -90: straight ahead); LowerArm y > 0 (left) / y < 0 (right) bends
         the elbow forward.
  body:  Spine/Chest x > 0 leans forward, y > 0 turns toward the right hand; Head x > 0
         nods down. Hips carry the height (offsets from the rest height) and, in root-motion
         clips, the ground path.
Poses name the bones they change from STAND; "Left*" keys mirror to "Right*" with mirror().
"""
import json
import math
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "anim")

STAND = {
    "LeftUpperArm": [0, 0, 75], "RightUpperArm": [0, 0, -75],
    "LeftLowerArm": [0, 12, 0], "RightLowerArm": [0, -12, 0],
}
HIP_Y = 0.0  # hips keys are offsets from the rig's rest height


def mirror(pose):
    """The pose with left and right swapped (a step with the other foot)."""
    out = {}
    for bone, (x, y, z) in pose.items():
        if bone.startswith("Left"):
            other = "Right" + bone[4:]
        elif bone.startswith("Right"):
            other = "Left" + bone[5:]
        else:
            other = bone
            y, z = -y, -z
        if other != bone:
            y, z = -y, -z
        out[other] = [x, y, z]
    return out


def pose(**bones):
    """STAND changed by the named bones."""
    p = {k: list(v) for k, v in STAND.items()}
    for bone, angles in bones.items():
        p[bone] = list(angles)
    return p


def both(bone, left, **rest):
    """A bone pair set symmetrically from the left side's angles."""
    x, y, z = left
    rest["Left" + bone] = [x, y, z]
    rest["Right" + bone] = [x, -y, -z]
    return rest


def quat_mul(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return (aw * bw - ax * bx - ay * by - az * bz, aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx, aw * bz + ax * by - ay * bx + az * bw)


def axis_angle(axis, degrees):
    h = math.radians(degrees) / 2
    return (math.cos(h),) + tuple(a * math.sin(h) for a in axis)


def euler_quat(x, y, z):
    """The engine's Euler order: Z first, then X, then Y."""
    return quat_mul(axis_angle((0, 1, 0), y),
                    quat_mul(axis_angle((1, 0, 0), x), axis_angle((0, 0, 1), z)))


# The turn from an arm held out sideways to the hanging rest pose, per side.
HANG = {"Left": axis_angle((0, 0, 1), 90), "Right": axis_angle((0, 0, 1), -90)}
ARM_CHAIN = ("UpperArm", "LowerArm", "Hand")


def arm_to_rest(bone, q):
    """A rotation written for the sideways arm, as a rotation from the hanging rest pose: the
    upper arm undoes the hang after its own turn; the bones below see the hang as a change of
    axes."""
    for side in ("Left", "Right"):
        if bone.startswith(side) and bone[len(side):] in ARM_CHAIN:
            h = HANG[side]
            hinv = (h[0], -h[1], -h[2], -h[3])
            if bone.endswith("UpperArm"):
                return quat_mul(q, hinv)
            return quat_mul(h, quat_mul(q, hinv))
    return None


class Clip:
    def __init__(self, length, loop, keys, hips=None, events=(), root=None):
        self.length = length
        self.loop = loop
        self.keys = keys            # [(time, pose)]
        self.hips = hips or []      # [(time, [x, y, z])]
        self.events = list(events)  # [(time, method, arg)]
        self.root = root

    def with_events(self, *events):
        return Clip(self.length, self.loop, self.keys, self.hips, events, self.root)

    def to_json(self):
        bones = sorted({b for _, p in self.keys for b in p})
        tracks = {}
        for b in bones:
            rot = []
            for t, p in self.keys:
                v = p.get(b, STAND.get(b, [0, 0, 0]))
                q = arm_to_rest(b, euler_quat(*v))
                if q is None:
                    rot.append([round(t, 4)] + [round(float(a), 2) for a in v])
                else:
                    w, x, y, z = q
                    rot.append([round(t, 4), round(x, 5), round(y, 5), round(z, 5),
                                round(w, 5)])
            tracks[b] = {"rotation": rot}
        hips = self.hips or [(0, [0, HIP_Y, 0])]
        tracks.setdefault("Hips", {})["position"] = [
            [round(t, 4)] + [round(float(a), 4) for a in p] for t, p in hips]
        out = {"length": self.length, "loop": self.loop, "relativePositions": True,
               "tracks": tracks}
        if self.events:
            evs = []
            for t, method, arg in self.events:
                e = {"time": round(t, 4), "method": method}
                if isinstance(arg, bool) or arg is None:
                    pass
                elif isinstance(arg, int):
                    e["int"] = arg
                elif isinstance(arg, float):
                    e["float"] = arg
                else:
                    e["string"] = arg
                evs.append(e)
            out["events"] = evs
        return out


def halfway(a, b):
    """The pose halfway between two poses (angle by angle)."""
    return {k: [(x + y) / 2 for x, y in zip(a.get(k, STAND.get(k, [0, 0, 0])),
                                             b.get(k, STAND.get(k, [0, 0, 0])))]
            for k in sorted(set(a) | set(b))}


def cycle(length, a, b=None, bob=0.0, lift=0.0, travel=0.0, knee=35, thigh=-5):
    """A two-step loop: contact A, passing, contact B (mirror of A), passing, back to A. At the
    passing pose the body and arms are halfway between the contacts and the swinging leg tucks
    its knee (`knee`, `thigh` degrees) while the standing one is straight."""
    half = length / 2
    passing = halfway(a, mirror(a))
    passing.update({"LeftUpperLeg": [thigh, 0, 0], "RightUpperLeg": [5, 0, 0],
                    "LeftLowerLeg": [knee, 0, 0], "RightLowerLeg": [5, 0, 0],
                    "LeftFoot": [10, 0, 0], "RightFoot": [0, 0, 0]})
    keys = [(0, a), (half / 2, passing), (half, mirror(a)), (half * 1.5, mirror(passing)),
            (length, a)]
    hips = [(0, [0, HIP_Y - bob, 0]), (half / 2, [0, HIP_Y + lift, travel * 0.25]),
            (half, [0, HIP_Y - bob, travel * 0.5]), (half * 1.5, [0, HIP_Y + lift, travel * 0.75]),
            (length, [0, HIP_Y - bob, travel])]
    return Clip(length, True, keys, hips)


# --- key poses ----------------------------------------------------------------------------

IDLE_A = pose(Spine=[2, 0, 0], Chest=[1, 0, 0], Head=[-2, 0, 0],
              LeftUpperArm=[0, 0, 72], RightUpperArm=[0, 0, -72])
IDLE_B = pose(Spine=[4, 0, 0], Chest=[3, 0, 0], Head=[1, 0, 0],
              LeftUpperArm=[-3, 0, 70], RightUpperArm=[-3, 0, -70],
              LeftLowerArm=[0, 18, 0], RightLowerArm=[0, -18, 0])
WALK_CONTACT = pose(LeftUpperLeg=[-28, 0, 0], RightUpperLeg=[18, 0, 0], LeftLowerLeg=[4, 0, 0],
                    RightLowerLeg=[22, 0, 0], LeftFoot=[-12, 0, 0], Spine=[3, 6, 0],
                    Chest=[0, 4, 0], LeftUpperArm=[22, 0, 76], RightUpperArm=[-24, 0, -76],
                    RightLowerArm=[0, -28, 0], LeftLowerArm=[0, 10, 0])
RUN_CONTACT = pose(LeftUpperLeg=[-45, 0, 0], RightUpperLeg=[30, 0, 0], LeftLowerLeg=[15, 0, 0],
                   RightLowerLeg=[70, 0, 0], LeftFoot=[-10, 0, 0], Spine=[18, 10, 0],
                   Chest=[4, 6, 0], Head=[-8, 0, 0], LeftUpperArm=[45, 0, 70],
                   RightUpperArm=[-50, 0, -70], LeftLowerArm=[0, 60, 0], RightLowerArm=[0, -95, 0])
GUARD = pose(**both("UpperLeg", [-20, 0, 4]), **both("LowerLeg", [40, 0, 0]),
             **both("Foot", [-20, 0, 0]), Spine=[10, 15, 0], Chest=[4, 5, 0], Head=[-6, -10, 0],
             LeftUpperArm=[-55, 0, 60], RightUpperArm=[-40, 0, -62],
             LeftLowerArm=[0, 115, 0], RightLowerArm=[0, -125, 0])
HOLD_OVERHEAD = pose(LeftUpperArm=[-165, 0, 85], RightUpperArm=[-165, 0, -85],
                     LeftLowerArm=[0, 25, 0], RightLowerArm=[0, -25, 0], Spine=[-6, 0, 0],
                     Head=[-10, 0, 0])
GUARD_HIPS = [(0, [0, HIP_Y - 0.05, 0])]  # the guard's bent knees lower the hips this far
CROUCH = pose(**both("UpperLeg", [-70, 0, 8]), **both("LowerLeg", [110, 0, 0]),
              **both("Foot", [-30, 0, 0]), Spine=[30, 0, 0], Chest=[10, 0, 0], Head=[-20, 0, 0])


def jab(side_sign, wind, hit, recover, reach=-88):
    """A straight punch: chamber and twist away (anticipation), drive the fist out with the
    body (hit), overshoot, then settle back to guard (follow-through)."""
    arm, fore = ("RightUpperArm", "RightLowerArm") if side_sign > 0 else ("LeftUpperArm",
                                                                           "LeftLowerArm")
    z = -70 if side_sign > 0 else 70
    bend = -130 if side_sign > 0 else 130
    chamber = dict(GUARD)
    chamber.update({arm: [-30, 0, z], fore: [0, bend, 0], "Spine": [8, 28 * side_sign, 0],
                    "Chest": [2, 12 * side_sign, 0]})
    strike = dict(GUARD)
    strike.update({arm: [reach, 0, z * 1.2], fore: [0, bend * 0.05, 0],
                   "Spine": [14, -30 * side_sign, 0], "Chest": [6, -14 * side_sign, 0],
                   "Head": [-4, 10 * side_sign, 0]})
    over = dict(strike)
    over.update({"Spine": [16, -36 * side_sign, 0]})
    return [(0, GUARD), (wind, chamber), (hit, strike), (hit + 0.06, over), (recover, GUARD)]


def kick(wind, hit, recover):
    chamber = dict(GUARD)
    chamber.update({"RightUpperLeg": [-70, 0, 0], "RightLowerLeg": [110, 0, 0],
                    "Spine": [-4, -20, 0], "LeftLowerLeg": [25, 0, 0]})
    strike = dict(GUARD)
    strike.update({"RightUpperLeg": [-95, 0, 0], "RightLowerLeg": [5, 0, 0],
                   "RightFoot": [20, 0, 0], "Spine": [-14, 10, 0], "LeftLowerLeg": [15, 0, 0]})
    return [(0, GUARD), (wind, chamber), (hit, strike), (hit + 0.08, strike), (recover, GUARD)]


def smash(wind, hit, recover):
    """Both fists raised high, then slammed to the ground with a crouch."""
    up = pose(LeftUpperArm=[-170, 0, 85], RightUpperArm=[-170, 0, -85],
              LeftLowerArm=[0, 40, 0], RightLowerArm=[0, -40, 0], Spine=[-15, 0, 0],
              Head=[-15, 0, 0], **both("LowerLeg", [15, 0, 0]))
    down = dict(CROUCH)
    down.update({"LeftUpperArm": [-40, 0, 80], "RightUpperArm": [-40, 0, -80], "Spine": [45, 0, 0]})
    return ([(0, GUARD), (wind, up), (hit, down), (hit + 0.15, down), (recover, GUARD)],
            [(0, [0, HIP_Y, 0]), (wind, [0, HIP_Y + 0.08, 0]), (hit, [0, HIP_Y - 0.35, 0]),
             (hit + 0.15, [0, HIP_Y - 0.35, 0]), (recover, [0, HIP_Y, 0])])


# --- the shared motions ----------------------------------------------------------------------

def motions():
    m = {}
    m["Idle"] = Clip(2.4, True, [(0, IDLE_A), (1.2, IDLE_B), (2.4, IDLE_A)],
                     [(0, [0, HIP_Y, 0]), (1.2, [0, HIP_Y - 0.015, 0]), (2.4, [0, HIP_Y, 0])])
    # The bounce bends the knees as far as the hips sink, so the feet stay planted.
    bounce = dict(GUARD, Spine=[13, 15, 0], **both("UpperLeg", [-24, 0, 4]),
                  **both("LowerLeg", [48, 0, 0]), **both("Foot", [-24, 0, 0]))
    m["FightIdle"] = Clip(1.0, True, [(0, GUARD), (0.5, bounce), (1.0, GUARD)],
                          [(0, [0, HIP_Y - 0.05, 0]), (0.5, [0, HIP_Y - 0.07, 0]),
                           (1.0, [0, HIP_Y - 0.05, 0])])
    m["Walk"] = cycle(1.1, WALK_CONTACT, None, bob=0.02, lift=0.02)
    m["Run"] = cycle(0.66, RUN_CONTACT, bob=0.06, lift=0.05, knee=105, thigh=-40)
    m["RunForward"] = cycle(0.66, RUN_CONTACT, bob=0.06, lift=0.05, travel=3.3, knee=105,
                            thigh=-40)
    walk_circle = cycle(1.1, WALK_CONTACT, None, bob=0.02, lift=0.02, travel=1.4)
    # A gentle left turn along the way: thirty degrees per loop walks a circle in twelve.
    walk_circle.keys = [(t, dict(p, Hips=[0, -30 * t / 1.1, 0])) for t, p in walk_circle.keys]
    m["WalkCircle"] = walk_circle
    hold_walk = cycle(1.2, dict(WALK_CONTACT, **{k: v for k, v in HOLD_OVERHEAD.items()}), None,
                      bob=0.04, lift=0.01)
    m["HoldWalk"] = hold_walk
    m["HoldIdle"] = Clip(2.0, True, [(0, HOLD_OVERHEAD),
                                     (1.0, dict(HOLD_OVERHEAD, Spine=[-3, 0, 0])),
                                     (2.0, HOLD_OVERHEAD)])
    m["Punch1"] = Clip(0.7, False, jab(1, 0.12, 0.22, 0.7), GUARD_HIPS)
    m["Punch2"] = Clip(0.7, False, jab(-1, 0.12, 0.22, 0.7), GUARD_HIPS)
    m["Punch3"] = Clip(0.9, False, kick(0.2, 0.34, 0.9), GUARD_HIPS)
    keys, hips = smash(0.35, 0.55, 1.3)
    m["Smash"] = Clip(1.3, False, keys, hips)
    lift_keys = [(0, GUARD), (0.25, dict(CROUCH, LeftUpperArm=[-60, 0, 85],
                                         RightUpperArm=[-60, 0, -85])),
                 (0.55, dict(CROUCH, LeftUpperArm=[-70, 0, 85], RightUpperArm=[-70, 0, -85])),
                 (0.95, HOLD_OVERHEAD), (1.2, HOLD_OVERHEAD)]
    m["PickUp"] = Clip(1.2, False, lift_keys,
                       [(0, [0, HIP_Y, 0]), (0.25, [0, HIP_Y - 0.4, 0]), (0.55, [0, HIP_Y - 0.4, 0]),
                        (0.95, [0, HIP_Y, 0]), (1.2, [0, HIP_Y, 0])])
    throw_back = dict(HOLD_OVERHEAD, Spine=[-25, 0, 0], LeftUpperArm=[-190, 0, 85],
                      RightUpperArm=[-190, 0, -85], LeftLowerArm=[0, 60, 0],
                      RightLowerArm=[0, -60, 0])
    throw_out = pose(Spine=[35, 0, 0], Chest=[10, 0, 0], LeftUpperArm=[-70, 0, 85],
                     RightUpperArm=[-70, 0, -85], LeftUpperLeg=[-30, 0, 0],
                     LeftLowerLeg=[30, 0, 0])
    m["Throw"] = Clip(1.0, False, [(0, HOLD_OVERHEAD), (0.3, throw_back), (0.45, throw_out),
                                   (0.6, throw_out), (1.0, IDLE_A)])
    charge = pose(LeftUpperArm=[-155, 0, 85], RightUpperArm=[-155, 0, -85],
                  LeftLowerArm=[0, 20, 0], RightLowerArm=[0, -20, 0], Spine=[-12, 0, 0])
    release = pose(LeftUpperArm=[-90, 0, 85], RightUpperArm=[-90, 0, -85], Spine=[20, 0, 0],
                   LeftUpperLeg=[-25, 0, 0], LeftLowerLeg=[25, 0, 0])
    m["EnergyBall"] = Clip(1.6, False, [(0, IDLE_A), (0.6, charge), (0.9, charge),
                                        (1.05, release), (1.6, IDLE_A)])
    flex = pose(LeftUpperArm=[0, 0, 20], RightUpperArm=[0, 0, -20],
                LeftLowerArm=[0, 120, 0], RightLowerArm=[0, -120, 0],
                Spine=[-8, 0, 0], Head=[-20, 0, 0], **both("UpperLeg", [0, 0, 12]))
    m["PowerUp"] = Clip(1.5, False, [(0, IDLE_A), (0.35, CROUCH), (0.8, flex), (1.2, flex),
                                     (1.5, IDLE_A)],
                        [(0, [0, HIP_Y, 0]), (0.35, [0, HIP_Y - 0.35, 0]),
                         (0.8, [0, HIP_Y, 0]), (1.5, [0, HIP_Y, 0])])
    air = pose(**both("UpperLeg", [-35, 0, 0]), **both("LowerLeg", [70, 0, 0]),
               LeftUpperArm=[-30, 0, 110], RightUpperArm=[-30, 0, -110])
    m["Jump"] = Clip(0.9, False, [(0, IDLE_A), (0.2, CROUCH), (0.35, air), (0.9, air)],
                     [(0, [0, HIP_Y, 0]), (0.2, [0, HIP_Y - 0.3, 0]), (0.35, [0, HIP_Y, 0])])
    m["Land"] = Clip(0.8, False, [(0, air), (0.12, CROUCH), (0.35, CROUCH), (0.8, IDLE_A)],
                     [(0, [0, HIP_Y, 0]), (0.12, [0, HIP_Y - 0.4, 0]), (0.35, [0, HIP_Y - 0.4, 0]),
                      (0.8, [0, HIP_Y, 0])])
    hover = pose(**both("UpperLeg", [-8, 0, 3]), **both("LowerLeg", [25, 0, 0]),
                 **both("Foot", [25, 0, 0]), LeftUpperArm=[10, 0, 55], RightUpperArm=[10, 0, -55],
                 Spine=[-3, 0, 0])
    m["FlyIdle"] = Clip(2.0, True, [(0, hover), (1.0, dict(hover, Spine=[-6, 0, 0])),
                                    (2.0, hover)],
                        [(0, [0, HIP_Y, 0]), (1.0, [0, HIP_Y + 0.06, 0]), (2.0, [0, HIP_Y, 0])])
    superman = pose(Hips=[70, 0, 0], Spine=[-20, 0, 0], Head=[-40, 0, 0],
                    LeftUpperArm=[30, 0, 80], RightUpperArm=[30, 0, -80],
                    **both("Foot", [40, 0, 0]), LeftLowerLeg=[10, 0, 0], RightLowerLeg=[20, 0, 0])
    m["FlyForward"] = Clip(1.2, True, [(0, superman),
                                       (0.6, dict(superman, LeftLowerLeg=[22, 0, 0],
                                                  RightLowerLeg=[8, 0, 0])),
                                       (1.2, superman)])
    climb_a = pose(LeftUpperArm=[-160, 0, 85], RightUpperArm=[-110, 0, -85],
                   LeftLowerArm=[0, 30, 0], RightLowerArm=[0, -70, 0],
                   LeftUpperLeg=[-60, 0, 10], LeftLowerLeg=[90, 0, 0],
                   RightUpperLeg=[-20, 0, 10], RightLowerLeg=[50, 0, 0], Spine=[8, 0, 0])
    m["Climb"] = Clip(1.2, True, [(0, climb_a), (0.6, mirror(climb_a)), (1.2, climb_a)])
    # The chest turns the right shoulder forward; the arms turn back by as much, so the gun
    # points where the character faces.
    aim = pose(RightUpperArm=[-88, 35, -85], RightLowerArm=[0, -10, 0],
               LeftUpperArm=[-70, 20, 80], LeftLowerArm=[0, 45, 0], Spine=[5, -25, 0],
               Chest=[0, -10, 0], Head=[0, 30, 0], **both("UpperLeg", [-5, 0, 6]),
               **both("LowerLeg", [12, 0, 0]))
    m["Aim"] = Clip(1.5, True, [(0, aim), (0.75, dict(aim, Spine=[7, -25, 0])), (1.5, aim)])
    kick_back = dict(aim, RightUpperArm=[-105, 35, -85], Spine=[-2, -25, 0], Head=[-6, 30, 0])
    m["Shoot"] = Clip(0.4, True, [(0, aim), (0.05, kick_back), (0.2, aim), (0.4, aim)])
    flinch = pose(Spine=[-25, 15, 0], Chest=[-10, 5, 0], Head=[-30, -15, 0],
                  LeftUpperArm=[-30, 0, 90], RightUpperArm=[-10, 0, -100],
                  LeftLowerArm=[0, 60, 0], RightLowerArm=[0, -40, 0])
    m["Hit"] = Clip(0.6, False, [(0, IDLE_A), (0.08, flinch), (0.25, flinch), (0.6, IDLE_A)],
                    [(0, [0, HIP_Y, 0]), (0.08, [0, HIP_Y - 0.03, -0.08]),
                     (0.6, [0, HIP_Y, 0])])
    m["GuardHit"] = Clip(0.6, False, [(0, GUARD), (0.08, flinch), (0.25, flinch), (0.6, GUARD)],
                         GUARD_HIPS)
    fallen = pose(Hips=[-88, 0, 0], Spine=[-5, 0, 0], Head=[-10, 0, 0],
                  LeftUpperArm=[0, 0, 130], RightUpperArm=[0, 0, -130],
                  LeftUpperLeg=[-10, 0, 6], RightUpperLeg=[-25, 0, -4], RightLowerLeg=[30, 0, 0])
    knees = pose(Hips=[-20, 0, 0], Spine=[-30, 0, 0], Head=[-30, 0, 0],
                 **both("UpperLeg", [-60, 0, 0]), **both("LowerLeg", [100, 0, 0]),
                 LeftUpperArm=[-20, 0, 100], RightUpperArm=[-20, 0, -100])
    die_hips = [(0, [0, HIP_Y, 0]), (0.3, [0, HIP_Y - 0.3, -0.1]), (0.8, [0, HIP_Y - 0.77, -0.7]),
                (1.4, [0, HIP_Y - 0.79, -0.75])]
    m["Die"] = Clip(1.4, False, [(0, IDLE_A), (0.3, knees), (0.8, fallen), (1.4, fallen)],
                    die_hips)
    m["FallGround"] = Clip(1.0, False, [(0, flinch), (0.25, knees), (0.6, fallen),
                                        (1.0, fallen)],
                           [(0, [0, HIP_Y, 0]), (0.25, [0, HIP_Y - 0.3, -0.3]),
                            (0.6, [0, HIP_Y - 0.77, -1.0]), (1.0, [0, HIP_Y - 0.79, -1.1])])
    m["GetUp"] = Clip(1.1, False, [(0, fallen), (0.4, knees), (0.75, CROUCH), (1.1, GUARD)],
                      [(0, [0, HIP_Y - 0.79, 0]), (0.4, [0, HIP_Y - 0.45, 0]), (0.75, [0, HIP_Y - 0.4, 0]),
                       (1.1, [0, HIP_Y - 0.05, 0])])
    lean = dict(GUARD, Spine=[20, 0, 0], **both("UpperLeg", [-40, 0, 0]),
                **both("LowerLeg", [70, 0, 0]))
    m["Dodge"] = Clip(0.7, False, [(0, GUARD), (0.1, lean), (0.45, lean), (0.7, GUARD)],
                      [(0, [0, HIP_Y - 0.05, 0]), (0.1, [0, HIP_Y - 0.3, 0]),
                       (0.45, [0, HIP_Y - 0.3, 1.4]), (0.7, [0, HIP_Y - 0.05, 1.5])])
    spin_wind = dict(GUARD, Spine=[5, -60, 0], Chest=[0, -30, 0],
                     RightUpperArm=[-10, 0, -10], LeftUpperArm=[-10, 0, 10])
    spin_hit = dict(GUARD, Spine=[5, 80, 0], Chest=[0, 40, 0], RightUpperArm=[-85, 0, -85],
                    RightLowerArm=[0, 0, 0], LeftUpperArm=[-20, 0, 5])
    m["Skill1"] = Clip(1.0, False, [(0, GUARD), (0.3, spin_wind), (0.45, spin_hit),
                                    (0.6, spin_hit), (1.0, GUARD)], GUARD_HIPS)
    keys, hips = smash(0.4, 0.6, 1.2)
    m["Skill2"] = Clip(1.2, False, keys, hips)
    mech = cycle(1.4, dict(WALK_CONTACT, LeftUpperLeg=[-22, 0, 6], RightUpperLeg=[16, 0, -6],
                           LeftUpperArm=[-40, 0, 80], RightUpperArm=[-40, 0, -80],
                           LeftLowerArm=[0, 70, 0], RightLowerArm=[0, -70, 0]), None,
                 bob=0.05, lift=0.0)
    m["MechWalk"] = mech
    m["MechRun"] = Clip(0.9, True, [(t * 0.9 / 1.4, p) for t, p in mech.keys],
                        [(t * 0.9 / 1.4, p) for t, p in mech.hips])
    m["MechIdle"] = Clip(2.0, True, [(0, pose(LeftUpperArm=[-40, 0, 45],
                                              RightUpperArm=[-40, 0, -45],
                                              LeftLowerArm=[0, 70, 0], RightLowerArm=[0, -70, 0])),
                                     (2.0, pose(LeftUpperArm=[-40, 0, 45],
                                                RightUpperArm=[-40, 0, -45],
                                                LeftLowerArm=[0, 70, 0],
                                                RightLowerArm=[0, -70, 0]))])
    m["Strafe"] = cycle(0.8, pose(LeftUpperLeg=[0, 0, -25], RightUpperLeg=[0, 0, 10],
                                  Spine=[5, 0, 0]), None, bob=0.03, lift=0.02)
    return m


# --- the game's characters: clips (motion + events) and controllers ---------------------------

def P(name, kind, default=None):
    p = {"name": name, "type": kind}
    if default is not None:
        p["default"] = default
    return p


def C(param, mode=None, threshold=None):
    c = {"parameter": param}
    if mode:
        c["mode"] = mode
    if threshold is not None:
        c["threshold"] = threshold
    return c


def T(src, dst, conditions=(), duration=0.15, exit_time=None, **extra):
    t = {"from": src, "to": dst, "duration": duration}
    if exit_time is not None:
        t["exitTime"] = exit_time
    if conditions:
        t["conditions"] = list(conditions)
    t.update(extra)
    return t


def S(name, clip=None, **extra):
    s = {"name": name}
    if clip:
        s["clip"] = clip
    s.update(extra)
    return s


def blend1d(param, children):
    return {"parameter": param, "children": [{"clip": c, "threshold": t} for c, t in children]}


def gift_transitions(back):
    """The skill poses that "GiftSkill" 1 (energy ball) and 2 (power up) call, back to `back`."""
    return [T("Any State", "EnergyBall", [C("GiftSkill", "equals", 1)], 0.15),
            T("EnergyBall", back, [C("GiftSkill", "notEqual", 1)], 0.25),
            T("Any State", "PowerUp", [C("GiftSkill", "equals", 2)], 0.15),
            T("PowerUp", back, [C("GiftSkill", "notEqual", 2)], 0.25)]


def characters(m):
    clips = {}

    def clip(name, motion, *events):
        clips[name] = m[motion].with_events(*events) if events else m[motion]
        return name

    foot = lambda motion, method: (
        (0.0, method, None), (m[motion].length * 0.5, method, None))
    controllers = {}

    # The brute: HUD combo and skills on layer 1, the modular combo on the base layer.
    hk = "Hulk/"
    clip(hk + "Idle", "Idle")
    clip(hk + "FightIdle", "FightIdle")
    clip(hk + "HoldIdle", "HoldIdle")
    clip(hk + "Walk", "Walk", *foot("Walk", "MoveAudio"))
    clip(hk + "Run", "Run", *foot("Run", "MoveAudio"))
    clip(hk + "HoldWalk", "HoldWalk", *foot("HoldWalk", "MoveAudio"))
    # The combo enters Atk_1 at 20 % of its length, so its start event sits past that point.
    clip(hk + "Atk_1", "Punch1", (0.15, "OnAnimStart", 0), (0.22, "OnAnimCallBack", 0),
         (0.7, "OnAnimEnd", 0))
    clip(hk + "Atk_2", "Punch2", (0.0, "OnAnimStart", 0), (0.22, "OnAnimCallBack", 1),
         (0.7, "OnAnimEnd", 0))
    clip(hk + "Atk_3", "Punch3", (0.0, "OnAnimStart", 0), (0.34, "OnAnimCallBack", 2),
         (0.9, "OnAnimEnd", 1))
    clip(hk + "HoldAtk_1", "Throw", (0.0, "OnAnimStart", 0), (0.45, "OnAnimCallBack", 3),
         (1.0, "OnAnimEnd", 1))
    clip(hk + "Punch", "Punch1", (0.22, "OnFit", None), (0.7, "FitEnd", 1))
    clip(hk + "Kick", "Punch3", (0.34, "OnFit", None), (0.9, "FitEnd", 3))
    clip(hk + "HoldHit", "Throw", (0.45, "OnFit", None), (1.0, "FitEnd", 2))
    clip(hk + "PickUP", "PickUp", (0.55, "GetThing", None), (1.2, "GetThingEnd", None))
    clip(hk + "Throw", "Throw", (0.45, "ThrowThing", None), (1.0, "ThrowThingEnd", None))
    clip(hk + "Pick", "PickUp", (0.55, "OnPick", None))
    clip(hk + "PickDown", "Throw", (0.45, "Throw", None))
    clip(hk + "FitGround", "Smash", (0.55, "OnFitGroundStart", None),
         (1.3, "OnFitGroundExcit", None))
    clip(hk + "EnergyBall", "EnergyBall", (1.05, "ThrowYuanQiDan", None))
    clip(hk + "PowerUp", "PowerUp", (1.5, "GiftSuperPowerExcit", None))
    clip(hk + "Laser", "Aim")  # the super laser's pose, held while "GiftSkill" is 3
    clip(hk + "Land", "Land", (0.12, "IsFire", None))
    controllers["Hulk"] = {
        "parameters": [P("Speed", "float"), P("MoveDir", "float"), P("IdleType", "float", 2),
                       P("IsFit", "bool"), P("FitType", "int"), P("FitIndex", "int"),
                       P("GiftSkill", "int"), P("HaveThing", "bool"), P("BeAttack", "bool"),
                       P("Pick", "trigger"), P("PickDown", "trigger"), P("PickUP", "trigger"),
                       P("Throw", "trigger"), P("JumpDown", "trigger")],
        "layers": [
            {"name": "Base Layer", "defaultState": "Idle",
             "states": [S("Idle", blend1D=blend1d("IdleType", [(hk + "FightIdle", 0),
                                                                (hk + "HoldIdle", 1),
                                                                (hk + "Idle", 2)])),
                        S("Move", blend1D=blend1d("Speed", [(hk + "Idle", 0), (hk + "Run", 1),
                                                            (hk + "HoldWalk", 2)])),
                        S("Punch", hk + "Punch"), S("Kick", hk + "Kick"),
                        S("HoldHit", hk + "HoldHit"), S("Pick", hk + "Pick"),
                        S("PickDown", hk + "PickDown"), S("EnergyBall", hk + "EnergyBall"),
                        S("PowerUp", hk + "PowerUp"), S("Laser", hk + "Laser"),
                        S("Land", hk + "Land")],
             "transitions": [
                 T("Idle", "Move", [C("Speed", "greater", 0.1)], 0.2),
                 T("Move", "Idle", [C("Speed", "less", 0.1)], 0.25),
                 T("Any State", "Punch", [C("FitIndex", "equals", 3), C("FitType", "equals", 1)],
                   0.1),
                 T("Any State", "Kick", [C("FitIndex", "equals", 3), C("FitType", "equals", 3)],
                   0.1),
                 T("Any State", "HoldHit", [C("FitIndex", "equals", 3),
                                            C("FitType", "equals", 2)], 0.1),
                 T("Punch", "Idle", [], 0.2, 0.95), T("Kick", "Idle", [], 0.2, 0.95),
                 T("HoldHit", "Idle", [], 0.2, 0.95),
                 T("Any State", "Pick", [C("Pick")], 0.15),
                 T("Pick", "Idle", [], 0.2, 0.95),
                 T("Any State", "PickDown", [C("PickDown")], 0.15),
                 T("PickDown", "Idle", [], 0.2, 0.95),
                 T("Any State", "Land", [C("JumpDown")], 0.05),
                 T("Land", "Idle", [], 0.2, 0.9),
                 T("Any State", "Laser", [C("GiftSkill", "equals", 3)], 0.15),
                 T("Laser", "Idle", [C("GiftSkill", "notEqual", 3)], 0.25)]
                + gift_transitions("Idle")},
            {"name": "Attack", "weight": 0,
             "states": [S("hulkidle", hk + "FightIdle"), S("Atk_1", hk + "Atk_1"),
                        S("Atk_2", hk + "Atk_2"), S("Atk_3", hk + "Atk_3"),
                        S("HoldAtk_1", hk + "HoldAtk_1"), S("PickUP", hk + "PickUP"),
                        S("Throw", hk + "Throw"), S("FitGround", hk + "FitGround")],
             "transitions": [
                 T("Atk_1", "HoldAtk_1", [C("HaveThing")], 0.05, 0.05),
                 T("Atk_1", "Atk_2", [C("IsFit")], 0.08, 0.8),
                 T("Atk_2", "Atk_3", [C("IsFit")], 0.08, 0.8),
                 T("Any State", "PickUP", [C("PickUP")], 0.1),
                 T("Any State", "Throw", [C("Throw")], 0.1)]},
            {"name": "Stance", "weight": 0, "mask": ["body", "head", "leftArm", "rightArm"],
             "states": [S("Stance", blend1D=blend1d("IdleType", [(hk + "FightIdle", 0),
                                                                  (hk + "HoldIdle", 1),
                                                                  (hk + "Idle", 2)]))]}]}

    # The flying hero: ground gait by "Speed" (-2 stand, -1 walk, 1 run), 2 flies.
    ir = "Iron/"
    clip(ir + "Idle", "Idle")
    clip(ir + "Walk", "Walk", *foot("Walk", "MoveAudio"))
    clip(ir + "Run", "Run", *foot("Run", "MoveAudio"))
    clip(ir + "StrafeRight", "Strafe", *foot("Strafe", "MoveAudio"))
    clip(ir + "StrafeLeft", "Strafe", *foot("Strafe", "MoveAudio"))
    clip(ir + "FlyIdle", "FlyIdle")
    clip(ir + "FlyForward", "FlyForward")
    clip(ir + "Land", "Land", (0.12, "IsFire", None))
    clip(ir + "Aim", "Aim")
    clip(ir + "EnergyBall", "EnergyBall", (1.05, "ThrowYuanQiDan", None))
    clip(ir + "PowerUp", "PowerUp", (1.5, "GiftSuperPowerExcit", None))
    controllers["Iron"] = {
        "parameters": [P("Speed", "float", -2), P("MoveDir", "float"), P("IsFit", "bool"),
                       P("GiftSkill", "int"), P("JumpDown", "trigger")],
        "layers": [
            {"name": "Base Layer", "defaultState": "Ground",
             "states": [S("Ground", blend2D={"x": "MoveDir", "y": "Speed", "children": [
                            {"clip": ir + "Idle", "position": [0, -2]},
                            {"clip": ir + "Walk", "position": [0, -1]},
                            {"clip": ir + "Run", "position": [0, 1]},
                            {"clip": ir + "StrafeLeft", "position": [-90, 1]},
                            {"clip": ir + "StrafeRight", "position": [90, 1]}]}),
                        S("Fly", blend1D=blend1d("Speed", [(ir + "FlyIdle", 1.5),
                                                           (ir + "FlyForward", 2.5)])),
                        S("Land", ir + "Land"), S("EnergyBall", ir + "EnergyBall"),
                        S("PowerUp", ir + "PowerUp")],
             "transitions": [
                 T("Ground", "Fly", [C("Speed", "greater", 1.5)], 0.3),
                 T("Fly", "Ground", [C("Speed", "less", 1.5)], 0.3),
                 T("Any State", "Land", [C("JumpDown")], 0.05),
                 T("Land", "Ground", [], 0.2, 0.9)] + gift_transitions("Ground")},
            {"name": "Fire", "weight": 1, "mask": ["body", "head", "rightArm", "leftArm"],
             "states": [S("Empty"), S("Aim", ir + "Aim")],
             "transitions": [T("Empty", "Aim", [C("IsFit")], 0.15),
                             T("Aim", "Empty", [C("IsFit", "ifNot")], 0.25)]}]}

    # The web hero, with wall climbing whose hands and feet IK places.
    sp = "Spider/"
    clip(sp + "Idle", "Idle")
    clip(sp + "FightIdle", "FightIdle")
    clip(sp + "Walk", "Walk", *foot("Walk", "FootAudioPlay"))
    clip(sp + "Run", "Run", *foot("Run", "FootAudioPlay"))
    clip(sp + "Attack0", "Punch1", (0.0, "OnFitStart", 0), (0.7, "FitEnd", 0))
    clip(sp + "Attack1", "Punch2", (0.0, "OnFitStart", 1), (0.7, "FitEnd", 1))
    clip(sp + "Attack2", "Punch3", (0.0, "OnFitStart", 2), (0.9, "FitEnd", 2))
    clip(sp + "Jump", "Jump", (0.3, "OnJumpStart", None), (0.9, "OnJumpEnd", None))
    clip(sp + "Fly", "FlyForward", (0.1, "IsFlyStart", None))
    clip(sp + "Climb", "Climb", (0.3, "GetFaXian", None))
    controllers["Spider"] = {
        "parameters": [P("Speed", "float"), P("IdleType", "float"), P("Fit", "bool"),
                       P("Jump", "bool"), P("IsFlying", "bool"), P("IsClimbing", "bool"),
                       P("FitIndex", "int"), P("ClimbDir", "float"), P("ClimbUp", "float")],
        "layers": [
            {"name": "Base Layer", "defaultState": "IdleBlend", "ikPass": True,
             "states": [S("IdleBlend", blend1D=blend1d("IdleType", [(sp + "Idle", 0),
                                                                    (sp + "FightIdle", 1)])),
                        S("MoveBlend", blend1D=blend1d("Speed", [(sp + "Walk", 1),
                                                                 (sp + "Run", 2)])),
                        S("Jumping 0", sp + "Jump"), S("Flying", sp + "Fly"),
                        S("Climbing", sp + "Climb"),
                        S("Attack0", sp + "Attack0"), S("Attack1", sp + "Attack1"),
                        S("Attack2", sp + "Attack2")],
             "transitions": [
                 T("IdleBlend", "MoveBlend", [C("Speed", "greater", 0.1)], 0.2),
                 T("MoveBlend", "IdleBlend", [C("Speed", "less", 0.1)], 0.25),
                 T("Any State", "Jumping 0", [C("Jump")], 0.1),
                 T("Jumping 0", "IdleBlend", [C("Jump", "ifNot")], 0.2),
                 T("Any State", "Flying", [C("IsFlying")], 0.2),
                 T("Flying", "IdleBlend", [C("IsFlying", "ifNot")], 0.3),
                 T("Any State", "Climbing", [C("IsClimbing")], 0.2),
                 T("Climbing", "IdleBlend", [C("IsClimbing", "ifNot")], 0.3),
                 T("IdleBlend", "Attack0", [C("Fit"), C("FitIndex", "equals", 0)], 0.08),
                 T("MoveBlend", "Attack0", [C("Fit"), C("FitIndex", "equals", 0)], 0.08),
                 T("Attack0", "Attack1", [C("Fit"), C("FitIndex", "equals", 1)], 0.08, 0.7),
                 T("Attack1", "Attack2", [C("Fit"), C("FitIndex", "equals", 2)], 0.08, 0.7),
                 T("Attack0", "IdleBlend", [], 0.2, 0.95),
                 T("Attack1", "IdleBlend", [], 0.2, 0.95),
                 T("Attack2", "IdleBlend", [], 0.2, 0.95)]}]}

    # Soldiers and pedestrians.
    so = "Soldier/"
    clip(so + "Idle", "Idle")
    clip(so + "Walk", "Walk")
    clip(so + "Run", "Run")
    clip(so + "Aim", "Aim")
    clip(so + "Shoot", "Shoot", (0.05, "FitCallBack", None))
    clip(so + "Hit", "Hit")
    clip(so + "Die", "Die")
    controllers["Soldier"] = {
        "parameters": [P("MoveSpeed", "float"), P("AttackType", "int"), P("DieType", "int")],
        "layers": [
            {"name": "Base Layer", "defaultState": "Move",
             "states": [S("Move", blend1D=blend1d("MoveSpeed", [(so + "Idle", 0),
                                                                (so + "Walk", 1),
                                                                (so + "Run", 2)])),
                        S("Aim", so + "Aim"), S("Shoot", so + "Shoot"), S("Hit", so + "Hit"),
                        S("Die", so + "Die")],
             "transitions": [
                 T("Move", "Aim", [C("AttackType", "equals", 1)], 0.15),
                 T("Move", "Shoot", [C("AttackType", "equals", 2)], 0.15),
                 T("Aim", "Shoot", [C("AttackType", "equals", 2)], 0.1),
                 T("Aim", "Move", [C("AttackType", "equals", 0)], 0.2),
                 T("Shoot", "Move", [C("AttackType", "equals", 0)], 0.2),
                 T("Any State", "Die", [C("DieType", "greater", 0)], 0.1),
                 T("Hit", "Move", [], 0.15, 0.9)]},
            {"name": "Upper", "weight": 1, "mask": ["body", "head", "leftArm", "rightArm"],
             "states": [S("Empty"), S("ShootMoving", so + "Shoot")],
             "transitions": [T("Empty", "ShootMoving", [C("AttackType", "equals", 3)], 0.15),
                             T("ShootMoving", "Empty", [C("AttackType", "notEqual", 3)], 0.2)]}]}

    # The mech suit: integer "Speed" 0 / 1 / 2, "Die".
    me = "Mech/"
    clip(me + "Idle", "MechIdle")
    clip(me + "Walk", "MechWalk", (0.0, "OnMoveEffect", 1), (0.0, "OnMoveAudioEffect", None),
         (0.7, "OnMoveEffect", 0), (0.7, "OnMoveAudioEffect", None))
    clip(me + "Run", "MechRun", (0.0, "OnMoveEffect", 1), (0.0, "OnMoveAudioEffect", None),
         (0.45, "OnMoveEffect", 0), (0.45, "OnMoveAudioEffect", None))
    clip(me + "Die", "Die")
    controllers["Mech"] = {
        "parameters": [P("Speed", "int"), P("Die", "bool")],
        "layers": [{"name": "Base Layer", "defaultState": "Idle",
                    "states": [S("Idle", me + "Idle"), S("Walk", me + "Walk"),
                               S("Run", me + "Run"), S("Die", me + "Die")],
                    "transitions": [
                        T("Any State", "Die", [C("Die")], 0.2),
                        T("Idle", "Walk", [C("Speed", "equals", 1)], 0.25),
                        T("Idle", "Run", [C("Speed", "equals", 2)], 0.25),
                        T("Walk", "Run", [C("Speed", "equals", 2)], 0.25),
                        T("Run", "Walk", [C("Speed", "equals", 1)], 0.25),
                        T("Walk", "Idle", [C("Speed", "equals", 0)], 0.3),
                        T("Run", "Idle", [C("Speed", "equals", 0)], 0.3)]}]}

    # The arcade fighter: "AnimAndex" picks the action.
    fi = "Fighter/"
    clip(fi + "combatIdle", "FightIdle")
    clip(fi + "Run", "RunForward")
    clip(fi + "attack-0", "Punch1", (0.22, "CallBackAttack", 3))
    clip(fi + "attack-1", "Punch2", (0.22, "CallBackAttack", 5), (0.7, "CallBackAttack", 7))
    clip(fi + "skill-1", "Skill1", (0.45, "CallBackAttack", 1), (1.0, "CallBackAttack", 6))
    clip(fi + "skill-2", "Skill2", (0.6, "CallBackAttack", 2), (1.2, "CallBackAttack", 6))
    clip(fi + "froward", "Dodge", (0.1, "OnDodgeStart", None), (0.45, "OnDodgeExcit", None),
         (0.7, "CallBackAttack", 6))
    clip(fi + "BeHit", "GuardHit", (0.6, "CallBackAttack", 6))
    clip(fi + "FallGround", "FallGround")
    clip(fi + "getup", "GetUp", (1.1, "CallBackAttack", 6))
    clip(fi + "Die", "Die")
    states = ["combatIdle", "Run", "attack-0", "attack-1", "skill-1", "skill-2", "froward",
              "BeHit", "FallGround", "getup", "Die"]
    controllers["Fighter"] = {
        "parameters": [P("AnimAndex", "int"), P("Speed", "float"), P("Atk2", "bool"),
                       P("Die", "bool")],
        "layers": [{"name": "Base Layer", "defaultState": "combatIdle",
                    "states": [S(s, fi + s) for s in states],
                    "transitions": [
                        T("Any State", "Die", [C("Die")], 0.1),
                        T("combatIdle", "Run", [C("AnimAndex", "equals", 0),
                                                C("Speed", "greater", 0.5)], 0.1),
                        T("Run", "combatIdle", [C("Speed", "less", 0.5)], 0.15),
                        T("Any State", "attack-0", [C("AnimAndex", "equals", 1)], 0.05),
                        T("attack-0", "attack-1", [C("Atk2")], 0.05, 0.6),
                        T("Any State", "BeHit", [C("AnimAndex", "equals", 3)], 0.05),
                        T("Any State", "FallGround", [C("AnimAndex", "equals", 4)], 0.05),
                        T("FallGround", "getup", [C("Die", "ifNot")], 0.15, 1.0),
                        T("Any State", "skill-1", [C("AnimAndex", "equals", 5)], 0.05),
                        T("Any State", "skill-2", [C("AnimAndex", "equals", 6)], 0.05),
                        T("Any State", "froward", [C("AnimAndex", "equals", 7)], 0.05),
                        T("Die", "combatIdle", [C("Die", "ifNot")], 0.2)]}]}

    # Arcade enemies: the behaviour records play these states by name.
    en = "ArcadeEnemy/"
    names = {"idle": ("FightIdle", []), "idle2": ("Idle", []), "walk": ("Walk", []),
             "walkBack": ("Walk", []),
             "punch": ("Punch1", [(0.22, "ATKPlayerHit", None), (0.7, "ATKEnd", None)]),
             "punch2": ("Punch2", [(0.22, "ATKPlayer", None), (0.7, "ATKEnd", None)]),
             "kick": ("Punch3", [(0.34, "ATKPlayerHitBig", None), (0.9, "ATKEnd", None)]),
             "shoot": ("Shoot", [(0.05, "AttackFire", None)]),
             "rocket": ("EnergyBall", [(0.9, "RocketStart", 0), (1.05, "OnFeiDanSkill", 0),
                                       (1.6, "ATKEnd", None)]),
             "hit": ("GuardHit", []), "fall": ("FallGround", []), "getup": ("GetUp", []),
             "die": ("Die", [])}
    for n, (motion, events) in sorted(names.items()):
        clip(en + n, motion, *events)
    controllers["ArcadeEnemy"] = {
        "layers": [{"name": "Base Layer", "defaultState": "idle",
                    "states": [S(n, en + n) for n in sorted(names)],
                    "transitions": [T("hit", "idle", [], 0.15, 0.95),
                                    T("fall", "getup", [], 0.15, 1.2),
                                    T("getup", "idle", [], 0.15, 0.95)]}]}

    # Wingmen take a firing pose on the bool "Fit".
    wi = "Wingman/"
    clip(wi + "Idle", "FlyIdle")
    clip(wi + "Fire", "Aim")
    controllers["Wingman"] = {
        "parameters": [P("Fit", "bool")],
        "layers": [{"name": "Base Layer", "states": [S("Idle", wi + "Idle"), S("Fire", wi + "Fire")],
                    "transitions": [T("Idle", "Fire", [C("Fit")], 0.15),
                                    T("Fire", "Idle", [C("Fit", "ifNot")], 0.2)]}]}

    # The test scene's own.
    ts = "AnimTest/"
    for n in ["Idle", "Walk", "Run", "FightIdle", "Punch1", "Punch3", "PickUp", "Throw", "Smash",
              "FlyIdle", "FlyForward", "Climb", "Aim", "Die", "WalkCircle", "Skill1"]:
        clip(ts + n, n)
    controllers["AnimTest/Showcase"] = {
        "layers": [{"name": "Base Layer", "states": [
            S(n, ts + n, **({"loop": True} if n in ("Punch1", "Punch3", "PickUp", "Throw",
                                                  "Smash", "Die", "Skill1") else {}))
            for n in ["Idle", "Walk", "Run", "FightIdle", "Punch1", "Punch3", "PickUp", "Throw",
                      "Smash", "FlyIdle", "FlyForward", "Climb", "Aim", "Die", "Skill1"]]}]}
    controllers["AnimTest/Circle"] = {
        "layers": [{"name": "Base Layer", "states": [S("WalkCircle", ts + "WalkCircle")]}]}
    controllers["AnimTest/Reach"] = {
        "layers": [{"name": "Base Layer", "ikPass": True, "states": [S("Idle", ts + "Idle")]}]}
    controllers["AnimTest/Fade"] = {
        "layers": [{"name": "Base Layer", "states": [S("Idle", ts + "Idle"),
                                                     S("Run", ts + "Run")]}]}
    return clips, controllers


# --- the game's character templates and the test scene ---------------------------------------

# Template (assets/templates/NAME.json) -> the model it instances (tools/make-models.py) and the
# controller its Animator runs. Pedestrians walk on the soldiers' pieces, controller included.
CHARACTERS = [
    ("Characters/Hulk", "Brute", "Hulk"),
    ("Characters/Iron", "FlyingHero", "Iron"),
    ("Characters/Spider", "WebHero", "Spider"),
    ("Characters/Soldier", "Soldier", "Soldier"),
    ("Characters/Pedestrian_0", "Pedestrian_0", "Soldier"),
    ("Characters/Pedestrian_1", "Pedestrian_1", "Soldier"),
    ("Characters/Pedestrian_2", "Pedestrian_2", "Soldier"),
    ("Characters/Pedestrian_3", "Pedestrian_3", "Soldier"),
    ("Characters/Fighter", "Fighter", "Fighter"),
    ("Characters/EnemyThug", "EnemyThug", "ArcadeEnemy"),
    ("Characters/EnemyNinja", "EnemyNinja", "ArcadeEnemy"),
]


def model_instance(model):
    return {"type": "ModelInstance", "fields": {"model": "models/" + model + ".gltf"}}


def character(name, model, controller):
    """The skinned body with its Animator: the animator drives the model's bones by name."""
    return {"object": {"name": name.split("/")[-1], "components": [
        model_instance(model),
        {"type": "Animator", "fields": {"controller": controller}}]}}


def materials():
    return {"Anim/Ground": {"shader": "Standard", "color": [0.52, 0.55, 0.5, 1]},
            "Anim/Target": {"shader": "Standard", "color": [1.0, 0.85, 0.1, 1]}}


def animated(name, model, position, controller, states=None, yaw=0, extra=(), root=False,
             period=2.0, fade=0.3):
    comps = [model_instance(model),
             {"type": "Animator", "fields": {"controller": controller, "applyRootMotion": root}}]
    if states:
        comps.append({"type": "Anim.StateCycler",
                      "fields": {"states": states, "period": period, "fade": fade}})
    comps += list(extra)
    return {"name": name, "transform": {"position": position, "rotation": [0, yaw, 0]},
            "components": comps}


def test_scene():
    objects = [
        {"name": "Main Camera", "tag": "MainCamera",
         "transform": {"position": [0, 2.0, 7.0], "rotation": [8, 180, 0]},
         "components": [{"type": "Camera", "fields": {
             "fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 100,
             "clearFlags": "SolidColor", "backgroundColor": [0.55, 0.7, 0.85, 1]}}]},
        {"name": "Directional Light", "transform": {"rotation": [50, 150, 0]},
         "components": [{"type": "Light", "fields": {"color": [1, 0.96, 0.9, 1], "intensity": 1.0,
                                                     "shadows": "Soft", "shadowStrength": 0.7,
                                                     "shadowDistance": 30}}]},
        {"name": "Render Settings", "components": [{"type": "RenderSettings", "fields": {
            "ambientLight": [0.42, 0.45, 0.52, 1]}}]},
        {"name": "Ground", "components": [{"type": "MeshRenderer", "fields": {
            "mesh": {"primitive": "plane", "size": [40, 1, 40]}, "materials": ["Anim/Ground"]}}]},
    ]
    # The front row: one clip each on the body that plays it in the game, facing the camera.
    row = [("Walk", "Pedestrian_0"), ("Run", "WebHero"), ("Punch1", "Fighter"),
           ("Punch3", "EnemyThug"), ("PickUp", "Brute"), ("Throw", "Brute"), ("Smash", "Brute"),
           ("Aim", "Soldier"), ("FlyIdle", "FlyingHero"), ("Die", "EnemyNinja")]
    for i, (state, model) in enumerate(row):
        x = -6.3 + i * 1.4
        objects.append(animated(state, model, [x, 0, 0], "AnimTest/Showcase", [state]))
    # The back row: root motion, IK and a timed cross-fade.
    # The circle walker turns left as it goes: heading -X it circles away from the camera.
    objects.append(animated("Circle Walker", "Pedestrian_2", [3.5, 0, -3.5], "AnimTest/Circle",
                            yaw=-90, root=True))
    for ident, name, x in ((10, "Left Target", -1.85), (11, "Right Target", -1.15)):
        objects.append({"id": ident, "name": name, "transform": {"position": [x, 1.35, -3.1]},
                        "components": [{"type": "MeshRenderer", "fields": {
                            "mesh": {"primitive": "sphere", "radius": 0.06, "segments": 12},
                            "materials": ["Anim/Target"]}}]})
    objects.append(animated("Reacher", "FlyingHero", [-1.5, 0, -3.5], "AnimTest/Reach", yaw=0,
                            extra=[{"type": "Anim.IKReach", "fields": {
                                "leftTarget": 10, "rightTarget": 11, "radius": 0.15,
                                "turnsPerSecond": 0.5}}]))
    objects.append(animated("Cross Fader", "Brute", [-4.5, 0, -3.5], "AnimTest/Fade",
                            ["Idle", "Run"], period=1.5, fade=0.4))
    return {"objects": objects}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(data, indent=1, sort_keys=False, ensure_ascii=False)
    # One line per key or small record, so a changed pose reads as a small diff.
    text = re.sub(r"\[\s+([-0-9.,\s]+?)\s+\]", lambda g: "[" + re.sub(r"\s+", " ", g.group(1)) + "]",
                  text)
    text = re.sub(r"\{\s+(\"[^{}\[\]]*?)\s+\}", lambda g: "{" + re.sub(r"\s*\n\s*", " ", g.group(1)) + "}",
                  text) + "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    m = motions()
    clips, controllers = characters(m)
    for name, c in sorted(clips.items()):
        write(os.path.join(ROOT, "clips", name + ".json"), c.to_json())
    for name, c in sorted(controllers.items()):
        write(os.path.join(ROOT, name + ".json"), c)
    assets = os.path.join(ROOT, "..")
    for name, model, controller in CHARACTERS:
        write(os.path.join(assets, "templates", name + ".json"), character(name, model, controller))
    for name, mat in sorted(materials().items()):
        write(os.path.join(assets, "materials", name + ".json"), mat)
    write(os.path.join(assets, "scenes", "AnimTest.json"), test_scene())
    print(f"{len(clips)} clips, {len(controllers)} controllers", file=sys.stderr)


if __name__ == "__main__":
    main()
