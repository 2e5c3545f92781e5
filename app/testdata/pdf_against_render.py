#!/usr/bin/python3
"""Drawings for the PDF output tests, and the comparison of a PDF page with the walk's own
picture of the same drawing.

usage:
  pdf_against_render.py make FOLDER
      writes the test drawings (ezdxf) into FOLDER: shapes.dxf, texts.dxf
  pdf_against_render.py compare PICTURE.png WINDOW_FILE PDF DIFF.png
      WINDOW_FILE holds render_drawing's output ("window L T R B", "paper W H scale S").
      poppler renders the page at the picture's scale; the page is laid over the picture's
      window; prints "covered OURS THEIRS": the share of the picture's ink that the page
      has within TOLERANCE pixels, and the reverse. DIFF.png shows both (picture red, page
      green).
Run with Debian's /usr/bin/python3 (python3-ezdxf, python3-pil, numpy).
"""
import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

TOLERANCE = 2  # pixels


def make(folder):
    import ezdxf

    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_line((0, 0), (4000, 0))
    msp.add_line((0, 0), (4000, 2800), dxfattribs={"color": 1})
    msp.add_line((0, 2800), (4000, 2800), dxfattribs={"linetype": "DASHED"})
    msp.add_circle((1000, 1400), 600)
    msp.add_arc((3000, 1400), 700, 30, 220, dxfattribs={"color": 5})
    msp.add_ellipse((2000, 600), major_axis=(800, 200), ratio=0.4)
    msp.add_solid([(200, 2000), (800, 2000), (200, 2500)], dxfattribs={"color": 3})
    doc.saveas(os.path.join(folder, "shapes.dxf"))

    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_line((0, 0), (4000, 0))
    msp.add_line((0, 2800), (4000, 2800))
    msp.add_text("PLAN 1:100", height=200).set_placement((200, 300))
    msp.add_text("TURNED", height=150, rotation=30).set_placement((2200, 600))
    msp.add_text("日本語の図面", height=250).set_placement((300, 1800))
    msp.add_text("居間", height=300).set_placement((2500, 2000))
    doc.saveas(os.path.join(folder, "texts.dxf"), encoding="cp932")


def ink_of_picture(path):
    rgb = np.asarray(Image.open(path).convert("RGB"), dtype=np.int32)
    return rgb.max(axis=2) > 60  # on the black background


def read_render_report(path):
    """The lines render_drawing printed, by their first word: "window 0 1 2 3" -> [0, 1, 2, 3]."""
    values = {}
    for line in open(path):
        parts = line.split()
        if parts:
            values[parts[0]] = [float(v) for v in parts[1:]]
    return values


def read_window(path):
    values = read_render_report(path)
    return values["window"], values["paper"]


def page_size(pdf):
    out = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        if line.startswith("Page size:"):
            parts = line.split()
            return float(parts[2]), float(parts[4])
    raise SystemExit("no page size")


def grow(mask, by):
    out = mask.copy()
    for dy in range(-by, by + 1):
        for dx in range(-by, by + 1):
            out |= np.roll(np.roll(mask, dy, axis=0), dx, axis=1)
    return out


def print_coverage(ours, theirs, diff):
    """Prints "covered OURS THEIRS": the share of each ink mask that the other has within
    TOLERANCE pixels; DIFF.png shows both (ours red, theirs green, both black)."""
    covered_ours = (ours & grow(theirs, TOLERANCE)).sum() / max(1, ours.sum())
    covered_theirs = (theirs & grow(ours, TOLERANCE)).sum() / max(1, theirs.sum())
    shown = np.full(ours.shape + (3,), 255, dtype=np.uint8)
    shown[ours] = (255, 0, 0)
    shown[theirs] = (0, 160, 0)
    shown[ours & theirs] = (0, 0, 0)
    Image.fromarray(shown).save(diff)
    print("covered %.4f %.4f" % (covered_ours, covered_theirs))


def compare(picture, window_file, pdf, diff):
    ours = ink_of_picture(picture)
    height, width = ours.shape
    (left, top, right, bottom), (paper_w, _paper_h, scale) = read_window(window_file)
    page_w, page_h = page_size(pdf)
    points_per_unit = page_w / (paper_w * scale)
    pixels_per_unit = width / (right - left)
    dpi = pixels_per_unit * 72 / points_per_unit
    with tempfile.TemporaryDirectory() as tmp:
        base = os.path.join(tmp, "page")
        subprocess.run(["pdftoppm", "-r", "%.6f" % dpi, "-png", "-singlefile", pdf, base],
                       check=True)
        page = np.asarray(Image.open(base + ".png").convert("RGB"), dtype=np.int32)
    page_ink = page.min(axis=2) < 180  # on white paper
    # The page pixel of the picture's top-left corner.
    px = left * points_per_unit * dpi / 72
    py = (page_h - top * points_per_unit) * dpi / 72
    theirs = np.zeros_like(ours)
    ox, oy = int(round(px)), int(round(py))
    for y in range(height):
        sy = y + oy
        if sy < 0 or sy >= page_ink.shape[0]:
            continue
        x0, x1 = max(0, -ox), min(width, page_ink.shape[1] - ox)
        if x0 < x1:
            theirs[y, x0:x1] = page_ink[sy, x0 + ox:x1 + ox]
    print_coverage(ours, theirs, diff)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "make":
        make(sys.argv[2])
    elif len(sys.argv) == 6 and sys.argv[1] == "compare":
        compare(*sys.argv[2:])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
