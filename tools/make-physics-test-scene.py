#!/usr/bin/env python3
"""Writes assets/scenes/PhysicsTest.json: the engine's physics and navigation test scene.

Left half: ground, a wall, a ramp up to a platform, stacked crates, falling balls, a ball
rolling through a trigger zone that logs enters and exits, and a character controller walking
into the wall and up the ramp under scripted moves. Right half: a small maze that 50 agents
cross to a goal. Edit the numbers here and run it again to change the scene.
"""
import json
import math
import os

MAT = "PhysicsTest/"


def obj(name, position, components, rotation=None, static=False, children=None, scale=None):
    o = {"name": name, "transform": {"position": list(position)}}
    if rotation:
        o["transform"]["rotation"] = list(rotation)
    if scale:
        o["transform"]["scale"] = list(scale)
    if static:
        o["static"] = True
    o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(primitive, material, **shape):
    fields = {"mesh": {"primitive": primitive, **{k: v for k, v in shape.items()}},
              "materials": [MAT + material]}
    return {"type": "MeshRenderer", "fields": fields}


def box_collider(size, trigger=False):
    fields = {"size": list(size)}
    if trigger:
        fields["isTrigger"] = True
    return {"type": "BoxCollider", "fields": fields}


def solid_box(name, position, size, material, rotation=None):
    return obj(name, position, [mesh("box", material, size=list(size)), box_collider(size)],
               rotation=rotation, static=True)


def body(fields=None):
    return {"type": "Rigidbody", "fields": fields or {"mass": 1}}


objects = [
    obj("Main Camera", (2, 46, -44), [{"type": "Camera", "fields": {
        "fieldOfView": 55, "nearClipPlane": 0.5, "farClipPlane": 300,
        "clearFlags": "SolidColor", "backgroundColor": [0.55, 0.72, 0.9, 1]}}],
        rotation=(48, 0, 0)),
    obj("Directional Light", (0, 20, 0), [{"type": "Light", "fields": {
        "color": [1, 0.96, 0.88, 1], "intensity": 1.0, "shadows": "Soft",
        "shadowStrength": 0.7, "shadowDistance": 120}}], rotation=(55, 35, 0)),
    obj("Settings", (0, 0, 0), [
        {"type": "RenderSettings", "fields": {"ambientLight": [0.42, 0.45, 0.52, 1]}},
        {"type": "PhysicsSettings", "fields": {"gravity": [0, -9.81, 0]}},
        {"type": "NavMeshSettings", "fields": {
            "agentRadius": 0.35, "agentHeight": 1.8, "agentMaxClimb": 0.4, "agentMaxSlope": 40,
            "cellSize": 0.2, "cellHeight": 0.1, "tileSize": 64}},
    ]),
    obj("Ground", (0, 0, 0), [mesh("plane", "Ground", size=[90, 1, 60]),
                              {"type": "BoxCollider", "fields": {"size": [90, 1, 60],
                                                                 "center": [0, -0.5, 0]}}],
        static=True),
]

# --- the physics half ---
objects.append(solid_box("Wall", (-20, 1, 8), (12, 2, 0.6), "Wall"))
ramp_len, ramp_angle = 10.0, 15.0
rise = ramp_len * math.sin(math.radians(ramp_angle))
run = ramp_len * math.cos(math.radians(ramp_angle))
# Rising towards -z from z = 4; a platform at the top.
objects.append(solid_box("Ramp", (-30, rise / 2 - 0.1, 4 - run / 2), (4, 0.3, ramp_len), "Ramp",
                         rotation=(ramp_angle, 0, 0)))
objects.append(solid_box("Platform", (-30, rise / 2, 4 - run - 2), (4, rise, 4), "Ramp"))

crates = [obj(f"Crate {i + 1}", (-8, 0.5 + i * 1.02, -8),
              [mesh("box", "Crate", size=[1, 1, 1]), box_collider((1, 1, 1)), body()])
          for i in range(4)]
objects.append(obj("Crate Stack", (0, 0, 0), [], children=crates))
balls = []
for i in range(6):
    x = -12 + (i % 3) * 1.1 + 0.3 * (i // 3)
    balls.append(obj(f"Ball {i + 1}", (x, 5 + i * 1.5, 1 + 0.4 * (i % 2)), [
        mesh("sphere", "Ball", radius=0.4, segments=16),
        {"type": "SphereCollider", "fields": {"radius": 0.4}}, body({"mass": 0.5, "drag": 0.3, "angularDrag": 1.5})]))
balls.append(obj("Rolling Ball", (-18, 0.4, 2.5), [
    mesh("sphere", "Ball", radius=0.4, segments=16),
    {"type": "SphereCollider", "fields": {"radius": 0.4}},
    body({"mass": 0.5, "velocity": [7, 0, 0]})]))
objects.append(obj("Balls", (0, 0, 0), [], children=balls))
objects.append(obj("Zone", (-11, 1, 2), [mesh("box", "Zone", size=[5, 2, 4]),
                                         box_collider((5, 2, 4), trigger=True),
                                         {"type": "TriggerLog"}]))
objects.append(obj("Walker", (-20, 1.1, 0), [
    {"type": "CharacterController", "fields": {"radius": 0.5, "height": 2, "stepOffset": 0.3,
                                               "slopeLimit": 45}},
    {"type": "ScriptedWalk", "fields": {"speed": 4, "moves": [
        {"direction": [0, 0, 1], "seconds": 3},    # into the wall
        {"direction": [-1, 0, 0], "seconds": 2.5},  # along it to the ramp's foot
        {"direction": [0, 0, -1], "seconds": 4},    # up the ramp onto the platform
    ]}}], children=[obj("Body", (0, 0, 0), [mesh("capsule", "Walker", radius=0.5, height=2)])]))

# --- the maze half ---
def wall(name, x0, z0, x1, z1):
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    size = (max(abs(x1 - x0), 0.6), 2, max(abs(z1 - z0), 0.6))
    return solid_box(name, (cx, 1, cz), size, "Wall")


maze = [
    wall("North", 4, 14, 40, 14), wall("South", 4, -14, 40, -14),
    wall("West", 4, -14, 4, 14), wall("East", 40, -14, 40, 14),
    wall("Inner 1", 16, -14, 16, -1), wall("Inner 2", 27, 1, 27, 14),
]
objects.append(obj("Maze", (0, 0, 0), [], children=maze))
objects.append(obj("Goal", (33.8, 0.02, 0), [mesh("plane", "Goal", size=[12, 1, 25])]))
objects.append(obj("Crowd", (0, 0, 0), [{"type": "CrowdRun", "fields": {
    "count": 50, "columns": 5, "start": [6.5, 0, -8], "goal": [28.6, 0, -11.7],
    "spacing": 2.6, "startSpacing": 1.6, "speed": 6, "radius": 0.35, "material": MAT + "Agent"}}]))

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
with open(os.path.join(root, "assets", "scenes", "PhysicsTest.json"), "w") as f:
    json.dump({"objects": objects}, f, indent=2)
    f.write("\n")
