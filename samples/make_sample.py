#!/usr/bin/python3
"""Writes samples/sample.dxf, the small drawing that scripts/run converts.

Run once with Debian's python3-ezdxf (/usr/bin/python3); the result is committed. An
AutoCAD R12 drawing on two layers: a plan outline of lines and a polyline, a door swing
arc, a round column, a point and two texts, one of them Japanese (CP932 in the file).
"""
import os
import sys

import ezdxf

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sample.dxf")
doc = ezdxf.new("R12")
doc.encoding = "cp932"
doc.header["$DWGCODEPAGE"] = "ANSI_932"
doc.layers.add("WALL", color=7)
doc.layers.add("NOTE", color=3)
msp = doc.modelspace()
msp.add_polyline2d([(0, 0), (6000, 0), (6000, 4000), (0, 4000)], close=True,
                   dxfattribs={"layer": "WALL"})
msp.add_line((3000, 0), (3000, 1500), dxfattribs={"layer": "WALL"})
msp.add_line((3000, 2400), (3000, 4000), dxfattribs={"layer": "WALL"})
msp.add_arc((3000, 1500), 900, 0, 90, dxfattribs={"layer": "WALL"})
msp.add_circle((1500, 2000), 250, dxfattribs={"layer": "WALL", "color": 1})
msp.add_point((4500, 2000), dxfattribs={"layer": "NOTE"})
msp.add_text("PLAN 1:100", dxfattribs={"layer": "NOTE", "height": 250,
                                        "insert": (200, -600)})
msp.add_text("居間", dxfattribs={"layer": "NOTE", "height": 300, "insert": (4200, 2400)})
# The drawing's window and limits, from which a reader chooses paper and scale (ezdxf
# writes the header's from the layout's).
msp.dxf.extmin = (0, -700, 0)
msp.dxf.extmax = (6000, 4000, 0)
msp.dxf.limmin = (0, 0)
msp.dxf.limmax = (8400, 5940)
doc.saveas(out)
print(out)
sys.exit(0)
