#!/usr/bin/python3
"""Judges a DXF file independently: ezdxf's strict loader and its audit.

Usage: check_dxf.py DXF RESULT. Writes to RESULT one line "errors N" (N the audit's
errors, or "load" when the file does not load) and one line per model-space entity kind,
"KIND COUNT", with two sums over kinds: "SEGMENTS" (straight pieces of LINEs and of 2D
and lightweight polylines) and "VERTICES" (polyline vertices). A closed polyline of two
vertices with bulges is a point written as a filled circle: it counts as a POINT.
"""
import collections
import sys

import ezdxf


def is_filled_circle(polyline):
    vertices = list(polyline.vertices)
    return (polyline.is_closed and len(vertices) == 2 and
            all(v.dxf.get("bulge", 0) != 0 for v in vertices))


path, result = sys.argv[1], sys.argv[2]
lines = []
try:
    doc = ezdxf.readfile(path)
except Exception as e:  # noqa: BLE001 - any load failure is the verdict
    with open(result, "w") as f:
        f.write("errors load\n# %s\n" % e)
    sys.exit(0)
auditor = doc.audit()
counts = collections.Counter()
for e in doc.modelspace():
    kind = e.dxftype()
    counts[kind] += 1
    if kind == "LINE":
        counts["SEGMENTS"] += 1
    elif kind == "POLYLINE" and is_filled_circle(e):
        counts["POINT"] += 1
    elif kind in ("POLYLINE", "LWPOLYLINE"):
        n = len(e)
        counts["VERTICES"] += n
        counts["SEGMENTS"] += n if e.is_closed else max(n - 1, 0)
lines.append("errors %d" % len(auditor.errors))
for kind in sorted(counts):
    lines.append("%s %d" % (kind, counts[kind]))
with open(result, "w") as f:
    f.write("\n".join(lines) + "\n")
