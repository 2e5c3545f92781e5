// Drawings as current CAD releases write them (made by ezdxf at test time), converted to DXF
// on the command line: each output passes ezdxf's strict loader and its audit without a
// repair, and keeps every text line, the copies of an array and the extents of the shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/convert/kelvora_test_support.h"
#include "dxf/writer_ezdxf_support.h"
#include "platform/testing/testing.h"

namespace kelvora_test {
namespace {

using dxf_writer_test::ExpectNumbers;
using dxf_writer_test::Report;

// The texts of the model space in file order (MTEXT lines joined by "|").
std::vector<std::string> Texts(const Report& r) {
  std::vector<std::string> texts;
  for (const Report::Entity& e : r.entities) {
    if (e.type == "TEXT" || e.type == "MTEXT" || e.type == "ATTRIB") texts.push_back(e.name);
  }
  return texts;
}

// The size of the shapes: the width and height of their extents.
void ExpectSameExtents(const Report& source, const Report& output, double tolerance) {
  ASSERT_EQ(source.extents.size(), 4u);
  ASSERT_EQ(output.extents.size(), 4u);
  EXPECT_NEAR(output.extents[2] - output.extents[0], source.extents[2] - source.extents[0],
              tolerance);
  EXPECT_NEAR(output.extents[3] - output.extents[1], source.extents[3] - source.extents[1],
              tolerance);
}

// Straight pieces: LINEs and the segments of 2D polylines.
size_t Segments(const Report& r) {
  size_t n = r.OfType("LINE").size();
  for (const Report::Entity& p : r.OfType("POLYLINE")) {
    const size_t vertices = (p.n.size() - 3) / 3;
    n += p.n[0] != 0 ? vertices : vertices - 1;
  }
  return n;
}

// The distance of (x, y) from the polyline of the points x0 y0 x1 y1 ...
double DistanceToPolyline(double x, double y, const std::vector<double>& points) {
  double best = std::hypot(x - points[0], y - points[1]);
  for (size_t k = 2; k + 1 < points.size(); k += 2) {
    const double ax = points[k - 2], ay = points[k - 1], bx = points[k], by = points[k + 1];
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    const double t =
        length2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
  }
  return best;
}

struct Case {
  const char* name;
  std::function<void(const Report& source, const Report& output)> check;
};

const Case kCases[] = {
    // The column data after the "Embedded Object" marker repeats the groups of the insertion
    // point, height and width; the MTEXT keeps its own, and the columns' texts their lines.
    {"mtext_embedded",
     [](const Report& source, const Report& output) {
       EXPECT_EQ(Texts(output),
                 (std::vector<std::string>{"FIRST COLUMN", "SECOND COLUMN", "PLAIN MTEXT"}));
       const auto in = source.OfType("MTEXT");
       const auto out = output.OfType("TEXT");
       ASSERT_EQ(in.size(), 2u);
       ASSERT_EQ(out.size(), 3u);
       // The two MTEXT stand apart as in the source, within the lines' steps below their
       // insertion points (two heights).
       EXPECT_NEAR(out[0].n[0] - out[2].n[0], in[0].n[0] - in[1].n[0], 5.0);
       EXPECT_NEAR(out[0].n[1] - out[2].n[1], in[0].n[1] - in[1].n[1], 5.0);
     }},
    // Paragraph codes, a column break and a colour code without its ';' show nothing; an
    // empty line gives no TEXT.
    {"mtext_codes",
     [](const Report&, const Report& output) {
       EXPECT_EQ(Texts(output),
                 (std::vector<std::string>{"ONE", "TWO", "THREE", "FOUR", "RED WORDS",
                                           "SECOND; LINE", "THIRD", "FOURTH", "A", "B"}));
     }},
    // Every copy of the array with its attribute.
    {"minsert",
     [](const Report& source, const Report& output) {
       EXPECT_EQ(output.OfType("INSERT").size(), 25u);
       EXPECT_EQ(Texts(output), std::vector<std::string>(25, "X"));
       ExpectSameExtents(source, output, 1e-6);
     }},
    // The face edges of both meshes: four and three edges of the faces (one shared) and
    // the twelve of a 3 x 3 grid, beside the line; nothing runs to the origin.
    {"meshes",
     [](const Report& source, const Report& output) {
       EXPECT_EQ(Segments(output), 6u + 12u + 1u);
       ExpectSameExtents(source, output, 1e-6);
     }},
    // No header: no offset is taken from extents nobody stated (it was -1e18); the circle
    // keeps its size and, like the lines of a drawing without header extents, is moved to
    // the origin by what is drawn (its box begins at 195, 295).
    {"no_header",
     [](const Report&, const Report& output) {
       const auto circles = output.OfType("CIRCLE");
       ASSERT_EQ(circles.size(), 1u);
       ExpectNumbers(circles[0], {5, 5, 5});
     }},
    // Each text spans what the source gives between its two points (as ezdxf measures the
    // texts; they came out about four times as long).
    {"aligned_fit",
     [](const Report& source, const Report& output) {
       const auto in = source.OfType("TEXT");
       const auto out = output.OfType("TEXT");
       ASSERT_EQ(in.size(), 2u);
       ASSERT_EQ(out.size(), 2u);
       for (size_t i = 0; i < 2; ++i) {
         SCOPED_TRACE(in[i].name);
         EXPECT_EQ(out[i].name, in[i].name);
         ASSERT_EQ(in[i].size.size(), 2u);
         ASSERT_EQ(out[i].size.size(), 2u);
         EXPECT_NEAR(std::hypot(in[i].n[7] - in[i].n[0], in[i].n[8] - in[i].n[1]), 10, 1e-9);
         const double span = in[i].size[0];
         const double written = out[i].size[0];
         EXPECT_GT(written, span * 0.75);
         EXPECT_LT(written, span * 1.33);
         EXPECT_NEAR(out[i].n[3], 0, 1e-9);
       }
     }},
    // Construction lines become lines across the paper through their base point (50, 50),
    // as long as the paper is wide or high (nothing of them reached the output); the line
    // beside them keeps its place.
    {"xline",
     [](const Report&, const Report& output) {
       const auto out = output.OfType("LINE");
       ASSERT_EQ(out.size(), 4u);
       ExpectNumbers(out[3], {0, 0, 100, 100});
       // Horizontal, vertical, oblique (along the line itself).
       const double width = out[0].n[2] - out[0].n[0];
       const double height = out[1].n[3] - out[1].n[1];
       ExpectNumbers(out[0], {out[0].n[0], 50, out[0].n[0] + width, 50});
       ExpectNumbers(out[1], {50, out[1].n[1], 50, out[1].n[1] + height});
       EXPECT_NEAR(out[2].n[0], out[2].n[1], 1e-9);
       EXPECT_NEAR(out[2].n[2] - out[2].n[0], width, 1e-9);
       EXPECT_NEAR(out[2].n[3], out[2].n[2], 1e-9);
       // A paper that holds the 100 x 100 drawing, in landscape.
       EXPECT_GT(height, 100);
       EXPECT_GT(width, height);
     }},
    // Dimensions in a block that another block inserts, and in the model space: each
    // polyline in a block names its owner, so that no SEQEND is left without one (the
    // audit deleted them), and every dimension text is there.
    {"nested_dim",
     [](const Report& source, const Report& output) {
       std::vector<std::string> texts;
       for (const Report::Entity& e : output.flat) {
         if (e.type == "TEXT") texts.push_back(e.name);
       }
       EXPECT_EQ(texts, (std::vector<std::string>{"3000", "3000", "4000"}));
       // The end points are filled circles of 0.4.
       ExpectSameExtents(source, output, 1.0);
     }},
    // Each spline's lines lie on the curve ezdxf evaluates from the same degree, knots and
    // weights, or through the same fit points (ezdxf's end tangents are estimated another
    // way: a little off), and reach both its ends.
    {"spline",
     [](const Report& source, const Report& output) {
       const auto curves = source.OfType("SPLINE");
       ASSERT_EQ(curves.size(), 5u);
       const auto chains = output.OfType("POLYLINE");
       ASSERT_EQ(chains.size(), curves.size());
       for (size_t i = 0; i < curves.size(); ++i) {
         SCOPED_TRACE(i);
         const std::vector<double>& curve = curves[i].n;
         const std::vector<double>& chain = chains[i].n;
         ASSERT_GT(chain.size(), 3u + 3 * 8);
         const double tolerance = i < 3 ? 1e-3 : 0.1;
         for (size_t v = 3; v + 2 < chain.size(); v += 3) {
           EXPECT_LT(DistanceToPolyline(chain[v], chain[v + 1], curve), tolerance) << v / 3;
         }
         EXPECT_NEAR(chain[3], curve[0], 1e-6);
         EXPECT_NEAR(chain[4], curve[1], 1e-6);
         EXPECT_NEAR(chain[chain.size() - 3], curve[curve.size() - 2], 1e-6);
         EXPECT_NEAR(chain[chain.size() - 2], curve[curve.size() - 1], 1e-6);
       }
     }},
    // Wide segments become solids (two triangles each), when polyline widths are
    // read (last: the setting stays on).
    {"wide",
     [](const Report& source, const Report& output) {
       EXPECT_EQ(output.OfType("SOLID").size(), 2u * 5u);
       ExpectSameExtents(source, output, 1e-6);
     }},
};

// Turns the reading of polyline widths on in the settings file of the sandbox.
void ReadPolylineWidths(const KelvoraSandbox& box) {
  for (const char* place : {"work/Mirk.CFG", "program/Mirk.CFG"}) {
    const std::string path = box / place;
    std::string settings = plat::testing::ReadFileOrEmpty(path);
    const size_t at = settings.find("\n6RPL=1");
    if (at == std::string::npos) continue;
    settings[at + 6] = '0';
    ASSERT_TRUE(plat::testing::WriteFile(path, settings));
    return;
  }
  FAIL() << "no settings file with 6RPL";
}

TEST(KelvoraCurrentCad, DrawingsOfCurrentReleasesKeepTheirTextsArraysAndShapes) {
  if (!plat::fs::IsFile(dxf_writer_test::kPython)) GTEST_SKIP() << "no python";
  KelvoraSandbox box;
  ASSERT_EQ(
      dxf_writer_test::RunPython(
          {plat::testing::SourcePath("app/testdata/make_current_cad_drawings.py"), box / "in"}),
      0);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string source = box / ("in/" + std::string(c.name) + ".dxf");
    const std::string output = box / ("out/" + std::string(c.name) + ".dxf");
    if (std::string(c.name) == "wide") ReadPolylineWidths(box);
    const RunResult run = box.Run({source, "D", output});
    ASSERT_EQ(run.exit_code, 0) << run.error_text;
    const Report in = dxf_writer_test::Check(source, box / "source.txt");
    const Report out = dxf_writer_test::Check(output, box / "output.txt");
    ASSERT_EQ(out.load_error, "");
    for (const std::string& e : out.errors) ADD_FAILURE() << "audit error: " << e;
    for (const std::string& f : out.fixes) ADD_FAILURE() << "audit repair: " << f;
    c.check(in, out);
  }
}

}  // namespace
}  // namespace kelvora_test
