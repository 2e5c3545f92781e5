#!/usr/bin/python3
"""Writes a folder of small DXF drawings for a batch conversion.

Usage: make_batch_drawings.py FOLDER COUNT. COUNT drawings per release (R12, R2000, R2010,
R2018), named "<release>_<n>.dxf", each with lines, circles, an arc and a text that depend on
n; one drawing with a Japanese name ("図面_日本語.dxf"); and three damaged files: an empty
one, a truncated one and one of bytes that are no DXF.
"""
import os
import sys

import ezdxf

RELEASES = ["R12", "R2000", "R2010", "R2018"]


def drawing(release, n):
    doc = ezdxf.new(release)
    doc.layers.add("A", color=1 + n % 7)
    msp = doc.modelspace()
    for i in range(1 + n % 5):
        msp.add_line((i * 10, n), (i * 10 + 50, n + 80), dxfattribs={"layer": "A"})
    msp.add_circle((n * 3, 500), 10 + n % 13)
    msp.add_arc((200, 300), 40, 10 * (n % 9), 200)
    msp.add_text("No.%d %s" % (n, release), dxfattribs={"height": 5, "insert": (0, -50)})
    msp.dxf.extmin = (0, -50, 0)
    msp.dxf.extmax = (max(400, n * 3 + 30), n + 600, 0)
    return doc


folder, count = sys.argv[1], int(sys.argv[2])
for release in RELEASES:
    for n in range(count):
        drawing(release, n).saveas(os.path.join(folder, "%s_%03d.dxf" % (release.lower(), n)))
drawing("R2000", 999).saveas(os.path.join(folder, "図面_日本語.dxf"), encoding="cp932")
good = os.path.join(folder, "r2000_000.dxf")
with open(good, "rb") as f:
    body = f.read()
with open(os.path.join(folder, "damaged_truncated.dxf"), "wb") as f:
    f.write(body[: len(body) // 3])
with open(os.path.join(folder, "damaged_empty.dxf"), "wb") as f:
    pass
with open(os.path.join(folder, "damaged_noise.dxf"), "wb") as f:
    f.write(bytes((i * 37 + 11) % 256 for i in range(4000)))
