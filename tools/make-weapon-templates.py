#!/usr/bin/env python3
"""Writes the weapon templates (assets/templates/PreFabs/...): rounds, rockets, missiles, shells,
muzzle flashes, spent cases, impacts and blasts, and the emitters that fire them.

The numbers worth tuning sit at the top of each function. Axes: +Z is the way a round flies;
primitives stand along +Y, so a hull turned [90, 0, 0] lies along +Z with its tip forward.
Effects are tagged "FX" (rounds fly through them) and remove themselves (SelfDestruct).

Run it from anywhere; it rewrites the same bytes for the same parameters.
"""
import json
import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "templates")
ALONG_Z = [90, 0, 0]


def obj(name, components=(), children=(), **extra):
    o = {"name": name}
    o.update(extra)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(kind, **fields):
    c = {"type": kind}
    if fields:
        c["fields"] = fields
    return c


def mesh(primitive, material, **shape):
    return comp("MeshRenderer", mesh=dict(primitive=primitive, **shape), materials=[material], castShadows=False)


def at(position=None, rotation=None, scale=None):
    t = {}
    if position is not None:
        t["position"] = position
    if rotation is not None:
        t["rotation"] = rotation
    if scale is not None:
        t["scale"] = scale
    return t


def particles(material, **fields):
    base = dict(castShadows=False, materials=[material])
    base.update(fields)
    return comp("ParticleSystem", **base)


def burst(material, count, lifetime, speed, size, colors, duration=1.0, **more):
    """A one-shot burst of `count` particles."""
    return particles(material, duration=duration, looping=False, rateOverTime=0,
                     bursts=[{"time": 0, "count": count}], startLifetime=lifetime,
                     startSpeed=speed, startSize=size[0], endSize=size[1],
                     startColor=colors[0], endColor=colors[1], maxParticles=max(count, 8), **more)


def stream(material, rate, lifetime, speed, size, colors, **more):
    """A looping stream (trails, exhaust)."""
    return particles(material, duration=1.0, looping=True, rateOverTime=rate,
                     startLifetime=lifetime, startSpeed=speed, startSize=size[0], endSize=size[1],
                     startColor=colors[0], endColor=colors[1], **more)


def rounded(value):
    if isinstance(value, float):
        return round(value, 4)
    if isinstance(value, list):
        return [rounded(v) for v in value]
    if isinstance(value, dict):
        return {k: rounded(v) for k, v in value.items()}
    return value


def write(path, root):
    file = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(file), exist_ok=True)
    with open(file, "w", encoding="utf-8") as f:
        text = json.dumps({"object": rounded(root)}, ensure_ascii=False, indent=2)
        # Vectors and colours on one line each.
        text = re.sub(r"\[\s+([-0-9.e, \n]+?)\s+\]", lambda m: "[" + re.sub(r",\s+", ", ", m.group(1)) + "]", text)
        f.write(text + "\n")


# --- effects -------------------------------------------------------------------------------

def damage_area(radius):
    """The area damage of a blast (EffectCtrl): a trigger sphere on a kinematic body, which
    meets the still buildings as well as what moves."""
    return [comp("Rigidbody", isKinematic=True, useGravity=False),
            comp("SphereCollider", radius=radius, isTrigger=True),
            comp("EffectCtrl", idamage=50)]


def fireball(name, scale, active=True, life=2.5, damage=0.0):
    """A blast: flash, fireball, sparks and rising smoke, `scale` times the size of a car's;
    with `damage`, a damage area of that radius for the first 0.2 s."""
    s = scale
    area = [obj("DamageArea", damage_area(damage) + [comp("SelfDestruct", selfdestruct_in=0.2)])] if damage else []
    return obj(name, tag="FX", active=active, components=[comp("SelfDestruct", selfdestruct_in=life)], children=area + [
        obj("Fireball", [burst("Weapons/Fire", int(36 * max(s, 0.5)), [0.35, 0.8], [2.5 * s, 6 * s], [1.2 * s, 3.2 * s],
                               [[1, 0.6, 0.2, 0.7], [0.8, 0.15, 0.03, 0]], shape="Sphere", shapeRadius=0.5 * s,
                               drag=2.5, gravityModifier=-0.15)]),
        obj("Core", [burst("Weapons/Flash", 6, [0.12, 0.2], [0, 0.5], [4 * s, 1.5 * s],
                           [[1, 0.95, 0.8, 1], [1, 0.6, 0.2, 0]], shape="Sphere", shapeRadius=0.1)]),
        obj("Sparks", [burst("Weapons/Flash", int(30 * max(s, 0.5)), [0.35, 0.8], [7 * s, 16 * s], [0.35 * s, 0.05],
                             [[1, 0.85, 0.4, 1], [1, 0.4, 0.1, 0]], shape="Sphere", shapeRadius=0.3 * s,
                             gravityModifier=1.2, drag=0.6)]),
        obj("Smoke", [burst("Weapons/Smoke", int(22 * max(s, 0.5)), [1.2, 2.2], [1 * s, 3 * s], [1.2 * s, 3.6 * s],
                            [[0.25, 0.23, 0.22, 0.8], [0.35, 0.34, 0.33, 0]], shape="Sphere", shapeRadius=0.6 * s,
                            drag=1.5, gravityModifier=-0.12, startDelay=0.05)]),
    ])


def muzzle_flash(name, scale, smoke):
    s = scale
    children = [
        obj("Flash", [burst("Weapons/Flash", 5, [0.05, 0.09], [0.5, 2.5 * s], [0.7 * s, 0.25 * s],
                            [[1, 0.95, 0.7, 1], [1, 0.55, 0.15, 0]], duration=0.2, shapeAngle=12, shapeRadius=0.02)]),
        obj("Cone", [burst("Weapons/Fire", 8, [0.04, 0.08], [3 * s, 7 * s], [0.35 * s, 0.1],
                           [[1, 0.8, 0.35, 1], [1, 0.4, 0.1, 0]], duration=0.2, shapeAngle=8, shapeRadius=0.01)]),
        obj("Smoke", [burst("Weapons/Smoke", smoke, [0.35, 0.7], [0.4, 1.4 * s], [0.12 * s, 0.6 * s],
                            [[0.75, 0.74, 0.72, 0.45], [0.8, 0.8, 0.8, 0]], duration=0.3, shapeAngle=20,
                            drag=2, gravityModifier=-0.05)]),
    ]
    return obj(name, tag="FX", components=[comp("SelfDestruct", selfdestruct_in=0.8)], children=children)


def impact_sparks():
    return obj("ImpactSparks", tag="FX", components=[comp("SelfDestruct", selfdestruct_in=1.0)], children=[
        obj("Sparks", [burst("Weapons/Flash", 14, [0.15, 0.35], [3, 8], [0.16, 0.02],
                             [[1, 0.9, 0.5, 1], [1, 0.45, 0.1, 0]], duration=0.3, shapeAngle=55,
                             shapeRadius=0.02, gravityModifier=1.5)]),
        obj("Dust", [burst("Weapons/Smoke", 5, [0.4, 0.8], [0.4, 1.2], [0.15, 0.6],
                           [[0.55, 0.5, 0.45, 0.6], [0.6, 0.58, 0.55, 0]], duration=0.3, shapeAngle=35, drag=2)]),
        obj("Flash", [burst("Weapons/Flash", 1, [0.06, 0.06], [0, 0], [0.7, 0.2],
                            [[1, 0.9, 0.6, 1], [1, 0.6, 0.2, 0]], duration=0.2, shape="Point")]),
    ])


def shell_casing():
    return obj("ShellCasing", tag="FX", components=[
        comp("Rigidbody", mass=0.02, drag=0.2, angularDrag=0.2, velocity=[0.6, 1.8, 0]),
        comp("CapsuleCollider", radius=0.008, height=0.04, direction=2),
        comp("SelfDestruct", selfdestruct_in=2.5),
    ], children=[
        obj("Case", [mesh("cylinder", "Weapons/Brass", radius=0.008, height=0.034, segments=10)],
            transform=at(rotation=ALONG_Z)),
        obj("Mouth", [mesh("cylinder", "Weapons/Metal", radius=0.0085, height=0.004, segments=10)],
            transform=at(position=[0, 0, -0.018], rotation=ALONG_Z)),
    ])


def blast_volume(name, radius):
    """The short-lived blast a rocket leaves: a hot flash that swells as the rocket's code
    scales it, with its area damage (reaching 2.5 times the flash, then swelling with it)."""
    return obj(name, damage_area(2.5 * radius), tag="FX", children=[
        obj("Flash", [mesh("sphere", "Weapons/BlastFlash", radius=radius, segments=20)]),
        obj("Glow", [burst("Weapons/Flash", 4, [0.1, 0.15], [0, 0.3], [3 * radius, 5 * radius],
                           [[1, 0.85, 0.5, 1], [1, 0.5, 0.1, 0]], duration=0.15, shape="Point")]),
    ])


# --- projectiles ---------------------------------------------------------------------------

def tracer_trail(length):
    return stream("Weapons/Fire", 160, [0.05, 0.09], [0, 0], [0.14, 0.02],
                  [[1, 0.8, 0.4, 0.9], [1, 0.4, 0.1, 0]], shape="Point", maxParticles=32)


def tracer_round():
    return obj("TracerRound", tag="Bullects", components=[
        comp("Rigidbody", mass=1, useGravity=False, interpolate=True),
        comp("SphereCollider", radius=0.05, isTrigger=True),
        comp("ExplodingProjectile", impactPrefab="PreFabs/FX/ImpactSparks"),
    ], children=[
        obj("Tracer", [mesh("capsule", "Weapons/Tracer", radius=0.025, height=0.9, segments=8)],
            transform=at(position=[0, 0, -0.35], rotation=ALONG_Z)),
        obj("Trail", [tracer_trail(1)]),
    ])


def small_missile(hull="Weapons/RocketHull", scale=1.0):
    """Hull, nose and four fins, lying along +Z."""
    s = scale
    return [
        obj("Hull", [mesh("cylinder", hull, radius=0.06 * s, height=0.55 * s, segments=14)],
            transform=at(rotation=ALONG_Z)),
        obj("Nose", [mesh("cone", "Weapons/Warhead", radius=0.06 * s, height=0.16 * s, segments=14)],
            transform=at(position=[0, 0, 0.355 * s], rotation=ALONG_Z)),
        obj("FinsA", [mesh("box", "Weapons/Metal", size=[0.26 * s, 0.012 * s, 0.12 * s])],
            transform=at(position=[0, 0, -0.22 * s])),
        obj("FinsB", [mesh("box", "Weapons/Metal", size=[0.012 * s, 0.26 * s, 0.12 * s])],
            transform=at(position=[0, 0, -0.22 * s])),
    ]


def exhaust(scale=1.0, rate=160):
    s = scale
    return obj("Exhaust", transform=at(position=[0, 0, -0.32 * s], rotation=[0, 180, 0]), children=[
        obj("Flame", [stream("Weapons/Fire", 50, [0.06, 0.12], [1, 3], [0.3 * s, 0.08],
                             [[1, 0.85, 0.45, 1], [1, 0.35, 0.05, 0]], shapeAngle=6, shapeRadius=0.02,
                             simulationSpace="Local", maxParticles=24)]),
        obj("Smoke", [stream("Weapons/Smoke", rate, [0.7, 1.3], [0.2, 0.8], [0.45 * s, 1.4 * s],
                             [[0.78, 0.77, 0.75, 0.55], [0.85, 0.85, 0.85, 0]], shapeAngle=10, drag=1.5,
                             maxParticles=320)]),
    ])


def rocket(name, is_player):
    """The homing rocket: the body flies, its child "Warhead" homes and catches triggers;
    the warhead's child 0 is the exhaust and child 1 the explosion."""
    return obj(name, tag="PlayerBullect" if is_player else "Bullects", components=[
        comp("Rigidbody", mass=2, drag=0.95, useGravity=False),
    ], children=[
        obj("Warhead", components=[
            comp("RocketMoce", isPlayer=is_player, expor="PreFabs/FX_RocketBlast"),
            comp("Rigidbody", isKinematic=True, useGravity=False),
            comp("SphereCollider", radius=0.45, isTrigger=True),
        ], children=[exhaust(), fireball("Explosion", 1.0, active=False, life=3.0)] + small_missile(scale=1.5)),
    ])


def salvo_missile():
    """A swarm missile: fanned out by the salvo, sent at the target, bursting on what it
    meets or as its 2 s run out."""
    return obj("SalvoMissile", tag="PlayerBullect", components=[
        comp("Rigidbody", mass=1.5, useGravity=False),
        comp("SphereCollider", radius=0.12, isTrigger=True),
        comp("ExplodingProjectile", impactPrefab="PreFabs/FX_ExplosionSmall", explodeOnTimer=True,
             explosionTimer=1.95, explosionPrefab="PreFabs/FX_ExplosionSmall"),
    ], children=[exhaust(0.8, 200)] + small_missile(scale=0.8))


def homing_missile():
    """BullectIcon: child 0 the burst, 1 the body, 2 the trail."""
    return obj("HomingMissile", tag="PlayerBullect", components=[
        # Heavy: its ten pushes of the whole way to the target bring it there in about 1 s.
        comp("Rigidbody", mass=10, useGravity=False, drag=0.2),
        comp("SphereCollider", radius=0.15),
        comp("BullectIcon", boomTeXiao="PreFabs/FX_ExplosionSmall"),
    ], children=[
        fireball("Burst", 0.5, active=False, life=1.5),
        obj("Body", children=small_missile()),
        exhaust(),
    ])


def plain_round():
    """BullectIcon_PuTong: a glowing slug; it dies on what it hits, or after 6 s in flight."""
    return obj("PlainRound", tag="PlayerBullect", components=[
        comp("Rigidbody", mass=0.2, useGravity=False),
        comp("SphereCollider", radius=0.1),
        comp("BullectIcon_PuTong"),
        comp("SelfDestruct", selfdestruct_in=6),
    ], children=[
        impact_sparks() | {"name": "Burst", "active": False},
        obj("Body", [mesh("capsule", "Weapons/Glow", radius=0.07, height=0.4, segments=10)],
            transform=at(rotation=ALONG_Z)),
        obj("Trail", [tracer_trail(1)]),
    ])


def mech_shell():
    """ISBullect: a heavy homing shell that leaves "Fx_怪死亡爆炸" behind when bulletIndex is 2."""
    return obj("MechShell", tag="Bullects", components=[
        comp("Rigidbody", mass=1, useGravity=False),
        comp("SphereCollider", radius=0.2),
        comp("ISBullect", dimage=50, bulletIndex=2),
    ], children=[
        obj("Shell", [mesh("capsule", "Weapons/Olive", radius=0.11, height=0.6, segments=12)],
            transform=at(rotation=ALONG_Z)),
        obj("Tip", [mesh("sphere", "Weapons/Glow", radius=0.08, segments=10)], transform=at(position=[0, 0, 0.26])),
        exhaust(1.2, 60),
        fireball("Fx_怪死亡爆炸", 0.8, active=False, life=2.0),
    ])


def spider_shot():
    """BullectSpider: a web ball; child 0 the splash, 1 the ball, 2 the trail."""
    web = [[0.95, 0.96, 1, 0.9], [0.9, 0.92, 1, 0]]
    return obj("SpiderShot", tag="PlayerBullect", components=[
        comp("Rigidbody", mass=1, useGravity=False, drag=0.5),
        comp("SphereCollider", radius=0.15),
        comp("BullectSpider"),
        comp("SelfDestruct", selfdestruct_in=12),
    ], children=[
        obj("Splash", [burst("Weapons/Smoke", 18, [0.3, 0.6], [2, 5], [0.4, 0.1], web, shape="Sphere",
                             shapeRadius=0.1, drag=3)], active=False),
        obj("Ball", [mesh("sphere", "Weapons/Web", radius=0.12, segments=12)]),
        obj("Trail", [stream("Weapons/Smoke", 60, [0.2, 0.35], [0, 0.2], [0.18, 0.04], web, shape="Point",
                             maxParticles=32)]),
    ])


# --- emitters ------------------------------------------------------------------------------

def emitter(name, kinds, is_player, fit_power, children=(), **fields):
    """A projectileActor on the muzzle object: rounds start at it and fly along its +Z."""
    f = dict(bombList=kinds, isPlayer=is_player, fitPower=fit_power)
    f.update(fields)
    return obj(name, [comp("projectileActor", **f)], children)


def kind(name, round_, flash, force, **more):
    k = {"name": name, "bombPrefab": round_, "muzzleflare": flash, "min": force[0], "max": force[1]}
    k.update(more)
    return k


def main():
    write("PreFabs/FX/MuzzleFlash", muzzle_flash("MuzzleFlash", 1.0, 3))
    write("PreFabs/FX/MuzzleFlashRocket", muzzle_flash("MuzzleFlashRocket", 2.2, 14))
    write("PreFabs/FX/ImpactSparks", impact_sparks())
    write("PreFabs/FX/ShellCasing", shell_casing())
    write("PreFabs/FX_Explosion", fireball("FX_Explosion", 1.6, damage=5.0))
    write("PreFabs/FX_ExplosionSmall", fireball("FX_ExplosionSmall", 0.7, life=2.0, damage=2.5))
    write("PreFabs/FX_RocketBlast", blast_volume("FX_RocketBlast", 0.6))

    write("PreFabs/Projectiles/TracerRound", tracer_round())
    write("PreFabs/Projectiles/Rocket", rocket("Rocket", True))
    write("PreFabs/Projectiles/EnemyRocket", rocket("EnemyRocket", False))
    write("PreFabs/Projectiles/SalvoMissile", salvo_missile())
    write("PreFabs/Projectiles/HomingMissile", homing_missile())
    write("PreFabs/Projectiles/PlainRound", plain_round())
    write("PreFabs/Projectiles/MechShell", mech_shell())
    write("PreFabs/Projectiles/SpiderShot", spider_shot())

    # Force r per round: a round of mass m leaves at 3 r x 0.02 / m m/s (about 80 m/s here).
    # A short burst while the soldier aims: each round that meets the hero costs 1 HP on top of
    # the soldier's own shot damage.
    rifle = kind("rifle", "PreFabs/Projectiles/TracerRound", "PreFabs/FX/MuzzleFlash", [1250, 1400],
                 rapidFire=True, rapidFireCooldown=0.4, hasShells=True, shellPrefab="PreFabs/FX/ShellCasing")
    # The soldiers' muzzles hold their triggers: while the soldier keeps the muzzle object
    # active it fires on its own, and deactivating it stops the fire.
    write("PreFabs/Weapons/SoldierRifle", emitter("SoldierRifle", [rifle], False, 0, shellLocator=2, firing=True, children=[
        obj("ShellPort", id=2, transform=at(position=[0.03, 0.02, -0.25], rotation=[0, 90, 0]))]))
    launcher = kind("rocket", "PreFabs/Projectiles/EnemyRocket", "PreFabs/FX/MuzzleFlashRocket", [400, 450],
                    rapidFire=True, rapidFireCooldown=2.5)
    write("PreFabs/Weapons/RocketLauncher", emitter("RocketLauncher", [launcher], False, 0, firing=True))
    gun = kind("gun", "PreFabs/Projectiles/TracerRound", "PreFabs/FX/MuzzleFlash", [1800, 2000],
               rapidFire=True, rapidFireCooldown=0.08, hasShells=True, shellPrefab="PreFabs/FX/ShellCasing")
    missiles = kind("missiles", "PreFabs/Projectiles/SalvoMissile", "PreFabs/FX/MuzzleFlashRocket", [0, 0])
    write("PreFabs/Weapons/HeroGun", emitter("HeroGun", [gun, missiles], True, 2, FeiDanCount=10,
                                             Torque=True, Tor_min=0.5, Tor_max=2))


if __name__ == "__main__":
    main()
