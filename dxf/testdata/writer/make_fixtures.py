#!/usr/bin/python3
"""Writes the source drawings of the DXF-to-DXF tests of the writer into the folder given.

For each release (R12, R2000 with the Japanese code page, R2010 in UTF-8) one drawing
"texts_<release>.dxf" with:
  - TEXT in every alignment of groups 72/73 (aligned, fit and middle too), rotated, with
    width factors, with Japanese
    characters whose second byte is 0x5C in CP932 (ソ, 表, 能, 十);
  - MTEXT with formatting codes, a stacked fraction and line breaks (not in R12);
  - ATTDEF in the model space and an INSERT with an ATTRIB;
and one drawing "blocks_<release>.dxf" with (both start with a LINE from (0, 0) to (1, 0) on
layer REF):
  - block INNER (two lines, a circle, a text), block OUTER holding an INSERT of INNER and a
    line; INSERTs of OUTER plain, scaled and rotated, and mirrored (negative x scale);
  - a linear and an aligned DIMENSION (their anonymous *D blocks rendered by ezdxf).
For R12 and R2000 one drawing "arrays_<release>.dxf" (starting with the same LINE) with array
inserts (MINSERT): one of 3 x 2 copies, rotated, with an attribute, and one of 4 x 1 inside
a block that the model space inserts rotated.
"""
import sys

import ezdxf
from ezdxf.enums import TextEntityAlignment

RELEASES = ["R12", "R2000", "R2010"]

ALIGNMENTS = [
    TextEntityAlignment.LEFT, TextEntityAlignment.CENTER, TextEntityAlignment.RIGHT,
    TextEntityAlignment.BOTTOM_LEFT, TextEntityAlignment.BOTTOM_CENTER,
    TextEntityAlignment.BOTTOM_RIGHT, TextEntityAlignment.MIDDLE_LEFT,
    TextEntityAlignment.MIDDLE_CENTER, TextEntityAlignment.MIDDLE_RIGHT,
    TextEntityAlignment.TOP_LEFT, TextEntityAlignment.TOP_CENTER,
    TextEntityAlignment.TOP_RIGHT,
]


def new_doc(release):
    doc = ezdxf.new(release)
    if release != "R2010":
        doc.header["$DWGCODEPAGE"] = "ANSI_932"
        doc.encoding = "cp932"
    doc.layers.add("TXT", color=3)
    doc.layers.add("BLK", color=5)
    # The first entity: a line from (0, 0) to (1, 0) by which a test finds where the
    # reading put the drawing.
    doc.modelspace().add_line((0, 0), (1, 0), dxfattribs={"layer": "REF"})
    return doc


def texts(release, folder):
    doc = new_doc(release)
    msp = doc.modelspace()
    for i, align in enumerate(ALIGNMENTS):
        t = msp.add_text("ALIGN%d" % i, dxfattribs={
            "height": 5, "layer": "TXT", "rotation": 30 * (i % 4),
            "width": 1.0 if i % 3 else 0.8})
        t.set_placement((100 * (i % 4), 50 * (i // 4)), align=align)
    # The alignments of two points and the middle of the text.
    for i, align in enumerate([TextEntityAlignment.ALIGNED, TextEntityAlignment.FIT,
                               TextEntityAlignment.MIDDLE]):
        t = msp.add_text("TWO%d" % i, dxfattribs={"height": 4, "layer": "TXT"})
        t.set_placement((300, 150 + 20 * i), (340, 160 + 20 * i), align=align)
    msp.add_text("ソ表能十の図面", dxfattribs={"height": 4, "insert": (0, 200), "layer": "TXT"})
    msp.add_text("Plan A-1", dxfattribs={"height": 3.5, "insert": (100, 200),
                                         "rotation": 90, "width": 0.7})
    if release != "R12":  # MTEXT came with R13
        msp.add_mtext("Line one\\PLine {\\fArial|b1;two}\\P\\H2x;Big",
                      dxfattribs={"char_height": 3, "insert": (0, 300), "layer": "TXT"})
        msp.add_mtext("1\\S1/2;\" pipe", dxfattribs={"char_height": 2.5, "insert": (100, 300)})
    msp.add_attdef("TAG1", insert=(0, 400), text="default", dxfattribs={"height": 2.5})
    block = doc.blocks.new("LABEL")
    block.add_line((0, 0), (10, 0))
    block.add_attdef("NAME", insert=(0, 2), dxfattribs={"height": 2})
    ref = msp.add_blockref("LABEL", (50, 400))
    ref.add_attrib("NAME", "room 101", insert=(50, 402), dxfattribs={"height": 2})
    msp.dxf.extmin = (0, -10, 0)
    msp.dxf.extmax = (420, 420, 0)
    doc.saveas("%s/texts_%s.dxf" % (folder, release.lower()))


def blocks(release, folder):
    doc = new_doc(release)
    msp = doc.modelspace()
    inner = doc.blocks.new("INNER", base_point=(0, 0))
    inner.add_line((0, 0), (20, 0), dxfattribs={"layer": "BLK"})
    inner.add_line((20, 0), (20, 10), dxfattribs={"layer": "BLK"})
    inner.add_circle((10, 5), 3, dxfattribs={"layer": "BLK"})
    inner.add_text("IN", dxfattribs={"height": 2, "insert": (2, 2), "layer": "BLK"})
    outer = doc.blocks.new("OUTER", base_point=(0, 0))
    outer.add_blockref("INNER", (5, 5), dxfattribs={"xscale": 0.5, "yscale": 0.5})
    outer.add_line((0, 0), (0, 30))
    msp.add_blockref("OUTER", (100, 100))
    msp.add_blockref("OUTER", (200, 100), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 90})
    msp.add_blockref("OUTER", (300, 100), dxfattribs={"xscale": -1, "yscale": 1})
    msp.add_blockref("INNER", (100, 200), dxfattribs={"rotation": 45})
    dim = msp.add_linear_dim(base=(0, 250), p1=(0, 240), p2=(80, 240))
    dim.render()
    dim = msp.add_aligned_dim(p1=(100, 240), p2=(160, 280), distance=10)
    dim.render()
    msp.dxf.extmin = (0, 0, 0)
    msp.dxf.extmax = (420, 297, 0)
    doc.saveas("%s/blocks_%s.dxf" % (folder, release.lower()))


def arrays(release, folder):
    doc = new_doc(release)
    msp = doc.modelspace()
    cell = doc.blocks.new("CELL", base_point=(0, 0))
    cell.add_line((0, 0), (10, 0))
    cell.add_line((0, 0), (0, 5))
    cell.add_attdef("NO", (1, 1), dxfattribs={"height": 2})
    grid = msp.add_blockref("CELL", (100, 100), dxfattribs={"rotation": 30})
    grid.add_auto_attribs({"NO": "X"})
    grid.grid(size=(2, 3), spacing=(8, 15))  # rows, columns; row and column spacing
    row = doc.blocks.new("ROW", base_point=(0, 0))
    row.add_blockref("CELL", (0, 0)).grid(size=(1, 4), spacing=(0, 12))
    # Not scaled: ezdxf's expansion, which judges the output, keeps a nested array's
    # spacing unscaled.
    msp.add_blockref("ROW", (300, 100), dxfattribs={"rotation": 90})
    msp.dxf.extmin = (0, 0, 0)
    msp.dxf.extmax = (420, 297, 0)
    doc.saveas("%s/arrays_%s.dxf" % (folder, release.lower()))


def main():
    folder = sys.argv[1]
    for release in RELEASES:
        texts(release, folder)
        blocks(release, folder)
    for release in ["R12", "R2000"]:
        arrays(release, folder)


if __name__ == "__main__":
    main()
