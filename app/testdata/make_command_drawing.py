"""Writes the drawing the view-command tests open: two lines, four texts of height 10 at
0, 30, 90 and 180 degrees, a block holding a text and an insert of it, and a layer named 12.

usage: make_command_drawing.py OUTPUT.dxf
"""
import sys

import ezdxf

doc = ezdxf.new("R2000")
doc.layers.add("12", color=3)
msp = doc.modelspace()
msp.add_line((0, 0), (200, 0), dxfattribs={"layer": "12"})
msp.add_line((0, 0), (0, 100))
for i, angle in enumerate((0, 30, 90, 180)):
    msp.add_text("T%d" % angle, height=10,
                 dxfattribs={"insert": (20 + 40 * i, 50), "rotation": angle})
block = doc.blocks.new("B1")
block.add_text("IN", height=10, dxfattribs={"insert": (0, 0)})
msp.add_blockref("B1", (100, 80))
doc.saveas(sys.argv[1])
