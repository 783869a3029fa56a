#!/usr/bin/env python3
"""Writes the enemy vehicles that the crime-level spawner sends after the hero:
assets/templates/PreFabs/Enemy/ArmoredCar.json and Tank.json.

Each one is the generated vehicle ("Vehicles/ArmoredCar", "Vehicles/Tank": model, body collider,
ArticalTag, "Expore" with its smoke, fire and explosion) with the enemy logic added to its root:
a kinematic body, a navigation agent of the vehicle's size, the movement driver `GroundPosMove`
as a chaser of kind JIPUCHE or TANK, the controller, and the floating HP bar as an extra child.
References into the nested vehicle go by child path (`fitCtrlPath`, `horPaoKouPath`,
`exPaths`), since ids only reach objects written here.

Run it from anywhere; it rewrites the same bytes for the same parameters.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
OUT = os.path.join(ROOT, "templates", "PreFabs", "Enemy")
HP_BAR_ID = 1

# Gameplay numbers, tuned against the soldiers (30 HP, 2-4 damage every 1.2 s from 3-10 m).
CAR = {
    "visual": "Vehicles/ArmoredCar", "name": "ArmoredCar", "kind": "JIPUCHE",
    "ctrl": "JiPuCarEnemyCtrl", "enemyType": "装甲车",
    "agent": {"speed": 4, "acceleration": 8, "angularSpeed": 120, "stoppingDistance": 1,
              "radius": 1.25, "height": 2.3},
    "move": {"moveSpeed": 4, "trackingDis": [2, 9]},
    "fields": {"HP": 300, "cirValue": 15, "expValue": 30, "fitArea": [3, 14],
               "fitDamageArea": [3, 6], "fitFrequency": 1,
               "fitCtrlPath": "ArmoredCar/Turret/Gun/FirePoint/FX_GunFire"},
    "bar": 3.2,
}
TANK = {
    "visual": "Vehicles/Tank", "name": "Tank", "kind": "TANK",
    "ctrl": "TankEnemyCtrl", "enemyType": "坦克",
    "agent": {"speed": 3, "acceleration": 4, "angularSpeed": 60, "stoppingDistance": 1,
              "radius": 1.8, "height": 2.6},
    "move": {"moveSpeed": 3, "trackingDis": [4, 16]},
    # The barrel comes before the turret that holds it, so it leaves the tank on its own.
    "fields": {"HP": 700, "cirValue": 30, "expValue": 60, "fitArea": [6, 30],
               "fitDamageArea": [10, 20], "fitFrequency": 1, "horzontalRotateTime": 1,
               "horPaoKouPath": "Tank/Turret",
               "exPaths": ["Tank/Turret/SA_Veh_Tank_Barrel", "Tank/Turret"]},
    "bar": 3.8,
}


def hp_bar(height):
    """The soldiers' HP bar, twice their size: a back plate and the fill the controller scales."""
    def renderer(size, material):
        return {"type": "MeshRenderer", "fields": {
            "mesh": {"primitive": "box", "size": size}, "materials": [material],
            "castShadows": False}}
    return {
        "id": HP_BAR_ID, "name": "HpCube",
        "transform": {"position": [0, height, 0], "scale": [2, 2, 2]},
        "components": [renderer([1.0, 0.13, 0.03], "Enemy/HpBack"), {"type": "FaceCamera"}],
        "children": [{
            "name": "Fill", "transform": {"position": [-0.48, 0, -0.02]},
            "children": [{
                "name": "Bar", "transform": {"position": [0.0048, 0, 0]},
                "components": [renderer([0.0096, 0.09, 0.02], "Enemy/HpFill")]}]}],
    }


def logic(v):
    ctrl = dict(v["fields"])
    ctrl["hpCube"] = HP_BAR_ID
    # The controller comes before the agent: it settles a vehicle that enters above the street
    # onto the navmesh before the agent looks for it.
    return [
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
        {"type": "GroundPosMove", "fields": dict(
            v["move"], moveSpeedTurns=1, isMovePlayer=True, hideDis=100, recoverSpeedTime=3,
            enemyType=v["kind"])},
        {"type": v["ctrl"], "fields": ctrl},
        {"type": "NavMeshAgent", "fields": v["agent"]},
    ]


def template(v):
    if not os.path.exists(os.path.join(ROOT, "templates", v["visual"] + ".json")):
        raise SystemExit(f"{v['visual']} is missing: run tools/make-vehicles.py first")
    return {"object": {"template": v["visual"], "name": v["name"], "tag": "Enemy",
                       "components": logic(v), "children": [hp_bar(v["bar"])]}}


def main():
    os.makedirs(OUT, exist_ok=True)
    for v in (CAR, TANK):
        with open(os.path.join(OUT, v["name"] + ".json"), "w", encoding="utf-8") as f:
            json.dump(template(v), f, indent=2, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    main()
