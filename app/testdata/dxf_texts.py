"""Reads a DXF with ezdxf's strict loader and prints, after the word "ok" (or "error ..."
when the file does not load or its audit finds errors), one line per TEXT of the model space
and of the block B1: "space x y rotation height" (space "M" or "B"). With "contents" it
prints instead one line "layer NAME COLOUR" per layer of the layer table and one line
"text CONTENT" per TEXT and MTEXT of the model space (UTF-8).

usage: dxf_texts.py INPUT.dxf OUTPUT.txt [contents]
"""
import sys

import ezdxf

contents = len(sys.argv) > 3 and sys.argv[3] == "contents"
lines = []
try:
    doc = ezdxf.readfile(sys.argv[1])
    auditor = doc.audit()
    if auditor.has_errors:
        lines.append("error audit %d" % len(auditor.errors))
    elif contents:
        lines.append("ok")
        for layer in doc.layers:
            lines.append("layer %s %d" % (layer.dxf.name, abs(layer.dxf.color)))
        for t in doc.modelspace().query("TEXT MTEXT"):
            text = t.dxf.text if t.dxftype() == "TEXT" else t.plain_text()
            lines.append("text %s" % text)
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
with open(sys.argv[2], "w", encoding="utf-8") as f:
    f.write("\n".join(lines) + "\n")
