#!/usr/bin/python3
"""Drawings of faults once found in what the drawing walk draws, and the judges of the
outputs made of them.

usage:
  walk_faults.py make FOLDER
      writes the drawings (ezdxf) into FOLDER:
      kind_<KIND>_<HEADER>[_paper].dxf
          one kind alone (circle, arc, ellipse, text, mtext, spline, solid, lwpolyline,
          insert) with header extents left at ezdxf's start values (start), inverted,
          absent or valid; _paper adds a red paper-space frame and a viewport
      mirror.dxf    an arrow block turned 90 degrees inside a block inserted mirrored in y
      tilted.dxf    a circle, an arc, a polyline, a solid and a text of tilted extrusions
      colours.dxf   a block of a BYLAYER line and a BYBLOCK circle on layer 0, inserted on
                    a red layer in blue and on a green layer by layer
  walk_faults.py judge RESULT FILE...
      writes one line per file into RESULT:
        NAME ink COUNT PLAIN      a PDF (its page through pdftoppm) or a picture (PNG):
                                  its ink, and the ink of no strong hue among it
        NAME extents OK|BAD ...   a DXF: its $EXTMIN and $EXTMAX (ezdxf), OK when they
                                  form a box of finite values below 1e15
        NAME bounds L T R B ink COUNT   an EMF: the bounds of its header, and the ink of
                                  its rendering by emf2svg-conv and rsvg-convert
  walk_faults.py arrow FILE
      prints "arrow up|down|left|right": where the arrow of a picture, PDF page or EMF
      points (its tip is the end where the head spreads the ink)
  walk_faults.py peer_arrow DXF
      the same for ezdxf's own rendering of the drawing (drawing add-on, matplotlib)
  walk_faults.py colours FILE
      prints "colours RED GREEN BLUE": the pixels of each hue in a picture, PDF page or
      (for a DXF) ezdxf's own rendering of it
  walk_faults.py tilted SOURCE OUTPUT
      prints "shapes MATCHED OF": how many of the source's entities other than texts have
      an entity of the same bounding box (ezdxf, within 0.05, relative to the corner of all
      of them) in the output; "ellipses N": the output's ellipses; and "text ANGLE RATIO":
      the angle of the tilted text in the output and its height against the flat one's
Run with Debian's /usr/bin/python3 (python3-ezdxf, python3-matplotlib, numpy, PIL).
"""
import os
import struct
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

KINDS = ["circle", "arc", "ellipse", "text", "mtext", "spline", "solid", "lwpolyline",
         "insert"]
HEADERS = ["start", "inverted", "absent", "valid"]


def add_kind(doc, msp, kind):
    if kind == "circle":
        msp.add_circle((3000, 2000), 800)
    elif kind == "arc":
        msp.add_arc((3000, 2000), 800, 10, 160)
    elif kind == "ellipse":
        msp.add_ellipse((3000, 2000), (900, 300), 0.4)
    elif kind == "text":
        msp.add_text("Only a text", height=120).set_placement((2500, 1800))
    elif kind == "mtext":
        msp.add_mtext("First line\\PSecond line", dxfattribs={"char_height": 100}).set_location(
            (2500, 1800))
    elif kind == "spline":
        msp.add_spline([(1000, 1000), (1500, 1800), (2200, 1200), (3000, 2000)])
    elif kind == "solid":
        msp.add_solid([(2000, 2000), (2600, 2000), (2000, 2500), (2600, 2500)])
    elif kind == "lwpolyline":
        msp.add_lwpolyline([(2000, 2000, 0, 0, 0.5), (3000, 2000), (3000, 2600)])
    elif kind == "insert":
        block = doc.blocks.new("B")
        block.add_circle((0, 0), 200)
        block.add_line((0, 0), (300, 0))
        msp.add_blockref("B", (4000, 3000), dxfattribs={"rotation": 30})


def make(folder):
    import ezdxf
    from ezdxf import bbox

    os.makedirs(folder, exist_ok=True)
    for kind in KINDS:
        for header in HEADERS:
            for paper in (False, True):
                if header == "valid" and paper:
                    continue
                doc = ezdxf.new("R2000")
                msp = doc.modelspace()
                add_kind(doc, msp, kind)
                if paper:
                    layout = doc.layout("Layout1")
                    layout.add_lwpolyline([(10, 10), (410, 10), (410, 287), (10, 287)],
                                          close=True, dxfattribs={"color": 1})
                    layout.add_viewport(center=(210, 148), size=(380, 260),
                                        view_center_point=(3000, 2000), view_height=3000)
                if header == "valid":
                    box = bbox.extents(msp)
                    doc.header["$EXTMIN"] = (box.extmin.x, box.extmin.y, 0)
                    doc.header["$EXTMAX"] = (box.extmax.x, box.extmax.y, 0)
                elif header == "inverted":
                    doc.header["$EXTMIN"] = (5000, 5000, 0)
                    doc.header["$EXTMAX"] = (0, 0, 0)
                elif header == "absent":
                    for name in ("$EXTMIN", "$EXTMAX", "$LIMMIN", "$LIMMAX"):
                        if name in doc.header:
                            del doc.header[name]
                name = "kind_%s_%s%s.dxf" % (kind, header, "_paper" if paper else "")
                doc.saveas(os.path.join(folder, name), encoding="cp932")

    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    arrow = doc.blocks.new("ARROW")
    arrow.add_line((0, 0), (100, 0))
    arrow.add_line((100, 0), (70, 15))
    arrow.add_line((100, 0), (70, -15))
    turned = doc.blocks.new("TURNED")
    turned.add_blockref("ARROW", (0, 0), dxfattribs={"rotation": 90})
    msp.add_blockref("TURNED", (200, 200), dxfattribs={"yscale": -1})
    doc.saveas(os.path.join(folder, "mirror.dxf"))

    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_circle((100, 100), 50, dxfattribs={"extrusion": (0.7071, 0, 0.7071)})
    msp.add_arc((300, 100), 50, 0, 180, dxfattribs={"extrusion": (0, 0.6, 0.8)})
    msp.add_lwpolyline([(0, 0), (100, 0), (100, 100)], dxfattribs={"extrusion": (0.6, 0, 0.8)})
    msp.add_solid([(0, 0), (60, 0), (0, 40)], dxfattribs={"extrusion": (0, -0.6, 0.8)})
    msp.add_text("TILTED", height=20, dxfattribs={"extrusion": (0.6, 0, 0.8)}).set_placement(
        (200, 300))
    msp.add_text("FLAT", height=20).set_placement((400, 300))
    doc.saveas(os.path.join(folder, "tilted.dxf"))

    doc = ezdxf.new("R2000")
    doc.layers.add("RED", color=1)
    doc.layers.add("GREEN", color=3)
    msp = doc.modelspace()
    block = doc.blocks.new("B")
    block.add_line((0, 0), (100, 0), dxfattribs={"layer": "0", "color": 256})
    block.add_circle((50, 60), 40, dxfattribs={"layer": "0", "color": 0})
    msp.add_blockref("B", (0, 0), dxfattribs={"layer": "RED", "color": 5})
    msp.add_blockref("B", (200, 0), dxfattribs={"layer": "GREEN"})
    doc.saveas(os.path.join(folder, "colours.dxf"))


def picture_of(path, dpi=40):
    """RGB pixels of a PNG, of a PDF's first page, or of an EMF (emf2svg-conv, rsvg-convert);
    and whether the ink is light: pages and metafiles are drawn on white, the pictures of
    render_drawing and of ezdxf's add-on on black."""
    with tempfile.TemporaryDirectory() as work:
        if path.lower().endswith(".pdf"):
            subprocess.run(["pdftoppm", "-r", str(dpi), "-png", "-singlefile", path,
                            os.path.join(work, "page")], check=True)
            path = os.path.join(work, "page.png")
        elif path.lower().endswith(".emf"):
            svg = os.path.join(work, "page.svg")
            subprocess.run(["emf2svg-conv", "-i", path, "-o", svg], check=True)
            png = os.path.join(work, "page.png")
            subprocess.run(["rsvg-convert", "--background-color", "white", "-o", png, svg],
                           check=True)
            path = png
        light = not path.startswith(work)
        rgb = np.asarray(Image.open(path).convert("RGB"), dtype=np.int32)
    return rgb, light


def ink_of(rgb, light):
    if light:
        return rgb.max(axis=2) > 60
    return rgb.min(axis=2) < 195


def judge(result, files):
    import ezdxf

    lines = []
    for path in files:
        name = os.path.basename(path)
        lower = path.lower()
        if lower.endswith(".dxf"):
            doc = ezdxf.readfile(path)
            values = []
            for variable in ("$EXTMIN", "$EXTMAX"):
                point = doc.header.get(variable, (float("nan"), float("nan")))
                values += [float(point[0]), float(point[1])]
            ok = all(np.isfinite(v) and abs(v) < 1e15 for v in values) and \
                values[0] <= values[2] and values[1] <= values[3]
            lines.append("%s extents %s %s" % (name, "OK" if ok else "BAD",
                                               " ".join("%.6g" % v for v in values)))
        elif lower.endswith(".emf"):
            with open(path, "rb") as f:
                head = f.read(24)
            kind, _, left, top, right, bottom = struct.unpack("<IIiiii", head)
            rgb, light = picture_of(path)
            lines.append("%s bounds %d %d %d %d ink %d" % (name, left, top, right, bottom,
                                                           int(ink_of(rgb, light).sum())))
        else:
            rgb, light = picture_of(path)
            ink = ink_of(rgb, light)
            plain = ink & (rgb.max(axis=2) - rgb.min(axis=2) < 60)
            lines.append("%s ink %d %d" % (name, int(ink.sum()), int(plain.sum())))
    with open(result, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def arrow_direction(mask):
    ys, xs = np.nonzero(mask)
    if len(xs) == 0:
        return "none"
    left, right, top, bottom = xs.min(), xs.max(), ys.min(), ys.max()
    if bottom - top >= right - left:
        band = max(1, (bottom - top) // 5)
        spread_top = len(set(xs[ys <= top + band]))
        spread_bottom = len(set(xs[ys >= bottom - band]))
        return "up" if spread_top > spread_bottom else "down"
    band = max(1, (right - left) // 5)
    spread_left = len(set(ys[xs <= left + band]))
    spread_right = len(set(ys[xs >= right - band]))
    return "left" if spread_left > spread_right else "right"


def peer_picture(dxf, png):
    import ezdxf
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from ezdxf.addons.drawing import Frontend, RenderContext
    from ezdxf.addons.drawing.matplotlib import MatplotlibBackend

    doc = ezdxf.readfile(dxf)
    fig = plt.figure(figsize=(8, 6), dpi=100, facecolor="#000000")
    ax = fig.add_axes([0, 0, 1, 1])
    ax.set_axis_off()
    ax.set_facecolor("#000000")
    ctx = RenderContext(doc)
    ctx.current_layout_properties.set_colors("#000000")
    Frontend(ctx, MatplotlibBackend(ax)).draw_layout(doc.modelspace(), finalize=True)
    fig.savefig(png, dpi=100, facecolor="#000000")
    plt.close(fig)


def colour_counts(rgb):
    r, g, b = rgb[:, :, 0], rgb[:, :, 1], rgb[:, :, 2]
    red = (r > g + 60) & (r > b + 60)
    green = (g > r + 60) & (g > b + 60)
    blue = (b > r + 60) & (b > g + 60)
    return int(red.sum()), int(green.sum()), int(blue.sum())


def tilted(source, output):
    import ezdxf
    from ezdxf import bbox

    def boxes(path):
        msp = ezdxf.readfile(path).modelspace()
        shapes = [e for e in msp if e.dxftype() not in ("TEXT", "MTEXT")]
        corner = bbox.extents(shapes).extmin
        found = []
        for e in shapes:
            b = bbox.extents([e])
            found.append((b.extmin.x - corner.x, b.extmin.y - corner.y,
                          b.extmax.x - corner.x, b.extmax.y - corner.y))
        texts = {e.dxf.text: e for e in msp if e.dxftype() == "TEXT"}
        return found, texts, msp

    wanted, _, _ = boxes(source)
    got, texts, msp = boxes(output)
    matched = sum(1 for w in wanted
                  if any(max(abs(a - b) for a, b in zip(w, g)) < 0.05 for g in got))
    print("shapes %d %d" % (matched, len(wanted)))
    print("ellipses %d" % sum(1 for e in msp if e.dxftype() == "ELLIPSE"))
    if "TILTED" in texts and "FLAT" in texts:
        t, f = texts["TILTED"], texts["FLAT"]
        print("text %.6f %.6f" % (t.dxf.rotation % 360, t.dxf.height / f.dxf.height))


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    command = sys.argv[1]
    if command == "make":
        make(sys.argv[2])
    elif command == "judge":
        judge(sys.argv[2], sys.argv[3:])
    elif command == "arrow":
        rgb, light = picture_of(sys.argv[2], dpi=72)
        print("arrow " + arrow_direction(ink_of(rgb, light)))
    elif command in ("peer_arrow", "colours"):
        path = sys.argv[2]
        with tempfile.TemporaryDirectory() as work:
            if path.lower().endswith(".dxf"):
                png = os.path.join(work, "peer.png")
                peer_picture(path, png)
                path = png
            rgb, light = picture_of(path, dpi=72)
        if command == "peer_arrow":
            print("arrow " + arrow_direction(ink_of(rgb, light)))
        else:
            print("colours %d %d %d" % colour_counts(rgb))
    elif command == "tilted":
        tilted(sys.argv[2], sys.argv[3])
    else:
        print(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
