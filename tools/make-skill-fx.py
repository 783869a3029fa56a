#!/usr/bin/env python3
"""Writes the skill effects that the shared effect tool does not make, under
assets/templates/PreFabs/: the head laser, a thin beam from the brute's brow to its target.

It deals no damage of its own (the skill sends the hits), so unlike FX_Laser it has no damage
volume. Its LazerBeam stops the lines at the first solid thing, the target included.
Run: python3 tools/make-skill-fx.py
"""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("fx", os.path.join(HERE, "make-fx-templates.py"))
fx = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(fx)


def fx_head_laser():
    length = 10.0  # the head laser lasts 10 s
    reach = 50.0   # it picks targets within 50 units
    cyan = [0.3, 0.85, 1]
    return fx.obj("FX_HeadLaser", [fx.comp("LazerBeam", maxLength=reach),
                                   fx.anim(lifetime=length)], [
        fx.obj("Beam", [fx.line([[0, 0, 0], [0, 0, reach]], (0.35, 0.25),
                                (cyan + [0.85], cyan + [0.6]))]),
        fx.obj("Core", [fx.line([[0, 0, 0], [0, 0, reach]], (0.1, 0.08),
                                ([0.9, 1, 1, 1], [0.8, 0.95, 1, 1]))]),
        fx.obj("Muzzle", [fx.particles("Glow", length, rate=12, life=(0.2, 0.2),
                                       size=(0.6, 0.9), space="Local",
                                       colors=([0.6, 0.95, 1, 0.8], cyan + [0]),
                                       looping=True, burst=[(0, 2)])]),
        fx.obj("Impact", [fx.particles("Spark", length, rate=40, life=(0.15, 0.3),
                                       speed=(2, 5), size=(0.18, 0.02), shape="Cone", angle=70,
                                       radius=0.15, gravity=1.0,
                                       colors=([0.8, 1, 1, 1], cyan + [0]), looping=True)],
               rot=[0, 180, 0]),
    ], tag="FX")


def main():
    template = fx_head_laser()
    fx.write(os.path.join(fx.ROOT, "templates", "PreFabs", template["name"] + ".json"),
             {"object": template})


if __name__ == "__main__":
    main()
