#!/usr/bin/python3
"""Writes a large drawing with ezdxf for the benchmarks, as other programs write them.

Usage: make_large_ezdxf.py OUTPUT ENTITIES RELEASE [--no-text]

RELEASE is R12 or R2000. The drawing holds ENTITIES entities (lines 35 %, arcs 15 %,
circles 15 %, polylines of four vertices 15 %, texts 10 % of which half Japanese, block
inserts 10 %; with --no-text the texts are lines) over 250 layers, with 200 block
definitions, written in CP932 with full-precision coordinates. The same arguments give the
same drawing.
"""
import random
import sys

import ezdxf

LAYERS = 250
BLOCKS = 200
EXTENT = 100000.0
WORDS = ["平面図", "寸法 1:100", "株式会社 設計室", "ROOM", "居間と台所", "A-101", "DOOR", "WINDOW"]


def main():
    output, count, release = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    texts = "--no-text" not in sys.argv[4:]
    doc = ezdxf.new(release)
    for i in range(LAYERS):
        doc.layers.add("L%d" % i, color=1 + i % 255)
    for b in range(BLOCKS):
        block = doc.blocks.new("B%d" % b)
        for k in range(3):
            block.add_line((k * 10.0, 0), (k * 10.0 + 5, 50))
        block.add_circle((20, 20), 5 + b % 7)
    msp = doc.modelspace()
    r = random.Random(12345)
    for i in range(count):
        attribs = {"layer": "L%d" % (i % LAYERS)}
        x, y = r.uniform(0, EXTENT), r.uniform(0, EXTENT)
        kind = i % 20
        if kind < 7 or (kind in (16, 17) and not texts):
            msp.add_line((x, y), (x + r.uniform(0, 500), y + r.uniform(0, 500)), dxfattribs=attribs)
        elif kind < 10:
            msp.add_arc((x, y), 10 + r.uniform(0, 300), r.uniform(0, 180), 180 + r.uniform(0, 180),
                        dxfattribs=attribs)
        elif kind < 13:
            msp.add_circle((x, y), 10 + r.uniform(0, 300), dxfattribs=attribs)
        elif kind < 16:
            points = [(x + r.uniform(0, 400), y + r.uniform(0, 400)) for _ in range(4)]
            if release == "R12":
                msp.add_polyline2d(points, close=i % 2 == 1, dxfattribs=attribs)
            else:
                msp.add_lwpolyline(points, close=i % 2 == 1, dxfattribs=attribs)
        elif kind < 18:
            attribs.update(height=50 + r.uniform(0, 200), insert=(x, y))
            msp.add_text(WORDS[i % len(WORDS)], dxfattribs=attribs)
        else:
            msp.add_blockref("B%d" % ((i // 20) % BLOCKS), (x, y), dxfattribs=attribs)
    doc.header["$EXTMIN"] = (0, 0, 0)
    doc.header["$EXTMAX"] = (EXTENT + 1000, EXTENT + 1000, 0)
    doc.saveas(output, encoding="cp932")


if __name__ == "__main__":
    main()
