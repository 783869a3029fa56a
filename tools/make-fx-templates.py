#!/usr/bin/env python3
"""Writes the effect templates under assets/templates/PreFabs/ and the scene EffectTest.

Each effect is built from a few layers (particles, glows, rings on the ground, beams as lines,
meshes) with an EffectAnimator on its root that ends it: destroyed after its lifetime, or, for
the effects that the hero switches on and off as children (the super power aura, the laser),
switched off so the next switch-on replays them. A root particle system's duration is the
effect's length, since the energy ball times its flash and hit effects by it.
Sizes are for a hero about 2 m tall standing at the effect's origin.
Run: python3 tools/make-fx-templates.py (then look: build/herocity --scene EffectTest);
python3 tools/make-fx-templates.py FX_Hit EffectFocus writes a scene "EffectFocus" (not kept)
with the camera close to one effect.
"""
import json
import math
import re
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
UP = [-90, 0, 0]  # turns an emitter's +z (its cone) to point up


def obj(name, components=(), children=(), pos=None, rot=None, scale=None, oid=None, tag=None,
        layer=None):
    o = {}
    if oid is not None:
        o["id"] = oid
    o["name"] = name
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    t = {}
    if pos:
        t["position"] = pos
    if rot:
        t["rotation"] = rot
    if scale:
        t["scale"] = scale
    if t:
        o["transform"] = t
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(kind, enabled=None, cid=None, **fields):
    c = {"type": kind}
    if cid is not None:
        c["id"] = cid
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = fields
    return c


def particles(material, length, rate=0.0, burst=None, life=(1.0, 1.0), speed=(0.0, 0.0),
              size=(0.5, 0.5), colors=((1, 1, 1, 1), (1, 1, 1, 0)), shape="Point", angle=25.0,
              radius=0.1, gravity=0.0, drag=0.0, space="World", looping=False, delay=0.0,
              most=400):
    f = {
        "duration": length,
        "looping": looping,
        "startDelay": delay,
        "startLifetime": list(life),
        "startSpeed": list(speed),
        "startSize": size[0],
        "endSize": size[1],
        "startColor": list(colors[0]),
        "endColor": list(colors[1]),
        "rateOverTime": rate,
        "bursts": [{"time": t, "count": n} for t, n in (burst or [])],
        "maxParticles": most,
        "gravityModifier": gravity,
        "drag": drag,
        "shape": shape,
        "shapeAngle": angle,
        "shapeRadius": radius,
        "simulationSpace": space,
        "materials": ["FX/" + material],
        "castShadows": False,
    }
    return comp("ParticleSystem", **f)


def anim(**fields):
    return comp("EffectAnimator", **fields)


def mesh(primitive, material, **shape):
    return comp("MeshRenderer", mesh=dict(primitive=primitive, **shape),
                materials=["FX/" + material], castShadows=False)


def line(points, widths, colors, material="Beam", loop=False):
    return comp("LineRenderer", positions=points, startWidth=widths[0], endWidth=widths[1],
                startColor=list(colors[0]), endColor=list(colors[1]), useWorldSpace=False,
                loop=loop, materials=["FX/" + material], castShadows=False)


def circle(radius, n=32, y=0.0):
    """Points round the y axis; flat on the ground."""
    return [[round(radius * math.sin(2 * math.pi * i / n), 4), y,
             round(radius * math.cos(2 * math.pi * i / n), 4)] for i in range(n)]


def circle_xy(radius, n=28):
    """Points round the z axis: a ring facing along the effect's forward."""
    return [[round(radius * math.sin(2 * math.pi * i / n), 4),
             round(radius * math.cos(2 * math.pi * i / n), 4), 0.0] for i in range(n)]


def flash(size, color, life=0.15, name="Flash", pos=None):
    """A burst of light: one big glow that swells and fades."""
    return obj(name, [particles("Glow", life, burst=[(0, 1)], life=(life, life),
                                size=(size * 0.6, size),
                                colors=(color, color[:3] + [0]))], pos=pos)


def ground_ring(name, grow_to, seconds, color, life=None, start=0.6):
    """A flat ring on the ground racing outwards."""
    life = life or seconds * 1.3
    return obj(name, [mesh("plane", "Ring", size=[1, 1, 1]),
                      anim(lifetime=life, scaleFrom=[start, 1, start],
                           scaleTo=[grow_to, 1, grow_to], scaleTime=seconds,
                           fadeOut=life * 0.6, tint=color)], pos=[0, 0.05, 0])


def damage_volume(radius, seconds, center=None):
    """The skills' damage volume: a trigger that MagicFit counts, for `seconds` (0: always)."""
    comps = [comp("SphereCollider", radius=radius, isTrigger=True), comp("MagicFit")]
    if seconds:
        comps.append(anim(lifetime=seconds))
    return obj("Damage", comps, pos=center)


WHITE = [1, 1, 1, 1]

# --- punches ---


def fx_hit():
    length = 0.6
    return obj("FX_Hit", [
        particles("Spark", length, burst=[(0, 36)], life=(0.2, 0.45), speed=(5, 12),
                  size=(0.5, 0.05), colors=([1, 0.97, 0.8, 1], [1, 0.45, 0.1, 0]), drag=3.0,
                  gravity=0.6),
        anim(lifetime=length)], [
        flash(2.6, [1, 0.85, 0.5, 1], life=0.22),
        obj("Core", [particles("Glow", length, burst=[(0, 1)], life=(0.12, 0.12),
                               size=(1.3, 0.6), colors=(WHITE, [1, 1, 1, 0]))]),
        obj("Chips", [particles("Spark", length, burst=[(0, 10)], life=(0.3, 0.5),
                                speed=(2, 5), size=(0.7, 0.1), drag=4.0,
                                colors=([1, 0.8, 0.4, 0.9], [1, 0.3, 0.05, 0]))]),
        obj("Ring", [line(circle_xy(0.35), (0.09, 0.09), ([1, 0.85, 0.5, 1], [1, 0.85, 0.5, 1])),
                     anim(lifetime=0.25, scaleFrom=[0.4, 0.4, 0.4], scaleTo=[2.6, 2.6, 2.6],
                          scaleTime=0.25, fadeOut=0.2)]),
    ], tag="FX")


def fx_hold_hit():
    length = 0.9
    return obj("FX_HoldHit", [
        particles("Spark", length, burst=[(0, 34)], life=(0.2, 0.45), speed=(7, 15),
                  size=(0.35, 0.04), colors=([1, 0.85, 0.5, 1], [1, 0.3, 0.05, 0]), drag=2.5,
                  gravity=1.0),
        anim(lifetime=length)], [
        flash(3.0, [1, 0.75, 0.4, 1], life=0.18),
        obj("Dust", [particles("Smoke", length, burst=[(0, 14)], life=(0.5, 0.85),
                               speed=(1.5, 3.5), size=(0.7, 2.0), drag=3.0,
                               colors=([0.62, 0.57, 0.5, 0.7], [0.55, 0.5, 0.45, 0]))]),
        obj("Debris", [particles("Smoke", length, burst=[(0, 16)], life=(0.5, 0.8),
                                 speed=(5, 9), size=(0.22, 0.14), gravity=2.5,
                                 colors=([0.25, 0.22, 0.2, 1], [0.25, 0.22, 0.2, 0.6]))]),
        obj("Ring", [line(circle_xy(0.5), (0.14, 0.14), ([1, 0.7, 0.35, 1], [1, 0.7, 0.35, 1])),
                     anim(lifetime=0.3, scaleFrom=[0.4, 0.4, 0.4], scaleTo=[3.4, 3.4, 3.4],
                          scaleTime=0.3, fadeOut=0.25)]),
    ], tag="FX")


# --- skills ---


def fx_ground_smash():
    length = 3.0
    return obj("FX_GroundSmash", [anim(lifetime=length)], [
        obj("Up", [], [
            obj("Dust", [particles("Smoke", length, burst=[(0, 48)], life=(1.0, 1.8),
                                   speed=(6, 11), size=(0.9, 3.0), shape="Circle", angle=18,
                                   radius=0.8, drag=2.6, gravity=-0.05,
                                   colors=([0.66, 0.6, 0.52, 0.8], [0.6, 0.55, 0.5, 0]))]),
            obj("Debris", [particles("Smoke", length, burst=[(0, 28)], life=(0.9, 1.4),
                                     speed=(6, 11), size=(0.3, 0.22), shape="Cone", angle=38,
                                     radius=0.6, gravity=2.6,
                                     colors=([0.3, 0.26, 0.22, 1], [0.3, 0.26, 0.22, 0.8]))]),
            obj("Sparks", [particles("Spark", length, burst=[(0, 30)], life=(0.25, 0.5),
                                     speed=(6, 12), size=(0.3, 0.03), shape="Cone", angle=70,
                                     radius=0.4, gravity=1.2, drag=1.5,
                                     colors=([1, 0.85, 0.5, 1], [1, 0.4, 0.1, 0]))]),
        ], rot=UP, pos=[0, 0.5, 0]),
        flash(6.0, [1, 0.8, 0.5, 1], life=0.22, pos=[0, 0.6, 0]),
        ground_ring("ShockRing", 16, 0.45, [1, 0.85, 0.6, 1], life=0.6),
        ground_ring("DustRing", 10, 0.9, [0.7, 0.6, 0.45, 0.7], life=1.2),
        obj("Scorch", [mesh("plane", "Scorch", size=[5, 1, 5]),
                       anim(lifetime=length, fadeOut=1.2)], pos=[0, 0.03, 0]),
        damage_volume(3.5, 0.6, center=[0, 1, 0]),
    ], tag="FX")


def fx_dark_hole():
    length = 5.5  # the skill pulls for 1 + 3 s, then shrinks it over 1 s
    return obj("FX_DarkHole", [anim(lifetime=length, scaleFrom=[0.1, 0.1, 0.1],
                                    scaleTime=0.8)], [
        obj("Halo", [particles("Glow", length, rate=4, life=(1.2, 1.2), size=(6.5, 8),
                               colors=([0.45, 0.1, 0.85, 0.55], [0.3, 0.05, 0.6, 0]),
                               space="Local", looping=True, burst=[(0, 2)])]),
        obj("Disc", [mesh("plane", "Swirl", size=[10, 1, 10]),
                     anim(spin=[0, -200, 0])], rot=[18, 0, 0]),
        obj("DiscGlow", [mesh("plane", "SwirlGlow", size=[7.5, 1, 7.5]),
                         anim(spin=[0, -320, 0], pulse=0.05, pulseRate=1.5)], rot=[18, 0, 0],
            pos=[0, 0.02, 0]),
        obj("Core", [mesh("sphere", "Void", radius=1.1, segments=24)]),
        obj("Inflow", [particles("Spark", length, rate=70, life=(0.9, 1.1), speed=(-6.5, -5.5),
                                 size=(0.35, 0.08), shape="Sphere", radius=6.5,
                                 colors=([0.8, 0.55, 1, 0], [0.95, 0.8, 1, 1]), looping=True)]),
        obj("Wisps", [particles("Smoke", length, rate=14, life=(1.4, 1.8), speed=(-3, -2),
                                size=(2.0, 0.6), shape="Sphere", radius=5,
                                colors=([0.2, 0.05, 0.3, 0], [0.08, 0.0, 0.12, 0.8]),
                                looping=True)]),
        # The hole hangs 6 m up, often at the top of the frame: a twister from the street up
        # into it shows where it is and what it pulls.
        obj("Funnel", [particles("Smoke", length, rate=36, life=(1.0, 1.3), speed=(4.5, 6),
                                 size=(1.8, 0.5), shape="Circle", angle=6, radius=3.2,
                                 colors=([0.16, 0.04, 0.26, 0], [0.32, 0.1, 0.55, 0.75]),
                                 looping=True)], rot=UP, pos=[0, -5.8, 0]),
        obj("FunnelSparks", [particles("Spark", length, rate=40, life=(0.8, 1.0),
                                       speed=(6, 7.5), size=(0.3, 0.06), shape="Circle",
                                       angle=4, radius=2.4,
                                       colors=([0.7, 0.45, 1, 0], [0.95, 0.8, 1, 1]),
                                       looping=True)], rot=UP, pos=[0, -5.8, 0]),
        obj("GroundSwirl", [mesh("plane", "SwirlGlow", size=[9, 1, 9]),
                            anim(spin=[0, -260, 0])], pos=[0, -5.93, 0]),
    ], tag="FX")


def fx_recover():
    length = 5.5  # the heal runs 50 steps of 0.1 s
    green = [0.35, 1, 0.5]
    return obj("FX_Recover", [anim(lifetime=length)], [
        obj("Sparkles", [particles("Spark", length, rate=34, life=(1.0, 1.6), speed=(1, 2.4),
                                   size=(0.3, 0.05), shape="Cone", angle=8, radius=0.9,
                                   colors=(green + [1], [0.2, 1, 0.4, 0]), looping=True)],
            rot=UP),
        obj("Aura", [particles("Glow", length, rate=6, life=(1.0, 1.0), speed=(0.1, 0.3),
                               size=(2.6, 3.2), shape="Sphere", radius=0.4, space="Local",
                               colors=(green + [0.35], green + [0]), looping=True)],
            pos=[0, 1.0, 0]),
        obj("Pillar", [line([[0, 0, 0], [0, 2.8, 0]], (1.7, 1.1), (green + [0.55], green + [0])),
                       anim(lifetime=length, fadeIn=0.3, fadeOut=1.0)]),
        obj("GroundRing", [mesh("plane", "Ring", size=[3.2, 1, 3.2]),
                           anim(lifetime=length, spin=[0, 70, 0], pulse=0.06, fadeIn=0.3,
                                fadeOut=1.0, tint=green + [1])], pos=[0, 0.05, 0]),
        obj("GroundGlow", [mesh("plane", "GroundGlow", size=[3.5, 1, 3.5]),
                           anim(lifetime=length, fadeIn=0.3, fadeOut=1.0, tint=green + [0.6])],
            pos=[0, 0.04, 0]),
    ], tag="FX")


def fx_level_up():
    length = 2.5
    gold = [1, 0.82, 0.3]
    return obj("FX_LevelUp", [
        particles("Spark", length, burst=[(0, 36)], life=(0.7, 1.2), speed=(2, 5), drag=2.0,
                  size=(0.3, 0.05), colors=(gold + [1], gold + [0]), radius=0.5,
                  shape="Sphere"),
        anim(lifetime=length)], [
        obj("Column", [line([[0, 0, 0], [0, 9, 0]], (2.4, 1.4), (gold + [0.85], gold + [0])),
                       anim(lifetime=length, scaleFrom=[1, 0.05, 1], scaleTime=0.45,
                            fadeOut=0.9)]),
        obj("ColumnCore", [line([[0, 0, 0], [0, 9, 0]], (0.7, 0.4), ([1, 1, 0.85, 1],
                                                                     [1, 0.95, 0.7, 0])),
                           anim(lifetime=length, scaleFrom=[1, 0.05, 1], scaleTime=0.35,
                                fadeOut=0.9)]),
        obj("Rising", [particles("Spark", length, rate=45, life=(1.0, 1.5), speed=(3, 6.5),
                                 size=(0.35, 0.05), shape="Cone", angle=6, radius=0.9,
                                 colors=([1, 0.95, 0.6, 1], gold + [0]), looping=False)],
            rot=UP),
        ground_ring("Ring", 7, 0.6, gold + [1], life=1.0),
        obj("GroundGlow", [mesh("plane", "GroundGlow", size=[4.5, 1, 4.5]),
                           anim(lifetime=length, fadeOut=1.2, tint=gold + [0.8])],
            pos=[0, 0.04, 0]),
    ], tag="FX")


def fx_dash():
    length = 10.0  # the dash lasts 10 s
    blue = [0.45, 0.75, 1]
    return obj("FX_Dash", [
        particles("Spark", length, rate=45, life=(0.15, 0.35), speed=(1, 3), size=(0.35, 0.03),
                  shape="Sphere", radius=0.9, colors=([0.8, 0.95, 1, 1], blue + [0]),
                  looping=True),
        anim(lifetime=length)], [
        obj("Trail", [particles("Glow", length, rate=45, life=(0.3, 0.4), size=(0.9, 0.2),
                                shape="Sphere", radius=0.5,
                                colors=(blue + [0.6], [0.3, 0.45, 1, 0]), looping=True)],
            pos=[0, 1.1, 0]),
        obj("Aura", [particles("Glow", length, rate=10, life=(0.5, 0.5), size=(3.2, 3.8),
                               space="Local", colors=(blue + [0.5], blue + [0]),
                               looping=True, burst=[(0, 3)])], pos=[0, 1.0, 0]),
        obj("Shell", [line(circle(0.85, 24), (0.08, 0.08), (blue + [0.9], blue + [0.9])),
                      anim(spin=[0, 540, 0], pulse=0.12, pulseRate=4)], pos=[0, 1.0, 0]),
        obj("Shell2", [line(circle(0.7, 24), (0.06, 0.06), ([0.8, 0.95, 1, 0.8],
                                                            [0.8, 0.95, 1, 0.8])),
                       anim(spin=[0, -720, 0], pulse=0.15, pulseRate=5)], pos=[0, 0.3, 0]),
        obj("FeetDust", [particles("Smoke", length, rate=14, life=(0.5, 0.7), speed=(0.4, 1.0),
                                   size=(0.5, 1.5), shape="Sphere", radius=0.4,
                                   colors=([0.85, 0.85, 0.9, 0.45], [0.8, 0.8, 0.85, 0]),
                                   looping=True)], pos=[0, 0.2, 0]),
        obj("Streaks", [line([[0, 0, 0], [0, 0, -2.2]], (0.12, 0.0), (blue + [0.9], blue + [0])),
                        anim(pulse=0.3, pulseRate=7)], pos=[0.55, 1.2, 0]),
        obj("Streaks2", [line([[0, 0, 0], [0, 0, -2.6]], (0.12, 0.0),
                              (blue + [0.9], blue + [0])),
                         anim(pulse=0.3, pulseRate=5)], pos=[-0.55, 0.8, 0]),
    ], tag="FX")


def fx_power_up():
    length = 10.0  # the super power lasts 10 s; the hero switches it on and off
    fire = [1, 0.55, 0.15]
    return obj("FX_PowerUp", [
        particles("Spark", length, rate=20, life=(0.15, 0.3), speed=(2, 4), size=(0.25, 0.03),
                  shape="Sphere", radius=1.0, colors=([1, 0.95, 0.7, 1], [1, 0.5, 0.1, 0]),
                  looping=True),
        anim(lifetime=length, endAction="Deactivate")], [
        obj("Flames", [particles("Glow", length, rate=60, life=(0.5, 0.8), speed=(1.5, 3),
                                 size=(1.0, 0.2), shape="Cone", angle=12, radius=0.75,
                                 colors=(fire + [0.8], [1, 0.15, 0.05, 0]), looping=True)],
            rot=UP),
        obj("Aura", [particles("Glow", length, rate=7, life=(0.6, 0.6), size=(3.4, 3.8),
                               space="Local", colors=([1, 0.45, 0.1, 0.35], [1, 0.3, 0.05, 0]),
                               looping=True, burst=[(0, 2)])], pos=[0, 1.1, 0]),
        obj("GroundRing", [mesh("plane", "Ring", size=[3.4, 1, 3.4]),
                           anim(spin=[0, -90, 0], pulse=0.08, pulseRate=3, fadeIn=0.2,
                                tint=fire + [1])], pos=[0, 0.05, 0]),
        obj("Burst", [particles("Glow", length, burst=[(0, 1)], life=(0.25, 0.25),
                                size=(2.5, 6), colors=([1, 0.8, 0.5, 1], fire + [0]))],
            pos=[0, 1.0, 0]),
    ], tag="FX")


def fx_laser():
    length = 10.0  # the lasers last 10 s; the super laser is a child switched on and off
    red = [1, 0.25, 0.15]
    reach = 40.0
    return obj("FX_Laser", [comp("LazerBeam", maxLength=reach),
                            anim(lifetime=length, endAction="Deactivate")], [
        obj("Beam", [line([[0, 0, 0], [0, 0, reach]], (0.9, 0.7), (red + [0.9], red + [0.7]))]),
        obj("Core", [line([[0, 0, 0], [0, 0, reach]], (0.25, 0.2), ([1, 0.9, 0.8, 1],
                                                                    [1, 0.8, 0.7, 1]))]),
        obj("Muzzle", [particles("Glow", length, rate=14, life=(0.25, 0.25), size=(1.4, 1.8),
                                 space="Local", colors=([1, 0.5, 0.3, 0.8], red + [0]),
                                 looping=True, burst=[(0, 2)])]),
        obj("Impact", [particles("Spark", length, rate=50, life=(0.2, 0.4), speed=(3, 7),
                                 size=(0.25, 0.02), shape="Cone", angle=70, radius=0.2,
                                 gravity=1.0, colors=([1, 0.9, 0.6, 1], red + [0]),
                                 looping=True)], [
            obj("Glow", [particles("Glow", length, rate=16, life=(0.2, 0.2), size=(1.8, 2.4),
                                   space="Local", colors=([1, 0.6, 0.4, 0.8], red + [0]),
                                   looping=True, burst=[(0, 2)])]),
        ], rot=[0, 180, 0]),
        obj("Damage", [comp("BoxCollider", size=[1.4, 1.4, reach], center=[0, 0, reach / 2],
                            isTrigger=True), comp("MagicFit")]),
    ], tag="FX")


# --- the energy ball and what it leaves ---


def fx_energy_ball():
    length = 12.0  # charged 1 s, flies up to 10 s before the skill takes it away
    cyan = [0.35, 0.8, 1]
    return obj("FX_EnergyBall", [
        comp("Rigidbody", useGravity=False, mass=1.0),
        comp("SphereCollider", enabled=False, radius=0.35),
        comp("ProjectileMoverPlayer", enabled=False, hitOffset=0.3,
             hit="PreFabs/FX_EnergyBallHit", flash="PreFabs/FX_EnergyBallFlash",
             leightStorm="PreFabs/FX_EnergyStorm", Detached=[2]),
        anim(lifetime=length)], [
        obj("Core", [mesh("sphere", "EnergyCore", radius=0.3, segments=20),
                     anim(pulse=0.08, pulseRate=4)]),
        obj("Glow", [particles("Glow", length, rate=14, life=(0.35, 0.35), size=(1.6, 2.0),
                               space="Local", colors=(cyan + [0.7], cyan + [0]), looping=True,
                               burst=[(0, 3)])]),
        obj("Crackle", [particles("Spark", length, rate=30, life=(0.2, 0.3), speed=(1.5, 3),
                                  size=(0.18, 0.02), shape="Sphere", radius=0.35,
                                  space="Local", colors=([0.9, 1, 1, 1], cyan + [0]),
                                  looping=True)]),
        obj("Trail", [particles("Glow", length, rate=50, life=(0.4, 0.5), size=(0.8, 0.1),
                                shape="Sphere", radius=0.25,
                                colors=(cyan + [0.6], [0.2, 0.5, 1, 0]), looping=True)],
            oid=2),
    ], oid=1, tag="FX")


def fx_energy_ball_flash():
    length = 0.4
    cyan = [0.4, 0.85, 1]
    return obj("FX_EnergyBallFlash", [
        particles("Spark", length, burst=[(0, 20)], life=(0.15, 0.3), speed=(5, 10),
                  size=(0.25, 0.03), shape="Cone", angle=30, radius=0.2, drag=2.0,
                  colors=([0.9, 1, 1, 1], cyan + [0])),
        anim(lifetime=length)], [
        flash(3.0, cyan + [1], life=0.2),
    ], tag="FX")


def fx_energy_ball_hit():
    length = 1.5
    cyan = [0.4, 0.85, 1]
    return obj("FX_EnergyBallHit", [
        particles("Spark", length, burst=[(0, 60)], life=(0.3, 0.7), speed=(8, 16),
                  size=(0.4, 0.04), drag=2.5, gravity=0.5,
                  colors=([0.9, 1, 1, 1], [0.3, 0.6, 1, 0])),
        anim(lifetime=length)], [
        flash(9.0, [0.8, 0.95, 1, 1], life=0.3),
        obj("Fireball", [particles("Glow", length, burst=[(0, 12)], life=(0.5, 0.8),
                                   speed=(1, 3), size=(2.5, 4.5), drag=2.0,
                                   colors=(cyan + [0.7], [0.2, 0.4, 1, 0]))]),
        obj("Ring", [line(circle_xy(0.6), (0.3, 0.3), (cyan + [1], cyan + [1])),
                     anim(lifetime=0.45, scaleFrom=[0.5, 0.5, 0.5], scaleTo=[8, 8, 8],
                          scaleTime=0.45, fadeOut=0.35)]),
        obj("Smoke", [particles("Smoke", length, burst=[(0, 14)], life=(0.9, 1.4),
                                speed=(2, 4), size=(1.4, 3.2), drag=2.0,
                                colors=([0.4, 0.45, 0.55, 0.6], [0.35, 0.4, 0.5, 0]))]),
        damage_volume(4.0, 0.8),
    ], tag="FX")


def fx_energy_storm():
    length = 10.0  # the ball's first impact leaves it for 10 s
    cyan = [0.45, 0.85, 1]
    return obj("FX_EnergyStorm", [
        particles("Spark", length, rate=50, life=(0.1, 0.25), speed=(4, 9), size=(0.3, 0.02),
                  shape="Sphere", radius=2.5, colors=([1, 1, 1, 1], cyan + [0]), looping=True),
        anim(lifetime=length, fadeOut=1.0)], [
        obj("Glow", [particles("Glow", length, rate=10, life=(0.3, 0.5), size=(2.0, 4.0),
                               shape="Sphere", radius=2.0,
                               colors=(cyan + [0.5], cyan + [0]), looping=True)],
            pos=[0, 0.8, 0]),
        obj("GroundRing", [mesh("plane", "Ring", size=[6, 1, 6]),
                           anim(spin=[0, 140, 0], pulse=0.05, pulseRate=6, fadeIn=0.2,
                                tint=cyan + [0.9])], pos=[0, 0.05, 0]),
        damage_volume(3.0, 0),
    ], tag="FX")


def pool_object():
    length = 1.5
    return obj("PoolObject", [
        comp("GameObjectIns"),
        particles("Smoke", length, burst=[(0, 10)], life=(0.6, 1.0), speed=(0.8, 2),
                  size=(0.6, 1.4), drag=2.0, colors=([0.9, 0.9, 0.92, 0.6], [0.9, 0.9, 0.92, 0])),
        anim(lifetime=length, endAction="Deactivate")], [
        obj("Glints", [particles("Spark", length, burst=[(0, 12)], life=(0.3, 0.6),
                                 speed=(2, 4), size=(0.25, 0.03), drag=2.0,
                                 colors=([1, 1, 0.9, 1], [1, 0.9, 0.6, 0]))]),
    ], tag="FX")


EFFECTS = [fx_hit, fx_hold_hit, fx_ground_smash, fx_dark_hole, fx_recover, fx_level_up, fx_dash,
           fx_power_up, fx_laser, fx_energy_ball, fx_energy_ball_flash, fx_energy_ball_hit,
           fx_energy_storm, pool_object]


NUMBERS = re.compile(r"\[\s*(-?[\d.e+-]+(?:,\s*-?[\d.e+-]+)*)\s*\]")


def write(path, document):
    """Indented JSON with vectors and colours kept on one line each."""
    text = json.dumps(document, ensure_ascii=False, indent=2)
    text = NUMBERS.sub(lambda m: "[" + ", ".join(m.group(1).split()).replace(",,", ",") + "]",
                       text)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "\n")


def effect_scene(effects, focus=None):
    """Every effect in two rows before a camera, each replayed by a spawner, with a hero for
    scale at the front; `focus` puts the camera close to one of them."""
    camera = ([0, 7, -17], [16, 0, 0])
    objects = [
        obj("Main Camera", [comp("Camera", fieldOfView=50, nearClipPlane=0.3, farClipPlane=200,
                                 clearFlags="SolidColor", backgroundColor=[0.16, 0.19, 0.25, 1])],
            pos=camera[0], rot=camera[1], tag="MainCamera"),
        obj("Directional Light", [comp("Light", intensity=0.9, shadowDistance=60)],
            rot=[50, 30, 0]),
        obj("Ground", [comp("MeshRenderer", mesh={"primitive": "plane", "size": [80, 1, 60]},
                            materials=["City/Asphalt"])]),
        {"template": "Characters/Hulk", "name": "Hero",
         "transform": {"position": [-12.5, 0, -2], "rotation": [0, 160, 0]}},
    ]
    per_row = 7
    for i, (name, seconds, y) in enumerate(effects):
        row, col = divmod(i, per_row)
        x = (col - (per_row - 1) / 2) * 5.0
        z = row * 9.0
        pose = {"position": [x, y, z]}
        if name == "FX_Laser":  # behind the rows, across the scene into a wall
            pose = {"position": [-16, y, 15], "rotation": [0, 90, 0]}
            objects.append(obj("Laser Target", [
                comp("BoxCollider", size=[1, 4, 4]),
                comp("MeshRenderer", mesh={"primitive": "box", "size": [1, 4, 4]},
                     materials=["City/Concrete"])], pos=[12, 2, 15]))
        objects.append({"template": "PreFabs/" + name, "name": name, "transform": pose})
        if name == focus:
            at = objects[0]["transform"]
            x, z = pose["position"][0], pose["position"][2]
            at["position"] = [x, 3.5 + y * 0.5, z - 9]
            at["rotation"] = [12, 0, 0]
            objects.append({"template": "Characters/Hulk", "name": "Hero",
                            "transform": {"position": [x - 2.2, 0, z - 1],
                                          "rotation": [0, 160, 0]}})
        replay = seconds + 0.6
        objects.append(obj(name + " Replay", [comp(
            "Engine.Spawner", templateName="PreFabs/" + name, interval=replay,
            lifetime=replay - 0.1, maxAlive=1, spread=[0, 0, 0])],
            pos=pose["position"], rot=pose.get("rotation")))
    return {"objects": objects}


def main():
    shown = []
    for make in EFFECTS:
        template = make()
        write(os.path.join(ROOT, "templates", "PreFabs", template["name"] + ".json"),
              {"object": template})
        life = next(c["fields"]["lifetime"] for c in template["components"]
                    if c["type"] == "EffectAnimator")
        height = {"FX_DarkHole": 6.0, "FX_EnergyBall": 1.5, "FX_Hit": 1.2, "FX_HoldHit": 1.2,
                  "FX_EnergyBallFlash": 1.5, "FX_EnergyBallHit": 2.0, "PoolObject": 0.8,
                  "FX_Laser": 1.5}.get(template["name"], 0.0)
        shown.append((template["name"], life, height))
    if len(sys.argv) == 3:  # FOCUS SCENE: a close look at one effect, for tuning
        write(os.path.join(ROOT, "scenes", sys.argv[2] + ".json"),
              effect_scene(shown, sys.argv[1]))
    else:
        write(os.path.join(ROOT, "scenes", "EffectTest.json"), effect_scene(shown))


if __name__ == "__main__":
    main()
