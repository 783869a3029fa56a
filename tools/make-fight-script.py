#!/usr/bin/env python3
"""Writes assets/scripts/fight.json, the brute's scripted fight in free roam.

Run it with `--crime 1 --unlock-skills` (see the README): the first crime level sends two
soldiers at a time up the avenue from the south of the brute's spawn point; they stop about
4.5 units short and shoot. The script turns the camera a quarter round (so the avenue runs
across the view and "a" walks south), steps the brute in, punches (J) and fires the four brute
skills through their keys (1 ground smash, 2 dash, 3 head laser, 4 dark hole) over a minute.
Headless runs step fixed 1/60 s frames, so the same script plays the same fight every time.
"""

import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "scripts", "fight.json")
TOWARD_SOLDIERS = "a"  # with the camera turned, the soldiers come from the left

events = []


def key(t, name, held=0.1):
    events.append({"t": round(t, 2), "key": name, "down": True})
    events.append({"t": round(t + held, 2), "key": name, "down": False})


def punches(start, end):
    t = start
    while t < end - 0.05:
        key(t, "j")
        t += 0.3


steps = []


def step_in(t, held=0.25):
    steps.append(t)
    key(t, TOWARD_SOLDIERS, held)


# A quarter turn of the camera, slow enough that a window's longer frames see every step.
# The soldiers then come from the left, clear of the buttons under the right thumb.
events.append({"t": 2.0, "touch": 0, "phase": "down", "x": 840, "y": 300})
for i in range(1, 11):
    events.append({"t": round(2.0 + i * 0.1, 2), "touch": 0, "phase": "move", "x": 840 - 20 * i, "y": 300})
events.append({"t": 3.2, "touch": 0, "phase": "up", "x": 640, "y": 300})

# The first pairs of soldiers: step in and punch.
step_in(5.0)
step_in(10.0)
# Step in on the next pair and punch; the dark hole opens over them (a second before the 20 s
# screenshot, so that it shows them lifted towards it); the ground smash on what is left.
step_in(18.6)
key(19.2, "4")
key(20.6, "1")
# The head laser picks off whatever comes within 50 units, 10 s a use; the brute keeps it up
# and punches what reaches him meanwhile.
for t in (21.5, 32.0, 42.5, 53.0):
    key(t, "3")
# The dash: run into the next ones.
key(36.0, "2")
step_in(36.3, 0.4)
key(46.0, "4")
busy = {round(e["t"], 2) for e in events}
t = 5.4
while t < 59.5:
    # Punches between the other presses.
    if all(abs(t - b) > 0.15 for b in busy) and not any(s <= t <= s + 0.4 for s in steps):
        key(t, "j")
    t = round(t + 0.3, 2)

events.sort(key=lambda e: e["t"])
with open(OUT, "w", encoding="utf-8") as f:
    f.write("[\n" + ",\n".join("  " + json.dumps(e) for e in events) + "\n]\n")
