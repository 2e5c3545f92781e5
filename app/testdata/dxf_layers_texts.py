#!/usr/bin/python3
"""Reads a DXF with ezdxf's strict loader and writes what it holds of layers and texts:
"ok" (or "error ..." when it does not load or its audit finds errors), then one line
"layer NAME COLOUR" per layer of the layer table and one line "text CONTENT" per TEXT and
MTEXT of the model space (UTF-8).

usage: dxf_layers_texts.py INPUT.dxf OUTPUT.txt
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
        for layer in doc.layers:
            lines.append("layer %s %d" % (layer.dxf.name, abs(layer.dxf.color)))
        for t in doc.modelspace().query("TEXT MTEXT"):
            text = t.dxf.text if t.dxftype() == "TEXT" else t.plain_text()
            lines.append("text %s" % text)
except Exception as e:  # the verdict names any failure
    lines.append("error %s" % type(e).__name__)
with open(sys.argv[2], "w", encoding="utf-8") as f:
    f.write("\n".join(lines) + "\n")
