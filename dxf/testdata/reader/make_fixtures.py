#!/usr/bin/python3
"""Writes the DXF fixtures of the reader's tests with ezdxf, an independent DXF library.

Run with Debian's python3 (which has python3-ezdxf) from this folder:
    /usr/bin/python3 make_fixtures.py
The fixtures are committed; the tests do not run this script.
"""
import ezdxf

JAPANESE = "表ソ能"  # second bytes 0x5C in CP932


def fill(doc, japanese_names):
    doc.layers.add("WALL", color=1, linetype="DASHED")
    doc.layers.add("DOOR", color=3).off()
    doc.layers.add("TEXTS", color=5)
    if japanese_names:
        doc.layers.add("壁" + JAPANESE, color=3)
    block = doc.blocks.new(name="BOX", base_point=(10, 10))
    block.add_line((10, 10), (20, 10), dxfattribs={"layer": "WALL"})
    block.add_line((20, 10), (20, 20), dxfattribs={"layer": "WALL"})
    block.add_circle((15, 15), 2, dxfattribs={"layer": "DOOR"})
    msp = doc.modelspace()
    msp.add_line((0, 0), (100, 0), dxfattribs={"layer": "WALL"})
    msp.add_line((100, 0), (100, 50), dxfattribs={"layer": "WALL", "color": 3})
    msp.add_circle((50, 25), 10, dxfattribs={"layer": "DOOR"})
    msp.add_arc((50, 25), 20, 0, 90, dxfattribs={"layer": "DOOR"})
    msp.add_point((5, 5))
    msp.add_solid([(60, 0), (70, 0), (60, 10), (70, 10)])
    msp.add_text("ABC", dxfattribs={"layer": "TEXTS", "height": 2.5, "insert": (10, 40)})
    if japanese_names:
        msp.add_text(JAPANESE, dxfattribs={"layer": "壁" + JAPANESE, "height": 2.5,
                                           "insert": (10, 45)})
    msp.add_blockref("BOX", (30, 30), dxfattribs={"xscale": 2, "rotation": 30})
    msp.add_polyline2d([(0, 60), (10, 60), (10, 70)], close=True)
    if doc.dxfversion > "AC1009":
        msp.add_lwpolyline([(20, 60), (30, 60), (30, 70)], close=True)
        msp.add_ellipse((80, 80), major_axis=(10, 0), ratio=0.5)
        msp.add_mtext("Line1\\PLine2", dxfattribs={"char_height": 2, "insert": (0, 90)})
        msp.add_spline(fit_points=[(0, 100), (10, 110), (20, 100), (30, 110)])


for name, version, japanese in (("r12_sample.dxf", "R12", False),
                                ("r2000_sample.dxf", "R2000", False),
                                ("r2018_sample.dxf", "R2018", True)):
    doc = ezdxf.new(version)
    fill(doc, japanese)
    doc.saveas(name)
