/*
 * Reads small DXF texts made of group code and value pairs and checks the block records, their
 * contents and the header counts. The contents of all blocks lie in one numbered run, and each
 * block record names its share by first, last and count. The pre-scan counts those shares before
 * the content pass writes the entities, so a zero block_count_mismatches shows that both passes
 * agreed. Output numbers come last and skip reserved names.
 */
#include "dxf/reader_blocks.h"

#include <gtest/gtest.h>

#include <string>

#include "dxf/block_names.h"
#include "dxf/reader_test_support.h"

namespace dxf_test {
namespace {

// A vertical line at x from y 0 to 5, so a test can recognise a content record by its x1.
std::string Line(int x) {
  const std::string v = std::to_string(x);
  return Pairs({{0, "LINE"}, {8, "0"}, {10, v}, {20, "0"}, {11, v}, {21, "5"}});
}

// The order of the groups matters: name group 2 stands before the base point and group 3 after it,
// which decides where the two records of a point block lie.
std::string BlockHead(const char* name, const char* base_x = "0") {
  return Pairs({{0, "BLOCK"}, {8, "0"}, {2, name}, {70, "0"}, {10, base_x}, {20, "0"}, {3, name}});
}

std::string EndBlk() {
  return Pairs({{0, "ENDBLK"}, {8, "0"}});
}

std::string Point() {
  return Pairs({{0, "POINT"}, {8, "0"}, {10, "0"}, {20, "0"}});
}

TEST_F(ReaderTest, BlocksOwnTheirContentsInOrder) {
  // The \P in the text is a paragraph break, so this one entity gives two records, and a reader
  // that counted entities would be one short.
  const std::string mtext =
      Pairs({{0, "MTEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "2"}, {1, "A\\PB"}});
  const std::string blocks =
      BlockHead("A") + Line(1) + Line(2) + Line(3) + EndBlk() + BlockHead("B") + mtext + EndBlk() +
      BlockHead("EMPTY") + EndBlk() + BlockHead("ATTS") +
      Pairs({{0, "ATTDEF"}, {8, "0"}, {1, "V"}, {2, "TAG"}}) + Line(4) + EndBlk();
  const Central d = ReadOk(Drawing(Point(), "", blocks));
  struct Case {
    const char* name;
    int32_t first, last, count;
  };
  // An empty block has first and last both at the next free record, here 5, which is also the
  // range of ATTS. Only the count of 0 tells that EMPTY owns nothing.
  const Case cases[] = {{"A", 0, 2, 3}, {"B", 3, 4, 2}, {"EMPTY", 5, 5, 0}, {"ATTS", 5, 5, 1}};
  ASSERT_EQ(d.blocks.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_STREQ(d.blocks[i].name, cases[i].name);
    EXPECT_EQ(d.blocks[i].first, cases[i].first);
    EXPECT_EQ(d.blocks[i].last, cases[i].last);
    EXPECT_EQ(d.blocks[i].count, cases[i].count);
    // None of the four names is reserved, so output numbers follow the order of the records
    // without a gap.
    EXPECT_EQ(d.blocks[i].out_number, static_cast<int32_t>(i) + 1);
  }
  EXPECT_EQ(d.contents.size(), 6u);
  EXPECT_EQ(d.contents[5].x1, 4);  // the ATTDEF wrote nothing
  EXPECT_EQ(d.header.used_block_count, 4);
  EXPECT_EQ(QxDxfReader.block_count_mismatches, 0);
}

TEST_F(ReaderTest, BlockContentsAreRelativeToTheBasePoint) {
  const std::string blocks =
      Pairs({{0, "BLOCK"}, {8, "WALLS"}, {3, "BYTHREE"}, {10, "100"}, {20, "50"}}) + Line(110) +
      EndBlk();
  const Central d = ReadOk(Drawing(Point(), "", blocks));
  EXPECT_STREQ(d.blocks[0].name, "BYTHREE");  // group 3 when group 2 is missing
  EXPECT_STREQ(d.blocks[0].layer_name, "WALLS");
  // The base is not kept in the block record but taken off the contents: 110 - 100 = 10 for x1,
  // and 5 - 50 = -45 for y2.
  EXPECT_EQ(d.blocks[0].base_x, 0);
  EXPECT_EQ(d.contents[0].x1, 10);
  EXPECT_EQ(d.contents[0].y2, -45);
}

// Block members on layer 0 that are BYLAYER, and BYBLOCK members, got the colour of their
// layer in the block (7 for layer 0), so they lost the colour the insert gives them. They
// keep 256 and 0 for the insert; members of other layers keep their layer's colour, and
// entities outside blocks are as before.
TEST_F(ReaderTest, BlockMembersKeepByLayerOnLayerZeroAndByBlock) {
  struct Case {
    const char* what;
    std::string member;  // groups after "0 <kind>"
    int32_t colour;      // in the block
    int32_t top_level;   // of the same line outside it
  };
  // Outside a block the layer colour replaces a missing colour (7 on layer 0, 1 on WALLS) and
  // BYBLOCK, while an explicit 256 stays.
  const Case cases[] = {
      {"layer 0 without colour", Pairs({{8, "0"}}), 256, 7},
      {"layer 0 BYLAYER", Pairs({{8, "0"}, {62, "256"}}), 256, 256},
      {"BYBLOCK", Pairs({{8, "WALLS"}, {62, "0"}}), 0, 1},
      {"another layer without colour", Pairs({{8, "WALLS"}}), 1, 1},
      {"layer 0 in colour 5", Pairs({{8, "0"}, {62, "5"}}), 5, 5},
  };
  const std::string tables = LayerTable({{"0", 7}, {"WALLS", 1}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string line =
        Pairs({{0, "LINE"}}) + c.member + Pairs({{10, "0"}, {20, "0"}, {11, "5"}, {21, "0"}});
    const std::string circle = Pairs({{0, "CIRCLE"}}) + c.member +
                               Pairs({{10, "0"}, {20, "0"}, {40, "3"}});
    const std::string text = Pairs({{0, "TEXT"}}) + c.member +
                             Pairs({{10, "0"}, {20, "0"}, {40, "3"}, {1, "T"}});
    // Three kinds of entity, so that the rule is checked for the line, circle and text readers
    // alike.
    const std::string blocks = BlockHead("B") + line + circle + text + EndBlk();
    const Central d = ReadOk(Drawing(line, tables, blocks));
    ASSERT_EQ(d.contents.size(), 3u);
    for (const QxEntityRecord& member : d.contents) EXPECT_EQ(member.colour, c.colour);
    ASSERT_EQ(d.entities.size(), 1u);
    EXPECT_EQ(d.entities[0].colour, c.top_level);
  }
}

TEST_F(ReaderTest, PointBlocksGetAPointPerName) {
  const std::string circle = Pairs({{0, "CIRCLE"}, {8, "0"}, {10, "1"}, {20, "1"}, {40, "1"}});
  // Only the first entity after the header can be passed over, so the same circle is skipped
  // before the line and read after it.
  const std::string blocks = BlockHead("_DOT", "5") + circle + Line(7) + circle + EndBlk() +
                             BlockHead("PLAIN") + circle + EndBlk();
  const Central d = ReadOk(Drawing(Point(), "", blocks));
  ASSERT_EQ(d.blocks.size(), 2u);
  EXPECT_EQ(d.blocks[0].point_block, 1);
  // Two points (groups 2 and 3), the first CIRCLE passed over, the LINE and the second CIRCLE.
  EXPECT_EQ(d.blocks[0].count, 4);
  EXPECT_EQ(d.contents[0].type, kEntPoint);
  EXPECT_EQ(d.contents[1].type, kEntPoint);
  EXPECT_EQ(d.contents[0].colour, 256);
  EXPECT_EQ(d.contents[0].x1, 0);  // group 2 stands before the base point
  EXPECT_EQ(d.contents[1].x1, 5);
  EXPECT_EQ(d.contents[2].type, kEntLine);
  EXPECT_EQ(d.contents[2].x1, 7 - 5 - 5);  // the point-block base subtracted once more
  EXPECT_EQ(d.contents[3].type, kEntCircle);
  // _DOT is a reserved name: the block has a record and contents but gets no place in the output.
  EXPECT_EQ(d.blocks[0].out_index, -1);
  EXPECT_EQ(d.blocks[1].point_block, 0);
  // The circle is the first entity here too, but it is kept because the block is not a point
  // block; that state must be cleared between blocks.
  EXPECT_EQ(d.blocks[1].count, 1);
  EXPECT_EQ(QxDxfReader.block_count_mismatches, 0);
}

TEST_F(ReaderTest, TheMarkerBlockTellsADrawingOfThisSystem) {
  const Central d =
      ReadOk(Drawing(Point(), "", BlockHead("_ORDAVIN_") + EndBlk() + BlockHead("B") + EndBlk()));
  // The name is compared without regard to case. The pre-scan puts the origin back to its earlier
  // value, so the 2 seen here was set by the content pass.
  EXPECT_EQ(d.header.dxf_origin, 2);
  EXPECT_EQ(d.blocks[0].out_index, -1);
  EXPECT_EQ(d.blocks[0].out_number, 0);
  // Output places count only the blocks that are not reserved, so the second record gets place 0.
  EXPECT_EQ(d.blocks[1].out_index, 0);
}

TEST_F(ReaderTest, InsertsInBlocksFindBlocksDefinedLater) {
  const std::string insert = Pairs({{0, "INSERT"}, {8, "0"}, {2, "LATER"}, {10, "1"}, {20, "1"}});
  const Central d = ReadOk(
      Drawing(Point(), "",
              BlockHead("FIRST") + insert + EndBlk() + BlockHead("LATER") + Line(1) + EndBlk()));
  EXPECT_EQ(d.contents[0].type, kEntBlock);
  // Block numbers are 1-based places in the block file. LATER has its number already when FIRST is
  // read, because the pre-scan has registered every name of the section.
  EXPECT_EQ(d.contents[0].block, 2);
}

TEST_F(ReaderTest, ABlockWithoutEndblkStillOwnsItsContents) {
  // Regression: the pre-scan wrote no record, and the contents had no owner.
  const Central d = ReadOk(Drawing(
      Point(), "", BlockHead("A") + Line(1) + EndBlk() + BlockHead("OPEN") + Line(2) + Line(3)));
  ASSERT_EQ(d.blocks.size(), 2u);
  EXPECT_STREQ(d.blocks[1].name, "OPEN");
  // Record 0 belongs to A, so the open block starts at 1.
  EXPECT_EQ(d.blocks[1].first, 1);
  EXPECT_EQ(d.blocks[1].count, 2);
  EXPECT_EQ(d.contents.size(), 3u);
}

TEST_F(ReaderTest, ABlocksSectionWithoutEndsecIsReadToTheEnd) {
  // No ENDSEC here: the EOF value has to end the walk.
  const Central d = ReadOk(FixedHeader() + Pairs({{0, "SECTION"}, {2, "BLOCKS"}}) + BlockHead("A") +
                           Line(1) + EndBlk() + Eof());
  ASSERT_EQ(d.blocks.size(), 1u);
  EXPECT_EQ(d.blocks[0].count, 1);
  EXPECT_EQ(d.contents.size(), 1u);
}

TEST_F(ReaderTest, ASecondBlocksSectionAddsToTheFirst) {
  const Central d = ReadOk(FixedHeader() + Section("BLOCKS", BlockHead("A") + Line(1) + EndBlk()) +
                           Section("BLOCKS", BlockHead("B") + Line(2) + Line(3) + EndBlk()) +
                           EntitiesFile(Point()));
  ASSERT_EQ(d.blocks.size(), 2u);
  // The count of contents goes on from the first section, whose single line is record 0; starting
  // again at 0 would give B the line of A.
  EXPECT_EQ(d.blocks[1].first, 1);
  EXPECT_EQ(d.blocks[1].last, 2);
  EXPECT_EQ(d.contents[1].x1, 2);
  // The content pass also has to compare with the right record: the first block of the second
  // section is record 1, not 0.
  EXPECT_EQ(QxDxfReader.block_count_mismatches, 0);
}

TEST(ReservedBlockNames, ByTheirNames) {
  // Only a result of 0 gives a block an output number, so 1 for "*D5" keeps it out just as -1
  // does. Case matters for some names: "DOTSMALL" is reserved and "Dot1" is not.
  const std::pair<const char*, int> cases[] = {
      {"", -1},
      {"DOT", -1},
      {"dott", -1},
      {"DOTSMALL", -1},
      {"_DOT", -1},
      {"_DotX", 0},
      {"ORIGIN", -1},
      {"_ORIGIN", -1},
      {"Open", -1},
      {"REVDATE", -1},
      {"_ordavin_", -1},
      {"closed", -1},
      {"_CLOSED", -1},
      {"*Model_Space", -1},
      {"*Paper_Space0", -1},
      {"$MODEL_SPACE", -1},
      {"*D5", 1},
      {"*d12", 1},
      {"*U5", 0},
      {"WALL", 0},
      {"Dot1", 0},
  };
  for (const auto& [name, result] : cases) EXPECT_EQ(IsReservedBlockName(name), result) << name;
}

}  // namespace
}  // namespace dxf_test
