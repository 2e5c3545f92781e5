/*
 * Runs the whole drawing walk on small drawings and compares the calls it makes, as text, with
 * what is expected. Most tests fill a WalkDrawing, write it as the central file and then walk it,
 * either to the recording device of the screen (Attach, then FreshWalk or RedrawAll) or to the
 * recording writers (WalkInMode, which makes its own view). Settings and walk state are globals,
 * so a test sets the ones it depends on before the walk starts.
 */
#include <cmath>
#include <cstdio>
#include <cstring>

#include "view/view_test_support.h"

namespace view_test {
namespace {

class WalkTest : public ViewTest {
 protected:
  // `layer` counts from 1: the default 1 is the first entry of WalkDrawing::layers.
  static QxEntityRecord Line(double x1, double y1, double x2, double y2, int16_t layer = 1,
                             int32_t colour = 1) {
    QxEntityRecord e = Entity(kEntLine, x1, y1, x2, y2);
    e.layer = layer;
    e.colour = colour;
    e.linetype = 1;
    return e;
  }
  // Runs the walk in an output mode with the recording outputs.
  std::vector<std::string> WalkInMode(int32_t mode) {
    RecordingOutputs out;
    // One recorder stands in for all three writers. The fourth member, placement, stays null, so
    // the records arrive as the file holds them.
    QxWalkOutputs = {&out, &out, &out};
    QxCulling.QxOutputMode = mode;
    {
      // The inner scope destroys the view while the output mode and the recorder are still in
      // place.
      CQxView writer;
      QxDrawingMode.QxFreshDrawing = 1;
      QxDrawingMode.QxFitPending = 1;
      writer.RedrawAll(0);
    }
    QxCulling.QxOutputMode = kOutputModeScreen;
    // `out` is a local, so the registered pointers must be dropped before it goes out of scope.
    ResetWalkOutputs();
    return out.calls;
  }
};

TEST_F(WalkTest, LineOfTheDrawingReachesTheScreen) {
  WalkDrawing d;
  d.layers = {Layer("0")};
  d.entities = {Line(0, 0, 400, 300)};
  ASSERT_EQ(d.Write(), 0);
  Attach();
  FreshWalk();
  EXPECT_EQ(Calls("LineTo").size(), 1u) << device_.Text();
  EXPECT_EQ(Calls("SetPen solid 1 0000FF").size(), 1u) << device_.Text();
}

TEST_F(WalkTest, ThreePassesPicturesSolidsThenEverything) {
  WalkDrawing d;
  d.layers = {Layer("0")};
  QxEntityRecord solid = Entity(kEntSolid, 10, 10, 100, 10);
  // Corners 3 and 4 coincide at (10, 100), which makes the solid a triangle.
  solid.x3 = 10, solid.y3 = 100, solid.x4 = 10, solid.y4 = 100;
  solid.layer = 1;
  solid.colour = 3;
  // The solid stands between the two lines in the file, so only a separate earlier pass can put
  // its fill before the first LineTo.
  d.entities = {Line(0, 0, 400, 300), solid, Line(0, 300, 400, 0)};
  ASSERT_EQ(d.Write(), 0);
  Attach();
  FreshWalk();
  const std::string text = device_.Text();
  const size_t fill = text.find("FillPolygon");
  const size_t first_line = text.find("LineTo");
  ASSERT_NE(fill, std::string::npos) << text;
  EXPECT_LT(fill, first_line) << "the solid lies under the lines";
  EXPECT_EQ(Calls("LineTo").size(), 2u);
}

TEST_F(WalkTest, LayerFilterByLayerStateAndOutput) {
  QxLayerRecord hidden = Layer("hidden");
  hidden.flags = 1 << kLayerHiddenBit;
  QxLayerRecord locked = Layer("locked");
  locked.flags = 1 << kLayerLockedBit;
  WalkDrawing d;
  d.layers = {Layer("plain"), hidden, locked};
  // The end point repeats the layer number, so the x2 found in a recorded call tells which layer
  // the line came from.
  d.entities = {Line(0, 0, 1, 1, 1), Line(0, 0, 2, 2, 2), Line(0, 0, 3, 3, 3)};
  ASSERT_EQ(d.Write(), 0);
  // In PDF mode filter 0 leaves out hidden layers, 1 draws every layer, 2 only hidden ones and 3
  // only locked ones. In the JWC and JWW modes filter 0 drops hidden layers only when
  // hidden_left_out is 1.
  struct Case {
    int32_t filter;
    int32_t mode;
    int hidden_left_out;
    const char* drawn;  // which of plain, hidden, locked
  } cases[] = {
      {0, kOutputModePdf, 0, "plain locked"},
      {1, kOutputModePdf, 0, "plain hidden locked"},
      {2, kOutputModePdf, 0, "hidden"},
      {3, kOutputModePdf, 0, "locked"},
      {0, kOutputModeJww, 0, "plain hidden locked"},  // the option is off
      {0, kOutputModeJww, 1, "plain locked"},
      {0, kOutputModeJwc, 1, "plain locked"},
  };
  const char* names[] = {"", "plain", "hidden", "locked"};
  for (const Case& c : cases) {
    QxWalk.QxLayerFilter = c.filter;
    QxJwOutputOptions.HiddenLayersLeftOut = static_cast<uint8_t>(c.hidden_left_out);
    std::string drawn;
    for (const std::string& call : WalkInMode(c.mode)) {
      int x2 = 0;
      // The first pattern fits calls such as "PdfLine 0,0 2,2". On "WriteJwwEntity 1 0 type1 0,0
      // 2,2" it fails at the missing comma after the 1 and returns 0, so the second pattern is
      // tried.
      if (std::sscanf(call.c_str(), "%*s %*d,%*d %d", &x2) == 1 ||
          std::sscanf(call.c_str(), "%*s %*d %*d type%*d %*d,%*d %d", &x2) == 1) {
        drawn += std::string(drawn.empty() ? "" : " ") + names[x2];
      }
    }
    EXPECT_EQ(drawn, c.drawn) << c.filter << " " << c.mode;
  }
}

TEST_F(WalkTest, LockedLayersGreyOnScreenAndJwMarkedLinesHidden) {
  QxLayerRecord locked = Layer("locked");
  locked.flags = 1 << kLayerLockedBit;
  WalkDrawing d;
  d.layers = {locked};
  QxEntityRecord marked = Line(0, 0, 400, 300);
  // This mark alone keeps the second line off the screen; hence one LineTo for two lines below.
  marked.jw_mark = 2;
  d.entities = {Line(0, 300, 400, 0), marked};
  ASSERT_EQ(d.Write(), 0);
  Attach();
  FreshWalk();
  // The line's own colour 1 would give the pen 0000FF, as in LineOfTheDrawingReachesTheScreen; the
  // locked layer replaces it with grey.
  EXPECT_EQ(Calls("SetPen solid 1 606060").size(), 1u) << device_.Text();
  EXPECT_EQ(Calls("LineTo").size(), 1u);
}

TEST_F(WalkTest, TalliesOnlyInTheFirstWalkAfterTheReset) {
  WalkDrawing d;
  d.layers = {Layer("0")};
  d.entities = {Line(0, 0, 1, 1), Line(0, 0, 2, 2), Entity(kEntPoint, 5, 5)};
  ASSERT_EQ(d.Write(), 0);
  Attach();
  view_.ResetViewState();
  view_.RedrawAll(0);
  // If this second walk counted as well, the tallies would be 4 lines and 2 points.
  view_.RedrawAll(0);
  EXPECT_EQ(QxWalk.QxEntityTally[kEntLine], 2);
  EXPECT_EQ(QxWalk.QxEntityTally[kEntPoint], 1);
  EXPECT_EQ(QxWalk.QxTallyDone, 1);
}

TEST_F(WalkTest, BackgroundAndColoursByScreenKind) {
  WalkDrawing d;
  d.layers = {Layer("0")};
  ASSERT_EQ(d.Write(), 0);
  Attach();
  ProgramSettings.sKSWA = 0;
  FreshWalk();  // an empty drawing: the background alone
  // The device text is compared whole, so an added, dropped or reordered call fails the test even
  // when the picture would look the same.
  EXPECT_EQ(device_.Text(),
            "SetBkMode opaque\nFillRect 0 0 400 300 000000\nSetBkMode transparent\n"
            "SetBkMode transparent\nSetPen solid 1 FFFFFF\nSetBkMode opaque\n"
            "FillRect 0 0 400 300 000000\nSetBkMode transparent\nSetPen solid 0 000000\n");
  EXPECT_EQ(QxWalk.QxViewColors.foreground, 0xFFFFFFu);
  ProgramSettings.sKSCO = 0;
  QxMetafile.QxMetafileTarget = 1;  // any metafile: white background
  view_.RedrawAll(0);
  EXPECT_EQ(QxWalk.QxBackgroundColor, 0xFFFFFFu);
  // The foreground turns from white to black together with the background, so lines stay visible
  // on the white metafile.
  EXPECT_EQ(QxWalk.QxViewColors.foreground, 0u);
}

// A record that cannot be read stops the walk with the damaged-file message; nothing
// after it is drawn from stale buffers.
TEST_F(WalkTest, DamagedBlockStopsTheWalk) {
  WalkDrawing d;
  d.layers = {Layer("0")};
  // The last two arguments are the first member and the member count: here member 0, one in all,
  // which matches the single record in `contents`.
  d.blocks = {Block("B", 0, 1)};
  d.contents = {Line(0, 0, 10, 10)};
  QxEntityRecord insert = Entity(kEntBlock, 0, 0, 1, 1);
  insert.block = 1;
  insert.layer = 1;
  d.entities = {insert, Line(0, 0, 400, 300)};
  ASSERT_EQ(d.Write(), 0);
  // The block's members now lie beyond BDA.
  QxBlockRecord b = Block("B", 5, 3);
  plat::fs::File f = plat::fs::File::Open(DrawingFilePath(), "r+b");
  ASSERT_TRUE(f);
  // The first block record lies at the start of BRO, so this write replaces block B and leaves the
  // rest of the file as it was. The walk is then sent to members 5 to 7 of a section that holds
  // one.
  std::fseek(f.get(), QxRecordBuffers.header.bro_offset, SEEK_SET);
  ASSERT_EQ(std::fwrite(&b, sizeof b, 1, f.get()), 1u);
  f.Close();
  Attach();
  FreshWalk();
  // Exactly one message, however many reads fail after the first.
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_NE(Shown()[0].find("は壊れています"), std::string::npos) << Shown()[0];
  // The plain line after the insert is sound, yet it must not appear either, since the whole walk
  // stops.
  EXPECT_TRUE(Calls("LineTo").empty()) << device_.Text();
  // A stopped walk still has to clear its running flag and close its files.
  EXPECT_EQ(QxWalk.walk_running, 0);
  EXPECT_FALSE(QxDrawFiles.open);
}

// Blocks whose members fill more windows than the walk keeps, inserted in no order, and
// walked again after a member changed in the file: every member drawn is the file's own.
TEST_F(WalkTest, BlockMembersOfManyBlocksComeFromTheFile) {
  constexpr int kBlocks = 90, kMembers = 30;  // 2,700 members
  WalkDrawing d;
  d.layers = {Layer("0")};
  for (int b = 0; b < kBlocks; ++b) {
    d.blocks.push_back(Block(("B" + std::to_string(b)).c_str(), b * kMembers, kMembers));
    for (int m = 0; m < kMembers; ++m) d.contents.push_back(Line(b, m, b + 1, m + 1));
  }
  std::vector<int> order;
  // 37 and 90 share no factor, so the 270 steps visit each block three times in scattered order:
  // 0, 37, 74, 21 and so on.
  for (int k = 0; k < 3 * kBlocks; ++k) order.push_back(k * 37 % kBlocks);
  for (int b : order) {
    QxEntityRecord insert = Entity(kEntBlock, 0, 0, 1, 1);
    // Inserts number blocks from 1, while b counts from 0.
    insert.block = b + 1;
    insert.layer = 1;
    d.entities.push_back(insert);
  }
  ASSERT_EQ(d.Write(), 0);
  // `changed` is the BDA index of the rewritten member, or -1 for none, which no index equals. A
  // failed ASSERT leaves only this lambda, so the test goes on to its next step.
  auto expect_members = [&](const std::vector<std::string>& calls, int changed) {
    ASSERT_EQ(calls.size(), order.size() * kMembers);
    size_t k = 0;
    for (int b : order) {
      for (int m = 0; m < kMembers; ++m, ++k) {
        const int x = b * kMembers + m == changed ? 500 : b;
        ASSERT_EQ(calls[k], RecordingOutputs::Fmt("WriteJwwEntity 1 0 type1 %d,%d %d,%d", x, m,
                                                  b + 1, m + 1))
            << "insert " << k / kMembers;
      }
    }
  };
  expect_members(WalkInMode(kOutputModeJww), -1);
  // A member of a block seen early, rewritten between the walks.
  const int changed = order[1] * kMembers + 7;
  QxEntityRecord member = store_test::ReadBack<QxEntityRecord>(QxSection::kBda, changed);
  member.x1 = 500;
  {
    // The scope ends with the file closed, so the second walk opens it with the change written.
    DrawingFile f;
    QxDrawingHeader h;
    ASSERT_EQ(f.Open(DrawingFilePath(), "r+b", &h), DrawingFile::kOk);
    ASSERT_EQ(f.Write(QxSection::kBda, changed, &member), 0);
    ASSERT_EQ(f.Close(), 0);
  }
  expect_members(WalkInMode(kOutputModeJww), changed);
}

// No drawing is written here, so the walk finds no central file to open.
TEST_F(WalkTest, MissingFileIsReported) {
  Attach();
  FreshWalk();
  // The layer handle opens first and fails without a message of its own.
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], "open error f_name=$QX_DAT$.QOV");
}

TEST_F(WalkTest, BlockInsertRotatedScaledAndMarkedForItsDimension) {
  WalkDrawing d;
  d.layers = {Layer("0")};
  d.blocks = {Block("B", 0, 2)};
  QxEntityRecord dim = {};
  QxDimRecord jw = {};
  jw.type = kEntDim;
  jw.dim_x2 = 10;
  std::strcpy(jw.text, "10");
  jw.text_len = 2;
  jw.group_count = 1;
  // `contents` takes entity records, so the dimension travels as raw bytes in one; the type field
  // tells the reader which kind it is.
  std::memcpy(&dim, &jw, sizeof dim);
  d.contents = {Line(0, 0, 10, 0), dim};
  // The last two arguments are the x and y scale. The end (10, 0) becomes (20, 0), turns to (0,
  // 20) and moves to (100, 120).
  QxEntityRecord insert = Entity(kEntBlock, 100, 100, 2, 2);
  insert.angle = 90;
  insert.block = 1;
  insert.layer = 1;
  d.entities = {insert};
  ASSERT_EQ(d.Write(), 0);
  std::vector<std::string> calls = WalkInMode(kOutputModeJww);
  ASSERT_GE(calls.size(), 1u);
  // (0, 0)-(10, 0) scaled by 2 and turned by 90 about (100, 100).
  EXPECT_EQ(calls[0].substr(0, 40), "WriteJwwEntity 1 0 type1 100,100 100,120");
  // The dimension was drawn under a scale: the insert is marked.
  const QxEntityRecord after = store_test::ReadBack<QxEntityRecord>(QxSection::kEnt, 0);
  EXPECT_EQ(after.text_kind, 1);
}

TEST_F(WalkTest, SelfInsertingBlockEnds) {
  WalkDrawing d;
  d.layers = {Layer("0")};
  d.blocks = {Block("LOOP", 0, 2)};
  QxEntityRecord self = Entity(kEntBlock, 1, 0, 1, 1);
  self.block = 1;
  // The second member inserts block 1, the very block it belongs to. Followed without a limit, it
  // would never end.
  d.contents = {Line(0, 0, 1, 0), self};
  QxEntityRecord insert = self;
  insert.layer = 1;
  d.entities = {insert};
  ASSERT_EQ(d.Write(), 0);
  const std::vector<std::string> calls = WalkInMode(kOutputModeJww);
  // The assembly leaves the reference that closes the circle out: one level is walked.
  EXPECT_EQ(calls.size(), 1u);
}

// One drawing in the three output modes: which primitive each record reaches, with the
// points and colours the drawers hand over.
// A construction line crosses the paper through its base point in its own direction: an
// oblique one stays oblique in every output.
TEST_F(WalkTest, ConstructionLineKeepsItsDirection) {
  struct Case {
    double dx, dy;
  };
  // Shallow, steep, leftward, vertical and horizontal directions; a line snapped to an axis would
  // fail the first three.
  for (const Case c : {Case{1, 1}, Case{1, 0.25}, Case{-0.2, 1}, Case{0, 1}, Case{1, 0}}) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    WalkDrawing d;
    d.layers = {Layer("0")};
    // For this kind the second pair holds a direction, not an end point.
    QxEntityRecord x = Entity(kEntXline, 100, 100, c.dx, c.dy);
    x.layer = 1;
    x.colour = 1;
    x.linetype = 1;
    d.entities = {x};
    ASSERT_EQ(d.Write(), 0);
    const std::vector<std::string> calls = WalkInMode(kOutputModeJwc);
    ASSERT_EQ(calls.size(), 1u);
    double x1, y1, x2, y2;
    ASSERT_EQ(std::sscanf(calls[0].c_str(), "WriteJwcLine %lf,%lf %lf,%lf", &x1, &y1, &x2, &y2), 4)
        << calls[0];
    // Along the direction, through the base point.
    EXPECT_NEAR((x2 - x1) * c.dy - (y2 - y1) * c.dx, 0, 1e-6) << calls[0];
    // Cross product of the line with the vector to (100, 100); it is 0 when the base point lies on
    // the line.
    EXPECT_NEAR((100 - x1) * (y2 - y1) - (100 - y1) * (x2 - x1), 0, 1e-3) << calls[0];
    // A line of zero length would pass both cross products above, so the length is checked too.
    EXPECT_GT(std::hypot(x2 - x1, y2 - y1), 100) << calls[0];
  }
}

TEST_F(WalkTest, OutputModesCallSequences) {
  WalkDrawing d;
  d.layers = {Layer("0")};
  QxEntityRecord circle = Entity(kEntCircle, 50, 50, 1.0);
  // The radius has its own field; the 1.0 above is x2 and shows up as "1,0" in the JWW call.
  circle.radius = 10;
  circle.layer = 1;
  circle.colour = 3;
  QxEntityRecord point = Entity(kEntPoint, 20, 30);
  point.layer = 1;
  point.colour = 2;
  QxEntityRecord solid = Entity(kEntSolid, 0, 0, 10, 0);
  // The corners run (0, 0), (10, 0), (0, 10), (10, 10), so P3 and P4 lie on opposite sides from a
  // walk round the outline.
  solid.x3 = 0, solid.y3 = 10, solid.x4 = 10, solid.y4 = 10;
  solid.layer = 1;
  solid.colour = 5;
  QxEntityRecord leader = Entity(kEntLeader, 100, 100, 200, 100);
  leader.layer = 1;
  leader.colour = 1;
  d.entities = {Line(0, 0, 400, 300), circle, point, solid, leader};
  ASSERT_EQ(d.Write(), 0);
  ProgramSettings.sVDRM = 0;
  // Arrow strokes 10 long with 90 degrees between them lie 45 degrees to each side of the leader:
  // 10 * cos 45 = 7.071, hence the ends (107.071, 107.071) and (107.071, 92.9289).
  ProgramSettings.s6ALH = 10;
  ProgramSettings.s6ALA = 90;
  // With fills left out, the solid reaches the JWC writer only as a single edge line.
  QxJwOutputOptions.JwcFillsLeftOut = 1;
  ProgramSettings.s7SHN = 0;
  const std::vector<std::string> jwc = {
      "WriteJwcLine 0,0 10,0 FF0000",  // pass 2: the solid's edge P1-P2 (record colour 1)
      "WriteJwcLine 0,0 400,300 0000FF",
      "WriteJwcArc 50,50 r10 0-0",
      "WriteJwcPoint 20,30 0,0",
      "WriteJwcLine 100,100 200,100 0000FF",
      "WriteJwcLine 100,100 107.071,107.071 0000FF",
      "WriteJwcLine 100,100 107.071,92.9289 0000FF",
  };
  EXPECT_EQ(WalkInMode(kOutputModeJwc), jwc);
  // The solid comes first although it is fourth in the file, because solids have an earlier pass.
  // It is split into two triangles, and each call shows only the first two corners.
  const std::vector<std::string> jww = {
      "WriteJwwEntity 8 0 type8 10,0 0,10",
      "WriteJwwEntity 8 0 type8 10,10 0,0",
      "WriteJwwEntity 1 0 type1 0,0 400,300",
      "WriteJwwEntity 2 0 type2 50,50 1,0",
      "WriteJwwEntity 3 0 type3 20,30 0,0",
      "WriteJwwEntity 1 0 type1 100,100 200,100",
      "WriteJwwEntity 1 0 type1 100,100 107.071,107.071",
      "WriteJwwEntity 1 0 type1 100,100 107.071,92.9289",
  };
  EXPECT_EQ(WalkInMode(kOutputModeJww), jww);
  // The same split with all three corners visible: P2 P3 P1, then P4 P1 P3. The leader again
  // becomes its shaft and two arrow strokes.
  const std::vector<std::string> pdf = {
      "PdfSolid FF0000 10,0 0,10 0,0",
      "PdfSolid FF0000 10,10 0,0 0,10",
      "PdfLine 0,0 400,300 0000FF",
      "PdfArc 50,50 r10",
      "PdfFilledCircle 20,30 0,0",
      "PdfLine 100,100 200,100 0000FF",
      "PdfLine 100,100 107.071,107.071 0000FF",
      "PdfLine 100,100 107.071,92.9289 0000FF",
  };
  EXPECT_EQ(WalkInMode(kOutputModePdf), pdf);
}

}  // namespace
}  // namespace view_test
