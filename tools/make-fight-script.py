#!/usr/bin/env python3
"""Writes assets/scripts/fight.json, the brute's scripted fight in free roam.

Run it with `--crime 1 --unlock-skills` (see the README): the first crime level sends two
soldiers at a time up the avenue from the south of the brute's spawn point; they stop about
4.5 units short and shoot. The script turns the camera a quarter round (so the avenue runs
across the view and "d" walks south), steps the brute in, punches (J) and fires the four brute
skills through their keys (1 ground smash, 2 dash, 3 head laser, 4 dark hole). Headless runs
step fixed 1/60 s frames, so the same script plays the same fight every time.
"""

import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "scripts", "fight.json")
TOWARD_SOLDIERS = "d"  # with the camera turned, the soldiers come from the right

events = []


def key(t, name, held=0.1):
    events.append({"t": round(t, 2), "key": name, "down": True})
    events.append({"t": round(t + held, 2), "key": name, "down": False})


def punches(start, end):
    t = start
    while t < end - 0.05:
        key(t, "j")
        t += 0.3


def step_in(t, held=0.25):
    key(t, TOWARD_SOLDIERS, held)


# A quarter turn of the camera, slow enough that a window's longer frames see every step.
events.append({"t": 2.0, "touch": 0, "phase": "down", "x": 440, "y": 300})
for i in range(1, 11):
    events.append({"t": round(2.0 + i * 0.1, 2), "touch": 0, "phase": "move", "x": 440 + 20 * i, "y": 300})
events.append({"t": 3.2, "touch": 0, "phase": "up", "x": 640, "y": 300})

# The first pair of soldiers: step in and punch.
step_in(5.0)
punches(5.4, 9.6)
# The second pair: step in, smash the ground, punch.
step_in(10.0)
key(10.4, "1")
punches(11.6, 14.0)
# The head laser picks off what comes within reach while the punches go on.
key(14.0, "3")
punches(14.3, 24.0)
# The dark hole pulls in what is left around.
key(24.5, "4")
punches(25.0, 30.0)
# The dash: run into the next ones.
key(30.0, "2")
step_in(30.3, 0.4)
punches(30.8, 40.0)

events.sort(key=lambda e: e["t"])
with open(OUT, "w", encoding="utf-8") as f:
    f.write("[\n" + ",\n".join("  " + json.dumps(e) for e in events) + "\n]\n")
