#!/usr/bin/python3
"""Writes small DXF drawings of what current CAD releases put in their files, one per
case, into the folder given as argument:

  mtext_embedded  R2018 MTEXT with columns (its "Embedded Object" data) and a plain MTEXT
  mtext_codes     MTEXT with paragraph codes, a column break, a colour code without its
                  ';' and an empty line
  minsert         a 5 x 5 array insert (MINSERT) with an attribute
  meshes          a polyface mesh and a polygon mesh beside a line
  no_header       a file of only an ENTITIES section with one circle
  aligned_fit     an ALIGNED and a FIT text
  wide            wide polylines: constant width, per-vertex widths, a 2D polyline's width,
                  a 2D polyline whose vertices alone have widths
  xline           three construction lines (horizontal, vertical, oblique) and a line
  nested_dim      a dimension inside a block that another block inserts, and one in the
                  model space
  spline          splines: cubic and quadratic by control points, rational (a quarter
                  circle), through fit points with and without end tangents
"""
import sys

import ezdxf
from ezdxf.addons import r12writer
from ezdxf.enums import TextEntityAlignment

folder = sys.argv[1]


def save(doc, name):
    doc.saveas("%s/%s.dxf" % (folder, name))


doc = ezdxf.new("R2018")
msp = doc.modelspace()
msp.add_mtext_static_columns(["FIRST COLUMN", "SECOND COLUMN"], width=40, gutter_width=5,
                             height=50, dxfattribs={"insert": (100, 200), "char_height": 2.5})
msp.add_mtext("PLAIN MTEXT", dxfattribs={"insert": (10, 20), "char_height": 2.5})
save(doc, "mtext_embedded")

doc = ezdxf.new("R2018")
msp = doc.modelspace()
msp.add_mtext("\\pxqr;ONE\\P\\pi0;TWO\\P\\pq*;THREE\\NFOUR",
              dxfattribs={"insert": (0, 0), "char_height": 2})
msp.add_mtext("{\\C1}RED WORDS\\PSECOND; LINE\\PTHIRD\\PFOURTH",
              dxfattribs={"insert": (0, 50), "char_height": 2})
msp.add_mtext("A\\P\\PB", dxfattribs={"insert": (0, 100), "char_height": 2})
save(doc, "mtext_codes")

doc = ezdxf.new("R2018")
msp = doc.modelspace()
cell = doc.blocks.new("CELL")
cell.add_line((0, 0), (10, 0))
cell.add_line((0, 0), (0, 10))
cell.add_attdef("NO", (1, 1), dxfattribs={"height": 2})
array = msp.add_blockref("CELL", (100, 100))
array.add_auto_attribs({"NO": "X"})
array.grid(size=(5, 5), spacing=(30, 20))  # rows x columns, row and column spacing
save(doc, "minsert")

doc = ezdxf.new("R2018")
msp = doc.modelspace()
faces = msp.add_polyface()
faces.append_face([(10, 10, 0), (20, 10, 0), (20, 20, 0), (10, 20, 0)])
faces.append_face([(20, 10, 0), (30, 10, 0), (20, 20, 0)])  # shares an edge
grid = msp.add_polymesh(size=(3, 3))
for m in range(3):
    for n in range(3):
        grid.set_mesh_vertex((m, n), (100 + m * 10, 100 + n * 10, 0))
msp.add_line((50, 50), (60, 60))
save(doc, "meshes")

with r12writer("%s/no_header.dxf" % folder) as r12:
    r12.add_circle((200, 300), radius=5)

doc = ezdxf.new("R2018")
msp = doc.modelspace()
text = msp.add_text("ALIGNED INTO A SHORT SPAN", dxfattribs={"height": 2.5})
text.set_placement((10, 10), (20, 10), align=TextEntityAlignment.ALIGNED)
text = msp.add_text("FITTED INTO A SHORT SPAN", dxfattribs={"height": 2.5})
text.set_placement((10, 20), (20, 20), align=TextEntityAlignment.FIT)
save(doc, "aligned_fit")

doc = ezdxf.new("R2018")
msp = doc.modelspace()
msp.add_lwpolyline([(0, 0), (100, 0), (100, 50)], dxfattribs={"const_width": 4})
msp.add_lwpolyline([(0, 100, 2, 2), (100, 100, 2, 2)], format="xyse")
msp.add_polyline2d([(0, 200), (100, 200)],
                   dxfattribs={"default_start_width": 3, "default_end_width": 3})
heavy = msp.add_polyline2d([(0, 300), (100, 300)])
for vertex in heavy.vertices:  # widths on the vertices alone
    vertex.dxf.start_width = vertex.dxf.end_width = 2
save(doc, "wide")

doc = ezdxf.new("R2018")
msp = doc.modelspace()
msp.add_xline((50, 50), (1, 0))
msp.add_xline((50, 50), (0, 1))
msp.add_xline((50, 50), (1, 1))
msp.add_line((0, 0), (100, 100))
save(doc, "xline")

doc = ezdxf.new("R2018", setup=True)
msp = doc.modelspace()
inner = doc.blocks.new("INNER")
inner.add_linear_dim(base=(0, 10), p1=(0, 0), p2=(30, 0)).render()
inner.add_lwpolyline([(0, 0), (5, 5), (10, 0)])
outer = doc.blocks.new("OUTER")
outer.add_blockref("INNER", (0, 0))
outer.add_blockref("INNER", (50, 0))
msp.add_blockref("OUTER", (100, 100))
msp.add_linear_dim(base=(0, 60), p1=(0, 50), p2=(40, 50)).render()
save(doc, "nested_dim")

doc = ezdxf.new("R2018")
msp = doc.modelspace()
msp.add_open_spline([(0, 0), (30, 60), (70, 60), (100, 0)], degree=3)
msp.add_open_spline([(0, 100), (50, 160), (100, 100), (150, 160)], degree=2)
msp.add_rational_spline([(50, 200), (50, 250), (0, 250)], weights=[1, 0.7071067811865476, 1],
                        degree=2)
msp.add_spline([(0, 300), (25, 330), (50, 300), (75, 330), (100, 300)])
tangents = msp.add_spline([(0, 400), (25, 430), (50, 400), (75, 430), (100, 400)])
tangents.dxf.start_tangent = (0, 1, 0)
tangents.dxf.end_tangent = (1, -1, 0)
save(doc, "spline")
