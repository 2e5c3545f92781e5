#!/usr/bin/python3
"""DXF files for the analysis editor's tests, written and judged by ezdxf.

make OUT VERSION ENCODING ENDS: a small drawing (layers, lines, a circle, texts with
Japanese and percent codes, a lightweight polyline of 7 vertices, a block and its insert,
extended data) as DXF VERSION (R12, R2000, R2018), its texts in ENCODING (cp932 or utf8;
R2007 and later are always utf8), with line ends ENDS (crlf or lf).

check DXF RESULT: loads DXF with ezdxf's strict loader and writes to RESULT the line
"errors N" (the audit's errors, or "load" when it does not load), then one line per
model-space text "TEXT <text>" and per line "LINE x1 y1 x2 y2", in drawing order.
"""
import sys

import ezdxf


def make(out, version, encoding, ends):
    doc = ezdxf.new(version)
    cp932 = encoding == "cp932" and version in ("R12", "R2000")
    if cp932:
        doc.encoding = "cp932"
    doc.layers.add("壁")
    doc.layers.add("DIM")
    msp = doc.modelspace()
    msp.add_line((0, 0), (100, 50), dxfattribs={"layer": "壁"})
    msp.add_line((10, 20), (30, 40))
    msp.add_circle((50, 50), 25, dxfattribs={"layer": "DIM"})
    msp.add_text("図面テキスト", dxfattribs={"height": 3.5, "insert": (5, 5)})
    msp.add_text("100%%d 50%", dxfattribs={"height": 2.5, "insert": (5, 15)})
    if version != "R12":
        msp.add_lwpolyline([(i * 10, (i % 2) * 5) for i in range(7)])
    blk = doc.blocks.new("部品")
    blk.add_line((0, 0), (1, 1))
    msp.add_blockref("部品", (200, 200))
    if version != "R12":
        doc.appids.add("TALDRIN")
        line = msp.add_line((0, 100), (50, 100))
        line.set_xdata("TALDRIN", [(1000, "x%d" % i) for i in range(12)])
    doc.saveas(out)
    if ends == "crlf":
        data = open(out, "rb").read()
        open(out, "wb").write(data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n"))


def check(path, result):
    lines = []
    try:
        doc = ezdxf.readfile(path)
    except Exception as e:  # noqa: BLE001 - any load failure is the verdict
        with open(result, "w", encoding="utf8") as f:
            f.write("errors load\n# %s\n" % e)
        return
    auditor = doc.audit()
    lines.append("errors %d" % len(auditor.errors))
    for e in doc.modelspace():
        if e.dxftype() == "TEXT":
            lines.append("TEXT %s" % e.dxf.text)
        elif e.dxftype() == "LINE":
            s, t = e.dxf.start, e.dxf.end
            lines.append("LINE %g %g %g %g" % (s.x, s.y, t.x, t.y))
    with open(result, "w", encoding="utf8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(*sys.argv[2:6])
    elif sys.argv[1] == "check":
        check(*sys.argv[2:4])
