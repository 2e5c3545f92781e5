#!/usr/bin/python3
"""Writes the drawings of the report tests with ezdxf.

Usage: make_report_drawings.py FOLDER. Writes into FOLDER:
- blocks.dxf: blocks W (attribute definitions NO = "12" and NAME empty, a nested insert of
  V), V (none), "Q,1" and "-X"; in model space W twice, Q once, "-X" once, a dimension.
- plain.dxf: blocks A (inserted 3 times) and B (not inserted), nothing nested.
- texts.dxf: texts with quotes, commas, a formula start, on layers L1 and "H,x".
- solids.dxf: solids of known colours and corners (see SOLIDS below) on layers A and B, and
  one on the hidden layer H.
"""
import os
import sys

import ezdxf

folder = sys.argv[1]

doc = ezdxf.new("R2000")
msp = doc.modelspace()
w = doc.blocks.new("W")
w.add_line((0, 0), (10, 0))
w.add_attdef("NO", (0, 0), text="12")
w.add_attdef("NAME", (0, 5), text="")
w.add_blockref("V", (5, 5))
v = doc.blocks.new("V")
v.add_line((0, 0), (0, 10))
q = doc.blocks.new("Q,1")
q.add_circle((0, 0), 3)
f = doc.blocks.new("-X")
f.add_line((0, 0), (1, 1))
msp.add_blockref("W", (0, 0))
msp.add_blockref("W", (50, 0))
msp.add_blockref("Q,1", (100, 0))
msp.add_blockref("-X", (150, 0))
msp.add_linear_dim(base=(0, 20), p1=(0, 0), p2=(100, 0)).render()
doc.saveas(os.path.join(folder, "blocks.dxf"))

doc = ezdxf.new("R2000")
msp = doc.modelspace()
a = doc.blocks.new("A")
a.add_line((0, 0), (10, 10))
b = doc.blocks.new("B")
b.add_line((0, 0), (5, 5))
for i in range(3):
    msp.add_blockref("A", (20 * i, 0))
msp.add_line((0, 0), (100, 100))
doc.saveas(os.path.join(folder, "plain.dxf"))

doc = ezdxf.new("R2000")
msp = doc.modelspace()
doc.layers.add("L1")
doc.layers.add("H,x").off()
msp.add_text('say "hi", then go', dxfattribs={"layer": "L1", "insert": (0, 0), "height": 5})
msp.add_text("=1+2", dxfattribs={"layer": "H,x", "insert": (0, 10), "height": 5})
msp.add_text("plain", dxfattribs={"layer": "L1", "insert": (0, 20), "height": 5})
msp.add_line((0, 0), (100, 100), dxfattribs={"layer": "L1"})
doc.saveas(os.path.join(folder, "texts.dxf"))

# Solids: (layer, ACI colour, DXF corners 10, 11, 12, 13).
SOLIDS = [
    ("A", 1, [(0, 0), (1000, 0), (0, 1000), (1000, 1000)]),
    ("B", 1, [(2000, 0), (2500, 0), (2000, 300), (2000, 300)]),
    ("A", 3, [(0, 2000), (1234.5, 2000), (10, 2777.25), (1300, 2800)]),
    ("B", 7, [(5000, 5000), (5100, 5000), (5000, 5100), (5100, 5100)]),
    ("H", 5, [(0, 0), (10, 0), (0, 10), (10, 10)]),
]
doc = ezdxf.new("R2000")
msp = doc.modelspace()
doc.layers.add("A")
doc.layers.add("B")
doc.layers.add("H").off()
for layer, colour, corners in SOLIDS:
    msp.add_solid(corners, dxfattribs={"layer": layer, "color": colour})
doc.saveas(os.path.join(folder, "solids.dxf"))
