#!/usr/bin/env python3
"""Writes assets/scenes/WeaponTest.json: a firing range where a soldier's rifle holds its
trigger at a wall, a rocket launcher fires at a car-sized crate and the hero's gun sends
missile salvos at a target post, so rounds, flashes, trails, impacts and blasts can be seen
(`SDL_VIDEODRIVER=offscreen build/herocity --scene WeaponTest --seconds 3 --screenshot x.png`).

Run it from anywhere; it rewrites the same bytes every time.
"""
import json
import os
import re

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "scenes", "WeaponTest.json")


def block(name, tag, position, size, material):
    return {"name": name, "tag": tag, "static": True, "transform": {"position": position},
            "components": [
                {"type": "MeshRenderer", "fields": {"mesh": {"primitive": "box", "size": size}, "materials": [material]}},
                {"type": "BoxCollider", "fields": {"size": size}}]}


def weapon(template, ident, position, rotation, demo):
    return {"template": template, "id": ident, "transform": {"position": position, "rotation": rotation},
            "components": [{"type": "WeaponDemo", "fields": dict(weapon=ident, **demo)}]}


def main():
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [-9, 4.5, -5], "rotation": [12, 30, 0]},
         "components": [{"type": "Camera", "fields": {"fieldOfView": 55, "nearClipPlane": 0.2, "farClipPlane": 200,
                                                       "clearFlags": "SolidColor", "backgroundColor": [0.55, 0.68, 0.82, 1]}}]},
        {"name": "Directional Light", "transform": {"position": [0, 10, 0], "rotation": [50, -30, 0]},
         "components": [{"type": "Light", "fields": {"color": [1, 0.96, 0.88, 1], "intensity": 1.0, "shadows": "Soft",
                                                      "shadowStrength": 0.7, "shadowDistance": 50}}]},
        {"name": "Render Settings",
         "components": [{"type": "RenderSettings", "fields": {"ambientLight": [0.4, 0.43, 0.5, 1], "fog": True,
                                                               "fogMode": "Linear", "fogColor": [0.55, 0.68, 0.82, 1],
                                                               "fogStartDistance": 40, "fogEndDistance": 140}}]},
        block("Ground", "Ground", [0, -0.5, 12], [60, 1, 60], "City/Asphalt"),
        block("Wall", "Building", [-3, 2, 26], [8, 4, 1], "City/Concrete"),
        block("Crate", "Car", [1.5, 0.9, 18], [2.2, 1.8, 4], "Weapons/Olive"),
        block("Post", "Enemy", [7, 1.5, 22], [0.8, 3, 0.8], "City/Concrete"),
        weapon("PreFabs/Weapons/SoldierRifle", 10, [-3, 1.3, 0], [0, 0, 0], {"mode": "Hold"}),
        weapon("PreFabs/Weapons/RocketLauncher", 20, [1.5, 1.2, 0], [0, 0, 0], {"mode": "Hold", "startDelay": 0.2}),
        weapon("PreFabs/Weapons/HeroGun", 30, [5, 1.0, 2], [0, 0, 0], {"mode": "Salvo", "period": 2.5, "bombType": 1, "target": 40}),
        {"name": "Salvo Target", "id": 40, "transform": {"position": [7, 3.5, 22]}},
    ]
    text = json.dumps({"objects": objects}, ensure_ascii=False, indent=2)
    text = re.sub(r"\[\s+([-0-9.e, \n]+?)\s+\]", lambda m: "[" + re.sub(r",\s+", ", ", m.group(1)) + "]", text)
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text + "\n")


if __name__ == "__main__":
    main()
