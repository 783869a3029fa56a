#!/usr/bin/env python3
"""Writes the city traffic's templates: the cars (assets/templates/PreFabs/Traffic/Car_STYLE.json)
and the pedestrians (PreFabs/Traffic/Pedestrian_N.json).

A car is the generated vehicle "Vehicles/TrafficCar_STYLE" (its body collider tagged "Car", the
model, the front probe origin "Forward", the four damage effects under "Export" and its
ArticalTag) with the traffic logic on its root: a dynamic Rigidbody frozen while it drives (its
destruction releases it), a navigation agent sized for a car, the driver TrafficCar and the
destructible CarCtrl.

A pedestrian is a soldier without a gun: the soldier template's movement driver, controller,
animator driver, body and HP bar (read from PreFabs/Enemy/Soldier.json as it stands) on the
looks of Characters/Pedestrian_N, walking its pavement in order, running from a hit rather
than chasing, never attacking, and tagged by its ArticalTag as an NPC that cars run over.

Run it from anywhere; it rewrites the same bytes for the same inputs.
"""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

STYLES = ["Hatchback", "Saloon", "Van", "Taxi"]


def logic():
    """The driving and damage components every car carries."""
    return [
        {"type": "Rigidbody", "fields": {"mass": 1200, "constraints": 126}},
        {"type": "NavMeshAgent", "fields": {
            "speed": 7, "acceleration": 6, "angularSpeed": 240, "stoppingDistance": 0,
            "radius": 1.1, "height": 1.5}},
        {"type": "TrafficCar", "fields": {"defcultSpeed": 7}},
        {"type": "CarCtrl", "fields": {
            "defcultHP": 400, "isShakeBeattack": True, "cirmeValue": 3, "expValue": 1,
            "hideTime": 5}},
    ]


def template(style):
    visual = "Vehicles/TrafficCar_" + style
    if not os.path.exists(os.path.join(ROOT, "templates", visual + ".json")):
        sys.exit(f"make-traffic-cars: {visual} is missing (tools/make-vehicles.py writes it)")
    return {"object": {"template": visual, "name": "Car_" + style, "components": logic()}}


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
    with open(os.path.join(ROOT, "templates", "PreFabs", "Enemy", "Soldier.json"),
              encoding="utf-8") as f:
        soldier = json.load(f)["object"]
    for n in range(4):
        write(os.path.join(ROOT, "templates", "PreFabs", "Traffic", f"Pedestrian_{n}.json"),
              pedestrian(n, soldier))
    for style in STYLES:
        write(os.path.join(ROOT, "templates", "PreFabs", "Traffic", f"Car_{style}.json"),
              template(style))


if __name__ == "__main__":
    main()
