#!/usr/bin/env python3
"""Writes the soldiers' hand weapons (assets/models/Rifle.gltf, Launcher.gltf) from readable
parameters: rigid meshes built from boxes and cylinders with vertex colours, so an artist's
file can replace either one.

Axes follow glTF and the character models: y up, the muzzle points along +Z, the grip sits at
the origin (the hand's "WeaponSocket" holds it there). Each model is a root node named after
it with one mesh node "Mesh" and an empty node "Muzzle" at the barrel's end.

Run it from anywhere; it rewrites the same bytes for the same parameters.
"""
import json
import math
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "models")

GUNMETAL = (38, 40, 44)
DARK = (22, 22, 24)
WOOD = (92, 64, 40)
OLIVE = (78, 88, 56)
WARHEAD = (60, 66, 50)
STEEL = (120, 122, 126)

# (kind, centre, size or (radius, length), colour); cylinders run along z.
RIFLE = [
    ("box", (0.0, 0.02, -0.24), (0.045, 0.10, 0.22), WOOD),      # stock
    ("box", (0.0, 0.05, 0.04), (0.055, 0.09, 0.36), GUNMETAL),   # receiver
    ("box", (0.0, 0.11, 0.02), (0.02, 0.03, 0.12), DARK),        # sight rail
    ("box", (0.0, -0.05, 0.08), (0.035, 0.13, 0.06), DARK),      # magazine
    ("box", (0.0, -0.04, -0.05), (0.035, 0.09, 0.04), DARK),     # grip
    ("box", (0.0, 0.04, 0.30), (0.05, 0.06, 0.16), GUNMETAL),    # hand guard
    ("cyl", (0.0, 0.055, 0.50), (0.013, 0.26), STEEL),           # barrel
]
RIFLE_MUZZLE = (0.0, 0.055, 0.63)

LAUNCHER = [
    ("cyl", (0.0, 0.10, 0.10), (0.065, 1.00), OLIVE),            # tube
    ("cyl", (0.0, 0.10, 0.62), (0.075, 0.05), DARK),             # front ring
    ("cyl", (0.0, 0.10, -0.42), (0.08, 0.06), DARK),             # rear ring
    ("box", (0.0, 0.0, 0.0), (0.04, 0.14, 0.05), DARK),          # grip
    ("box", (0.0, 0.19, 0.18), (0.03, 0.07, 0.08), DARK),        # sight
    ("cyl", (0.0, 0.10, 0.70), (0.05, 0.12), WARHEAD),           # warhead
]
LAUNCHER_MUZZLE = (0.0, 0.10, 0.78)


def box(centre, size, colour, out):
    cx, cy, cz = centre
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    faces = [((1, 0, 0), (0, 1, 0), (0, 0, 1)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
             ((0, 1, 0), (0, 0, 1), (1, 0, 0)), ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
             ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (0, 1, 0), (1, 0, 0))]
    for n, u, v in faces:
        base = len(out["pos"])
        for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            p = [n[i] * (hx, hy, hz)[i] + su * u[i] * (hx, hy, hz)[i] +
                 sv * v[i] * (hx, hy, hz)[i] for i in range(3)]
            out["pos"].append((cx + p[0], cy + p[1], cz + p[2]))
            out["nrm"].append(n)
            out["col"].append(colour)
        out["idx"] += [base, base + 1, base + 2, base, base + 2, base + 3]


def cylinder(centre, dims, colour, out, segments=12):
    radius, length = dims
    cx, cy, cz = centre
    z0, z1 = cz - length / 2, cz + length / 2
    ring = [(math.cos(2 * math.pi * k / segments), math.sin(2 * math.pi * k / segments))
            for k in range(segments)]
    for k in range(segments):
        (a, b), (c, d) = ring[k], ring[(k + 1) % segments]
        base = len(out["pos"])
        for (x, y), z in (((a, b), z0), ((c, d), z0), ((c, d), z1), ((a, b), z1)):
            out["pos"].append((cx + radius * x, cy + radius * y, z))
            out["nrm"].append((x, y, 0.0))
            out["col"].append(colour)
        out["idx"] += [base, base + 2, base + 1, base, base + 3, base + 2]
    for z, nz in ((z0, -1.0), (z1, 1.0)):
        centre_index = len(out["pos"])
        out["pos"].append((cx, cy, z))
        out["nrm"].append((0.0, 0.0, nz))
        out["col"].append(colour)
        for x, y in ring:
            out["pos"].append((cx + radius * x, cy + radius * y, z))
            out["nrm"].append((0.0, 0.0, nz))
            out["col"].append(colour)
        for k in range(segments):
            a, b = centre_index + 1 + k, centre_index + 1 + (k + 1) % segments
            out["idx"] += [centre_index, a, b] if nz > 0 else [centre_index, b, a]


def srgb_to_linear(c):
    c = c / 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def write(name, parts, muzzle):
    mesh = {"pos": [], "nrm": [], "col": [], "idx": []}
    for kind, centre, dims, colour in parts:
        (box if kind == "box" else cylinder)(centre, dims, colour, mesh)
    data = bytearray()
    views, accessors = [], []

    def add(values, fmt, comps, kind, target, minmax=False):
        while len(data) % 4:
            data.append(0)
        offset = len(data)
        for v in values:
            data.extend(struct.pack("<" + fmt * comps, *(v if comps > 1 else (v,))))
        views.append({"buffer": 0, "byteOffset": offset, "byteLength": len(data) - offset,
                      "target": target})
        acc = {"bufferView": len(views) - 1, "count": len(values), "type": kind,
               "componentType": 5126 if fmt == "f" else 5125}
        if minmax:
            acc["min"] = [min(v[i] for v in values) for i in range(3)]
            acc["max"] = [max(v[i] for v in values) for i in range(3)]
        accessors.append(acc)
        return len(accessors) - 1

    pos = add([tuple(round(x, 6) for x in p) for p in mesh["pos"]], "f", 3, "VEC3", 34962, True)
    nrm = add(mesh["nrm"], "f", 3, "VEC3", 34962)
    col = add([tuple(round(srgb_to_linear(c), 6) for c in rgb) + (1.0,) for rgb in mesh["col"]],
              "f", 4, "VEC4", 34962)
    idx = add(mesh["idx"], "I", 1, "SCALAR", 34963)
    gltf = {
        "asset": {"version": "2.0", "generator": "tools/make-weapons.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"name": name, "children": [1, 2]},
                  {"name": "Mesh", "mesh": 0},
                  {"name": "Muzzle", "translation": list(muzzle)}],
        "meshes": [{"name": name + "Mesh", "primitives": [
            {"attributes": {"POSITION": pos, "NORMAL": nrm, "COLOR_0": col}, "indices": idx,
             "material": 0}]}],
        "materials": [{"name": name, "pbrMetallicRoughness": {
            "baseColorFactor": [1.0, 1.0, 1.0, 1.0], "metallicFactor": 0.3,
            "roughnessFactor": 0.6}}],
        "accessors": accessors,
        "bufferViews": views,
        "buffers": [{"byteLength": len(data), "uri": name + ".bin"}],
    }
    with open(os.path.join(OUT, name + ".bin"), "wb") as f:
        f.write(bytes(data))
    with open(os.path.join(OUT, name + ".gltf"), "w") as f:
        json.dump(gltf, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write("Rifle", RIFLE, RIFLE_MUZZLE)
    write("Launcher", LAUNCHER, LAUNCHER_MUZZLE)
