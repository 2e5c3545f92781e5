#!/usr/bin/python3
"""Writes one small DXF drawing per AutoCAD release into the folder given as argument.

Each drawing holds lines, circles, arcs, points, a closed 2D polyline, an open lightweight
polyline (R2000 on; a 2D polyline in R12), texts and an insert of a block, on two layers.
"""
import sys

import ezdxf

RELEASES = ["R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"]

folder = sys.argv[1]
for release in RELEASES:
    doc = ezdxf.new(release)
    doc.layers.add("A", color=1)
    doc.layers.add("B", color=5)
    msp = doc.modelspace()
    for i in range(5):
        msp.add_line((i * 100, 0), (i * 100 + 50, 80), dxfattribs={"layer": "A"})
    for i in range(3):
        msp.add_circle((i * 200, 500), 40 + i, dxfattribs={"layer": "B"})
    for i in range(4):
        msp.add_arc((i * 150, 900), 60, 10 * i, 90 + 20 * i, dxfattribs={"layer": "A"})
    msp.add_point((10, 10), dxfattribs={"layer": "B"})
    msp.add_point((20, 30), dxfattribs={"layer": "B"})
    msp.add_polyline2d([(0, 1200), (300, 1200), (300, 1500), (0, 1500)], close=True,
                       dxfattribs={"layer": "A"})
    open_points = [(500, 1200), (600, 1300), (700, 1200), (800, 1300)]
    if release == "R12":
        msp.add_polyline2d(open_points, dxfattribs={"layer": "B"})
    else:
        msp.add_lwpolyline(open_points, dxfattribs={"layer": "B"})
    msp.add_text("TEXT %s" % release, dxfattribs={"height": 25, "insert": (0, -100)})
    block = doc.blocks.new("MARK")
    block.add_line((0, 0), (10, 10))
    msp.add_blockref("MARK", (1000, 1000))
    msp.dxf.extmin = (0, -100, 0)  # the header's window, which ezdxf takes from the layout
    msp.dxf.extmax = (1100, 1500, 0)
    doc.saveas("%s/%s.dxf" % (folder, release.lower()))
