#include "store/section_files.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/fs/fs.h"
#include "store/test_support.h"

namespace store_test {
namespace {

using plat::testing::ReadFileOrEmpty;

class AssemblyTest : public StoreTest {};

Drawing EveryKind() {
  Drawing d;
  d.pool = "ABCDE";  // 5 bytes, two texts
  d.text_count = 2;
  d.layers = {Layer("0"), Layer("WALL")};
  d.linetypes = {QxLinetypeRecord{1, "CONTINUOUS"}, QxLinetypeRecord{3, "DASHED"},
                 QxLinetypeRecord{5, "CENTER"}};
  d.blocks = {Block("B1", 0, 2), Block("B2", 2, 1)};
  d.contents = {Entity(kEntLine, 0, 0, 1, 1), Entity(kEntPoint, 2), Entity(kEntPoint, 3)};
  d.entities = {Entity(kEntLine, 10, 10, 20, 20), Entity(kEntText, 1), Entity(kEntBlock, 5),
                Entity(kEntCircle, 7)};
  QxDimRecord head = {};
  head.type = kEntDim;
  head.group_count = 2;
  d.dims = Bytes(head) + Bytes(Entity(kEntLine, 1, 1, 2, 2));
  d.dim_count = 1;
  return d;
}

// The entity file becomes the central file (its records are written once, never copied):
// the entities follow the header, the other sections follow them in their order.
TEST_F(AssemblyTest, EntitiesFollowTheHeaderAndTheOtherSectionsThemInOrder) {
  Drawing d = EveryKind();
  ASSERT_EQ(d.Assemble(), 0);
  QxDrawingHeader h = HeaderOnDisk();
  EXPECT_EQ(h.ent_offset, 1744);
  EXPECT_EQ(h.pool_offset, 1744 + 4 * 224);
  EXPECT_EQ(h.lay_offset, h.pool_offset + 5);
  EXPECT_EQ(h.lin_offset, h.lay_offset + 2 * 192);
  EXPECT_EQ(h.bro_offset, h.lin_offset + 3 * 68);
  EXPECT_EQ(h.bda_offset, h.bro_offset + 392 * 2);
  EXPECT_EQ(h.dim_offset, h.bda_offset + 3 * 224);
  EXPECT_EQ(CentralBytes().size(), static_cast<size_t>(h.dim_offset + 2 * 224));
  EXPECT_EQ(std::memcmp(&h, &QxRecordBuffers.header, sizeof h), 0);

  // Record by number, section by section.
  EXPECT_STREQ(ReadBack<QxLayerRecord>(QxSection::kLay, 1).name, "WALL");
  EXPECT_STREQ(ReadBack<QxLinetypeRecord>(QxSection::kLin, 2).name, "CENTER");
  EXPECT_STREQ(ReadBack<QxBlockRecord>(QxSection::kBro, 1).name, "B2");
  EXPECT_EQ(ReadBack<QxEntityRecord>(QxSection::kBda, 2).x1, 3);
  EXPECT_EQ(ReadBack<QxEntityRecord>(QxSection::kEnt, 3).type, kEntCircle);
  EXPECT_EQ(ReadBack<QxDimRecord>(QxSection::kDim, 0).group_count, 2);
  EXPECT_EQ(CentralBytes().substr(h.pool_offset, 5), "ABCDE");

  // Copied section files are gone.
  for (QxSection s : {QxSection::kStr, QxSection::kLay, QxSection::kLin, QxSection::kBro,
                      QxSection::kBda, QxSection::kEnt, QxSection::kDim}) {
    EXPECT_FALSE(plat::fs::Exists(SectionFilePath(s))) << SectionName(s);
  }
}

TEST_F(AssemblyTest, AbsentSectionsHaveOffsetZero) {
  Drawing d;
  d.layers = {Layer("0")};
  d.linetypes = {QxLinetypeRecord{1, "CONTINUOUS"}};
  ASSERT_EQ(d.Assemble(), 0);
  QxDrawingHeader h = HeaderOnDisk();
  EXPECT_EQ(h.pool_offset, 0);
  EXPECT_EQ(h.lay_offset, 1744);
  EXPECT_EQ(h.lin_offset, 1744 + 192);
  EXPECT_EQ(h.bro_offset, 0);
  EXPECT_EQ(h.bda_offset, 0);
  EXPECT_EQ(h.ent_offset, 0);
  EXPECT_EQ(h.dim_offset, 0);
  EXPECT_EQ(CentralBytes().size(), 1744u + 192 + 68);
  // Regression: the empty sections' files stayed behind after a good run.
  for (QxSection s : {QxSection::kEnt, QxSection::kBro, QxSection::kBda, QxSection::kDim}) {
    EXPECT_FALSE(plat::fs::Exists(SectionFilePath(s))) << SectionName(s);
  }
}

TEST_F(AssemblyTest, WindowFromDrawnExtentsUnlessTheReaderKeptItsOwn) {
  Drawing d;
  d.entities = {Entity(kEntLine)};
  struct Case {
    int32_t var_count;
    double expected_max_x;
  } cases[] = {{1, 50}, {2, 9}, {10, 9}};
  for (const Case& c : cases) {
    ASSERT_EQ(d.Assemble(), 0);
    QxRecordBuffers.header.ext_max_x = 9;
    QxReadingExtents.QxExtentsVarCount = c.var_count;
    QxReadingExtents.QxDrawnExtents = {1, 2, 50, 60};
    WriteSection(QxSection::kEnt, Bytes(d.entities));
    ASSERT_EQ(AssembleDrawingFile(1), 0);
    EXPECT_EQ(HeaderOnDisk().ext_max_x, c.expected_max_x) << c.var_count;
  }
}

// A failed assembly used to leave a central file whose header was the placeholder without
// offsets; later readers took it for a drawing. Now the previous file stays untouched.
TEST_F(AssemblyTest, FailureLeavesThePreviousDrawing) {
  ASSERT_EQ(EveryKind().Assemble(), 0);
  const std::string good = CentralBytes();
  struct Case {
    const char* what;
    void (*spoil)();
    const char* message;
  } cases[] = {
      {"missing entity file", [] { plat::fs::Remove(SectionFilePath(QxSection::kEnt)); },
       "$QX_ENT$.TMP が見つからない"},
      {"layer file shorter than its count",
       [] { WriteSection(QxSection::kLay, Bytes(Layer("0"))); }, "図面ヘッダと合わない"},
      {"DIM not whole records", [] { WriteSection(QxSection::kDim, std::string(100, '\0')); },
       "図面ヘッダと合わない"},
      {"entity file shorter than its count",
       [] { WriteSection(QxSection::kEnt, Bytes(Entity(kEntLine))); }, "図面ヘッダと合わない"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::testing::Ui().Reset();
    Drawing d = EveryKind();
    d.entities.push_back(Entity(kEntPoint));
    d.WriteFiles();
    c.spoil();
    EXPECT_EQ(AssembleDrawingFile(1), -1);
    EXPECT_EQ(CentralBytes(), good);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].find(c.message), std::string::npos) << Shown()[0];
    // No temporary file is left beside it, no section file in the work folder.
    EXPECT_EQ(plat::fs::List(program_.path(), "*").size(), 1u);
    EXPECT_FALSE(plat::fs::Exists(SectionFilePath(QxSection::kLay)));
  }
}

// A missing block-content file used to leave bda_offset pointing at ENT, so that block
// contents were read from the entities. The blocks now own no contents.
TEST_F(AssemblyTest, MissingBlockContentsEmptyTheBlocks) {
  Drawing d = EveryKind();
  d.WriteFiles();
  plat::fs::Remove(SectionFilePath(QxSection::kBda));
  ASSERT_EQ(AssembleDrawingFile(1), 0);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_NE(Shown()[0].find("$QX_BDA$.TMP が見つからない"), std::string::npos);
  QxDrawingHeader on_disk = HeaderOnDisk();
  EXPECT_EQ(on_disk.bda_offset, on_disk.bro_offset + 2 * 392);
  EXPECT_EQ(on_disk.bda_offset, on_disk.dim_offset);
  for (int b = 0; b < 2; ++b) {
    QxBlockRecord block = ReadBack<QxBlockRecord>(QxSection::kBro, b);
    EXPECT_EQ(block.count, 0);
    EXPECT_STREQ(block.name, d.blocks[b].name);
  }
  EXPECT_EQ(ReadBack<QxEntityRecord>(QxSection::kEnt, 0).x1, 10);
}

// References inside blocks that close a circle, or nest deeper than the walk and the
// writer go, are dropped (with a note on standard error); the others stay.
TEST_F(AssemblyTest, CirclesOfBlocksAndTooDeepNestingAreLeftOut) {
  auto ref = [](int32_t type, int16_t block) {
    QxEntityRecord e = Entity(type);
    e.block = block;
    return e;
  };
  Drawing d;
  d.layers = {Layer("0")};
  // A (1): a line, itself, B. B (2): A (closes A -> B -> A), C. C (3): a line.
  d.blocks = {Block("A", 0, 3), Block("B", 3, 2), Block("C", 5, 1)};
  d.contents = {Entity(kEntLine), ref(kEntBlock, 1), ref(kEntBlock, 2),
                ref(kEntDimBlock, 1), ref(kEntBlock, 3), Entity(kEntLine)};
  // D0 .. D69 (4 .. 73): each inserts the next; D5 would bring 65 levels.
  constexpr int kChain = 70;
  for (int k = 0; k < kChain; ++k) {
    const std::string name = "D" + std::to_string(k);
    const int32_t first = static_cast<int32_t>(d.contents.size());
    d.blocks.push_back(Block(name.c_str(), first, k + 1 < kChain ? 2 : 1));
    d.contents.push_back(Entity(kEntLine));
    if (k + 1 < kChain) d.contents.push_back(ref(kEntBlock, static_cast<int16_t>(5 + k)));
  }
  // E (74) and e (75), one block to a reader by name: e's insert of E closes a circle.
  d.blocks.push_back(Block("E", 145, 1));
  d.blocks.push_back(Block("e", 146, 2));
  d.contents.push_back(Entity(kEntLine));
  d.contents.push_back(Entity(kEntLine));
  d.contents.push_back(ref(kEntBlock, 74));
  d.entities = {ref(kEntBlock, 1), ref(kEntBlock, 4), ref(kEntBlock, 75)};
  testing::internal::CaptureStderr();
  ASSERT_EQ(d.Assemble(), 0);
  const std::string notes = testing::internal::GetCapturedStderr();
  std::vector<int64_t> dropped;
  for (int64_t i = 0; i < static_cast<int64_t>(d.contents.size()); ++i) {
    if (ReadBack<QxEntityRecord>(QxSection::kBda, i).type == kEntDropped) dropped.push_back(i);
  }
  // A's own insert, B's insert of A, D5's insert of D6 (record 6 + 2 x 5 + 1).
  EXPECT_EQ(dropped, (std::vector<int64_t>{1, 3, 17, 147}));
  EXPECT_NE(notes.find("ブロック A はそれ自身を挿入しているため"), std::string::npos) << notes;
  EXPECT_NE(notes.find("ブロック B の中の A の参照は循環するため省きました"), std::string::npos);
  EXPECT_NE(notes.find("ブロック D5 の中の D6 の参照は入れ子が64段を超えるため省きました"),
            std::string::npos);
  EXPECT_EQ(ReadBack<QxEntityRecord>(QxSection::kEnt, 0).type, kEntBlock);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(AssemblyTest, CountsBeyondTheCeilingsAreRefused) {
  struct Case {
    const char* what;
    Drawing drawing;
    const char* message;
  };
  Drawing layers;
  layers.layers.assign(kMaxLayers + 1, Layer("L"));
  Drawing dims;
  dims.dims.assign(static_cast<size_t>(kMaxDimRecords + 1) * 224, '\0');
  dims.dim_count = 1;
  Case cases[] = {{"256 layers", layers, "レイヤー数が上限の255を超えています"},
                  {"65536 dimension records", dims, "寸法レコード数が上限の65535を超えています"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::testing::Ui().Reset();
    EXPECT_EQ(c.drawing.Assemble(), -1);
    EXPECT_FALSE(plat::fs::Exists(CentralPath()));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], c.message);
  }
}

TEST_F(AssemblyTest, CentralFileThatCannotBeCreated) {
  std::strcpy(QxFolders.ProgramFolder, (program_ / "missing/").c_str());
  Drawing d;
  d.entities = {Entity(kEntLine)};
  EXPECT_EQ(d.Assemble(), -1);
  ASSERT_EQ(Shown().size(), 1u);
  // Told as the failure of the drawing being read, with the folder and the reason.
  EXPECT_NE(Shown()[0].find("を読み込めませんでした。\n作業フォルダ " +
                            program_ / "missing/ に書き込めません: フォルダがありません。"),
            std::string::npos)
      << Shown()[0];
  // The section files of a failed assembly used to stay behind (a full disk stayed full).
  for (int i = 0; i < kSectionCount; ++i) {
    EXPECT_FALSE(plat::fs::Exists(SectionFilePath(static_cast<QxSection>(i)))) << i;
  }
}

// The paper decision of DXF reads (flag 0).
TEST_F(AssemblyTest, DxfReadsDecidePaperAndScale) {
  ProgramSettings.s6DDS = 2;
  ProgramSettings.s6DSC = 100;
  struct Case {
    const char* what;
    int32_t fixed;  // 6DDD
    int32_t var_count;
    QxExtents header_window;
    double scale;
    const char* paper;
    double expected_scale;
    int32_t zoom_all_request;
    int32_t dim_scale_given = 0;
    QxExtents drawn = {0, 0, 0, 0};
  } cases[] = {
      {"fixed paper and scale", 1, 4, {0, 0, 1000, 1000}, 1, "A2", 100, 0},
      // Small: the reading paper A2 at the first standard scale that holds the window.
      {"small drawing", 0, 4, {0, 0, 50000, 30000}, 0, "A2", 90, 1},
      // Large: paper from the extents; the reading paper then again (no $DIMSCALE).
      {"extents beyond 1e18", 0, -30, {0, 0, 100, 100}, 1, "A2", 0.25, 1, 0,
       {0, 0, 100, 100}},
      // Header extents left at writers' "not computed" values and $DIMSCALE given: only the
      // limits remained as the window, so an A3 at 1:1 was chosen and the writers' culling
      // dropped everything beyond ten A3 sheets. The paper now holds the drawn extents.
      {"unusable extents with $DIMSCALE", 0, -26, {0, 0, 420, 297}, 1, "A1", 100, 0, 1,
       {0, 0, 60000, 50000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramSettings.s6DDD = c.fixed;
    QxDrawingHeader& h = QxRecordBuffers.header;
    h = {};
    h.source_kind = kSourceDxf;
    h.scale = c.scale;
    h.entity_count = 1;
    h.ext_min_x = c.header_window.min_x;
    h.ext_min_y = c.header_window.min_y;
    h.ext_max_x = c.header_window.max_x;
    h.ext_max_y = c.header_window.max_y;
    QxReadingExtents = ReadingExtentsState{};
    QxReadingExtents.QxHeaderExtentsCopy = c.header_window;
    QxReadingExtents.QxExtentsVarCount = c.var_count;
    QxReadingExtents.QxDimScaleGiven = c.dim_scale_given;
    // Unusable header extents: the drawing is measured by its records.
    WriteSection(QxSection::kEnt, Bytes(Entity(kEntLine, c.drawn.min_x, c.drawn.min_y,
                                               c.drawn.max_x, c.drawn.max_y)));
    ASSERT_EQ(AssembleDrawingFile(0), 0);
    QxDrawingHeader on_disk = HeaderOnDisk();
    EXPECT_STREQ(on_disk.paper_name, c.paper);
    EXPECT_DOUBLE_EQ(on_disk.scale, c.expected_scale);
    EXPECT_EQ(QxReadingExtents.QxZoomAllRequest, c.zoom_all_request);
  }
}

// Header extents at their start values (or beyond 1e18) with $DIMSCALE given: the window
// came from the lines read, so a drawing of circles, texts or inserts alone got the start
// values for its window and came out blank.
TEST_F(AssemblyTest, DxfWithoutUsableHeaderExtentsIsMeasuredByWhatIsDrawn) {
  QxEntityRecord circle = Entity(kEntCircle, 300, 200, 1.0);
  circle.radius = 100;
  QxEntityRecord text = Entity(kEntText, 1000, 1000, 1, 50);
  text.text_len = 4;
  QxEntityRecord insert = Entity(kEntBlock, 2000, 500, 2, 2);
  insert.block = 1;
  QxEntityRecord paper = Entity(kEntLine, 0, 0, 420, 297);
  paper.paper_space = 1;
  // The reader's state after a header whose extents lay beyond 1e18, with $DIMSCALE.
  auto assemble_unusable = [](const Drawing& d) {
    d.WriteFiles();
    QxDrawingHeader& h = QxRecordBuffers.header;
    h.source_kind = kSourceDxf;
    h.scale = 1;
    h.ext_min_x = h.ext_min_y = 1e18;
    h.ext_max_x = h.ext_max_y = -1e16;
    QxReadingExtents = ReadingExtentsState{};
    QxReadingExtents.QxExtentsVarCount = -28;
    QxReadingExtents.QxDimScaleGiven = 1;
    return AssembleDrawingFile(0);
  };
  struct Case {
    const char* what;
    std::vector<QxEntityRecord> entities;
    QxExtents window;
  } cases[] = {
      {"one circle", {circle}, {200, 100, 400, 300}},
      {"a text", {text}, {1000, 1000, 1100, 1050}},
      {"an insert of a block with a line", {insert}, {2000, 500, 2020, 500}},
      {"a circle and paper space", {circle, paper}, {200, 100, 400, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawing d;
    d.blocks = {Block("B", 0, 1)};
    d.contents = {Entity(kEntLine, 0, 0, 10, 0)};
    d.entities = c.entities;
    ASSERT_EQ(assemble_unusable(d), 0);
    const QxDrawingHeader on_disk = HeaderOnDisk();
    EXPECT_DOUBLE_EQ(on_disk.ext_min_x, c.window.min_x);
    EXPECT_DOUBLE_EQ(on_disk.ext_min_y, c.window.min_y);
    EXPECT_DOUBLE_EQ(on_disk.ext_max_x, c.window.max_x);
    EXPECT_DOUBLE_EQ(on_disk.ext_max_y, c.window.max_y);
    EXPECT_EQ(QxReadingExtents.QxHeaderExtentsTaken, 0);
  }

  // Nothing drawn: the window is the paper's, never the start values.
  Drawing empty;
  empty.layers = {Layer("0")};
  ASSERT_EQ(assemble_unusable(empty), 0);
  const QxDrawingHeader on_disk = HeaderOnDisk();
  EXPECT_LE(on_disk.ext_min_x, on_disk.ext_max_x);
  EXPECT_LE(on_disk.ext_min_y, on_disk.ext_max_y);
  EXPECT_LT(on_disk.ext_max_x, 1e15);
}

}  // namespace
}  // namespace store_test
