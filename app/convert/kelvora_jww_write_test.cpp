// DXF drawings to JWW on the command line, for every version, read back by our own JWW
// reader into DXF and held against the direct DXF-to-DXF conversion of the same drawing;
// every output judged by an independent reader (ezdxf's strict loader and audit).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/convert/convert_single.h"
#include "app/convert/kelvora_test_support.h"
#include "app/convert/shell_state.h"
#include "core/colour_maps.h"
#include "core/folders.h"
#include "core/settings.h"
#include "dxf/writer_ezdxf_support.h"
#include "platform/testing/testing.h"
#include "settings/output/output_option_record.h"
#include "settings/output/template_store.h"
#include "store/record_buffers.h"
#include "store/store_state.h"

namespace kelvora_test {
namespace {

using dxf_writer_test::Check;
using dxf_writer_test::Report;

bool HaveEzdxf() {
  return plat::fs::IsFile(dxf_writer_test::kPython);
}

// The layer name without the group and layer digits the JWW reader puts before it
// ("0-6WALL" is WALL on slot 0x06).
std::string BareLayer(const std::string& name) {
  const size_t dash = name.find('-');
  return dash == std::string::npos || dash + 2 > name.size() ? name : name.substr(dash + 2);
}

// Whether `got` holds an entity like `want` moved by (dx, dy): same bare layer, text and
// numbers (coordinates moved, angles taken modulo 360).
bool HasCounterpart(const std::vector<Report::Entity>& got, const Report::Entity& want,
                    double dx, double dy) {
  for (const Report::Entity& g : got) {
    if (BareLayer(g.layer) != want.layer || g.name != want.name || g.n.size() != want.n.size()) {
      continue;
    }
    bool same = true;
    // Texts: point, height, rotation and width factor (the alignment is the DXF writer's).
    const size_t numbers = want.type == "TEXT" ? 5 : want.n.size();
    for (size_t k = 0; k < numbers && same; ++k) {
      double w = want.n[k];
      double v = g.n[k];
      const bool coordinate = (want.type == "LINE" && k < 4) || k < 2;
      if (coordinate) {
        w += (k % 2 == 0) ? dx : dy;
      } else if (want.type == "ARC" && k >= 3) {
        w = std::fmod(w + 720, 360.0);
        v = std::fmod(v + 720, 360.0);
      }
      same = std::fabs(v - w) < 0.01;
    }
    if (same) return true;
  }
  return false;
}

TEST(KelvoraJwwWrite, ADxfDrawingGoesToJwwAndBackAsTheDirectConversionDoes) {
  if (!HaveEzdxf()) GTEST_SKIP() << "no " << dxf_writer_test::kPython;
  KelvoraSandbox box;
  StageJwwTemplates(box);
  const std::string source = box / "in/plan.dxf";
  ASSERT_EQ(dxf_writer_test::RunPython(
                {plat::testing::SourcePath("app/testdata/make_jww_roundtrip.py"), source}),
            0);
  RunResult r = box.Run({source, "D", box / "out/direct.dxf"});
  ASSERT_EQ(r.exit_code, 0) << r.error_text;
  const Report direct = Check(box / "out/direct.dxf", box / "direct.txt");
  ASSERT_EQ(direct.load_error, "");
  const Report::Entity first_wall = direct.OfType("LINE")[0];

  // 230 (13-byte heads), 351 (15-byte heads) and 420 with the AutoCAD colours (the
  // dimension tail); the others differ from these in their templates only.
  for (int choice : {0, 2, 4}) {
    SCOPED_TRACE("choice " + std::to_string(choice));
    SetOutputOptions(box, choice, false, true);
    const std::string jww = box / ("out/plan" + std::to_string(choice) + ".jww");
    r = box.Run({source, "J", jww});
    ASSERT_EQ(r.exit_code, 0) << r.error_text;
    EXPECT_EQ(r.error_text, "");
    const std::string back = box / ("out/back" + std::to_string(choice) + ".dxf");
    r = box.Run({jww, "D", back});
    ASSERT_EQ(r.exit_code, 0) << r.error_text;
    const Report after = Check(back, box / "after.txt");
    ASSERT_EQ(after.load_error, "");
    EXPECT_TRUE(after.errors.empty()) << after.errors.front();

    // What comes back: the direct conversion's shapes, plus what the JWW file holds in
    // their place or besides them: the block's line and circle (the insert expanded); the
    // dimension as a Jw_cad dimension (its line and text) beside the parts the walk draws
    // of it (extension lines, the two pieces of its line, the filled arrowheads); the two
    // solids as the outlines of their triangles (setting 7SHN). Nothing else: the writer
    // adds no object of its own.
    const std::map<std::string, size_t> counts = {{"LINE", 19}, {"CIRCLE", 4}, {"ARC", 4},
                                                  {"ELLIPSE", 1}, {"TEXT", 3},
                                                  {"POLYLINE", 5}, {"SOLID", 0}};
    for (const auto& [type, count] : counts) {
      EXPECT_EQ(after.OfType(type).size(), count) << type;
    }
    // Every shape in its place relative to the others, on its layer.
    std::vector<Report::Entity> lines = after.OfType("LINE");
    const Report::Entity* wall = nullptr;
    for (const Report::Entity& e : lines) {
      if (BareLayer(e.layer) == "WALL" && !wall) wall = &e;
    }
    ASSERT_NE(wall, nullptr);
    const double dx = wall->n[0] - first_wall.n[0];
    const double dy = wall->n[1] - first_wall.n[1];
    for (const char* type : {"LINE", "CIRCLE", "ARC", "ELLIPSE", "TEXT"}) {
      for (const Report::Entity& e : direct.OfType(type)) {
        EXPECT_TRUE(HasCounterpart(after.OfType(type), e, dx, dy))
            << type << " on " << e.layer << " " << e.name << " at " << e.n[0] << ", " << e.n[1];
      }
    }
    // Red walls: pen 8, which the reader's colour map turns into 230; the 255-colour choice
    // keeps the AutoCAD colour itself.
    EXPECT_EQ(wall->colour, choice == 4 ? 1 : 230);
  }
}

// The colours of the lines of make_colour_lines.py from the bottom up (lines of no length,
// which the JWW writer adds, left out).
std::vector<int> LineColours(const Report& r) {
  std::vector<Report::Entity> lines;
  for (const Report::Entity& e : r.OfType("LINE")) {
    if (std::fabs(e.n[0] - e.n[2]) + std::fabs(e.n[1] - e.n[3]) > 1) lines.push_back(e);
  }
  std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.n[1] < b.n[1]; });
  std::vector<int> colours;
  for (const Report::Entity& e : lines) colours.push_back(e.colour);
  return colours;
}

// Changed colour maps reach the JWW and JWC writers and the readers: AutoCAD red is
// registered as Jw pen 3 and colour 20 as the SXF user colour 50 (code 150); read back, pen 3
// gives colour 6 and code 150 colour 60. The JWC write takes red's pen 8 through the
// save-time correction (75CF) to pen 3 (the JWC reader keeps line colours within 1-7). Runs in the process, since a command-line run takes
// the default settings.
TEST(KelvoraJwwWrite, ColourMapChangesGoIntoJwwAndJwcAndBack) {
  if (!HaveEzdxf()) GTEST_SKIP() << "no " << dxf_writer_test::kPython;
  KelvoraSandbox box;
  StageJwwTemplates(box);
  const std::string source = box / "in/lines.dxf";
  ASSERT_EQ(dxf_writer_test::RunPython({plat::testing::SourcePath("app/testdata/make_colour_lines.py"), source}),
            0);
  auto reset = [] {
    ResetProgramSettings();
    ResetFolderState();
    ResetShellState();
    ResetRecordBuffers();
    ResetDrawingMode();
    ResetLoadSource();
    ResetJwOutputOptions();
    ResetColourMapFlags();
  };
  reset();
  std::strcpy(QxFolders.ProgramFolder, (box / "program/").c_str());
  std::strcpy(QxFolders.WorkFolder, (box / "work/").c_str());
  ASSERT_TRUE(SetAciToColourCode(1, 3));
  ASSERT_TRUE(SetAciToColourCode(20, 150));
  ASSERT_TRUE(SetColourCodeToAci(3, 6));
  ASSERT_TRUE(SetColourCodeToAci(150, 60));
  ProgramSettings.s75CF = 1;
  ProgramSettings.s75C[7] = 3;
  QxJwOutputOptions.JwwVersion = 4;  // the 255 colours
  SaveGlobalOptionRecord();

  const std::string jww = box / "out/lines.jww";
  const std::string from_jww = box / "out/from_jww.dxf";
  EXPECT_EQ(ConvertSingleFile(kSingleOutputJww, source.c_str(), jww.c_str()), 0);
  EXPECT_EQ(ConvertSingleFile(kSingleOutputDxf, jww.c_str(), from_jww.c_str()), 0);
  const std::string jwc = box / "out/lines.jwc";
  const std::string from_jwc = box / "out/from_jwc.dxf";
  EXPECT_EQ(ConvertSingleFile(kSingleOutputJwc, source.c_str(), jwc.c_str()), 0);
  EXPECT_EQ(ConvertSingleFile(kSingleOutputDxf, jwc.c_str(), from_jwc.c_str()), 0);
  reset();

  const Report back_jww = Check(from_jww, box / "from_jww.txt");
  ASSERT_EQ(back_jww.load_error, "");
  EXPECT_EQ(LineColours(back_jww), (std::vector<int>{6, 60, 5}));
  const Report back_jwc = Check(from_jwc, box / "from_jwc.txt");
  ASSERT_EQ(back_jwc.load_error, "");
  const std::vector<int> colours = LineColours(back_jwc);
  ASSERT_EQ(colours.size(), 3u);
  EXPECT_EQ(colours[0], 6) << "red: pen 8, corrected to pen 3";
  EXPECT_EQ(colours[2], 5) << "blue: pen 6";
}

}  // namespace
}  // namespace kelvora_test
