"""The drawing of the automatic layer styles, and the line styles a DXF shows.

usage: layer_line_styles.py make OUTPUT.dxf
         two layers of colour 7 and line type CONTINUOUS: "RED" with two red (1) dashed
         lines, "GREEN" with two green (3) solid lines
       layer_line_styles.py read INPUT.dxf OUTPUT.txt
         ezdxf's strict loader and audit; "ok" (or "error ..."), then one line per LINE of
         the model space: "layer colour dashed", the colour and line type resolved through
         the layer when the line takes them by layer (dashed 1 when the line type has
         dashes)
"""
import sys

import ezdxf


def make(path):
    doc = ezdxf.new("R2000", setup=True)
    for name in ("RED", "GREEN"):
        doc.layers.add(name, color=7, linetype="CONTINUOUS")
    msp = doc.modelspace()
    for i in range(2):
        msp.add_line((0, 100 * i), (1000, 100 * i),
                     dxfattribs={"layer": "RED", "color": 1, "linetype": "DASHED"})
        msp.add_line((0, 50 + 100 * i), (1000, 50 + 100 * i),
                     dxfattribs={"layer": "GREEN", "color": 3})
    doc.saveas(path)


def read(path, result):
    lines = []
    try:
        doc = ezdxf.readfile(path)
        auditor = doc.audit()
        if auditor.has_errors:
            lines.append("error audit %d" % len(auditor.errors))
        else:
            lines.append("ok")
            for e in doc.modelspace().query("LINE"):
                layer = doc.layers.get(e.dxf.layer)
                colour = e.dxf.color
                if colour == 256:
                    colour = layer.color
                linetype = e.dxf.linetype
                if linetype.upper() == "BYLAYER":
                    linetype = layer.dxf.linetype
                # Group 73 counts the dashes of the pattern.
                tags = doc.linetypes.get(linetype).pattern_tags.tags
                dashed = 1 if any(t.code == 73 and t.value > 0 for t in tags) else 0
                lines.append("%s %d %d" % (e.dxf.layer, colour, dashed))
    except Exception as e:  # noqa: BLE001 - any failure is the verdict
        lines.append("error %s" % e)
    with open(result, "w") as f:
        f.write("\n".join(lines) + "\n")


if sys.argv[1] == "make":
    make(sys.argv[2])
else:
    read(sys.argv[2], sys.argv[3])
