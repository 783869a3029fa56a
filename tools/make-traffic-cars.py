#!/usr/bin/env python3
"""Writes the city traffic's car templates (assets/templates/PreFabs/Traffic/Car_NAME.json) and
their paint materials (assets/materials/Traffic/), and the pedestrians
(PreFabs/Traffic/Pedestrian_N.json).

Every car has the same logic: a body collider tagged "Car" (raised a little off the road so it
does not rub the ground), a dynamic Rigidbody frozen while it drives (its death releases it), a
navigation agent sized for a car, the driver TrafficCar with its front probe origin "Forward"
just ahead of the bumper, the destructible CarCtrl with its four damage effects under "Export"
(light smoke, thick smoke, fire, the blast), and an ArticalTag. The visible car is the child
"Model", built here from boxes and cylinders per body style. Where the vehicle template
"Vehicles/TrafficCar_NAME" exists (the generated car with its collider, "Forward", "Export"
and ArticalTag), the car template is that one with the logic added to its root instead.

A pedestrian is a soldier without a gun: the soldier template's movement driver, controller,
animator driver, body and HP bar (read from PreFabs/Enemy/Soldier.json as it stands) on the
looks of Characters/Pedestrian_N, walking its pavement in order, running from a hit rather
than chasing, never attacking, and tagged by its ArticalTag as an NPC that cars run over.

Run it from anywhere; it rewrites the same bytes for the same parameters.
"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# name: length, width, body height, cabin (length, height, offset along z), paint, roof sign
STYLES = {
    "Hatchback": dict(length=3.9, width=1.75, body=0.62, cabin=(2.0, 0.56, -0.45), paint="Red"),
    "Saloon": dict(length=4.6, width=1.8, body=0.6, cabin=(2.3, 0.52, -0.2), paint="Blue"),
    "Van": dict(length=4.9, width=1.95, body=0.9, cabin=(3.6, 0.9, -0.55), paint="White"),
    "Taxi": dict(length=4.5, width=1.8, body=0.6, cabin=(2.3, 0.54, -0.2), paint="Yellow",
                 sign=True),
}

MATERIALS = {
    "Red": {"shader": "Standard", "color": [0.72, 0.1, 0.09, 1]},
    "Blue": {"shader": "Standard", "color": [0.13, 0.27, 0.62, 1]},
    "White": {"shader": "Standard", "color": [0.88, 0.88, 0.86, 1]},
    "Yellow": {"shader": "Standard", "color": [0.95, 0.74, 0.08, 1]},
    "Glass": {"shader": "Standard", "color": [0.16, 0.2, 0.26, 1]},
    "Tyre": {"shader": "Standard", "color": [0.08, 0.08, 0.08, 1]},
    "Trim": {"shader": "Standard", "color": [0.35, 0.36, 0.38, 1]},
    "HeadLight": {"shader": "Unlit", "color": [1.0, 0.95, 0.75, 1]},
    "TailLight": {"shader": "Unlit", "color": [0.85, 0.06, 0.05, 1]},
}

WHEEL_RADIUS = 0.34
RIDE = 0.16  # gap under the body


def r3(v):
    return [round(x, 3) for x in v]


def part(name, primitive, material, position, rotation=None, **shape):
    mesh = {"primitive": primitive}
    for k, v in shape.items():
        mesh[k] = r3(v) if isinstance(v, (list, tuple)) else round(v, 3)
    o = {"name": name, "transform": {"position": r3(position)}}
    if rotation:
        o["transform"]["rotation"] = rotation
    o["components"] = [{"type": "MeshRenderer",
                        "fields": {"mesh": mesh, "materials": ["Traffic/" + material]}}]
    return o


def model(s):
    L, W, H = s["length"], s["width"], s["body"]
    cl, ch, cz = s["cabin"]
    base = RIDE + WHEEL_RADIUS * 0.5
    parts = [
        part("Body", "box", s["paint"], [0, base + H / 2, 0], size=[W, H, L]),
        part("Cabin", "box", "Glass", [0, base + H + ch / 2, cz], size=[W * 0.92, ch, cl]),
        part("Roof", "box", s["paint"], [0, base + H + ch + 0.03, cz],
             size=[W * 0.86, 0.06, cl * 0.9]),
        part("Bumper", "box", "Trim", [0, base + 0.12, L / 2], size=[W, 0.2, 0.12]),
        part("RearBumper", "box", "Trim", [0, base + 0.12, -L / 2], size=[W, 0.2, 0.12]),
        part("HeadLights", "box", "HeadLight", [0, base + H * 0.7, L / 2 + 0.02],
             size=[W * 0.85, 0.12, 0.04]),
        part("TailLights", "box", "TailLight", [0, base + H * 0.7, -L / 2 - 0.02],
             size=[W * 0.85, 0.12, 0.04]),
    ]
    if s.get("sign"):
        parts.append(part("TaxiSign", "box", "HeadLight", [0, base + H + ch + 0.14, cz],
                          size=[0.6, 0.16, 0.22]))
    axle = L / 2 - WHEEL_RADIUS - 0.45
    for i, (x, z) in enumerate([(-1, 1), (1, 1), (-1, -1), (1, -1)]):
        parts.append(part(f"Wheel_{i}", "cylinder", "Tyre",
                          [x * (W / 2 - 0.1), WHEEL_RADIUS, z * axle], [0, 0, 90],
                          radius=WHEEL_RADIUS, height=0.24, segments=12))
    return {"name": "Model", "children": parts}


def effect(name, position, lifetime, speed, size, end_size, start, end, rate, bursts=None,
           gravity=0.0, material="Traffic/Smoke", looping=True):
    fields = {
        "duration": 2.0,
        "looping": looping,
        "startLifetime": lifetime,
        "startSpeed": speed,
        "startSize": size,
        "endSize": end_size,
        "startColor": start,
        "endColor": end,
        "rateOverTime": rate,
        "gravityModifier": gravity,
        "shape": "Cone",
        "shapeAngle": 18,
        "shapeRadius": 0.25,
        "maxParticles": 200,
        "materials": [material],
    }
    if bursts:
        fields["bursts"] = bursts
    return {"name": name, "active": False,
            "transform": {"position": r3(position), "rotation": [-90, 0, 0]},
            "components": [{"type": "ParticleSystem", "fields": fields}]}


def export(s):
    L = s["length"]
    hood = [0, RIDE + s["body"] + 0.2, L / 2 - 0.7]
    return {"name": "Export", "children": [
        effect("Smoke", hood, [1.2, 1.8], [0.8, 1.4], 0.5, 1.4,
               [0.75, 0.75, 0.75, 0.45], [0.6, 0.6, 0.6, 0], 8),
        effect("ThickSmoke", hood, [1.6, 2.4], [1.0, 1.8], 0.8, 2.4,
               [0.2, 0.2, 0.2, 0.7], [0.1, 0.1, 0.1, 0], 14),
        effect("Fire", hood, [0.5, 0.8], [1.2, 2.0], 0.7, 0.2,
               [1, 0.62, 0.2, 0.9], [0.9, 0.15, 0.02, 0], 30, material="Traffic/Fire"),
        effect("Blast", [0, 1.0, 0], [0.6, 1.0], [5, 9], 1.4, 0.4,
               [1, 0.78, 0.35, 1], [0.5, 0.12, 0.04, 0], 0, [{"time": 0, "count": 90}],
               gravity=0.3, material="Traffic/Fire", looping=False),
    ]}


def logic(height):
    """The driving and damage components every car carries."""
    return [
        {"type": "Rigidbody", "fields": {"mass": 1200, "constraints": 126}},
        {"type": "NavMeshAgent", "fields": {
            "speed": 7, "acceleration": 6, "angularSpeed": 240, "stoppingDistance": 0,
            "radius": 1.1, "height": round(height, 3)}},
        {"type": "TrafficCar", "fields": {"defcultSpeed": 7}},
        {"type": "CarCtrl", "fields": {
            "defcultHP": 400, "isShakeBeattack": True, "cirmeValue": 3, "expValue": 1,
            "hideTime": 5}},
    ]


def template(name, s):
    L, W = s["length"], s["width"]
    height = RIDE + WHEEL_RADIUS * 0.5 + s["body"] + s["cabin"][1]
    visual = "Vehicles/TrafficCar_" + name
    if os.path.exists(os.path.join(ROOT, "templates", visual + ".json")):
        # The generated vehicle brings the body collider, the model, "Forward", "Export" and
        # the ArticalTag; the logic goes on its root.
        return {"object": {"template": visual, "name": "Car_" + name, "components": logic(1.5)}}
    return {"object": {
        "name": "Car_" + name,
        "tag": "Car",
        "components": [
            {"type": "BoxCollider", "fields": {
                "center": r3([0, (height + 0.1) / 2, 0]), "size": r3([W, height - 0.1, L])}},
        ] + logic(height) + [
            {"type": "ArticalTag", "fields": {"PosUIOff": r3([0, height * 0.6, 0])}},
        ],
        "children": [
            {"name": "Forward", "transform": {"position": r3([0, 0.7, L / 2 + 0.3])}},
            model(s),
            export(s),
        ],
    }}


def write_puff(path, size=64):
    """A soft white disc fading to clear at its rim: the smoke and fire particles' sprite."""
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / (size / 2)
            a = max(0.0, 1.0 - d) ** 1.6
            row += bytes([255, 255, 255, int(round(a * 255))])
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", raw) + chunk(b"IEND", b""))


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=2, ensure_ascii=False)
        f.write("\n")


# Pedestrian values over the soldier's.
WALKER = {
    "GroundPosMove": {"moveSpeed": 1.4, "isActiveTracking": False, "isBeattackTracking": False,
                      "isMovePlayer": False, "isMoveOrder": True, "hideDis": 100},
    "SliodeEnemyCtrl": {"HP": 10, "cirValue": 2, "expValue": 1, "fitArea": [-2, -1],
                        "fitCtrl": None},
    "ArticalTag": {"isNPC": True, "enemyType": "NPC"},
    "NavMeshAgent": {"speed": 1.4},
}


def pedestrian(n, soldier):
    """Pedestrian_n: the soldier's logic on a pedestrian's looks."""
    components = []
    for c in soldier["components"]:
        if c["type"] in ("ModelInstance", "Animator"):
            continue  # the looks come with the character template
        c = json.loads(json.dumps(c))
        c.setdefault("fields", {}).update(WALKER.get(c["type"], {}))
        components.append(c)
    bar = [c for c in soldier.get("children", []) if c.get("name") == "HpCube"]
    return {"object": {"template": f"Characters/Pedestrian_{n}", "name": f"Pedestrian_{n}",
                       "tag": "Enemy", "components": components, "children": bar}}


def main():
    for name, m in MATERIALS.items():
        write(os.path.join(ROOT, "materials", "Traffic", name + ".json"), m)
    write_puff(os.path.join(ROOT, "textures", "Traffic", "puff.png"))
    particles = {"shader": "Particles", "texture": "Traffic/puff.png", "mode": "Fade",
                 "cull": "Off"}
    write(os.path.join(ROOT, "materials", "Traffic", "Smoke.json"), particles)
    write(os.path.join(ROOT, "materials", "Traffic", "Fire.json"), dict(particles, additive=True))
    with open(os.path.join(ROOT, "templates", "PreFabs", "Enemy", "Soldier.json"),
              encoding="utf-8") as f:
        soldier = json.load(f)["object"]
    for n in range(4):
        write(os.path.join(ROOT, "templates", "PreFabs", "Traffic", f"Pedestrian_{n}.json"),
              pedestrian(n, soldier))
    for name, s in STYLES.items():
        write(os.path.join(ROOT, "templates", "PreFabs", "Traffic", "Car_" + name + ".json"),
              template(name, s))


if __name__ == "__main__":
    main()
