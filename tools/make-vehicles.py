#!/usr/bin/env python3
"""Writes the game's vehicles: glTF models (assets/models/NAME.gltf), the palette they are
painted from (assets/textures/Vehicles/palette.png) and the visual templates that put them in
the game (assets/templates/Vehicles/NAME.json).

Axes follow glTF: y up, a vehicle faces +Z, its left side is +X; the game mirrors x as it
loads, and the templates written here are in the game's space already (x negated). Every part
is flat-shaded geometry whose texture coordinates sit in the middle of one 16-pixel swatch of
the palette, so every vehicle draws with the one material "Vehicles/Palette": equal parts
instance across vehicles and parked cars merge into the city's batches. A vehicle's model is
a root node named after it with one child per moving or swappable part:

    Car_<Style>       Body_<Paint> (one per paint, the template shows one), Wheel_FL, Wheel_FR,
                      Wheel_RL, Wheel_RR (spin about x), Forward (front probe), Export (damage)
    ArmoredCar        Body, Wheel_*, Turret (turns about y) > Gun > FirePoint, Forward, Expore
    Tank              Hull, Track_L, Track_R, Turret (turns about y) > SA_Veh_Tank_Barrel
                      (the barrel model's node, a separate model TankBarrel.gltf) > FirePoint
    TankBarrel        Barrel (the part the brute tears off), Muzzle
    Helicopter        Fuselage, MainRotor (spins about y), TailRotor (spins about x), Pylon_L,
                      Pylon_R, FirePoint, Expore

Run it from anywhere; it rewrites the same bytes for the same parameters.
"""
import importlib.util
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def _load_tool(module_name, file_name):
    spec = importlib.util.spec_from_file_location(module_name, os.path.join(HERE, file_name))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


MM = _load_tool("make_models", "make-models.py")
write_png = _load_tool("make_city_textures", "make_city_textures.py").write_png
add, sub, mul, dot, cross, norm = MM.add, MM.sub, MM.mul, MM.dot, MM.cross, MM.norm

# ---- the palette: 8 x 8 swatches of 16 pixels (colours as seen, sRGB) ----
SWATCHES = [
    ("Tyre", (30, 30, 32)), ("Hub", (178, 182, 188)), ("Glass", (52, 74, 100)),
    ("Headlight", (252, 246, 214)), ("Taillight", (205, 28, 28)), ("Amber", (242, 150, 30)),
    ("Trim", (52, 54, 58)), ("Chassis", (22, 22, 24)),
    ("Red", (182, 32, 30)), ("Blue", (36, 78, 165)), ("White", (232, 232, 228)),
    ("Black", (38, 39, 44)), ("Yellow", (246, 192, 32)), ("Silver", (162, 167, 174)),
    ("Green", (42, 112, 72)), ("Orange", (222, 112, 32)),
    ("Olive", (92, 102, 58)), ("OliveDark", (64, 72, 42)), ("Armour", (98, 104, 104)),
    ("ArmourDark", (66, 72, 74)), ("Gunmetal", (56, 59, 64)), ("Rotor", (34, 34, 36)),
    ("Sign", (252, 242, 200)), ("Marking", (225, 225, 214)),
    ("Track", (44, 43, 40)), ("Rust", (112, 72, 46)), ("Navy", (40, 52, 70)),
    ("NavyDark", (28, 36, 50)),
]
SWATCH = {name: i for i, (name, _) in enumerate(SWATCHES)}
PAINTS = ["Red", "Blue", "White", "Black", "Silver", "Green", "Orange"]


def swatch_uv(name):
    """glTF texture coordinates (v down from the top) of a swatch's centre."""
    i = SWATCH[name]
    return ((i % 8 + 0.5) / 8.0, (i // 8 + 0.5) / 8.0)


def write_palette(path):
    rows = [bytearray((255, 0, 255) * 128) for _ in range(128)]
    for i, (_, colour) in enumerate(SWATCHES):
        x0, y0 = (i % 8) * 16, (i // 8) * 16
        for y in range(y0, y0 + 16):
            for x in range(x0, x0 + 16):
                rows[y][3 * x:3 * x + 3] = bytes(colour)
    write_png(path, 128, 128, rows, alpha=False)


def write_puff(path, size=64):
    """A soft white puff, a little lumpy (smoke, dust and fire particles tint it)."""
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            dx, dy = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
            r = math.sqrt(dx * dx + dy * dy)
            a = math.atan2(dy, dx)
            edge = 0.9 + 0.035 * math.sin(3 * a + 0.4) + 0.025 * math.sin(7 * a + 1.3)
            t = max(0.0, 1.0 - r / edge)
            alpha = int(round(255 * t * t * (3 - 2 * t)))
            shade = int(235 + 20 * t)
            row += bytes((shade, shade, shade, alpha))
        rows.append(row)
    write_png(path, size, size, rows, alpha=True)


# ---- flat-shaded solids ----
class Mesh:
    """Vertices (position, normal, uv) and triangles of one primitive."""

    def __init__(self, name):
        self.name = name
        self.pos, self.nrm, self.uv, self.idx = [], [], [], []

    def face(self, points, colour, inside):
        """A convex polygon facing away from the point `inside`."""
        n = norm(cross(sub(points[1], points[0]), sub(points[2], points[0])))
        centre = mul(points[0], 0.0)
        for p in points:
            centre = add(centre, mul(p, 1.0 / len(points)))
        if dot(n, sub(centre, inside)) < 0:
            points = list(reversed(points))
            n = mul(n, -1.0)
        base = len(self.pos)
        uv = swatch_uv(colour)
        for p in points:
            self.pos.append(p)
            self.nrm.append(n)
            self.uv.append(uv)
        for k in range(1, len(points) - 1):
            self.idx += [base, base + k, base + k + 1]

    def solid(self, faces, colour, colours=None):
        """Faces of a convex solid; `colours` overrides the colour of some faces by index."""
        corners = [p for f in faces for p in f]
        inside = mul(corners[0], 0.0)
        for p in corners:
            inside = add(inside, mul(p, 1.0 / len(corners)))
        for i, f in enumerate(faces):
            self.face(f, (colours or {}).get(i, colour), inside)

    def box(self, centre, size, colour, colours=None):
        """Faces in order +x, -x, +y, -y, +z, -z."""
        cx, cy, cz = centre
        hy = size[1] / 2
        self.frustum((cx, cy - hy, cz), (size[0], size[2]), (cx, cy + hy, cz), (size[0], size[2]),
                     colour, colours)

    def frustum(self, bottom, bottom_size, top, top_size, colour, colours=None):
        """A box whose top rectangle may be smaller and shifted (turrets, cabins, hulls)."""
        def rect(c, s):
            x, y, z = c
            w, l = s[0] / 2, s[1] / 2
            return [(x + w, y, z + l), (x + w, y, z - l), (x - w, y, z - l), (x - w, y, z + l)]
        b, t = rect(bottom, bottom_size), rect(top, top_size)
        faces = [
            [b[0], b[1], t[1], t[0]],  # +x
            [b[2], b[3], t[3], t[2]],  # -x
            t,                         # +y
            b,                         # -y
            [b[3], b[0], t[0], t[3]],  # +z
            [b[1], b[2], t[2], t[1]],  # -z
        ]
        self.solid(faces, colour, colours)

    def loft(self, start, start_size, end, end_size, colour):
        """A beam from one (width, height) rectangle to another along z (a tail boom)."""
        def rect(c, s):
            x, y, z = c
            w, h = s[0] / 2, s[1] / 2
            return [(x + w, y - h, z), (x + w, y + h, z), (x - w, y + h, z), (x - w, y - h, z)]
        a, b = rect(start, start_size), rect(end, end_size)
        faces = [a, b] + [[a[i], a[(i + 1) % 4], b[(i + 1) % 4], b[i]] for i in range(4)]
        self.solid(faces, colour)

    def prism(self, profile, x0, x1, colour, colours=None, top_inset=0.0):
        """A convex side profile of (z, y) points, anticlockwise seen from +x, extruded from
        x0 to x1; `top_inset` pulls the upper edges in towards the middle (a rounded top).
        Faces: the two sides, then one strip per profile edge (colours by edge index + 2)."""
        check_convex(profile)
        ys = [y for _, y in profile]
        lo, hi = min(ys), max(ys)

        def inset(y):
            return top_inset * ((y - lo) / (hi - lo)) if hi > lo else 0.0

        right = [(x0 + inset(y), y, z) for z, y in profile]
        left = [(x1 - inset(y), y, z) for z, y in profile]
        faces = [right, left]
        n = len(profile)
        for i in range(n):
            j = (i + 1) % n
            faces.append([right[i], right[j], left[j], left[i]])
        self.solid(faces, colour, colours)

    def cylinder(self, centre, axis, radius, length, colour, cap=None, segments=12, radius2=None):
        """A cylinder (or a cone frustum with `radius2` at the far end) along axis 0, 1 or 2."""
        r2 = radius if radius2 is None else radius2
        u, v = [(1, 2), (0, 2), (0, 1)][axis]
        ends = []
        for end, r in ((-1, radius), (1, r2)):
            ring = []
            for s in range(segments):
                a = 2 * math.pi * (s + 0.5) / segments
                p = list(centre)
                p[axis] += end * length / 2
                p[u] += math.cos(a) * r
                p[v] += math.sin(a) * r
                ring.append(tuple(p))
            ends.append(ring)
        faces = [ends[0], ends[1]]
        for s in range(segments):
            t = (s + 1) % segments
            faces.append([ends[0][s], ends[0][t], ends[1][t], ends[1][s]])
        self.solid(faces, colour, {0: cap or colour, 1: cap or colour})


def check_convex(profile):
    n = len(profile)
    for i in range(n):
        a, b, c = profile[i], profile[(i + 1) % n], profile[(i + 2) % n]
        turn = (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0])
        if turn < -1e-9:
            raise ValueError("profile is not convex and anticlockwise at %s" % (b,))


# ---- vehicles ----
def wheel_mesh(name, radius, width, tyre="Tyre", hub="Hub"):
    m = Mesh(name)
    m.cylinder((0, 0, 0), 0, radius, width, tyre, cap="Tyre", segments=11)
    # hub caps stand a little proud on both faces
    m.cylinder((0, 0, 0), 0, radius * 0.55, width + 0.03, hub, segments=7)
    return m


CAR_STYLES = {
    # length, width, wheel radius, wheel z (front, rear), paints
    "Hatchback": dict(length=3.9, width=1.74, wheel=0.31, axles=(1.28, -1.22),
                      paints=["Red", "Blue", "Silver", "Green", "Orange"]),
    "Saloon": dict(length=4.6, width=1.8, wheel=0.33, axles=(1.5, -1.45),
                   paints=["Blue", "Black", "White", "Silver", "Red"]),
    "Van": dict(length=4.9, width=1.95, wheel=0.36, axles=(1.62, -1.6),
                paints=["White", "Silver", "Blue", "Orange"]),
    "Taxi": dict(length=4.6, width=1.8, wheel=0.33, axles=(1.5, -1.45), paints=["Yellow"]),
}


def car_body(style, paint):
    s = CAR_STYLES[style]
    L, W = s["length"], s["width"]
    h = L / 2
    hw = W / 2
    m = Mesh("Body_" + paint)
    glass_w = W - 0.2
    if style == "Van":
        lower = [(-h, 0.34), (h - 0.05, 0.34), (h, 0.55), (h - 0.08, 1.02), (h - 0.9, 1.25),
                 (-h, 1.25)]
        m.prism(lower, -hw, hw, paint)
        # cargo box and cab roof in one block, the windscreen raked in front of it
        m.prism([(-h, 1.25), (h - 0.9, 1.25), (h - 1.35, 2.05), (-h + 0.05, 2.1), (-h, 2.05)],
                -hw, hw, paint, top_inset=0.06)
        m.prism([(h - 0.92, 1.24), (h - 0.86, 1.26), (h - 1.31, 2.0), (h - 1.37, 1.98)],
                -glass_w / 2, glass_w / 2, "Glass")
        for x in (hw + 0.005, -hw - 0.005):  # cab side windows
            m.box((x, 1.6, h - 1.45), (0.02, 0.5, 0.7), "Glass")
        for x in (hw + 0.005, -hw - 0.005):  # a stripe along the cargo box
            m.box((x, 1.05, -0.4), (0.02, 0.1, L - 1.6), "Trim")
        m.box((0, 1.55, -h - 0.005), (W - 0.3, 0.75, 0.02), "Trim")  # rear doors' seam
        m.box((0, 1.55, -h - 0.01), (0.03, 0.8, 0.02), "Chassis")
        light_y, tail_y = 0.78, 0.9
    else:
        saloon = style in ("Saloon", "Taxi")
        lower = [(-h, 0.3), (h - 0.05, 0.3), (h, 0.6), (h - 0.15, 0.84), (h - 1.0, 0.96),
                 (-h + 0.05, 1.0), (-h, 0.9)]
        m.prism(lower, -hw, hw, paint, top_inset=0.05)
        if saloon:
            cab = [(-h + 1.0, 0.99), (h - 1.25, 0.97), (h - 1.9, 1.44), (-h + 1.55, 1.46)]
        else:
            cab = [(-h + 0.1, 1.0), (h - 1.25, 0.97), (h - 1.95, 1.46), (-h + 0.25, 1.49)]
        m.prism(cab, -glass_w / 2, glass_w / 2, "Glass")
        rz0, rz1 = cab[3][0] + 0.02, cab[2][0] - 0.02
        top = max(cab[2][1], cab[3][1])
        m.prism([(rz0 - 0.02, top - 0.02), (rz1 + 0.02, top - 0.04), (rz1 - 0.05, top + 0.04),
                 (rz0 + 0.02, top + 0.05)], -glass_w / 2 - 0.02, glass_w / 2 + 0.02, paint)
        # pillars: a door pillar in the middle, the back pillar, across the glass
        mid = (cab[0][0] + cab[1][0]) / 2 - 0.1
        m.box((0, (0.98 + top) / 2, mid), (glass_w + 0.03, top - 0.98, 0.09), paint)
        # the back pillars stand at the sides, leaving the rear window clear
        back = cab[0][0] + 0.3 if saloon else cab[0][0] + 0.2
        for x in (glass_w / 2 - 0.05, -glass_w / 2 + 0.05):
            m.box((x, (1.0 + top) / 2 - 0.02, back), (0.14, top - 1.02, 0.34), paint)
        if style == "Taxi":
            m.box((0, top + 0.13, (rz0 + rz1) / 2), (0.7, 0.17, 0.28), "Sign",
                  {3: "Trim"})
            for x in (hw + 0.004, -hw - 0.004):  # the checker band along the doors
                for k in range(6):
                    z = -1.25 + k * 0.5
                    m.box((x, 0.78, z), (0.02, 0.1, 0.25), "Black")
        # door seams
        for x in (hw + 0.004, -hw - 0.004):
            m.box((x, 0.66, mid), (0.02, 0.56, 0.025), "Trim")
        light_y, tail_y = 0.7, 0.78
    # lights, grille, bumpers, mirrors, plates
    for x in (hw - 0.28, -hw + 0.28):
        m.box((x, light_y, h - 0.02), (0.36, 0.13, 0.08), "Headlight")
        m.box((x + (0.17 if x > 0 else -0.17), light_y - 0.1, h - 0.04), (0.1, 0.06, 0.06), "Amber")
        m.box((x, tail_y, -h + 0.02), (0.32, 0.14, 0.08), "Taillight")
    m.box((0, light_y - 0.02, h + 0.005), (W - 1.05, 0.16, 0.04), "Trim")
    m.box((0, 0.38, h + 0.02), (W + 0.02, 0.18, 0.12), "Trim")
    m.box((0, 0.38, -h - 0.02), (W + 0.02, 0.18, 0.12), "Trim")
    m.box((0, 0.5, -h - 0.045), (0.5, 0.12, 0.02), "Marking")
    mirror_z = h - (1.35 if style != "Van" else 1.0)
    mirror_y = 1.0 if style != "Van" else 1.35
    for x in (hw + 0.08, -hw - 0.08):
        m.box((x, mirror_y, mirror_z), (0.14, 0.12, 0.1), paint)
    # sills and arches: dark strips so the wheels read as set in the body
    for x in (hw + 0.003, -hw - 0.003):
        m.box((x, 0.33, 0.0), (0.02, 0.08, L - 0.3), "Chassis")
    return m


def car_model(style):
    s = CAR_STYLES[style]
    L, W, r = s["length"], s["width"], s["wheel"]
    bodies = [car_body(style, p) for p in s["paints"]]
    wheel = wheel_mesh("Wheel", r, 0.24)
    nodes = []
    for b in bodies:
        nodes.append(node(b.name, mesh=b))
    fz, rz = s["axles"]
    wx = W / 2 - 0.11
    for name, x, z in (("Wheel_FL", wx, fz), ("Wheel_FR", -wx, fz), ("Wheel_RL", wx, rz),
                       ("Wheel_RR", -wx, rz)):
        nodes.append(node(name, (x, r, z), mesh=wheel))
    nodes.append(node("Forward", (0, 0.6, L / 2 + 0.1)))
    nodes.append(node("Export", (0, 1.0, L / 2 - 0.7)))
    return "Car_" + style, nodes


def armored_car_model():
    L, W, h = 5.0, 2.3, 2.5
    body = Mesh("Body")
    hw = W / 2
    body.prism([(-h, 0.55), (h - 0.1, 0.55), (h, 0.85), (h - 0.55, 1.35), (h - 1.4, 1.85),
                (-h + 0.15, 1.9), (-h, 1.6)], -hw, hw, "Olive", top_inset=0.18)
    body.box((0, 0.5, 0), (W - 0.3, 0.3, L - 0.6), "Chassis")
    # slit windows in the sloped front and the sides
    body.prism([(h - 0.62, 1.38), (h - 0.58, 1.4), (h - 1.2, 1.75), (h - 1.26, 1.72)],
               -hw + 0.45, hw - 0.45, "Glass")
    for x in (hw - 0.1, -hw + 0.1):
        body.box((x, 1.55, h - 1.7), (0.04, 0.2, 0.6), "Glass")
        body.box((x * 1.02, 1.05, 0.0), (0.06, 0.14, L - 1.0), "OliveDark")  # skirt rail
    # arch guards over the wheels
    for z in (1.55, -1.55):
        for x in (hw - 0.05, -hw + 0.05):
            body.frustum((x, 1.0, z), (0.16, 1.3), (x, 1.2, z), (0.14, 1.0), "OliveDark")
    # bull bar, headlights, tail lights, spare wheel, jerry cans
    body.box((0, 0.8, h + 0.08), (W - 0.2, 0.12, 0.1), "Gunmetal")
    for x in (0.75, 0.0, -0.75):
        body.box((x, 0.95, h + 0.08), (0.1, 0.4, 0.1), "Gunmetal")
    for x in (hw - 0.3, -hw + 0.3):
        body.box((x, 1.05, h - 0.12), (0.28, 0.14, 0.1), "Headlight")
        body.box((x, 1.3, -h - 0.01), (0.2, 0.12, 0.06), "Taillight")
    body.cylinder((0, 1.2, -h - 0.1), 2, 0.42, 0.22, "Tyre", cap="Tyre", segments=12)
    body.cylinder((0, 1.2, -h - 0.1), 2, 0.2, 0.26, "OliveDark", segments=8)
    for x in (0.85, -0.85):
        body.box((x, 1.1, -h - 0.08), (0.3, 0.45, 0.14), "OliveDark")
    body.box((0, 1.93, -0.6), (0.9, 0.06, 0.9), "Marking")  # roof marking under the turret
    turret = Mesh("Turret")
    turret.frustum((0, 0, 0), (1.15, 1.15), (0, 0.45, -0.05), (0.9, 0.85), "OliveDark")
    turret.box((0, 0.52, -0.2), (0.5, 0.12, 0.4), "Olive")  # hatch
    turret.box((0, 0.35, 0.6), (0.7, 0.5, 0.06), "Olive")   # gun shield
    gun = Mesh("Gun")
    gun.box((0, 0, 0.12), (0.22, 0.22, 0.35), "Gunmetal")
    gun.cylinder((0, 0, 0.75), 2, 0.055, 1.05, "Gunmetal", segments=8)
    gun.cylinder((0, 0, 1.3), 2, 0.08, 0.14, "Chassis", segments=8)
    gun.box((0.2, -0.02, 0.05), (0.16, 0.22, 0.3), "OliveDark")  # ammo box
    wheel = wheel_mesh("Wheel", 0.55, 0.42, hub="OliveDark")
    nodes = [node("Body", mesh=body)]
    wx = hw - 0.12
    for name, x, z in (("Wheel_FL", wx, 1.55), ("Wheel_FR", -wx, 1.55), ("Wheel_RL", wx, -1.55),
                       ("Wheel_RR", -wx, -1.55)):
        nodes.append(node(name, (x, 0.55, z), mesh=wheel))
    nodes.append(node("Turret", (0, 1.9, -0.6), mesh=turret, children=[
        node("Gun", (0, 0.3, 0.55), mesh=gun, children=[node("FirePoint", (0, 0, 1.4))])]))
    nodes.append(node("Forward", (0, 1.0, h + 0.2)))
    nodes.append(node("Expore", (0, 1.6, 0.6)))
    return "ArmoredCar", nodes


def tank_barrel_model():
    m = Mesh("Barrel")
    m.cylinder((0, 0, 0.2), 2, 0.22, 0.4, "OliveDark", segments=10)       # mantlet
    m.cylinder((0, 0, 1.9), 2, 0.11, 3.0, "Olive", segments=10, radius2=0.095)
    m.cylinder((0, 0, 2.2), 2, 0.16, 0.5, "OliveDark", segments=10)       # fume extractor
    m.cylinder((0, 0, 3.45), 2, 0.14, 0.18, "Gunmetal", segments=10)      # muzzle brake
    return "TankBarrel", [node("Barrel", mesh=m), node("Muzzle", (0, 0, 3.6))]


def tank_model():
    L, W = 6.8, 3.3
    h, hw = L / 2, W / 2
    hull = Mesh("Hull")
    hull.prism([(-h + 0.1, 0.45), (h - 0.6, 0.45), (h, 1.0), (h - 0.2, 1.35), (h - 1.6, 1.65),
                (-h + 0.1, 1.65), (-h, 1.3)], -hw + 0.55, hw - 0.55, "Olive")
    # track guards along both sides, with stowage boxes
    for x in (hw - 0.45, -hw + 0.45):
        hull.box((x, 1.4, 0), (0.95, 0.1, L - 0.2), "OliveDark")
        hull.box((x, 1.56, -1.2), (0.6, 0.22, 1.4), "Olive")
    for x in (hw - 0.7, -hw + 0.7):
        hull.box((x, 1.25, h - 0.15), (0.22, 0.14, 0.08), "Headlight")
    hull.box((0, 1.35, -h + 0.02), (1.6, 0.35, 0.08), "OliveDark")  # engine deck grille
    hull.box((0, 1.67, -h + 1.3), (1.8, 0.04, 1.8), "OliveDark")
    track = Mesh("Track")
    track.prism([(-h + 0.3, 0.05), (h - 0.5, 0.05), (h + 0.05, 0.6), (h - 0.05, 1.0),
                 (-h + 0.05, 1.0), (-h - 0.1, 0.55)], -0.38, 0.38, "Track")
    for k in range(6):  # road wheels standing out of the track's side
        z = -h + 0.85 + k * 1.0
        track.cylinder((0, 0.42, z), 0, 0.36, 0.84, "OliveDark", cap="Gunmetal", segments=10)
    track.cylinder((0, 0.65, h - 0.25), 0, 0.28, 0.84, "Gunmetal", segments=10)
    track.cylinder((0, 0.62, -h + 0.15), 0, 0.3, 0.84, "Gunmetal", segments=10)
    turret = Mesh("Turret")
    turret.prism([(-1.5, 0.0), (1.1, 0.0), (1.5, 0.25), (1.2, 0.75), (-1.3, 0.8), (-1.6, 0.45)],
                 -1.2, 1.2, "Olive", top_inset=0.25)
    turret.cylinder((0.45, 0.95, -0.55), 1, 0.32, 0.32, "OliveDark", segments=10)  # cupola
    turret.box((0.45, 1.13, -0.55), (0.42, 0.05, 0.42), "Olive")
    turret.cylinder((-0.6, 1.0, -0.9), 1, 0.02, 1.2, "Chassis", segments=4)         # aerial
    turret.box((0, 0.4, -1.75), (1.6, 0.45, 0.4), "OliveDark")                     # bustle
    turret.box((0, 0.81, -0.2), (0.6, 0.04, 0.6), "Marking")
    _, barrel_nodes = tank_barrel_model()
    barrel = node("SA_Veh_Tank_Barrel", (0, 0.42, 1.25), mesh=barrel_nodes[0]["mesh"],
                  children=[node("FirePoint", (0, 0, 3.6))])
    nodes = [
        node("Hull", mesh=hull),
        node("Track_L", (hw - 0.45, 0, 0), mesh=track),
        node("Track_R", (-hw + 0.45, 0, 0), mesh=track),
        node("Turret", (0, 1.65, -0.2), mesh=turret, children=[barrel]),
        node("Forward", (0, 1.0, h + 0.2)),
        node("Expore", (0, 2.2, -0.5)),
    ]
    return "Tank", nodes


def helicopter_model():
    f = Mesh("Fuselage")
    # cabin: a tapered nose, a deep cabin and a rounded belly; the tail boom behind it
    f.prism([(-1.4, 0.35), (1.3, 0.35), (2.35, 0.8), (2.5, 1.25), (1.7, 1.95), (-1.2, 2.1),
             (-1.7, 1.5)], -0.85, 0.85, "Navy", top_inset=0.22)
    f.prism([(1.38, 1.0), (2.42, 1.0), (2.44, 1.26), (1.7, 1.9), (1.45, 1.9)], -0.7, 0.7,
            "Glass", top_inset=0.12)
    for x in (0.86, -0.86):
        f.box((x, 1.45, 0.6), (0.02, 0.45, 0.8), "Glass")
    f.loft((0, 1.5, -1.3), (0.7, 0.62), (0, 1.38, -5.45), (0.24, 0.28), "NavyDark")
    f.solid(_tail_boom_faces(), "Navy")
    f.prism([(-5.6, 1.35), (-5.1, 1.35), (-5.3, 2.5), (-5.75, 2.55)], -0.06, 0.06, "Navy")
    f.box((0, 1.5, -5.0), (1.6, 0.05, 0.35), "NavyDark")  # tail plane
    f.frustum((0, 2.05, -0.2), (1.0, 1.6), (0, 2.45, -0.3), (0.7, 1.1), "NavyDark")  # engines
    f.cylinder((0, 2.55, 0), 1, 0.12, 0.25, "Gunmetal", segments=8)
    for x in (0.42, -0.42):
        f.cylinder((x, 2.25, -1.1), 2, 0.16, 0.4, "Chassis", segments=8)  # exhausts
    # skids
    for x in (0.8, -0.8):
        f.box((x, 0.05, 0.1), (0.08, 0.08, 3.0), "Gunmetal")
        for z in (0.9, -0.6):
            f.box((x * 0.8, 0.22, z), (0.06, 0.34, 0.06), "Gunmetal")
    f.cylinder((0, 0.3, 2.35), 2, 0.12, 0.3, "Gunmetal", segments=8)  # sensor turret
    f.box((0.3, 1.0, 2.3), (0.08, 0.08, 0.08), "Taillight")
    f.box((-0.3, 1.0, 2.3), (0.08, 0.08, 0.08), "Headlight")
    pylon = Mesh("Pylon")
    pylon.box((0, 0, 0), (1.1, 0.1, 0.5), "NavyDark")
    # a rocket pod and a missile on each stub wing
    pylon.cylinder((0.35, -0.2, 0.1), 2, 0.16, 1.2, "Gunmetal", cap="Chassis", segments=8)
    pylon.cylinder((0.8, -0.16, 0.1), 2, 0.07, 1.3, "Marking", segments=6)
    pylon.cylinder((0.8, -0.16, 0.8), 2, 0.07, 0.14, "Taillight", segments=6, radius2=0.01)
    pylon_r = Mesh("PylonRight")
    for (p, n, uv) in zip(pylon.pos, pylon.nrm, pylon.uv):
        pylon_r.pos.append((-p[0], p[1], p[2]))
        pylon_r.nrm.append((-n[0], n[1], n[2]))
        pylon_r.uv.append(uv)
    for k in range(0, len(pylon.idx), 3):
        a, b, c = pylon.idx[k:k + 3]
        pylon_r.idx += [a, c, b]
    rotor = Mesh("MainRotor")
    rotor.cylinder((0, 0, 0), 1, 0.22, 0.2, "Gunmetal", segments=10)
    for a in range(4):
        ang = a * math.pi / 2 + math.pi / 4
        d = (math.cos(ang), 0, math.sin(ang))
        side = (-d[2], 0, d[0])
        p0 = add(mul(d, 0.2), mul(side, 0.14))
        p1 = add(mul(d, 6.0), mul(side, 0.15))
        p2 = add(mul(d, 6.0), mul(side, -0.15))
        p3 = add(mul(d, 0.2), mul(side, -0.14))
        top = [add(p, (0, 0.035, 0)) for p in (p0, p1, p2, p3)]
        bot = [add(p, (0, -0.035, 0)) for p in (p0, p1, p2, p3)]
        rotor.solid([top, bot, [bot[0], bot[1], top[1], top[0]], [bot[1], bot[2], top[2], top[1]],
                     [bot[2], bot[3], top[3], top[2]], [bot[3], bot[0], top[0], top[3]]],
                    "Rotor")
    tail = Mesh("TailRotor")
    tail.cylinder((0, 0, 0), 0, 0.09, 0.12, "Gunmetal", segments=8)
    for a in range(3):
        ang = a * 2 * math.pi / 3
        d = (0, math.cos(ang), math.sin(ang))
        side = (0, -d[2], d[1])
        ps = [add(mul(d, 0.06), mul(side, 0.07)), add(mul(d, 0.95), mul(side, 0.08)),
              add(mul(d, 0.95), mul(side, -0.08)), add(mul(d, 0.06), mul(side, -0.07))]
        top = [add(p, (0.02, 0, 0)) for p in ps]
        bot = [add(p, (-0.02, 0, 0)) for p in ps]
        tail.solid([top, bot, [bot[0], bot[1], top[1], top[0]], [bot[1], bot[2], top[2], top[1]],
                    [bot[2], bot[3], top[3], top[2]], [bot[3], bot[0], top[0], top[3]]], "Rotor")
    nodes = [
        node("Fuselage", mesh=f),
        node("MainRotor", (0, 2.7, 0), mesh=rotor),
        node("TailRotor", (-0.16, 2.05, -5.45), mesh=tail),
        node("Pylon_L", (1.25, 1.05, 0.2), mesh=pylon,
             children=[node("FirePoint_L", (0.35, -0.2, 0.8))]),
        node("Pylon_R", (-1.25, 1.05, 0.2), mesh=pylon_r,
             children=[node("FirePoint_R", (-0.35, -0.2, 0.8))]),
        node("FirePoint", (0, 0.3, 2.6)),
        node("Expore", (0, 2.2, -0.6)),
    ]
    return "Helicopter", nodes


def _tail_boom_faces():
    """The block at the boom's tip where the fin stands."""
    return [[(0.13, 1.05, -5.4), (-0.13, 1.05, -5.4), (-0.13, 1.65, -5.4), (0.13, 1.65, -5.4)],
            [(0.13, 1.05, -5.8), (-0.13, 1.05, -5.8), (-0.13, 1.65, -5.8), (0.13, 1.65, -5.8)],
            [(0.13, 1.05, -5.4), (0.13, 1.65, -5.4), (0.13, 1.65, -5.8), (0.13, 1.05, -5.8)],
            [(-0.13, 1.05, -5.4), (-0.13, 1.65, -5.4), (-0.13, 1.65, -5.8), (-0.13, 1.05, -5.8)],
            [(0.13, 1.65, -5.4), (-0.13, 1.65, -5.4), (-0.13, 1.65, -5.8), (0.13, 1.65, -5.8)],
            [(0.13, 1.05, -5.4), (-0.13, 1.05, -5.4), (-0.13, 1.05, -5.8), (0.13, 1.05, -5.8)]]


def node(name, position=(0, 0, 0), mesh=None, children=None):
    return {"name": name, "position": position, "mesh": mesh, "children": children or []}


# ---- glTF writing ----
def write_gltf(name, nodes, folder):
    buf = MM.Buffer()
    meshes, mesh_index = [], {}
    gltf_nodes = []

    def mesh_of(m):
        if id(m) in mesh_index:
            return mesh_index[id(m)]
        r5 = lambda x: round(x, 5)
        attributes = {
            "POSITION": buf.add("f", [tuple(r5(c) for c in p) for p in m.pos], 3, 5126, "VEC3",
                                34962, minmax=True),
            "NORMAL": buf.add("f", [tuple(r5(c) for c in n) for n in m.nrm], 3, 5126, "VEC3",
                              34962),
            "TEXCOORD_0": buf.add("f", m.uv, 2, 5126, "VEC2", 34962),
        }
        indices = buf.add("H", m.idx, 1, 5123, "SCALAR", 34963)
        meshes.append({"name": m.name, "primitives": [
            {"attributes": attributes, "indices": indices, "material": 0}]})
        mesh_index[id(m)] = len(meshes) - 1
        return mesh_index[id(m)]

    def add_node(n):
        index = len(gltf_nodes)
        entry = {"name": n["name"]}
        gltf_nodes.append(entry)
        if any(abs(c) > 1e-9 for c in n["position"]):
            entry["translation"] = [round(c, 5) for c in n["position"]]
        if n["mesh"] is not None:
            entry["mesh"] = mesh_of(n["mesh"])
        kids = [add_node(c) for c in n["children"]]
        if kids:
            entry["children"] = kids
        return index

    gltf_nodes.append({"name": name})
    gltf_nodes[0]["children"] = [add_node(n) for n in nodes]
    while len(buf.data) % 4:
        buf.data.append(0)
    doc = {
        "asset": {"version": "2.0", "generator": "Hero City tools/make-vehicles.py"},
        "scene": 0,
        "scenes": [{"name": name, "nodes": [0]}],
        "nodes": gltf_nodes,
        "meshes": meshes,
        "materials": [{"name": "Palette",
                       "pbrMetallicRoughness": {"baseColorFactor": [1.0, 1.0, 1.0, 1.0],
                                                "baseColorTexture": {"index": 0},
                                                "metallicFactor": 0.0, "roughnessFactor": 0.55}}],
        "images": [{"uri": "../textures/Vehicles/palette.png"}],
        "samplers": [{"magFilter": 9729, "minFilter": 9987}],
        "textures": [{"source": 0, "sampler": 0}],
        "buffers": [{"byteLength": len(buf.data), "uri": name + ".bin"}],
        "bufferViews": buf.views,
        "accessors": buf.accessors,
    }
    with open(os.path.join(folder, name + ".bin"), "wb") as fh:
        fh.write(bytes(buf.data))
    path = os.path.join(folder, name + ".gltf")
    with open(path, "w", newline="\n") as fh:
        json.dump(doc, fh, indent=1, separators=(",", ": "))
        fh.write("\n")
    return path, mesh_index


# ---- templates ----
class TemplateWriter:
    """Builds a template's object tree; ids are handed out in building order."""

    def __init__(self):
        self.next_id = 1

    def obj(self, name, position=(0, 0, 0), components=None, children=None, tag=None,
            active=True, rotation=None, with_id=False):
        o = {}
        if with_id:
            o["id"] = self.next_id
            self.next_id += 1
        o["name"] = name
        if tag:
            o["tag"] = tag
        if not active:
            o["active"] = False
        t = {}
        if any(abs(c) > 1e-9 for c in position):
            t["position"] = [round(-position[0], 5), round(position[1], 5), round(position[2], 5)]
        if rotation:
            t["rotation"] = list(rotation)
        if t:
            o["transform"] = t
        if components:
            o["components"] = components
        if children:
            o["children"] = children
        return o


def mesh_renderer(model, mesh_number):
    fields = {"meshAsset": "models/%s.gltf#meshes/%d/primitives/0" % (model, mesh_number),
              "materials": ["Vehicles/Palette"]}
    return {"type": "MeshRenderer", "fields": fields}


def model_tree(tw, model, n, mesh_index, extra=None, ids=None):
    """The template object of a model node and its children (game space)."""
    comps = []
    if n["mesh"] is not None:
        comps.append(mesh_renderer(model, mesh_index[id(n["mesh"])]))
    comps += (extra or {}).get(n["name"], [])
    want_id = ids is not None and n["name"] in ids
    o = tw.obj(n["name"], n["position"], components=comps or None, with_id=want_id)
    if want_id:
        ids[n["name"]] = o["id"]
    kids = [model_tree(tw, model, c, mesh_index, extra, ids) for c in n["children"]]
    kids += (extra or {}).get(n["name"] + "/children", [])
    if kids:
        o["children"] = kids
    return o


def effect(name, fx, active=False, position=(0, 0, 0)):
    """A child object that instantiates nothing: the effect's particle systems are authored
    in place (one object per system) so each vehicle can switch them on its own."""
    tw = TemplateWriter()
    systems = EFFECTS[fx]
    if len(systems) == 1:
        o = tw.obj(name, position, components=[systems[0][1]], active=active,
                   rotation=systems[0][0])
        return o
    kids = [tw.obj(part, (0, 0, 0), components=[ps], rotation=rot)
            for part, (rot, ps) in zip(EFFECT_PARTS[fx], systems)]
    return tw.obj(name, position, children=kids, active=active)


def particles(**fields):
    base = {"simulationSpace": "World"}
    base.update(fields)
    return {"type": "ParticleSystem", "fields": base}


UP = [-90, 0, 0]  # particles leave along +z: this turns +z up
SMOKE_GREY = dict(materials=["Vehicles/Smoke"], shape="Cone", gravityModifier=-0.05, drag=0.4)
EFFECTS = {
    "smoke": [(UP, particles(rateOverTime=7, startLifetime=[1.6, 2.4], startSpeed=[0.8, 1.4],
                             startSize=0.5, endSize=1.8, startColor=[0.55, 0.55, 0.55, 0.55],
                             endColor=[0.35, 0.35, 0.35, 0], shapeAngle=12, shapeRadius=0.3,
                             maxParticles=40, **SMOKE_GREY))],
    "heavy_smoke": [(UP, particles(rateOverTime=12, startLifetime=[2.0, 3.0],
                                   startSpeed=[1.2, 2.0], startSize=0.8, endSize=3.0,
                                   startColor=[0.16, 0.15, 0.14, 0.75],
                                   endColor=[0.1, 0.1, 0.1, 0], shapeAngle=14, shapeRadius=0.4,
                                   maxParticles=60, **SMOKE_GREY))],
    "fire": [
        (UP, particles(rateOverTime=26, startLifetime=[0.45, 0.8], startSpeed=[1.2, 2.4],
                       startSize=1.2, endSize=0.4, startColor=[1, 0.72, 0.25, 1],
                       endColor=[0.9, 0.2, 0.05, 0], shapeAngle=15, shapeRadius=0.45,
                       maxParticles=40, materials=["Vehicles/Fire"])),
        (UP, particles(rateOverTime=9, startLifetime=[2.0, 3.0], startSpeed=[1.5, 2.2],
                       startSize=0.9, endSize=3.2, startColor=[0.12, 0.11, 0.1, 0.7],
                       endColor=[0.08, 0.08, 0.08, 0], shapeAngle=12, shapeRadius=0.4,
                       maxParticles=50, startDelay=0.2, **SMOKE_GREY)),
    ],
    "explosion": [
        (UP, particles(duration=1.0, looping=False, rateOverTime=0,
                       bursts=[{"time": 0, "count": 40}], startLifetime=[0.35, 0.7],
                       startSpeed=[4, 9], startSize=2.6, endSize=0.8,
                       startColor=[1, 0.8, 0.35, 1], endColor=[0.9, 0.25, 0.05, 0], shape="Sphere",
                       shapeRadius=0.6, maxParticles=60, drag=2.0, materials=["Vehicles/Fire"])),
        (UP, particles(duration=1.0, looping=False, rateOverTime=0,
                       bursts=[{"time": 0, "count": 30}], startLifetime=[0.6, 1.1],
                       startSpeed=[6, 14], startSize=0.18, endSize=0.05,
                       startColor=[1, 0.9, 0.5, 1], endColor=[1, 0.4, 0.1, 0],
                       gravityModifier=1.0, shape="Sphere", shapeRadius=0.3, maxParticles=40,
                       materials=["Vehicles/Fire"])),
        (UP, particles(duration=1.0, looping=False, rateOverTime=0,
                       bursts=[{"time": 0.05, "count": 24}], startLifetime=[1.8, 2.8],
                       startSpeed=[1.5, 3.5], startSize=1.4, endSize=4.0,
                       startColor=[0.2, 0.18, 0.16, 0.8], endColor=[0.1, 0.1, 0.1, 0],
                       shape="Sphere", shapeRadius=0.8, maxParticles=30, gravityModifier=-0.08,
                       drag=1.0, materials=["Vehicles/Smoke"])),
    ],
    "wreck": [
        (UP, particles(rateOverTime=6, startLifetime=[2.5, 3.5], startSpeed=[0.8, 1.4],
                       startSize=0.8, endSize=3.0, startColor=[0.12, 0.12, 0.12, 0.6],
                       endColor=[0.1, 0.1, 0.1, 0], shapeAngle=10, shapeRadius=0.6,
                       maxParticles=30, **SMOKE_GREY)),
        (UP, particles(rateOverTime=12, startLifetime=[0.4, 0.7], startSpeed=[0.6, 1.2],
                       startSize=0.8, endSize=0.25, startColor=[1, 0.6, 0.2, 0.85],
                       endColor=[0.8, 0.15, 0.05, 0], shapeAngle=20, shapeRadius=0.5,
                       maxParticles=20, materials=["Vehicles/Fire"])),
    ],
    "muzzle": [
        ([0, 0, 0], particles(rateOverTime=30, startLifetime=[0.05, 0.09], startSpeed=[3, 6],
                              startSize=0.45, endSize=0.15, startColor=[1, 0.85, 0.4, 1],
                              endColor=[1, 0.5, 0.1, 0], shapeAngle=8, shapeRadius=0.05,
                              maxParticles=12, simulationSpace="Local",
                              materials=["Vehicles/Fire"])),
    ],
    "cannon": [
        ([0, 0, 0], particles(duration=0.5, looping=False, rateOverTime=0,
                              bursts=[{"time": 0, "count": 14}], startLifetime=[0.1, 0.2],
                              startSpeed=[6, 12], startSize=1.1, endSize=0.3,
                              startColor=[1, 0.85, 0.4, 1], endColor=[1, 0.4, 0.1, 0],
                              shapeAngle=10, shapeRadius=0.1, maxParticles=20, drag=3.0,
                              materials=["Vehicles/Fire"])),
        ([0, 0, 0], particles(duration=0.5, looping=False, rateOverTime=0,
                              bursts=[{"time": 0, "count": 10}], startLifetime=[0.8, 1.4],
                              startSpeed=[1.5, 4], startSize=0.6, endSize=2.2,
                              startColor=[0.6, 0.58, 0.55, 0.6], endColor=[0.5, 0.5, 0.5, 0],
                              shapeAngle=25, shapeRadius=0.1, maxParticles=14, drag=2.0,
                              materials=["Vehicles/Smoke"])),
    ],
    "ground_blast": [
        (UP, particles(duration=1.0, looping=False, rateOverTime=0,
                       bursts=[{"time": 0, "count": 18}], startLifetime=[0.25, 0.45],
                       startSpeed=[2, 5], startSize=1.8, endSize=0.6,
                       startColor=[1, 0.75, 0.3, 1], endColor=[0.9, 0.3, 0.05, 0],
                       shape="Sphere", shapeRadius=0.4, maxParticles=24, drag=2.0,
                       materials=["Vehicles/Fire"])),
        (UP, particles(duration=1.0, looping=False, rateOverTime=0,
                       bursts=[{"time": 0, "count": 26}], startLifetime=[0.9, 1.6],
                       startSpeed=[3, 7], startSize=0.9, endSize=2.6,
                       startColor=[0.55, 0.5, 0.42, 0.8], endColor=[0.45, 0.42, 0.38, 0],
                       shapeAngle=80, shapeRadius=0.6, maxParticles=30, drag=2.5,
                       materials=["Vehicles/Smoke"])),
        (UP, particles(duration=1.0, looping=False, rateOverTime=0,
                       bursts=[{"time": 0, "count": 20}], startLifetime=[0.6, 1.0],
                       startSpeed=[5, 9], startSize=0.16, endSize=0.12,
                       startColor=[0.3, 0.27, 0.24, 1], endColor=[0.3, 0.27, 0.24, 1],
                       gravityModifier=1.5, shapeAngle=40, shapeRadius=0.3, maxParticles=24,
                       materials=["Vehicles/Smoke"])),
    ],
}
EFFECT_PARTS = {"fire": ["Flames", "Smoke"], "explosion": ["Fireball", "Sparks", "Smoke"],
                "wreck": ["Smoke", "Embers"], "cannon": ["Flash", "Smoke"],
                "ground_blast": ["Flash", "Dust", "Debris"]}


def engine_sound(clip, volume, heard_within):
    """The vehicle's engine loop, positional: full volume up to heard_within[0] metres from the
    listener, silent from heard_within[1] on."""
    return {"name": "EngineSound", "components": [
        {"type": "AudioSource", "fields": {"clip": clip, "loop": True, "volume": volume,
                                           "playOnAwake": True, "spatialBlend": 1,
                                           "minDistance": heard_within[0],
                                           "maxDistance": heard_within[1]}}]}


def box_collider(center, size, trigger=False):
    fields = {"center": [round(-center[0], 4), round(center[1], 4), round(center[2], 4)],
              "size": [round(s, 4) for s in size]}
    if trigger:
        fields["isTrigger"] = True
    return {"type": "BoxCollider", "fields": fields}


def artical_tag(kind, aim_height, grip=None):
    """The marker the HUD, weapons and damage read (its health is mirrored by the logic); with
    `grip`, the brute may pick the vehicle up and hold it so."""
    fields = {"enemyType": kind, "PosUIOff": [0, aim_height, 0]}
    if grip:
        fields.update({"isGrabable": True, "articalType": "电线杆"}, **grip)
    return {"type": "ArticalTag", "fields": fields}


# How a traffic car sits in the brute's right hand while he holds it up: upright over his
# head, across his shoulders (the hand's axes in that pose are the body's turned over).
CAR_GRIP = {"catchPosOff": [-0.41, 0.14, 0], "catchRotateOff": [4.5, 92, -165.4],
            "catchScaleOff": [0.8, 0.8, 0.8]}


def wheel_roll(ids, radius):
    """Turns the wheels (their template ids among `ids`) as the vehicle moves."""
    wheels = [i for name, i in ids.items() if name.startswith("Wheel_")]
    return {"type": "Engine.WheelRoll", "fields": {"wheels": wheels, "radius": radius}}


def rotator(dps):
    return {"type": "Engine.Rotator", "fields": {"degreesPerSecond": dps, "selfSpace": True}}


ROOT_ID = 100  # the vehicle root's id in its template (part ids count up from 1)


def wrecking(explosion):
    """The explosion effect also turns the whole vehicle into its burnt wreck."""
    explosion.setdefault("components", []).append(
        {"type": "MaterialSwap", "fields": {"target": ROOT_ID, "material": "Vehicles/Burnt"}})
    return explosion


def write_template(folder, name, root):
    if any(c.get("name") in ("Export", "Expore") for c in root.get("children", [])):
        root = dict({"id": ROOT_ID}, **root)
    doc = {"object": root}
    path = os.path.join(folder, name + ".json")
    with open(path, "w", newline="\n") as fh:
        json.dump(doc, fh, indent=1, ensure_ascii=False)
        fh.write("\n")
    return path


def car_templates(folder, model, nodes, mesh_index):
    style = model[len("Car_"):]
    s = CAR_STYLES[style]
    L, W = s["length"], s["width"]
    height = 2.2 if style == "Van" else 1.55
    tw = TemplateWriter()
    ids = {n["name"]: None for n in nodes if n["name"].startswith(("Body_", "Wheel_"))}
    visual = [n for n in nodes if n["name"] not in ("Forward", "Export")]
    model_obj = tw.obj(model, children=[model_tree(tw, model, n, mesh_index, ids=ids)
                                        for n in visual])
    forward = next(n for n in nodes if n["name"] == "Forward")
    export = next(n for n in nodes if n["name"] == "Export")
    children = [
        model_obj,
        tw.obj("Forward", forward["position"]),
        tw.obj("Export", export["position"], children=[
            effect("FX_Smoke", "smoke"), effect("FX_SmokeHeavy", "heavy_smoke"),
            effect("FX_Fire", "fire"), wrecking(effect("FX_Explode", "explosion"))]),
        engine_sound("Sounds/Engine_Car", 0.04, (6, 35)),
    ]
    components = [box_collider((0, height / 2 + 0.05, 0), (W, height - 0.1, L)),
                  artical_tag("普通敌人", height * 0.7, CAR_GRIP), wheel_roll(ids, s["wheel"])]
    bodies = {name: i for name, i in ids.items() if name.startswith("Body_")}
    if len(bodies) > 1:
        sets = [{"name": b[len("Body_"):], "_model": [i]} for b, i in bodies.items()]
        components.append({"type": "ChangeSkin", "fields": {"skinModelChange": sets}})
    root = {"name": "TrafficCar_" + style, "tag": "Car", "components": components,
            "children": children}
    return write_template(folder, "TrafficCar_" + style, root)


def armored_car_template(folder, model, nodes, mesh_index):
    tw = TemplateWriter()
    extra = {"FirePoint/children": [effect("FX_GunFire", "muzzle")]}
    visual = [n for n in nodes if n["name"] not in ("Forward", "Expore")]
    ids = {n["name"]: None for n in nodes if n["name"].startswith("Wheel_")}
    model_obj = tw.obj(model, children=[model_tree(tw, model, n, mesh_index, extra, ids)
                                        for n in visual])
    fwd = next(n for n in nodes if n["name"] == "Forward")
    exp = next(n for n in nodes if n["name"] == "Expore")
    root = {"name": "ArmoredCar", "tag": "Enemy",
            "components": [box_collider((0, 1.2, 0), (2.3, 1.9, 5.0)), artical_tag("装甲车", 1.6),
                           wheel_roll(ids, 0.55)],
            "children": [model_obj, tw.obj("Forward", fwd["position"]),
                         tw.obj("Expore", exp["position"], children=[
                             effect("FX_Smoke", "smoke"), effect("FX_Fire", "fire"),
                             wrecking(effect("FX_Explode", "explosion"))]),
                         engine_sound("Sounds/Engine_ArmoredCar", 0.05, (8, 40))]}
    return write_template(folder, "ArmoredCar", root)


def barrel_object(tw, name, position, barrel_mesh_number, children=None):
    """The tearable barrel: its own model, a trigger box for the brute's grab sensor and the
    tag that says what it is."""
    comps = [
        {"type": "MeshRenderer", "fields": {
            "meshAsset": "models/TankBarrel.gltf#meshes/%d/primitives/0" % barrel_mesh_number,
            "materials": ["Vehicles/Palette"]}},
        box_collider((0, 0, 1.8), (0.45, 0.45, 3.6), trigger=True),
        {"type": "ArticalTag", "fields": {
            "isGrabable": True, "articalType": "坦克炮口",
            "catchPosOff": [0, 0, 0.2], "catchRotateOff": [0, 0, 0],
            "catchScaleOff": [0.7, 0.7, 0.7], "PosUIOff": [0, 0, 1.8], "enemyType": "坦克"}},
    ]
    return tw.obj(name, position, components=comps, children=children)


def tank_templates(folder, model, nodes, mesh_index, barrel_nodes, barrel_index):
    tw = TemplateWriter()
    barrel_mesh = barrel_index[id(barrel_nodes[0]["mesh"])]
    turret_node = next(n for n in nodes if n["name"] == "Turret")
    barrel_node = turret_node["children"][0]
    fire = barrel_node["children"][0]
    barrel = barrel_object(tw, "SA_Veh_Tank_Barrel", barrel_node["position"], barrel_mesh,
                           children=[effect("FX_CannonShot_01 (2)", "cannon",
                                            position=fire["position"])])
    turret = tw.obj("Turret", turret_node["position"],
                    components=[mesh_renderer(model, mesh_index[id(turret_node["mesh"])])],
                    children=[barrel])
    parts = [model_tree(tw, model, n, mesh_index) for n in nodes
             if n["name"] in ("Hull", "Track_L", "Track_R")]
    fwd = next(n for n in nodes if n["name"] == "Forward")
    exp = next(n for n in nodes if n["name"] == "Expore")
    root = {"name": "Tank", "tag": "Enemy",
            "components": [box_collider((0, 1.25, 0), (3.3, 2.5, 6.8)), artical_tag("坦克", 2.0)],
            "children": [tw.obj(model, children=parts + [turret]),
                         tw.obj("Forward", fwd["position"]),
                         tw.obj("Expore", exp["position"], children=[
                             effect("FX_Smoke", "smoke"), effect("FX_Fire", "fire"),
                             wrecking(effect("FX_Explode", "explosion"))]),
                         engine_sound("Sounds/Engine_Tank", 0.045, (8, 40))]}
    write_template(folder, "Tank", root)
    tw2 = TemplateWriter()
    loose = barrel_object(tw2, "TankBarrel", (0, 0, 0), barrel_mesh)
    loose["components"].insert(2, {"type": "Rigidbody", "fields": {"mass": 400}})
    loose["components"][1]["fields"].pop("isTrigger")
    write_template(folder, "TankBarrel", loose)


def helicopter_template(folder, model, nodes, mesh_index):
    tw = TemplateWriter()
    extra = {"MainRotor": [rotator([0, 900, 0])], "TailRotor": [rotator([1600, 0, 0])]}
    visual = [n for n in nodes if n["name"] != "Expore"]
    exp = next(n for n in nodes if n["name"] == "Expore")
    model_obj = tw.obj(model, children=[model_tree(tw, model, n, mesh_index, extra)
                                        for n in visual if n["name"] != "FirePoint"])
    fire = next(n for n in nodes if n["name"] == "FirePoint")
    root = {"name": "Helicopter", "tag": "Enemy",
            "components": [box_collider((0, 1.3, -1.2), (2.0, 2.4, 7.6)),
                           box_collider((0, 1.3, -1.2), (3.0, 3.0, 8.4), trigger=True),
                           artical_tag("武装直升机", 1.4)],
            "children": [model_obj,
                         tw.obj("FirePoint", fire["position"],
                                children=[effect("FX_GunFire", "muzzle")]),
                         tw.obj("Expore", exp["position"], children=[
                             effect("FX_Smoke", "smoke"), effect("FX_Fire", "fire"),
                             wrecking(effect("FX_Explode", "explosion"))]),
                         engine_sound("Sounds/Rotor_Helicopter", 0.12, (15, 75))]}
    return write_template(folder, "Helicopter", root)


def effect_templates(folder):
    """One-shot effects: a vehicle's death and wreck, and the tank shell's blast at the hero's
    feet (the hero templates hold it as their child "FX_GroundCrack_Blast_01")."""
    prefabs = os.path.join(os.path.dirname(folder), "PreFabs")
    for name, fx, tag in (("FX_CarExplosion", "explosion", "FX"),
                          ("FX_VehicleWreck", "wreck", "FX"),
                          ("FX_GroundCrack_Blast_01", "ground_blast", "FX")):
        o = effect(name, fx, active=True)
        o["tag"] = tag
        write_template(prefabs, name, o)


def main():
    models = os.path.join(ROOT, "assets", "models")
    templates = os.path.join(ROOT, "assets", "templates", "Vehicles")
    textures = os.path.join(ROOT, "assets", "textures", "Vehicles")
    for d in (models, templates, textures):
        os.makedirs(d, exist_ok=True)
    write_palette(os.path.join(textures, "palette.png"))
    write_puff(os.path.join(textures, "puff.png"))
    written = []
    for style in CAR_STYLES:
        name, nodes = car_model(style)
        path, index = write_gltf(name, nodes, models)
        written += [path, car_templates(templates, name, nodes, index)]
    name, nodes = armored_car_model()
    path, index = write_gltf(name, nodes, models)
    written += [path, armored_car_template(templates, name, nodes, index)]
    bname, bnodes = tank_barrel_model()
    bpath, bindex = write_gltf(bname, bnodes, models)
    name, nodes = tank_model()
    path, index = write_gltf(name, nodes, models)
    tank_templates(templates, name, nodes, index, bnodes, bindex)
    written += [bpath, path]
    name, nodes = helicopter_model()
    path, index = write_gltf(name, nodes, models)
    written += [path, helicopter_template(templates, name, nodes, index)]
    effect_templates(templates)
    for p in written:
        print("wrote", os.path.relpath(p))


if __name__ == "__main__":
    main()
