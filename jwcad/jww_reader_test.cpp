#include "jwcad/jww_reader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/colour_maps.h"
#include "core/colour_tables.h"
#include "jwcad/jw_pens.h"
#include "jwcad/jww_reader_test_support.h"

namespace jwcad_test {
namespace {

using jww_test::Head;
using jww_test::JwwFile;
using jww_test::TextData;
using jww_test::Texted;

constexpr double kPi = 3.14159265358979323846;

// S = 100 (group 0 is written to), paper A3: W = 42000, H = 29700; the file's origin, the
// paper centre, lies at (21000, 14850).
constexpr double kCx = 21000;
constexpr double kCy = 14850;

TEST_F(JwwReaderTest, TheHeaderGivesPaperScaleLayersAndMemo) {
  JwwFile f = jww_test::EveryClassDrawing(600);
  ASSERT_EQ(Read(f), 0);
  Central c;
  Load(&c);
  const QxDrawingHeader& h = c.header;
  EXPECT_EQ(h.source_kind, kSourceJww);
  EXPECT_EQ(h.jww_version, 600);
  EXPECT_STREQ(h.source_path, path_.c_str());
  EXPECT_EQ(std::string(h.jw_memo1, strnlen(h.jw_memo1, 32)), Sj("一行目"));
  EXPECT_EQ(std::string(h.jw_memo2, strnlen(h.jw_memo2, 32)), Sj("二行目"));
  EXPECT_STREQ(h.paper_name, "A3");
  EXPECT_EQ(h.paper_width, 420);
  EXPECT_EQ(h.paper_height, 297);
  EXPECT_EQ(h.scale, 100);
  EXPECT_EQ(h.jw_group_scale[1], 50);
  EXPECT_EQ(h.ext_max_x, 42000);
  EXPECT_EQ(h.ext_max_y, 29700);
  EXPECT_EQ(h.jw_group_state[0], 3);
  EXPECT_EQ(h.jw_group_state[5], 2);
  EXPECT_EQ(h.jw_layer_state[0], 3);
  EXPECT_EQ(h.jw_text_width[2], 4);
  EXPECT_EQ(h.jw_text_colour[9], 5);
  EXPECT_EQ(h.linetype_count, 9);
  // The slots in use in slot order (0-1, 0-2, 0-3, 0-4, 1-0), then "_J_ADD" on F-F.
  ASSERT_EQ(c.layers.size(), 6u);
  EXPECT_STREQ(c.layers[0].name, (Sj("0平面-1壁")).c_str());
  EXPECT_EQ(c.layers[0].group_prefix_len, 7);
  EXPECT_EQ(c.layers[0].jw_slot, 1);
  EXPECT_STREQ(c.layers[4].name, "1-0");
  EXPECT_EQ(c.layers[4].jw_slot, 16);
  EXPECT_STREQ(c.layers[5].name, "F-F_J_ADD");
  EXPECT_EQ(c.layers[5].flags, 1);  // hidden
  EXPECT_EQ(h.jw_add_layer, 5);
  EXPECT_EQ(h.layer_count, 6);
  EXPECT_EQ(QxJwLayerMap.JwLayerSlotMap[4], 16);
  EXPECT_EQ(QxJwLayerMap.JwLayerSlotMap[5], 255);
}

// The added layer takes the highest slot without use. The central file holds 255 layers:
// with 255 slots in use none is added, and with all 256 the objects of the last slot go to
// the last layer, which the read reports.
TEST_F(JwwReaderTest, LayersOfADrawingThatUsesEverySlot) {
  struct Case {
    std::vector<int> free_slots;
    const char* added;  // the added layer's name, nullptr for none
  };
  const Case cases[] = {{{100, 200}, "C-8_J_ADD"}, {{100}, nullptr}, {{}, nullptr}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.free_slots.size());
    plat::testing::Ui().Reset();
    JwwFile f(600);
    for (int slot = 0; slot < 256; ++slot) {
      if (std::find(k.free_slots.begin(), k.free_slots.end(), slot) != k.free_slots.end()) {
        continue;
      }
      f.Line(Head().On(slot / 16, slot % 16), 0, 0, slot, 1);
    }
    ASSERT_EQ(Read(f), 0) << ::testing::PrintToString(Shown());
    Central c;
    Load(&c);
    ASSERT_EQ(c.layers.size(), 255u);
    ASSERT_EQ(c.entities.size(), 256 - k.free_slots.size());
    int added = 0;
    for (const QxLayerRecord& l : c.layers) added += std::strstr(l.name, "_J_ADD") != nullptr;
    EXPECT_EQ(added, k.added != nullptr ? 1 : 0);
    if (k.added != nullptr) {
      EXPECT_STREQ(c.layers[254].name, k.added);
      EXPECT_EQ(c.layers[254].jw_slot, 200);
      EXPECT_EQ(c.header.jw_add_layer, 254);
    }
    // Every object on the layer of its slot, the last slot's on the last layer.
    for (const QxEntityRecord& e : c.entities) {
      const int slot = static_cast<int>(std::lround((e.x2 - kCx) / 100));
      ASSERT_GE(e.layer, 1);
      ASSERT_LE(e.layer, 255);
      const int want = k.free_slots.empty() ? std::min(slot, 254) : slot;
      EXPECT_EQ(c.layers[static_cast<size_t>(e.layer - 1)].jw_slot, want) << slot;
    }
    const std::vector<std::string> shown = Shown();
    const bool reported = std::any_of(shown.begin(), shown.end(), [](const std::string& m) {
      return m.find("最後のレイヤーに入れました") != std::string::npos;
    });
    EXPECT_EQ(reported, k.free_slots.empty());
  }
}

TEST_F(JwwReaderTest, EveryClassBecomesItsRecords) {
  JwwFile f = jww_test::EveryClassDrawing(600);
  ASSERT_EQ(Read(f), 0);
  Central c;
  Load(&c);
  const auto lines = c.OfType(kEntLine);
  ASSERT_GE(lines.size(), 2u);
  const QxEntityRecord& l = *lines[0];
  EXPECT_EQ(l.x1, kCx);
  EXPECT_EQ(l.y1, kCy);
  EXPECT_EQ(l.x2, kCx + 1000);
  EXPECT_EQ(l.y2, kCy + 500);
  EXPECT_EQ(l.linetype, 2);
  EXPECT_EQ(l.jw_pen, 2);
  EXPECT_EQ(l.colour, 7);  // pen 2 by the default colour map
  EXPECT_EQ(l.layer, 1);
  const QxEntityRecord& l2 = *lines[1];
  EXPECT_EQ(l2.linetype, 2);  // random line 37
  EXPECT_EQ(l2.jw_pen, 4);    // extended colour 105
  EXPECT_EQ(l2.src_colour, 105);
  EXPECT_EQ(l2.colour, ColourCodeToAci(105));
  EXPECT_EQ(l2.align_h, 35);  // the pen width word, as a line weight
  EXPECT_EQ(l2.text_offset, 35);

  const auto arcs = c.OfType(kEntCircle);
  ASSERT_EQ(arcs.size(), 3u);
  EXPECT_EQ(arcs[0]->x1, kCx + 500);
  EXPECT_EQ(arcs[0]->radius, 200);
  EXPECT_EQ(arcs[0]->start_angle, 0);
  EXPECT_EQ(arcs[0]->end_angle, 0);  // a full circle
  EXPECT_EQ(arcs[0]->x2, 1);
  EXPECT_NEAR(arcs[1]->start_angle, 0, 1e-9);
  EXPECT_NEAR(arcs[1]->end_angle, 90, 1e-9);
  EXPECT_NEAR(arcs[2]->angle, 30, 1e-9);  // an ellipse keeps its tilt
  EXPECT_EQ(arcs[2]->x2, 0.5);
  EXPECT_NEAR(arcs[2]->x3, 400 * std::cos(kPi / 6), 1e-9);
  EXPECT_NEAR(arcs[2]->y3, 400 * std::sin(kPi / 6), 1e-9);
  EXPECT_EQ(arcs[2]->layer, 5);  // slot 1-0

  const auto points = c.OfType(kEntPoint);
  ASSERT_GE(points.size(), 1u);
  EXPECT_EQ(points[0]->text_offset, 1);  // a temporary point
  EXPECT_EQ(points[0]->jw_mark, 1);

  const auto texts = c.OfType(kEntText);
  ASSERT_EQ(texts.size(), 2u);
  const QxEntityRecord& t = *texts[0];
  EXPECT_EQ(c.Text(t), Sj("図面A"));
  EXPECT_EQ(t.x1, kCx + 200);
  EXPECT_EQ(t.y1, kCy + 300);
  EXPECT_EQ(t.y2, 400);
  EXPECT_EQ(t.width_factor, 0.875);
  EXPECT_EQ(t.angle, 15);
  EXPECT_EQ(t.pen_width, 3);
  EXPECT_EQ(t.linetype, 4);
  EXPECT_EQ(t.jw_pen, 5);
  EXPECT_EQ(c.Text(*texts[1]), "abc");

  const auto solids = c.OfType(kEntSolid);
  ASSERT_EQ(solids.size(), 2u + 16u);
  EXPECT_EQ(solids[0]->align_v, 0x0000FF);  // own colour, red in the low byte
  EXPECT_EQ(solids[0]->colour, RgbToAci(255, 0, 0));
  // The file's corners 1, 2, 3 are P2, P3, P4 and its fourth P1.
  EXPECT_EQ(solids[0]->x2, kCx);
  EXPECT_EQ(solids[0]->x3, kCx + 100);
  EXPECT_EQ(solids[0]->y1, kCy + 100);
  EXPECT_EQ(c.header.solid_count, 18);
  // The half-circle segment in ceil(pi / 0.2) = 16 pieces, fanned from its start point.
  EXPECT_EQ(solids[2]->x1, solids[17]->x1);
  EXPECT_NEAR(solids[17]->x3, kCx + 300 - 10, 1e-6);

  const auto inserts = c.OfType(kEntBlock);
  ASSERT_EQ(inserts.size(), 2u);
  EXPECT_EQ(inserts[0]->block, 1);
  EXPECT_EQ(inserts[0]->x1, kCx + 300);
  EXPECT_EQ(inserts[0]->x2, 2);
  EXPECT_NEAR(inserts[0]->angle, 90, 1e-9);
  // A block number that no definition has names no block (it named another one).
  EXPECT_EQ(inserts[1]->block, 0);

  ASSERT_EQ(c.blocks.size(), 1u);
  EXPECT_STREQ(c.blocks[0].name, "door_007");
  EXPECT_STREQ(c.blocks[0].layer_name, Sj("0平面-2").c_str());
  EXPECT_EQ(c.blocks[0].count, 2);
  ASSERT_EQ(c.contents.size(), 2u);
  EXPECT_EQ(c.contents[0].x2, 100);  // inside a block only scaled
  EXPECT_EQ(c.contents[1].radius, 100);

  const auto pictures = c.OfType(kEntJpeg);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(c.Text(*pictures[0]), work_ / "site photo.JPG");
  EXPECT_EQ(pictures[0]->x3, 3000);
  EXPECT_EQ(pictures[0]->y3, 2000);
  EXPECT_EQ(c.header.image_count, 1);
  EXPECT_EQ(Shown(), std::vector<std::string>{
                         path_ + "\n\n定義の無いブロックを参照する配置1個はブロック無しにしました"});
}

TEST_F(JwwReaderTest, ADimensionBecomesItsRecordAndGroup) {
  JwwFile f = jww_test::EveryClassDrawing(600);
  ASSERT_EQ(Read(f), 0);
  Central c;
  Load(&c);
  const auto dims = c.OfType(kEntDim);
  ASSERT_EQ(dims.size(), 1u);
  const QxDimRecord& d = c.Dim(*dims[0]);
  EXPECT_EQ(d.dim_x1, kCx);
  EXPECT_EQ(d.dim_y1, kCy - 500);
  EXPECT_EQ(d.dim_x2, kCx + 1000);
  EXPECT_STREQ(d.text, "1,234.50");
  EXPECT_EQ(d.text_len, 8);
  EXPECT_EQ(d.dim_number, 1);
  EXPECT_EQ(c.header.dim_count, 1);
  EXPECT_EQ(c.header.dim_decimals, 2);
  EXPECT_EQ(c.header.dim_comma, 1);
  EXPECT_EQ(c.header.dim_text_height, 300);
  // SXF mode 1: two extension lines and two points added once.
  EXPECT_EQ(c.OfType(kEntLine).size(), 2u + 2u);
  EXPECT_EQ(c.OfType(kEntPoint).size(), 1u + 2u);
  ASSERT_GE(c.dims.size(), 1u);
  EXPECT_EQ(c.Dim(c.dims[0]).group_count, static_cast<int16_t>(c.dims.size()));
}

}  // namespace
}  // namespace jwcad_test

namespace jwcad_test {
namespace {

using jww_test::Head;
using jww_test::JwwFile;
using jww_test::Texted;

// Every version family: the head of 13 or 15 bytes, the template of 940 or 1140 bytes, the
// SXF tables and the dimension's SXF tail from 420, UTF-16 strings and pictures in 700.
TEST_F(JwwReaderTest, EveryVersionReadsItsLayout) {
  for (int version : {230, 300, 351, 355, 420, 600, 700}) {
    SCOPED_TRACE(version);
    plat::testing::Ui().Reset();
    JwwFile f = jww_test::EveryClassDrawing(version);
    ASSERT_EQ(Read(f), 0);
    Central c;
    Load(&c);
    EXPECT_EQ(c.header.jww_version, version);
    EXPECT_EQ(c.layers.size(), 6u);
    const bool sxf = version >= 420;
    EXPECT_EQ(c.OfType(kEntLine).size(), sxf ? 4u : 2u);
    EXPECT_EQ(c.OfType(kEntPoint).size(), sxf ? 3u : 1u);
    EXPECT_EQ(c.OfType(kEntCircle).size(), 3u);
    EXPECT_EQ(c.OfType(kEntSolid).size(), 18u);
    EXPECT_EQ(c.OfType(kEntBlock).size(), 2u);
    EXPECT_EQ(c.OfType(kEntDim).size(), 1u);
    const auto texts = c.OfType(kEntText);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(c.Text(*texts[0]), Sj("図面A"));
    EXPECT_EQ(texts[0]->x1, 21200);
    // The pen width word exists from 351 on.
    EXPECT_EQ(c.OfType(kEntLine)[1]->align_h, version >= 351 ? 35 : JwPenLineweight(4));
    ASSERT_EQ(c.blocks.size(), 1u);
    EXPECT_EQ(c.blocks[0].count, 2);
    EXPECT_EQ(c.contents.size(), 2u);
    EXPECT_EQ(c.Dim(*c.OfType(kEntDim)[0]).text_len, 8);
    EXPECT_EQ(QxJwwReader.head_size, 13);  // set back at the end
    if (version >= 700) {
      const auto images = c.OfType(kEntImage);
      ASSERT_EQ(images.size(), 1u);
      EXPECT_EQ(c.Text(*images[0]), work_ / "JwwBmp/emb.bmp");
      EXPECT_EQ(plat::testing::ReadFileOrEmpty(work_ / "JwwBmp/emb.bmp"),
                jww_test::EmbeddedPictureBytes());
      EXPECT_FALSE(plat::fs::Exists(work_ / "JwwBmp/emb.bmp.gz"));
      EXPECT_EQ(c.header.image_count2, 1);
    }
  }
}

// A JWS symbol file has no header: it is read as version 351 with the 15-byte head, at
// scale 1 and without moving its coordinates, and its definitions are named "zukei".
TEST_F(JwwReaderTest, AJwsSymbolFileReadsAs351) {
  JwwFile old(230);
  old.Line(Head(), 0, 0, 1, 1);
  ASSERT_EQ(Read(old), 0);
  JwwFile sym(351, /*jws=*/true);
  sym.Line(Head().On(2, 3).Width(18), 1, 2, 3, 4);
  sym.BeginBlock(3, "anything");
  sym.Line(Head(), 0, 0, 1, 0);
  sym.EndBlock();
  ASSERT_EQ(Read(sym, "chair.JWS"), 0);
  Central c;
  Load(&c);
  ASSERT_EQ(c.OfType(kEntLine).size(), 1u);
  const QxEntityRecord& l = *c.OfType(kEntLine)[0];
  EXPECT_EQ(l.x1, 1);
  EXPECT_EQ(l.y2, 4);
  EXPECT_EQ(l.align_h, 18);
  EXPECT_STREQ(c.layers[0].name, "2-3");
  EXPECT_EQ(c.header.scale, 1);
  EXPECT_STREQ(c.header.paper_name, "A3");
  ASSERT_EQ(c.blocks.size(), 1u);
  EXPECT_STREQ(c.blocks[0].name, "zukei_003");
  EXPECT_EQ(QxJwwReader.head_size, 13);
}

}  // namespace
}  // namespace jwcad_test

namespace jwcad_test {
namespace {

// Past archive index 0x7FFE a class's later objects carry the long tag (0x7FFF and a 32-bit
// index), here the block definitions after 33,000 lines; so does the object count.
TEST_F(JwwReaderTest, LongIndexesAndCounts) {
  jww_test::JwwFile f(600);
  for (int i = 0; i < 33000; ++i) f.Line(jww_test::Head(), 0, 0, 1, 1);
  for (uint32_t b = 0; b < 3; ++b) {
    f.BeginBlock(b, "b");
    f.Line(jww_test::Head(), 0, 0, 1, 1);
    f.EndBlock();
  }
  f.long_count = true;
  std::string bytes = f.Bytes();
  ASSERT_EQ(ReadBytes(bytes), 0);
  EXPECT_TRUE(Shown().empty());
  Central c;
  Load(&c);
  EXPECT_EQ(c.entities.size(), 33000u);
  ASSERT_EQ(c.blocks.size(), 3u);
  EXPECT_EQ(c.contents.size(), 3u);
  // The long tag is also taken with its bytes swapped (0xFF7F).
  const size_t tag = bytes.rfind(std::string("\xFF\x7F", 2));
  ASSERT_NE(tag, std::string::npos);
  bytes[tag] = '\x7F';
  bytes[tag + 1] = '\xFF';
  plat::testing::Ui().Reset();
  ASSERT_EQ(ReadBytes(bytes), 0);
  EXPECT_TRUE(Shown().empty());
  Central swapped;
  Load(&swapped);
  EXPECT_EQ(swapped.blocks.size(), 3u);
  EXPECT_EQ(swapped.contents.size(), 3u);
}

}  // namespace
}  // namespace jwcad_test
