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
                                       each entity of the model space, in file order
The numbers of an entity: LINE x1 y1 x2 y2; POINT x y; CIRCLE x y r; ARC x y r start end;
ELLIPSE x y major_x major_y ratio start_param end_param; SOLID x y of the four corners;
POLYLINE closed start_width end_width, then x y bulge of each vertex.
"""
import sys

import ezdxf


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
    if t == "POLYLINE":
        out = [1 if e.is_closed else 0, d.get("default_start_width", 0.0),
               d.get("default_end_width", 0.0)]
        for v in e.vertices:
            out += [v.dxf.location.x, v.dxf.location.y, v.dxf.get("bulge", 0.0)]
        return out
    return []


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
            fields = ["entity", e.dxftype(), e.dxf.get("layer", ""),
                      e.dxf.get("linetype", "BYLAYER"), str(e.dxf.get("color", 256))]
            fields += [repr(float(n)) for n in numbers(e)]
            lines.append("\t".join(fields))
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
