#!/usr/bin/python3
"""Writes a DXF drawing for the round trip DXF -> JWC -> DXF into the file given as argument.

Lines, circles, arcs and points on three layers, in a window of 4000 x 3000 drawing units
starting at the origin, with texts in CP932 (Latin, kana and kanji).
"""
import sys

import ezdxf

doc = ezdxf.new("R2000")
doc.layers.add("WALL", color=1)
doc.layers.add("GRID", color=5)
doc.layers.add("NOTE", color=3)
msp = doc.modelspace()
for i in range(6):
    msp.add_line((i * 500 + 100, 200), (i * 500 + 350, 2600), dxfattribs={"layer": "WALL"})
for i in range(4):
    msp.add_circle((i * 900 + 400, 1500), 150 + 30 * i, dxfattribs={"layer": "GRID"})
for i in range(4):
    msp.add_arc((i * 900 + 450, 2800), 120, 15 * i, 100 + 40 * i, dxfattribs={"layer": "WALL"})
msp.add_arc((3500, 300), 100, 300, 60, dxfattribs={"layer": "WALL"})  # across 0 degrees
msp.add_point((120, 130), dxfattribs={"layer": "GRID"})
msp.add_point((3900, 2900), dxfattribs={"layer": "GRID"})
msp.add_text("PLAN A-1", dxfattribs={"height": 100, "insert": (200, 100), "layer": "NOTE"})
msp.add_text("平面図　カナ", dxfattribs={"height": 150, "insert": (1500, 100),
                                     "layer": "NOTE"})
msp.dxf.extmin = (0, 0, 0)
msp.dxf.extmax = (4000, 3000, 0)
doc.header["$EXTMIN"] = (0, 0, 0)
doc.header["$EXTMAX"] = (4000, 3000, 0)
doc.encoding = "cp932"  # also $DWGCODEPAGE ANSI_932
doc.saveas(sys.argv[1])
