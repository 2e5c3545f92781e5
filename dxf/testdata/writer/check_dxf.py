"""Reads a DXF file with ezdxf's strict loader, audits it and writes what it found.

Usage: check_dxf.py <dxf file> <report file>

The report is UTF-8 text, one finding a line, fields separated by tabs:
  load_error <text>                    the loader refused the file (nothing else follows)
  version <AC10xx>
  error <code> <message>               an error of the audit
  fix <code> <message>                 something the audit had to repair
  layer <name>                         each layer of the LAYER table
  linetype <name>                      each linetype of the LTYPE table
  entity <type> <layer> <linetype> <colour> <numbers...>
                                       each entity of the model space, in file order (the
                                       ATTRIBs of an INSERT right after it)
  size <width> <height>                after a TEXT, ATTRIB or MTEXT of the model space: the
                                       size of its extents as ezdxf measures them (with its
                                       plain font: each character as wide as the height
                                       times the width factor; an aligned or fit text spans
                                       its two points)
  name <text>                          after an entity that has one: the text of a TEXT,
                                       ATTDEF, ATTRIB or MTEXT (MTEXT: its plain text, lines
                                       joined by "|"), the block of an INSERT or DIMENSION
  extents <min x> <min y> <max x> <max y>
                                       the extents of the model space's shapes (ezdxf's
                                       own measure, blocks and dimensions expanded; texts
                                       and points left out, whose size depends on fonts
                                       and point marks)
  flat <type> <layer> <linetype> <colour> <numbers...>
                                       each LINE, TEXT and ATTRIB of the model space with
                                       its inserts (arrays too) and dimensions expanded by
                                       ezdxf, in the format of "entity"
  block <name> <entity count>          each block definition but the layout blocks, then
                                       its entities as "bentity" lines (with their "name"
                                       lines), in the format of "entity"
The numbers of an entity: LINE x1 y1 x2 y2; POINT x y; CIRCLE x y r; ARC x y r start end;
ELLIPSE x y major_x major_y ratio start_param end_param; SOLID x y of the four corners;
POLYLINE closed start_width end_width, then x y bulge of each vertex; TEXT, ATTDEF and
ATTRIB x y height rotation width halign valign align_x align_y; MTEXT x y height rotation
attachment; INSERT x y xscale yscale rotation; DIMENSION x y of its definition point;
SPLINE x y of 400 steps along its curve as ezdxf evaluates it.
"""
import sys

import ezdxf
from ezdxf import bbox
from ezdxf.disassemble import recursive_decompose

# Texts are measured with ezdxf's plain font: no font files are looked up.
ezdxf.options.use_matplotlib = False

# Entity kinds left out of the extents.
UNMEASURED = ("TEXT", "MTEXT", "ATTRIB", "ATTDEF", "POINT")


def numbers(e):
    t = e.dxftype()
    d = e.dxf
    if t == "LINE":
        return [d.start.x, d.start.y, d.end.x, d.end.y]
    if t == "POINT":
        return [d.location.x, d.location.y]
    if t == "CIRCLE":
        return [d.center.x, d.center.y, d.radius]
    if t == "ARC":
        return [d.center.x, d.center.y, d.radius, d.start_angle, d.end_angle]
    if t == "ELLIPSE":
        return [d.center.x, d.center.y, d.major_axis.x, d.major_axis.y, d.ratio,
                d.start_param, d.end_param]
    if t == "SOLID":
        out = []
        for name in ("vtx0", "vtx1", "vtx2", "vtx3"):
            v = d.get(name)
            out += [v.x, v.y]
        return out
    if t in ("TEXT", "ATTDEF", "ATTRIB"):
        align = d.get("align_point", d.insert)
        return [d.insert.x, d.insert.y, d.height, d.get("rotation", 0.0), d.get("width", 1.0),
                d.get("halign", 0), d.get("valign", 0), align.x, align.y]
    if t == "MTEXT":
        return [d.insert.x, d.insert.y, d.char_height, e.get_rotation(),
                d.get("attachment_point", 1)]
    if t == "INSERT":
        return [d.insert.x, d.insert.y, d.get("xscale", 1.0), d.get("yscale", 1.0),
                d.get("rotation", 0.0)]
    if t == "DIMENSION":
        return [d.defpoint.x, d.defpoint.y]
    if t == "SPLINE":
        out = []
        for v in e.construction_tool().approximate(400):
            out += [v.x, v.y]
        return out
    if t == "POLYLINE":
        out = [1 if e.is_closed else 0, d.get("default_start_width", 0.0),
               d.get("default_end_width", 0.0)]
        for v in e.vertices:
            out += [v.dxf.location.x, v.dxf.location.y, v.dxf.get("bulge", 0.0)]
        return out
    return []


def name(e):
    t = e.dxftype()
    if t in ("TEXT", "ATTDEF", "ATTRIB"):
        return e.dxf.text
    if t == "MTEXT":
        return "|".join(e.plain_text(split=True))
    if t == "INSERT":
        return e.dxf.get("name", "")
    if t == "DIMENSION":
        return e.dxf.get("geometry", "")
    return None


def describe(kind, e):
    fields = [kind, e.dxftype(), e.dxf.get("layer", ""), e.dxf.get("linetype", "BYLAYER"),
              str(e.dxf.get("color", 256))]
    fields += [repr(float(n)) for n in numbers(e)]
    lines = ["\t".join(fields)]
    if kind == "entity" and e.dxftype() in ("TEXT", "ATTRIB", "MTEXT"):
        box = bbox.extents([e])
        if box.has_data:
            lines.append("size\t%r\t%r" % (box.size.x, box.size.y))
    text = name(e)
    if text is not None:
        lines.append("name\t%s" % text)
    return lines


def main():
    path, out = sys.argv[1], sys.argv[2]
    lines = []
    try:
        doc = ezdxf.readfile(path)
    except Exception as exc:  # the loader's refusal is the finding
        lines.append("load_error\t%s: %s" % (type(exc).__name__, exc))
    else:
        auditor = doc.audit()
        lines.append("version\t%s" % doc.dxfversion)
        lines += ["error\t%s\t%s" % (err.code, err.message) for err in auditor.errors]
        lines += ["fix\t%s\t%s" % (fix.code, fix.message) for fix in auditor.fixes]
        lines += ["layer\t%s" % layer.dxf.name for layer in doc.layers]
        lines += ["linetype\t%s" % lt.dxf.name for lt in doc.linetypes]
        for e in doc.modelspace():
            lines += describe("entity", e)
            if e.dxftype() == "INSERT":
                for attrib in e.attribs:
                    lines += describe("entity", attrib)
        for e in recursive_decompose(doc.modelspace()):
            if e.dxftype() in ("LINE", "TEXT", "ATTRIB"):
                lines += describe("flat", e)
        shapes = [e for e in doc.modelspace() if e.dxftype() not in UNMEASURED]
        box = bbox.extents(shapes)
        if box.has_data:
            lines.append("extents\t%r\t%r\t%r\t%r" % (box.extmin.x, box.extmin.y,
                                                      box.extmax.x, box.extmax.y))
        for block in doc.blocks:
            if block.name.upper() in ("*MODEL_SPACE", "*PAPER_SPACE") or block.is_any_layout:
                continue
            members = list(block)
            lines.append("block\t%s\t%d" % (block.name, len(members)))
            for e in members:
                lines += describe("bentity", e)
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
