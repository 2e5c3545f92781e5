#!/usr/bin/python3
"""Holds render_drawing's pictures against an independent renderer of the same source.

For each drawing of the table below, ezdxf writes a DXF file, render_drawing draws it through
the program's whole chain, and ezdxf's drawing add-on draws the same DXF with matplotlib into
a picture of the same size showing the same window on the same black background. Two figures
per drawing: how much of the peer's ink our picture covers within TOLERANCE pixels, and the
reverse. Each must reach the drawing's floor (shapes must match; where texts are drawn with
other fonts the floors are lower).

usage: compare_with_ezdxf.py RENDER_DRAWING WORK_FOLDER [--keep]
Run with Debian's /usr/bin/python3 (python3-ezdxf, python3-matplotlib).
"""
import math
import os
import subprocess
import sys

import ezdxf
from ezdxf import bbox
from ezdxf.addons.drawing import Frontend, RenderContext
from ezdxf.addons.drawing.config import Configuration, LinePolicy
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

WIDTH, HEIGHT = 1000, 750
TOLERANCE = 2  # pixels
BACKGROUND = "#000000"


# --- The drawings: each adds entities to a new document's model space.

def points_in_modes(doc, msp):
    # The point style of the header is the peer's; the program draws its own mark.
    doc.header["$PDMODE"] = 35
    doc.header["$PDSIZE"] = 20
    msp.add_line((0, 0), (1000, 500), dxfattribs={"color": 8})
    for i in range(5):
        msp.add_point((100 + 200 * i, 100 + 80 * i))


def lines_and_points(doc, msp):
    msp.add_line((0, 0), (1000, 0))
    msp.add_line((0, 0), (1000, 700))
    msp.add_line((0, 700), (1000, 0), dxfattribs={"color": 1})
    msp.add_lwpolyline([(100, 100), (900, 100), (900, 600), (100, 600)], close=True,
                       dxfattribs={"color": 3})


def circles_arcs_ellipses(doc, msp):
    msp.add_circle((250, 250), 200)
    msp.add_arc((750, 250), 200, 30, 200, dxfattribs={"color": 2})
    msp.add_ellipse((250, 700), major_axis=(220, 60), ratio=0.4)
    msp.add_ellipse((750, 700), major_axis=(0, 200), ratio=0.5, start_param=0.5,
                    end_param=4.0, dxfattribs={"color": 4})


def polylines_bulges_widths(doc, msp):
    msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (400, 0, 0, 0, -1), (400, 300), (0, 300)],
                       format="xyseb", close=True)
    msp.add_lwpolyline([(600, 0), (1000, 300)], dxfattribs={"const_width": 30, "color": 5})
    msp.add_polyline2d([(600, 500), (800, 650), (1000, 500)], dxfattribs={"color": 6})


def splines(doc, msp):
    msp.add_spline([(0, 0), (200, 300), (400, 0), (600, 300), (800, 0)])
    msp.add_spline([(0, 500), (300, 800), (600, 500), (900, 800)], dxfattribs={"color": 3})


def solids_and_hatches(doc, msp):
    msp.add_solid([(0, 0), (300, 0), (0, 300), (300, 300)], dxfattribs={"color": 1})
    msp.add_solid([(400, 0), (700, 0), (550, 300)], dxfattribs={"color": 3})
    hatch = msp.add_hatch(color=5)
    hatch.paths.add_polyline_path([(800, 0), (1100, 0), (1100, 300), (800, 300)], is_closed=True)


def block_inserts(doc, msp):
    inner = doc.blocks.new("INNER")
    inner.add_line((0, 0), (100, 0))
    inner.add_circle((50, 50), 30)
    outer = doc.blocks.new("OUTER")
    outer.add_line((0, 0), (0, 150))
    outer.add_blockref("INNER", (0, 0), dxfattribs={"rotation": 30})
    outer.add_blockref("INNER", (0, 150), dxfattribs={"xscale": 2, "yscale": 2})
    msp.add_blockref("OUTER", (0, 0))
    msp.add_blockref("OUTER", (500, 0), dxfattribs={"rotation": 90})
    msp.add_blockref("OUTER", (800, 0), dxfattribs={"xscale": -1})
    msp.add_blockref("INNER", (300, 400), dxfattribs={"xscale": 1.5, "yscale": -1,
                                                      "rotation": 45})


def dimensions_and_leaders(doc, msp):
    msp.add_line((0, 0), (1000, 0))
    msp.add_line((0, 0), (0, 500))
    dim = msp.add_linear_dim(base=(0, 300), p1=(0, 0), p2=(1000, 0),
                             dimstyle="EZDXF", override={"dimtxt": 40, "dimasz": 40})
    dim.render()
    dim = msp.add_linear_dim(base=(-200, 0), p1=(0, 0), p2=(0, 500), angle=90,
                             dimstyle="EZDXF", override={"dimtxt": 40, "dimasz": 40})
    dim.render()
    msp.add_leader([(600, 200), (800, 400), (1000, 400)], dimstyle="EZDXF",
                   override={"dimasz": 40})


def texts(doc, msp):
    from ezdxf.enums import TextEntityAlignment
    y = 0
    for i, align in enumerate([TextEntityAlignment.LEFT, TextEntityAlignment.CENTER,
                               TextEntityAlignment.RIGHT, TextEntityAlignment.MIDDLE_CENTER,
                               TextEntityAlignment.TOP_LEFT, TextEntityAlignment.BOTTOM_RIGHT]):
        msp.add_line((500, y - 20), (500, y + 20), dxfattribs={"color": 8})
        msp.add_text("Align%d" % i, height=50).set_placement((500, y), align=align)
        y += 120
    msp.add_text("Rotated", height=60, rotation=30).set_placement((1100, 0))
    msp.add_text("図面の表示", height=60).set_placement((1100, 400))
    # CP932 characters whose trail byte is 0x5C, and a text of a vertical style.
    msp.add_text("ソフト表示", height=60).set_placement((1100, 250))
    doc.styles.new("VERTICAL", dxfattribs={"font": "txt", "flags": 4})
    msp.add_text("縦書き", height=60, dxfattribs={"style": "VERTICAL"}).set_placement(
        (1700, 700))
    msp.add_mtext("MTEXT line one\\Pline two", dxfattribs={"char_height": 50}).set_location(
        (1100, 700))


def mtext_codes_and_stacks(doc, msp):
    # A frame: the paper is fitted to the lines.
    msp.add_lwpolyline([(-50, -350), (1300, -350), (1300, 350), (-50, 350)], close=True,
                       dxfattribs={"color": 8})
    # A colour code without its ';' in braces, caret forms of a line feed and a tab, a
    # strike-through switch; a stack with two paragraphs after it.
    msp.add_mtext("Lorem tempor {\\C1invidunt ut} et dolore^Jsecond \\Kline\\k^Iend",
                  dxfattribs={"char_height": 50}).set_location((0, 250))
    msp.add_mtext("Line A\\S1^ 2;\\PLine B\\PLine C",
                  dxfattribs={"char_height": 50}).set_location((0, -50))


def aligned_and_fit_texts(doc, msp):
    from ezdxf.enums import TextEntityAlignment
    msp.add_lwpolyline([(-50, -50), (1100, -50), (1100, 650), (-50, 650)], close=True,
                       dxfattribs={"color": 8})
    spans = [("ALIGNED INTO A SPAN", (0, 0), (1000, 0), TextEntityAlignment.ALIGNED),
             ("FITTED INTO A SHORT SPAN", (0, 300), (500, 300), TextEntityAlignment.FIT),
             ("TURNED FIT", (0, 450), (800, 600), TextEntityAlignment.FIT)]
    for text, p1, p2, align in spans:
        msp.add_text(text, height=50).set_placement(p1, p2, align=align)


# Drawings of faults once found: the paper fitted from lines alone (a header left at its
# start values), model texts with paper-space viewports and a frame, a mirrored insert
# around a turned one, entities of tilted extrusions, block members that take the insert's
# colours.

def circles_without_header_extents(doc, msp):
    msp.add_circle((3000, 2000), 800)
    msp.add_arc((5000, 2000), 600, 20, 250)
    msp.add_ellipse((4000, 3500), major_axis=(900, 300), ratio=0.4)


def texts_with_paper_viewports(doc, msp):
    msp.add_text("MODEL TEXT A", height=120).set_placement((1000, 1000))
    msp.add_text("MODEL TEXT B", height=120).set_placement((3000, 2000))
    layout = doc.layout("Layout1")
    layout.add_viewport(center=(150, 100), size=(250, 180), view_center_point=(2000, 1500),
                        view_height=3000)
    layout.add_lwpolyline([(10, 10), (410, 10), (410, 287), (10, 287)], close=True)


def mirrored_insert_around_turned_one(doc, msp):
    arrow = doc.blocks.new("ARROW")
    arrow.add_line((0, 0), (100, 0))
    arrow.add_line((100, 0), (80, 10))
    arrow.add_line((100, 0), (80, -10))
    turned = doc.blocks.new("TURNED")
    turned.add_blockref("ARROW", (0, 0), dxfattribs={"rotation": 90})
    msp.add_blockref("TURNED", (200, 200), dxfattribs={"yscale": -1})
    msp.add_blockref("TURNED", (400, 200), dxfattribs={"xscale": -1, "rotation": 30})
    msp.add_line((0, 0), (600, 0))


def tilted_extrusions(doc, msp):
    msp.add_circle((100, 100), 50, dxfattribs={"extrusion": (0.7071, 0, 0.7071)})
    msp.add_arc((300, 100), 50, 0, 180, dxfattribs={"extrusion": (0, 0.6, 0.8)})
    msp.add_lwpolyline([(0, 0), (100, 0), (100, 100)], dxfattribs={"extrusion": (0.6, 0, 0.8)})
    msp.add_solid([(0, 0), (60, 0), (0, 40)], dxfattribs={"extrusion": (0, -0.6, 0.8),
                                                         "color": 3})
    msp.add_line((-300, -200), (300, -200))


def block_member_colours(doc, msp):
    doc.layers.add("RED", color=1)
    doc.layers.add("GREEN", color=3)
    block = doc.blocks.new("B")
    block.add_line((0, 0), (100, 0), dxfattribs={"layer": "0", "color": 256})
    block.add_circle((50, 50), 30, dxfattribs={"layer": "0", "color": 0})
    msp.add_blockref("B", (0, 0), dxfattribs={"layer": "RED", "color": 5})
    msp.add_blockref("B", (200, 0), dxfattribs={"layer": "GREEN"})
    msp.add_line((0, -50), (300, -50))


DRAWINGS = [
    # name, builder, floor of peer-in-ours, floor of ours-in-peer. Where a floor is low, the
    # reason is not the walk: the reader keeps DXF points on a hidden layer of their own (so
    # only the peer's dots show), widths of polylines are not read as widths, splines are read as
    # B-splines with the fit points as control points, hatches are not read, dimension ends
    # are drawn in the program's own style, and texts (dimension texts too) are drawn in the
    # IPA faces that stand in for the drawings' faces, not in the peer's.
    ("lines_and_points", lines_and_points, 0.95, 0.95),
    ("points_in_modes", points_in_modes, 0.85, 0.95),
    ("circles_arcs_ellipses", circles_arcs_ellipses, 0.95, 0.95),
    ("polylines_bulges_widths", polylines_bulges_widths, 0.3, 0.95),
    ("splines", splines, 0.1, 0.15),
    ("solids_and_hatches", solids_and_hatches, 0.55, 0.95),
    ("block_inserts", block_inserts, 0.85, 0.85),
    ("dimensions_and_leaders", dimensions_and_leaders, 0.5, 0.75),
    # Words a code took, lines printed over each other after a stack, texts that did not
    # fill their span.
    ("mtext_codes_and_stacks", mtext_codes_and_stacks, 0.4, 0.4),
    ("aligned_and_fit_texts", aligned_and_fit_texts, 0.4, 0.4),
    # The peer's face has no Japanese glyphs. (The texts at x 1100 and beyond once lay outside
    # our window: the paper was fitted from lines alone.)
    ("texts", texts, 0.4, 0.4),
    # Kept with the header extents ezdxf starts with (+-1e20): the window comes from what
    # is drawn.
    ("circles_without_header_extents", circles_without_header_extents, 0.95, 0.95),
    # Texts in other faces; the frame lies in paper space, which the peer does not draw in
    # the model.
    ("texts_with_paper_viewports", texts_with_paper_viewports, 0.45, 0.45),
    ("mirrored_insert_around_turned_one", mirrored_insert_around_turned_one, 0.95, 0.95),
    ("tilted_extrusions", tilted_extrusions, 0.9, 0.9),
    ("block_member_colours", block_member_colours, 0.95, 0.95),
]
# Drawings written with the header extents as ezdxf leaves them.
KEEP_HEADER = {"circles_without_header_extents", "texts_with_paper_viewports"}


def write_drawing(builder, path, keep_header=False):
    doc = ezdxf.new("R2000", setup=True)
    msp = doc.modelspace()
    builder(doc, msp)
    box = bbox.extents(msp)
    if not keep_header:
        # The reader takes the union of extents and limits as the drawing's window.
        msp.reset_extents((box.extmin.x, box.extmin.y, 0), (box.extmax.x, box.extmax.y, 0))
        msp.reset_limits((box.extmin.x, box.extmin.y), (box.extmax.x, box.extmax.y))
    doc.saveas(path, encoding="cp932")
    return doc, (box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y)


def render_ours(render_drawing, source, picture):
    out = subprocess.run([render_drawing, source, picture, str(WIDTH), str(HEIGHT)],
                         capture_output=True, text=True, timeout=120,
                         env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    if out.returncode != 0:
        raise RuntimeError("render_drawing failed: " + out.stderr)
    values = {}
    for line in out.stdout.splitlines():
        name, *numbers = line.split()
        values[name] = [float(n) for n in numbers]
    return values["window"], values["paper_centre"]


def render_peer(doc, window, picture):
    left, top, right, bottom = window
    fig = plt.figure(figsize=(WIDTH / 100, HEIGHT / 100), dpi=100, facecolor=BACKGROUND)
    ax = fig.add_axes([0, 0, 1, 1])
    ax.set_axis_off()
    ax.set_facecolor(BACKGROUND)
    ctx = RenderContext(doc)
    ctx.current_layout_properties.set_colors(BACKGROUND)
    config = Configuration.defaults().with_changes(line_policy=LinePolicy.SOLID,
                                                   min_lineweight=0.1)
    Frontend(ctx, MatplotlibBackend(ax), config=config).draw_layout(doc.modelspace(),
                                                                    finalize=False)
    ax.set_xlim(left, right)
    ax.set_ylim(bottom, top)
    ax.set_aspect("auto")
    fig.savefig(picture, dpi=100, facecolor=BACKGROUND)
    plt.close(fig)


def ink(picture):
    pixels = np.asarray(Image.open(picture).convert("RGB"), dtype=np.int32)
    return np.abs(pixels).max(axis=2) > 40


def dilate(mask, radius):
    out = mask.copy()
    for dy in range(-radius, radius + 1):
        for dx in range(-radius, radius + 1):
            out |= np.roll(np.roll(mask, dy, axis=0), dx, axis=1)
    return out


def register(moving, fixed):
    """`moving` shifted by the whole pixels that lay its ink best over `fixed`'s."""
    a = np.fft.fft2(dilate(fixed, TOLERANCE).astype(float))
    b = np.fft.fft2(moving.astype(float))
    score = np.real(np.fft.ifft2(a * np.conj(b)))
    dy, dx = np.unravel_index(np.argmax(score), score.shape)
    return np.roll(np.roll(moving, dy, axis=0), dx, axis=1)


def covered(a, b):
    """The share of a's ink that b's ink covers within TOLERANCE pixels (1 when a has none)."""
    count = int(a.sum())
    if count == 0:
        return 1.0
    return float((a & dilate(b, TOLERANCE)).sum()) / count


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    render_drawing, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    failures = []
    for name, builder, floor_peer, floor_ours in DRAWINGS:
        source = os.path.join(work, name + ".dxf")
        doc, ext = write_drawing(builder, source, name in KEEP_HEADER)
        ours_png = os.path.join(work, name + "_ours.png")
        peer_png = os.path.join(work, name + "_peer.png")
        window, paper_centre = render_ours(render_drawing, source, ours_png)
        # The peer shows a window of the same size about the source's centre, which the
        # loader moved onto the paper's centre; what is left of the move (the reader takes
        # the drawn extents where the header's are missing) is found by registration.
        dx = paper_centre[0] - (ext[0] + ext[2]) / 2
        dy = paper_centre[1] - (ext[1] + ext[3]) / 2
        source_window = (window[0] - dx, window[1] - dy, window[2] - dx, window[3] - dy)
        render_peer(doc, source_window, peer_png)
        ours, peer = ink(ours_png), ink(peer_png)
        peer = register(peer, ours)
        peer_in_ours = covered(peer, ours)
        ours_in_peer = covered(ours, peer)
        ok = peer_in_ours >= floor_peer and ours_in_peer >= floor_ours
        print("%-24s peer ink covered by ours %5.1f %%  ours covered by peer %5.1f %%  %s" %
              (name, 100 * peer_in_ours, 100 * ours_in_peer, "ok" if ok else "BELOW FLOOR"))
        if not ok:
            failures.append(name)
    if failures:
        print("below their floors: " + ", ".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
