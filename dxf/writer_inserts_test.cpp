// Block inserts and dimension references: INSERT and DIMENSION entities, and their members
// written in their place.
#include "dxf/writer_inserts.h"

#include <gtest/gtest.h>

#include "dxf/writer_test_support.h"

namespace dxf_writer_test {
namespace {

class InsertsTest : public WriterTest {
 protected:
  std::vector<WrittenEntity> Written(const Drawing& d) {
    return Entities(SectionText(WriteText(d), "ENTITIES"));
  }
};

// Two lines of block 1 on layer 2, inserted on layer 1.
Drawing TwoLines(const QxEntityRecord& insert) {
  Drawing d;
  d.layers = {Layer("LINES"), Layer("MEMBERS", 4)};
  d.contents = {Line(0, 0, 5, 0, 2, 5), Line(0, 0, 0, 3, 2, 5)};
  d.blocks = {Block("PAIR", 0, 2)};
  d.entities = {insert};
  return d;
}

TEST_F(InsertsTest, InsertGroups) {
  UseDialect(kDxf2000);
  auto inserts = OfType(Written(TwoLines(Insert(1, 10, 20, 2, -1, 30))), "INSERT");
  ASSERT_EQ(inserts.size(), 1u);
  const WrittenEntity& i = inserts[0];
  EXPECT_EQ(i.Value(8), "LINES");
  EXPECT_EQ(i.Value(2), "PAIR");
  EXPECT_EQ(i.Value(10), "10.000000000000");
  EXPECT_EQ(i.Value(20), "20.000000000000");
  EXPECT_EQ(i.Value(41), "2.000");
  EXPECT_EQ(i.Value(42), "-1.000");
  EXPECT_EQ(i.Value(43), "1.000");
  EXPECT_EQ(i.Value(50), "30.000000");
  EXPECT_FALSE(i.Has(370));

  // The per-pen lineweights of a Jw_cad drawing give the insert 20; 6SCB its colour.
  Drawing d = TwoLines(Insert(1, 10, 20));
  d.source_kind = kSourceJwc;
  UseDialect(kDxf2000);
  Template().lineweights_by_pen = 1;
  ProgramSettings.s6SCB = 6;
  inserts = OfType(Written(d), "INSERT");
  ASSERT_EQ(inserts.size(), 1u);
  EXPECT_EQ(inserts[0].Value(370), "20");
  EXPECT_EQ(inserts[0].Value(62), "6");

  // An insert of a block without members, or of a block that is not written, writes
  // nothing.
  d = TwoLines(Insert(1, 10, 20));
  d.blocks = {Block("EMPTY", 0, 0)};
  EXPECT_TRUE(OfType(Written(d), "INSERT").empty());
  d.blocks = {Block("*MODEL_SPACE", 0, 2)};
  EXPECT_TRUE(OfType(Written(d), "INSERT").empty());
}

TEST_F(InsertsTest, ExplodedInsertsAreMappedOntoTheInsertsLayer) {
  UseDialect(kDxfR12);
  Template().explode_blocks = 1;
  const auto all = Written(TwoLines(Insert(1, 10, 20, 2, 2, 90)));
  EXPECT_TRUE(OfType(all, "INSERT").empty());
  const auto lines = OfType(all, "LINE");
  ASSERT_EQ(lines.size(), 2u);
  const double expected[2][4] = {{10, 20, 10, 30}, {10, 20, 4, 20}};
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(lines[k].Value(8), "LINES");
    const int codes[4] = {10, 20, 11, 21};
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(lines[k].Number(codes[c]), expected[k][c], 1e-6);
  }
}

TEST_F(InsertsTest, NestedInsertsExplodeWithTheirOwnAndTheOuterTransform) {
  Drawing d;
  // INNER: a line; OUTER: INNER at (5, 5) at half size and at (0, 20), then a line of its
  // own.
  d.contents = {Line(0, 0, 20, 0), Insert(1, 5, 5, 0.5, 0.5), Insert(1, 0, 20), Line(0, 0, 0, 30)};
  d.blocks = {Block("INNER", 0, 1), Block("OUTER", 1, 3)};
  d.entities = {Insert(2, 100, 100, 2, 2)};
  UseDialect(kDxf2000);
  Template().explode_blocks = 1;
  const auto lines = OfType(Written(d), "LINE");
  ASSERT_EQ(lines.size(), 3u);
  const double expected[3][4] = {{110, 110, 130, 110}, {100, 140, 140, 140}, {100, 100, 100, 160}};
  for (size_t k = 0; k < 3; ++k) {
    const int codes[4] = {10, 20, 11, 21};
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(lines[k].Number(codes[c]), expected[k][c], 1e-9) << k;
  }
}

// A block that inserts itself used to recurse without end when exploded.
TEST_F(InsertsTest, ABlockThatInsertsItselfEnds) {
  Drawing d;
  d.contents = {Line(0, 0, 1, 0), Insert(1, 1, 0)};
  d.blocks = {Block("SELF", 0, 2)};
  d.entities = {Insert(1, 0, 0)};
  UseDialect(kDxf2000);
  Template().explode_blocks = 1;
  const auto lines = OfType(Written(d), "LINE");
  // The assembly leaves the reference that closes the circle out: one level is written.
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(InsertsTest, MirroredTextsOfJwwDrawingsExplodeTheirInsertsFromR13On) {
  // A text "AB" of height 10 in a block inserted mirrored in x at (100, 0).
  Drawing d;
  d.source_kind = kSourceJww;
  d.contents = {Text(&d.pool, "AB", 0, 0, 10)};
  d.blocks = {Block("SIGN", 0, 1)};
  d.entities = {Insert(1, 100, 0, -1, 1)};
  for (const int32_t dialect : {kDxfR12, kDxfR13}) {
    SCOPED_TRACE(dialect);
    UseDialect(dialect);
    QxInsertTransform.QxMirroredTextSeen = 1;
    const auto all = Written(d);
    if (dialect == kDxfR12) {
      EXPECT_EQ(OfType(all, "INSERT").size(), 1u);
      continue;
    }
    EXPECT_TRUE(OfType(all, "INSERT").empty());
    const auto texts = OfType(all, "TEXT");
    ASSERT_EQ(texts.size(), 1u);
    // Moved right by its length x height / 2 first, then mirrored: 100 - 10.
    EXPECT_NEAR(texts[0].Number(10), 90, 1e-3);
    EXPECT_NEAR(texts[0].Number(20), 1, 1e-3);
    EXPECT_EQ(QxInsertTransform.QxMirroredTextSeen, 0);  // cleared after the write
  }
  // With the report on, the write names the explosion.
  UseDialect(kDxf2000);
  QxInsertTransform.QxMirroredTextSeen = 1;
  d.Assemble();
  ASSERT_EQ(WriteDxfFile(1), 0);
  ASSERT_FALSE(Shown().empty());
  EXPECT_NE(Shown().back().find("鏡像挿入"), std::string::npos);
}

// A DXF dimension's block: two extension lines, two dimension lines, two arrow inserts,
// a definition point and the text.
Drawing DimensionReference(int32_t align) {
  Drawing d;
  d.contents = {Line(0, 0, 0, 10),   Line(100, 0, 100, 10),
                Line(0, 10, 45, 10), Line(55, 10, 100, 10),
                Insert(2, 0, 10),    Insert(2, 100, 10),
                Point(0, 0),         Text(&d.pool, "100", 47, 9, 2.5)};
  d.blocks = {Block("*D1", 0, 8), Block("ARROW", 8, 1)};
  d.contents.push_back(Line(0, 0, -1, 0.2));
  QxEntityRecord dim = Record(kEntDimBlock);
  dim.block = 1;
  dim.x2 = 1;
  dim.y2 = 1;
  dim.align_h = align;
  d.entities = {dim};
  return d;
}

TEST_F(InsertsTest, DimensionReferences) {
  struct Case {
    const char* name;
    int32_t dialect;
    int32_t display_mode;
    int32_t align;
    size_t dimensions, lines, inserts, texts, points;
  } cases[] = {
      {"a DIMENSION naming its block", kDxf2000, 0, 0, 1, 0, 0, 0, 0},
      {"the generic dialect with a display mode explodes", kDxfGeneric, 2, 0, 0,
       // The first two lines, the dimension line between the arrow points and two open
       // arrow heads of two lines each; no POINT.
       2 + 1 + 4, 0, 1, 0},
      {"filled arrow heads add their solids", kDxfGeneric, 3, 0, 0, 2 + 1 + 4, 0, 1, 0},
      {"end points instead of arrows", kDxfGeneric, 1, 0, 0, 2 + 1, 0, 1, 2},
      {"a dimension that is not linear keeps its block's figures", kDxf2000, 2, 2, 0, 4, 2, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    UseDialect(c.dialect);
    QxDrawingMode.QxDimDisplayMode = c.display_mode;
    ProgramSettings.s6ALL = 2;
    const auto all = Written(DimensionReference(c.align));
    EXPECT_EQ(OfType(all, "DIMENSION").size(), c.dimensions);
    EXPECT_EQ(OfType(all, "LINE").size(), c.lines);
    EXPECT_EQ(OfType(all, "INSERT").size(), c.inserts);
    EXPECT_EQ(OfType(all, "TEXT").size(), c.texts);
    EXPECT_EQ(OfType(all, "POINT").size(), c.points);
    if (c.display_mode == 3) {
      EXPECT_EQ(OfType(all, "SOLID").size(), 2u);
    }
    // The display mode the write found is the one it leaves.
    EXPECT_EQ(QxDrawingMode.QxDimDisplayMode, c.display_mode);
    if (c.dimensions == 1) {
      const auto dim = OfType(all, "DIMENSION")[0];
      EXPECT_EQ(dim.Value(2), "D1");  // the name the BLOCKS section gives "*D1"
      EXPECT_EQ(dim.Value(100, 1), "AcDbDimension");
    }
  }
}

}  // namespace
}  // namespace dxf_writer_test
