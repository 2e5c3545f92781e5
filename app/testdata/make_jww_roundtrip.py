#!/usr/bin/python3
"""Writes a DXF drawing for the round trip DXF -> JWW -> DXF into the file given as argument.

Every entity kind the JWW writer takes: lines, circles, arcs (one across 0 degrees), an
ellipse, points, texts in CP932 (Latin, kana, kanji), solids, a polyline, the insert of a
block and a linear dimension, on four layers of different colours and line types, in a
window of 4000 x 3000 drawing units starting at the origin.
"""
import sys

import ezdxf

doc = ezdxf.new("R2000", setup=True)
doc.layers.add("WALL", color=1)
doc.layers.add("GRID", color=5, linetype="DASHED")
doc.layers.add("NOTE", color=3)
doc.layers.add("FILL", color=4)
msp = doc.modelspace()
for i in range(6):
    msp.add_line((i * 500 + 100, 200), (i * 500 + 350, 2600), dxfattribs={"layer": "WALL"})
msp.add_line((100, 2900), (3900, 2900), dxfattribs={"layer": "GRID"})
for i in range(3):
    msp.add_circle((i * 900 + 400, 1500), 150 + 30 * i, dxfattribs={"layer": "GRID"})
for i in range(3):
    msp.add_arc((i * 900 + 450, 2700), 120, 15 * i, 100 + 40 * i, dxfattribs={"layer": "WALL"})
msp.add_arc((3500, 300), 100, 300, 60, dxfattribs={"layer": "WALL"})  # across 0 degrees
msp.add_ellipse((3300, 1500), major_axis=(300, 0), ratio=0.5, dxfattribs={"layer": "GRID"})
msp.add_point((120, 130), dxfattribs={"layer": "GRID"})
msp.add_point((3900, 2800), dxfattribs={"layer": "GRID"})
msp.add_text("PLAN A-1", dxfattribs={"height": 100, "insert": (200, 100), "layer": "NOTE"})
msp.add_text("平面図　カナ", dxfattribs={"height": 150, "insert": (1500, 100),
                                     "layer": "NOTE", "rotation": 30})
msp.add_solid([(2000, 2000), (2400, 2000), (2000, 2300), (2400, 2300)],
              dxfattribs={"layer": "FILL"})
msp.add_lwpolyline([(3000, 2000), (3400, 2000), (3400, 2400)], dxfattribs={"layer": "WALL"})
block = doc.blocks.new("MARK")
block.add_line((0, 0), (100, 100))
block.add_circle((0, 0), 50)
msp.add_blockref("MARK", (1000, 1000), dxfattribs={"layer": "WALL"})
dim = msp.add_linear_dim(base=(500, 700), p1=(400, 600), p2=(1400, 600), dimstyle="Standard",
                         override={"dimtxt": 100, "dimasz": 50},
                         dxfattribs={"layer": "NOTE"})
dim.render()
doc.header["$EXTMIN"] = (0, 0, 0)
doc.header["$EXTMAX"] = (4000, 3000, 0)
doc.encoding = "cp932"  # also $DWGCODEPAGE ANSI_932
doc.saveas(sys.argv[1])
