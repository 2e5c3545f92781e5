#!/usr/bin/python3
"""Drawings for the EMF output tests, and the comparison of an EMF file, read back by an
independent reader, with the walk's own picture of the same drawing.

usage:
  emf_against_render.py make FOLDER
      writes the test drawings (ezdxf) into FOLDER: shapes.dxf, texts.dxf
  emf_against_render.py compare PICTURE.png WINDOW_FILE EMF DIFF.png
      WINDOW_FILE holds render_drawing's output, with "scales PICTURE METAFILE" (device
      units per world unit). emf2svg-conv reads the EMF into SVG, rsvg-convert renders it
      at the picture's scale; prints "covered OURS THEIRS": the share of the picture's ink
      that the metafile has within 2 pixels, and the reverse; then "texts" and the
      texts of the SVG, one per line. DIFF.png shows both (picture red, metafile green).
Run with Debian's /usr/bin/python3 (python3-ezdxf, python3-pil, numpy).
"""
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

from pdf_against_render import ink_of_picture, print_coverage, read_render_report



def make(folder):
    import ezdxf

    doc = ezdxf.new("R2000", setup=True)
    msp = doc.modelspace()
    msp.add_line((0, 0), (4000, 0))
    msp.add_line((0, 0), (4000, 2800), dxfattribs={"color": 1})
    msp.add_line((0, 2800), (4000, 2800), dxfattribs={"color": 2})
    msp.add_line((4000, 0), (4000, 2800), dxfattribs={"color": 4})
    msp.add_circle((1000, 1400), 600)
    msp.add_arc((3000, 1400), 700, 30, 220, dxfattribs={"color": 5})
    msp.add_ellipse((2000, 600), major_axis=(800, 200), ratio=0.4)
    msp.add_ellipse((1200, 2300), major_axis=(400, 0), ratio=0.5, start_param=0, end_param=3)
    msp.add_solid([(200, 2000), (800, 2000), (200, 2500)], dxfattribs={"color": 3})
    msp.add_point((3500, 2500))
    msp.add_lwpolyline([(2600, 200), (3200, 200), (3200, 500), (2600, 500)], close=True,
                       dxfattribs={"color": 6})
    block = doc.blocks.new("MARK")
    block.add_line((-100, 0), (100, 0))
    block.add_line((0, -100), (0, 100))
    block.add_circle((0, 0), 60)
    msp.add_blockref("MARK", (3600, 900))
    msp.add_blockref("MARK", (3600, 1800), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 45})
    doc.saveas(os.path.join(folder, "shapes.dxf"))

    doc = ezdxf.new("R2000")
    doc.styles.new("TATE", dxfattribs={"font": "msgothic.ttc", "flags": 4})
    msp = doc.modelspace()
    msp.add_line((0, 0), (4000, 0))
    msp.add_line((0, 2800), (4000, 2800))
    msp.add_text("PLAN 1:100", height=200).set_placement((200, 300))
    msp.add_text("回転した文字", height=150, rotation=30).set_placement((2200, 600))
    msp.add_text("日本語の図面", height=250).set_placement((300, 1800))
    msp.add_text("縦書き", height=250, dxfattribs={"style": "TATE"}).set_placement((3500, 2500))
    msp.add_text("居間", height=300).set_placement((2500, 2000))
    doc.saveas(os.path.join(folder, "texts.dxf"), encoding="cp932")


def read_window(path):
    return read_render_report(path)["scales"]


def svg_size(svg):
    root = ET.parse(svg).getroot()
    width = float(re.match(r"[0-9.]+", root.get("width")).group(0))
    height = float(re.match(r"[0-9.]+", root.get("height")).group(0))
    return width, height, root


def svg_origin(root):
    """The metafile point at the SVG's origin (the first group's translation, negated)."""
    for g in root.iter():
        if g.tag.endswith("g") and g.get("transform", "").startswith("translate("):
            x, y = re.findall(r"-?[0-9.]+", g.get("transform"))[:2]
            return -float(x), -float(y)
    return 0.0, 0.0


def compare(picture, window_file, emf, diff):
    ours = ink_of_picture(picture)
    height, width = ours.shape
    picture_scale, metafile_scale = read_window(window_file)
    with tempfile.TemporaryDirectory() as tmp:
        svg = os.path.join(tmp, "page.svg")
        png = os.path.join(tmp, "page.png")
        subprocess.run(["emf2svg-conv", "-i", emf, "-o", svg], check=True)
        svg_w, svg_h, root = svg_size(svg)
        # The SVG's user units are the metafile's device units; rendered at the picture's
        # pixels per world unit.
        zoom = picture_scale / metafile_scale
        subprocess.run(["rsvg-convert", "--zoom", "%.6f" % zoom, "--background-color", "white",
                        "-o", png, svg], check=True)
        page = np.asarray(Image.open(png).convert("RGB"), dtype=np.int32)
        texts = ["".join(t.itertext()) for t in root.iter() if t.tag.endswith("text")]
    page_ink = page.min(axis=2) < 240  # on white paper, thin grey lines smoothed
    # emf2svg moves the metafile's bounds to the SVG's origin: the page's top-left pixel is
    # the bounds' top-left corner.
    ox, oy = (int(round(v * zoom)) for v in svg_origin(root))
    theirs = np.zeros_like(ours)
    for y in range(page_ink.shape[0]):
        sy = y + oy
        if sy < 0 or sy >= height:
            continue
        x0, x1 = max(0, -ox), min(page_ink.shape[1], width - ox)
        if x0 < x1:
            theirs[sy, x0 + ox:x1 + ox] = page_ink[y, x0:x1]
    print_coverage(ours, theirs, diff)
    print("texts")
    for t in texts:
        if t.strip():
            print(t.strip())


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "make":
        make(sys.argv[2])
    elif len(sys.argv) == 6 and sys.argv[1] == "compare":
        compare(*sys.argv[2:])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
