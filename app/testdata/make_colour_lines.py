#!/usr/bin/python3
"""Writes a DXF of three horizontal lines in the AutoCAD colours 1, 20 and 5 (from the
bottom up, 500 units apart) into the file given as argument, for the colour-map round trips.
"""
import sys

import ezdxf

doc = ezdxf.new("R2000")
msp = doc.modelspace()
for i, colour in enumerate((1, 20, 5)):
    msp.add_line((100, 100 + 500 * i), (2100, 100 + 500 * i), dxfattribs={"color": colour})
doc.saveas(sys.argv[1])
