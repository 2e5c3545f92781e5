"""Reads a DXF with ezdxf's strict loader and prints one line per TEXT of the model space and
of the block B1: "space x y rotation height" (space "M" or "B"), after the word "ok", or
"error ..." when the file does not load or its audit finds errors.

usage: dxf_texts.py INPUT.dxf OUTPUT.txt
"""
import sys

import ezdxf

lines = []
try:
    doc = ezdxf.readfile(sys.argv[1])
    auditor = doc.audit()
    if auditor.has_errors:
        lines.append("error audit %d" % len(auditor.errors))
    else:
        lines.append("ok")
        for space, layout in (("M", doc.modelspace()), ("B", doc.blocks.get("B1"))):
            if layout is None:
                continue
            for t in layout.query("TEXT"):
                p = t.dxf.insert
                lines.append("%s %.6f %.6f %.6f %.6f" % (space, p.x, p.y, t.dxf.rotation,
                                                         t.dxf.height))
except Exception as e:  # the verdict names any failure
    lines.append("error %s" % type(e).__name__)
with open(sys.argv[2], "w") as f:
    f.write("\n".join(lines) + "\n")
