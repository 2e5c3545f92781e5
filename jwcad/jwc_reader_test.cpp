/*
 * Builds small JWC files in memory, reads them with ReadJwcFile and checks the central file, the
 * shared header and the messages that result. Drawing files start from SmallDrawing, receive
 * records, names and states, and then need their counts brought up to date before Build turns them
 * into bytes. Symbol files are put together by hand as a 400-byte header followed by the records.
 * ReadCentral opens the assembled file again, so most checks see what reached the disk and not
 * what is left in memory. Refused files are checked the other way round: the central file and the
 * header must equal those of the good read before them.
 */
#include "jwcad/jwc_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/settings.h"
#include "dxf/writer.h"
#include "dxf/writer_ezdxf_support.h"
#include "jwcad/jwc_test_builder.h"
#include "jwcad/test_support.h"
#include "settings/output/template_store.h"
#include "store/drawing_reader.h"
#include "store/layer_record.h"
#include "store/output_target.h"
#include "store/record_buffers.h"

namespace {

using jwcad_test::Arc;
using jwcad_test::JwcDrawingSpec;
using jwcad_test::Line;
using jwcad_test::Point;
using jwcad_test::Sj;
using jwcad_test::Text;

// What the central file holds after a read.
struct Central {
  QxDrawingHeader header = {};
  std::vector<QxLayerRecord> layers;
  std::vector<QxEntityRecord> entities;
  // The whole string pool; entity records point into it by offset and length, without relying on
  // terminators.
  std::string pool;

  std::string TextOf(const QxEntityRecord& e) const {
    return pool.substr(static_cast<size_t>(e.text_offset), static_cast<size_t>(e.text_len));
  }
};

// Uses EXPECT and not ASSERT because the function returns a value, and a failing ASSERT can only
// return from a void function. A failed open therefore does not stop the test here.
Central ReadCentral() {
  Central c;
  DrawingFile f;
  EXPECT_EQ(f.Open(DrawingFilePath(), "rb", &c.header), DrawingFile::kOk);
  for (int64_t i = 0; i < f.records(QxSection::kLay); ++i) {
    QxLayerRecord l;
    EXPECT_EQ(f.Read(QxSection::kLay, i, &l), 0);
    c.layers.push_back(l);
  }
  for (int64_t i = 0; i < f.records(QxSection::kEnt); ++i) {
    QxEntityRecord e;
    EXPECT_EQ(f.Read(QxSection::kEnt, i, &e), 0);
    c.entities.push_back(e);
  }
  // The record count of the string section serves as the pool's length.
  f.ReadText(0, f.records(QxSection::kStr), &c.pool);
  return c;
}

class JwcReaderTest : public jwcad_test::JwcadTest {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = work_ / name;
    EXPECT_TRUE(plat::testing::WriteFile(path, bytes));
    return path;
  }
  // The same file name is used again, so a test that loops over cases overwrites its input each
  // time.
  int Read(const std::string& bytes) { return ReadJwcFile(Write("in.jwc", bytes).c_str()); }

  // A drawing of A3 paper with the text types 1 and 2 and one record of each kind around.
  static JwcDrawingSpec SmallDrawing(const char* scale = "100") {
    JwcDrawingSpec d;
    // The counts are zero here, so records added later are not announced until SetCounts has run.
    // Slot 0x12 makes group 1 the current one, and 3 is the code of A3.
    d.block1 = jwcad_test::Block1Text(0, 0, 0, 0, scale, 0x12, 3);
    // The first index is the property (pen, width, height, spacing), the second the text type from
    // 1. Type 2 thus has pen 8, sizes of 5.0 and a spacing of 0.5.
    d.text_types[0][1] = 2;
    d.text_types[1][1] = 25;
    d.text_types[2][1] = 25;
    d.text_types[0][2] = 8;
    d.text_types[1][2] = 50;
    d.text_types[2][2] = 50;
    d.text_types[3][2] = 5;
    for (double& g : d.group_scales) g = 100;
    return d;
  }
  static void SetCounts(JwcDrawingSpec* d, const char* scale = "100", int units = 678) {
    // Rebuilds the whole block, not only the counts. A test with another scale must pass it again,
    // or the drawing falls back to 100.
    d->block1 = jwcad_test::Block1Text(static_cast<int>(d->lines.size()),
                                       static_cast<int>(d->arcs.size()),
                                       static_cast<int>(d->texts.size()),
                                       static_cast<int>(d->points.size()), scale, 0x12, 3, units);
  }
};

TEST_F(JwcReaderTest, ReadsADrawingWithItsLayersPensAndTexts) {
  JwcDrawingSpec d = SmallDrawing();
  d.memo1 = Sj("一行目のメモ");
  d.memo2 = std::string(32, 'M');
  d.group_scales[1] = 50;
  // Offsets into the state bytes: 16 group editable flags, 256 layer editable flags from 16, 16
  // group shown flags from 272 and 256 layer shown flags from 288.
  d.states[0 + 1] = 1;              // group 1 editable
  d.states[16 + 0x12] = 1;          // layer 1-2 editable
  d.states[272 + 0] = 1;            // groups 0 and 1 shown
  d.states[272 + 1] = 1;
  d.states[288 + 0x12] = 1;         // layers 1-2 and 1-3 shown
  d.states[288 + 0x13] = 1;
  d.group_names[1] = Sj("図面");
  d.layer_names[0x12] = "WALL";
  // Fills the name field completely, so the reader must stop at the field's end and not run on
  // into the next name.
  d.layer_names[0x20] = Sj("ＡＢＣＤ");  // 8 bytes, no terminator
  d.lines.push_back(Line(10, 20, 30, 40, 0x12, 7, 0, 0x20));
  d.arcs.push_back(Arc(100, 100, 10, 10000, 0, 360, 0, 0x13));
  d.texts.push_back(Text(0, 0, 10, 0, 1, 0x12, "ABC"));
  d.texts.push_back(Text(0, 0, 0, -10, 2, 0x20, Sj("漢字"), 0x20));
  d.points.push_back(Point(5, 5, 0x13, 0, 0x40));
  SetCounts(&d);

  ASSERT_EQ(Read(d.Build()), 0);
  EXPECT_TRUE(Shown().empty());
  const Central c = ReadCentral();
  const QxDrawingHeader& h = c.header;
  EXPECT_EQ(h.source_kind, kSourceJwc);
  EXPECT_EQ(std::string(h.jw_memo1, strnlen(h.jw_memo1, 32)), Sj("一行目のメモ"));
  EXPECT_EQ(std::string(h.jw_memo2, 32), std::string(32, 'M'));
  EXPECT_EQ(std::string(h.paper_name), "A3");
  EXPECT_EQ(h.paper_width, 420);
  EXPECT_EQ(h.paper_height, 297);
  // The window is the paper at drawing scale: 420 * 100 and 297 * 100.
  EXPECT_EQ(h.ext_max_x, 42000);
  EXPECT_EQ(h.ext_max_y, 29700);
  EXPECT_EQ(h.scale, 100);
  EXPECT_EQ(h.jw_write_group, 1);
  // Group 0 is only shown and gets 1. Group 1 is editable, which would give 2, but being the
  // current group raises it to 3.
  EXPECT_EQ(h.jw_group_state[0], 1);
  EXPECT_EQ(h.jw_group_state[1], 3);
  // Editable wins over shown: 0x12 has both flags and gets 2, while 0x13 is only shown and gets 1.
  EXPECT_EQ(h.jw_layer_state[0x12], 2);
  EXPECT_EQ(h.jw_layer_state[0x13], 1);
  EXPECT_EQ(h.jw_layer_state[0x20], 0);
  EXPECT_EQ(h.jw_group_scale[1], 50);
  EXPECT_EQ(h.jw_text_width[0], 2.5);
  EXPECT_EQ(h.jw_text_height[1], 5.0);
  EXPECT_EQ(h.jw_text_spacing[1], 0.5);
  EXPECT_EQ(h.jw_text_colour[1], 8);
  EXPECT_EQ(h.linetype_count, 9);
  // Slots 0x12, 0x13 and 0x20 carry records, and the extra layer makes four. Its index, 3, is what
  // jw_add_layer holds in the end.
  EXPECT_EQ(h.layer_count, 4);
  EXPECT_EQ(h.entity_count, 5);
  EXPECT_EQ(h.text_count, 2);
  EXPECT_EQ(h.jw_add_layer, 3);

  // Layers: the used slots in slot order, then the extra layer on the highest free slot.
  const struct {
    // 0x13 has no editable flag of its own but is unlocked through group 1. Group 2 is neither
    // shown nor editable, so 0x20 is hidden and locked.
    int slot;
    const char* name;
    bool hidden, locked;
  } layers[] = {{0x12, "1図面-2WALL", false, false},
                {0x13, "1図面-3", false, false},
                {0x20, "2-0ＡＢＣＤ", true, true},
                {0xFF, "F-F_J_ADD", true, false}};
  ASSERT_EQ(c.layers.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const QxLayerRecord& l = c.layers[i];
    EXPECT_EQ(l.jw_slot, layers[i].slot);
    EXPECT_EQ(std::string(l.name), Sj(layers[i].name));
    EXPECT_EQ((l.flags >> kLayerHiddenBit) & 1, layers[i].hidden ? 1 : 0);
    EXPECT_EQ((l.flags >> kLayerLockedBit) & 1, layers[i].locked ? 1 : 0);
    EXPECT_EQ(l.out_number, i + 1);
    EXPECT_EQ(l.scale, 100.0f);
  }

  ASSERT_EQ(c.entities.size(), 5u);
  // About 61.947 drawing units for one record unit. At this scale coordinates are rounded to two
  // decimals: 10 * s becomes 619.47 and 40 * s becomes 2477.88.
  const double s = 420.0 / 678 * 100;
  const QxEntityRecord& line = c.entities[0];
  EXPECT_EQ(line.type, kEntLine);
  EXPECT_EQ(line.jw_pen, 2);  // pen 7 is read as 2
  EXPECT_EQ(line.colour, 7);  // 7LC1
  EXPECT_EQ(line.linetype, 1);
  EXPECT_EQ(line.jw_mark, 1);
  EXPECT_EQ(line.layer, 1);
  EXPECT_EQ(line.x1, 619.47);
  EXPECT_EQ(line.y2, 2477.88);

  const QxEntityRecord& circle = c.entities[1];
  EXPECT_EQ(circle.type, kEntCircle);
  EXPECT_EQ(circle.layer, 2);
  EXPECT_EQ(circle.start_angle, 0);
  EXPECT_EQ(circle.end_angle, 0);
  EXPECT_EQ(circle.x2, 1.0);
  // The tolerance is half the rounding step of 0.01.
  EXPECT_NEAR(circle.radius, 10 * s, 0.005);
  EXPECT_EQ(circle.colour, 4);  // pen 1: 7LC0

  const QxEntityRecord& text = c.entities[2];
  EXPECT_EQ(text.type, kEntText);
  EXPECT_EQ(c.TextOf(text), "ABC");
  EXPECT_EQ(text.angle, 0);
  // Comes to 243.75, from the 25 that the table gives for text type 1.
  EXPECT_DOUBLE_EQ(text.y2, 25 * 0.78 * 100 / 10 * 1.25);
  EXPECT_EQ(text.width_factor, 1.0);
  EXPECT_EQ(text.pen_width, 1);
  EXPECT_EQ(text.colour, 7);  // text type 1 has pen 2
  EXPECT_EQ(text.text_kind, 0);

  const QxEntityRecord& vertical = c.entities[3];
  EXPECT_EQ(c.TextOf(vertical), Sj("漢字"));
  // The direction (0, -10) points straight down.
  EXPECT_EQ(vertical.angle, 270);
  EXPECT_EQ(vertical.text_kind, 1);
  // The vertical text counts its spacing: 50 plus 5 gives 55, and a height of 536.25.
  EXPECT_DOUBLE_EQ(vertical.y2, 55 * 0.78 * 100 / 10 * 1.25);
  // The record's y is 0, so this is purely a shift of the vertical text, -60.06 at scale 100.
  EXPECT_NEAR(vertical.y1, -55 * 0.78 * 10 / 5 * 0.7, 1e-9);
  EXPECT_EQ(vertical.colour, 7);  // pen 8: 230, outside 0-127
  EXPECT_EQ(vertical.layer, 3);

  const QxEntityRecord& point = c.entities[4];
  EXPECT_EQ(point.type, kEntPoint);
  EXPECT_EQ(point.jw_mark, 1);
  EXPECT_EQ(point.colour, 7);  // pen 0 is read as 2
  EXPECT_EQ(point.x1, 309.73);
}

TEST_F(JwcReaderTest, ConvertsArcsByFlatnessTiltAndAngles) {
  const struct {
    const char* what;
    int16_t flatness;
    // Input angles in degrees. In the last case 350 to 370 turned by 90 is 440 to 460, and taking
    // off one turn from both gives 80 to 100, which keeps the span of 20.
    double start, end, tilt;
    bool kept;
    // With a ratio of 1 the tilt is added to both angles, 0 to 90 with tilt 30 becoming 30 to 120.
    // An ellipse keeps its angles and carries the tilt in the rotation alone.
    double ratio, start_out, end_out, rotation;
  } cases[] = {
      {"flatness 0 is dropped", 0, 0, 90, 0, false, 0, 0, 0, 0},
      {"flatness 9950 is a circle", 9950, 0, 90, 0, true, 1, 0, 90, 0},
      {"ratio 1 turns the angles by the tilt", 10000, 0, 90, 30, true, 1, 30, 120, 30},
      {"an ellipse keeps its angles", 5000, 0, 90, 30, true, 0.5, 0, 90, 30},
      {"a turn or more is a full circle", 10000, 10, 400, 0, true, 1, 0, 0, 0},
      {"the tilt is brought into one turn", 10000, 0, 90, -30, true, 1, 330, 420, 330},
      {"angles start below 360", 10000, 350, 370, 90, true, 1, 80, 100, 90},
  };
  for (const auto& a : cases) {
    SCOPED_TRACE(a.what);
    JwcDrawingSpec d = SmallDrawing("1");
    d.arcs.push_back(Arc(678, 0, 678, a.flatness, a.start, a.end, a.tilt, 0));
    SetCounts(&d, "1");
    // A dropped arc is no error: the read succeeds and the entity section stays empty.
    ASSERT_EQ(Read(d.Build()), 0);
    const Central c = ReadCentral();
    ASSERT_EQ(c.entities.size(), a.kept ? 1u : 0u);
    if (!a.kept) continue;
    const QxEntityRecord& e = c.entities[0];
    EXPECT_EQ(e.x2, a.ratio);
    EXPECT_NEAR(e.start_angle, a.start_out, 1e-4);
    EXPECT_NEAR(e.end_angle, a.end_out, 1e-4);
    EXPECT_NEAR(e.angle, a.rotation, 1e-4);
    EXPECT_DOUBLE_EQ(e.x1, 420);  // scale 1: no rounding, 678 units = the paper width
    EXPECT_DOUBLE_EQ(e.radius, 420);
    // The axis end follows the rotation: 420 at tilt 0 and about 363.73 at tilt 30.
    EXPECT_NEAR(e.x3, 420 * std::cos(a.rotation * M_PI / 180), 1e-9);
  }
}

TEST_F(JwcReaderTest, TextCodesSizesAndColours) {
  JwcDrawingSpec d = SmallDrawing();
  d.text_types[0][3] = 0;  // pen 0
  d.text_types[1][3] = 30;
  d.text_types[2][3] = 30;
  // The squeezed end "^3" must not reach the pool: 8 bytes remain, drawn at a width factor of
  // 0.625.
  d.texts.push_back(Text(0, 0, 1, 1, 3, 0, "ABCDEFGH^3"));
  d.texts.push_back(Text(0, 0, -1, 0, 1, 0, Sj("あ・")));
  d.texts.push_back(Text(0, 0, 0, 1, 1, 0, "a^ob"));
  d.texts.push_back(Text(0, 0, 1, 0, 1, 0, ""));
  SetCounts(&d);
  ASSERT_EQ(Read(d.Build()), 0);
  const Central c = ReadCentral();
  ASSERT_EQ(c.entities.size(), 4u);
  EXPECT_EQ(c.TextOf(c.entities[0]), "ABCDEFGH");
  // A plain text has kind 0, as in the first test; the contents used here come back as 30, 20 and
  // 10.
  EXPECT_EQ(c.entities[0].text_kind, 30);
  EXPECT_DOUBLE_EQ(c.entities[0].width_factor, 5.0 / 8);
  EXPECT_DOUBLE_EQ(c.entities[0].angle, 45);
  EXPECT_EQ(c.entities[0].colour, 0);
  EXPECT_EQ(c.entities[1].text_kind, 20);
  EXPECT_DOUBLE_EQ(c.entities[1].angle, 180);
  EXPECT_EQ(c.entities[2].text_kind, 10);
  EXPECT_DOUBLE_EQ(c.entities[2].angle, 90);
  // An empty text still becomes an entity record, which is why four records stand beside a text
  // count of 3.
  EXPECT_EQ(c.entities[3].text_len, 0);
  EXPECT_EQ(c.header.text_count, 3) << "the empty text is not counted";
}

TEST_F(JwcReaderTest, LayerNamesFollowTheDigitSetting) {
  const struct {
    // 0 puts the slot's digit in front of the layer name, 1 leaves it out. An unnamed layer shows
    // its digit in both settings.
    int jny;
    int slot;
    const char* layer_name;
    const char* expected;
  } cases[] = {{0, 0x25, "WALL", "2-5WALL"},
               {1, 0x25, "WALL", "2-WALL"},
               {0, 0x25, "", "2-5"},
               {1, 0x25, "", "2-5"},
               {1, 0x25, "2-5", "2-5"},
               // Regression: a carriage return reached the DXF raw and broke its lines.
               {0, 0x25, "W\rA\x7fL\t", "2-5W_A_L"}};
  for (const auto& n : cases) {
    SCOPED_TRACE(n.expected);
    ProgramSettings.s6JNY = n.jny;
    JwcDrawingSpec d = SmallDrawing();
    d.layer_names[n.slot] = n.layer_name;
    d.points.push_back(Point(0, 0, static_cast<uint8_t>(n.slot)));
    SetCounts(&d);
    ASSERT_EQ(Read(d.Build()), 0);
    // Slot 0x25 comes before the extra layer on 0xFF, so its name is in the first record. In the
    // last case the control characters inside the name become "_" and the one at its end
    // disappears.
    EXPECT_EQ(std::string(ReadCentral().layers[0].name), n.expected);
  }
}

TEST_F(JwcReaderTest, ScaleDecidesRoundingAndUnitsAcrossThePaper) {
  const struct {
    const char* scale;
    // Without the field the paper is taken as 518 units across, so one unit at scale 5 is about
    // 4.054 and not 3.097.
    int units;  // -1: block 1 ends before field 31
    double x;
  } cases[] = {{"50", 678, 1 * 420.0 / 678 * 50},
               {"5", 678, 1 * 420.0 / 678 * 5},
               {"5", -1, 1 * 420.0 / 518 * 5}};
  for (const auto& r : cases) {
    SCOPED_TRACE(r.scale);
    JwcDrawingSpec d = SmallDrawing(r.scale);
    d.points.push_back(Point(1, 0, 0));
    SetCounts(&d, r.scale, r.units);
    ASSERT_EQ(Read(d.Build()), 0);
    // Follows the reader's limit: above 10 the value is rounded, 30.973 to 30.97, while at 5 it
    // keeps its decimals.
    const double expected = std::atof(r.scale) > 10 ? std::round(r.x * 100) / 100 : r.x;
    EXPECT_DOUBLE_EQ(ReadCentral().entities[0].x1, expected);
  }
}

TEST_F(JwcReaderTest, FloatScaleDrawingsHaveTheirRecordsFurtherOn) {
  JwcDrawingSpec d = SmallDrawing("0.5");
  d.float_scales = true;
  for (double& g : d.group_scales) g = 0.5;
  d.lines.push_back(Line(678, 0, 0, 678, 0));
  SetCounts(&d, "0.5");
  const std::string bytes = d.Build();
  ASSERT_EQ(bytes[22], 'f');
  float x1;
  // Checks the built bytes first: the first line's x must stand right after the longer header, or
  // a pass below would prove nothing about the record position.
  std::memcpy(&x1, bytes.data() + kJwcFloatHeaderSize, 4);
  ASSERT_EQ(x1, 678.0f);
  ASSERT_EQ(Read(bytes), 0);
  const Central c = ReadCentral();
  EXPECT_EQ(c.header.scale, 0.5);
  EXPECT_EQ(c.header.jw_group_scale[7], 0.5);
  ASSERT_EQ(c.entities.size(), 1u);
  // 678 units are the paper's width, so the result is 420 * 0.5.
  EXPECT_DOUBLE_EQ(c.entities[0].x1, 210);
  EXPECT_DOUBLE_EQ(c.entities[0].y2, 210);
}

TEST_F(JwcReaderTest, SymbolFilesPutTheirRecordsOnOneLayer) {
  std::string b(400, '\0');
  std::memcpy(b.data(), "jw_cad(c)sym", 12);
  // Counts as text at offset 200. The 4 matches the length of "TXT" with its terminator, and the
  // last field is the scale, 50.
  const std::string counts = "1,1,1,1,0.000000,0.000000,0.000000,4,50.000000";
  std::memcpy(b.data() + 200, counts.data(), counts.size());
  jwcad_test::Put(&b, b.size(), Line(0, 0, 100, 50, 0, 3, 2));
  jwcad_test::Put(&b, b.size(), Arc(10, 10, 5, 10000, 0, 360, 0, 0));
  jwcad_test::Put(&b, b.size(), Point(7, 8, 0));
  // Only the fixed record goes here; the characters follow after the records.
  jwcad_test::Put(&b, b.size(), Text(1, 2, 11, 2, 4, 0, "").record);
  b += std::string("TXT") + '\0';
  ASSERT_EQ(Read(b), 0);
  const Central c = ReadCentral();
  ASSERT_EQ(c.layers.size(), 1u);
  EXPECT_EQ(std::string(c.layers[0].name), "JW_ZUKEI");
  ASSERT_EQ(c.entities.size(), 4u);
  for (const QxEntityRecord& e : c.entities) EXPECT_EQ(e.layer, 1);
  EXPECT_EQ(c.entities[0].x2, 100);  // millimetres as they stand
  EXPECT_EQ(c.entities[0].linetype, 2);
  // Points come before texts in a symbol file, while a drawing file has them last.
  EXPECT_EQ(c.entities[2].type, kEntPoint);
  EXPECT_EQ(c.entities[3].type, kEntText);
  EXPECT_EQ(c.TextOf(c.entities[3]), "TXT");
  // Comes to 250. The 40 belongs to text type 4 and is a fixed size, as this file carries no text
  // type table.
  EXPECT_DOUBLE_EQ(c.entities[3].y2, 40 * 50 / 10.0 * 1.25);
}

// Regression: a symbol file gave the drawing no paper, and every writer culled its records
// away as lying outside the paper.
TEST_F(JwcReaderTest, SymbolDrawingsKeepTheirRecordsInTheDxf) {
  if (!plat::fs::IsFile(dxf_writer_test::kPython)) GTEST_SKIP() << "no python3 with ezdxf";
  std::string b(400, '\0');
  std::memcpy(b.data(), "jw_cad(c)sym", 12);
  const std::string counts = "2,1,0,0,0.000000,0.000000,0.000000,0,1.000000";
  std::memcpy(b.data() + 200, counts.data(), counts.size());
  // The figure lies around the origin, so a paper that simply began at (0, 0) would cut off part
  // of it.
  jwcad_test::Put(&b, b.size(), Line(-10, -10, 10, 10, 0));
  jwcad_test::Put(&b, b.size(), Line(-10, 10, 10, -10, 0));
  jwcad_test::Put(&b, b.size(), Arc(0, 0, 5, 10000, 0, 360, 0, 0));
  ASSERT_EQ(Read(b), 0);
  EXPECT_GT(QxRecordBuffers.header.paper_width, 0);
  EXPECT_GT(QxRecordBuffers.header.scale, 0);

  const std::string dxf = work_ / "mark.dxf";
  std::snprintf(QxOutputTarget.QxOutputPath, sizeof QxOutputTarget.QxOutputPath, "%s",
                dxf.c_str());
  // The output path and template must be set up before the writer runs.
  OpenDxfTemplateFile();
  ASSERT_EQ(WriteDxfFile(0), 0);
  const dxf_writer_test::Report r = dxf_writer_test::Check(dxf, work_ / "report.txt");
  ASSERT_EQ(r.load_error, "");
  EXPECT_TRUE(r.HasLayer("JW_ZUKEI"));
  ASSERT_EQ(r.OfType("LINE").size(), 2u);
  dxf_writer_test::ExpectNumbers(r.OfType("LINE")[0], {-10, -10, 10, 10}, 1e-6);
  EXPECT_EQ(r.OfType("CIRCLE").size(), 1u);
}

// Regression: numbers that are no numbers went through to every writer (a DXF with "10 nan",
// a PDF page with "nan nan"). A record with a number that is no number or lies beyond
// 1e18 is left out, with a note; the rest of the drawing is read.
TEST_F(JwcReaderTest, RecordsWithNumbersThatAreNoNumbersOrFarOutAreLeftOut) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float huge = 3e38f;  // times the unit and the scale beyond 1e18
  const struct {
    const char* what;
    std::function<void(JwcDrawingSpec*)> damage;
  } cases[] = {
      {"line with a NaN", [&](JwcDrawingSpec* d) { d->lines.push_back(Line(nan, 0, 1, 1, 0)); }},
      {"arc of infinite radius",
       [&](JwcDrawingSpec* d) { d->arcs.push_back(Arc(0, 0, inf, 10000, 0, 360, 0, 0)); }},
      {"arc far out",
       [&](JwcDrawingSpec* d) { d->arcs.push_back(Arc(huge, 0, 1, 5000, 0, 90, 0, 0)); }},
      {"text placed at no number",
       [&](JwcDrawingSpec* d) { d->texts.push_back(Text(nan, 0, 1, 0, 1, 0, "T")); }},
      {"point with a NaN", [&](JwcDrawingSpec* d) { d->points.push_back(Point(1, nan, 0)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears earlier notes, so the one found below belongs to this case.
    ResetMessageLog();
    JwcDrawingSpec d = SmallDrawing();
    // The sound line shows that only the damaged record is lost.
    d.lines.push_back(Line(1, 2, 3, 4, 0));
    c.damage(&d);
    SetCounts(&d);
    ASSERT_EQ(Read(d.Build()), 0);
    // Leaving records out is reported as a note in the log, not as an error box.
    EXPECT_TRUE(Shown().empty());
    const Central central = ReadCentral();
    ASSERT_EQ(central.entities.size(), 1u);
    EXPECT_EQ(central.entities[0].type, kEntLine);
    EXPECT_NE(
        QxMessages.MessageLog.find(Sj("1 個の図形は数値が数でないか±1e18を超えるため省きました")),
        std::string::npos)
        << QxMessages.MessageLog;
  }
}

// A damaged float group scale is no scale (0), never a NaN in the header that the JWW and
// JWC writers would write out again.
TEST_F(JwcReaderTest, GroupScalesThatAreNoNumbersAreNoScale) {
  JwcDrawingSpec d = SmallDrawing();
  d.float_scales = true;
  for (double& g : d.group_scales) g = 100;
  // A NaN and a finite but absurd value are both read as 0, and the neighbouring group keeps its
  // 100.
  d.group_scales[3] = std::numeric_limits<double>::quiet_NaN();
  d.group_scales[4] = 1e30;
  d.lines.push_back(Line(1, 2, 3, 4, 0));
  SetCounts(&d);
  ASSERT_EQ(Read(d.Build()), 0);
  const QxDrawingHeader h = ReadCentral().header;
  EXPECT_EQ(h.jw_group_scale[3], 0);
  EXPECT_EQ(h.jw_group_scale[4], 0);
  EXPECT_EQ(h.jw_group_scale[5], 100);
}

// Damaged files are refused with the reader's message; the previous drawing stays.
TEST_F(JwcReaderTest, DamagedFilesAreRefusedAndKeepThePreviousDrawing) {
  JwcDrawingSpec good = SmallDrawing();
  good.lines.push_back(Line(1, 2, 3, 4, 0));
  good.texts.push_back(Text(0, 0, 1, 0, 1, 0, "AB"));
  SetCounts(&good);
  ASSERT_EQ(Read(good.Build()), 0);
  // Both copies are taken after the good read; each refused file below must leave them matching
  // byte for byte.
  const std::string central = CentralBytes();
  const QxDrawingHeader header = QxRecordBuffers.header;

  const std::string bytes = good.Build();
  JwcDrawingSpec outside = good;
  outside.keep_pointers = true;
  // "AB" with its terminator fills offsets 0 to 2, so 3 is the first one outside the text area.
  outside.texts[0].record.pointer = uint32_t{0x1234} << 16 | 3;
  JwcDrawingSpec unterminated = good;
  const std::string area_end = "0,0,0";
  // The area ends at offset 2, just before the zero that closes "AB".
  unterminated.block3 = "1234:0000,1234:0002," + area_end;
  JwcDrawingSpec backwards = good;
  backwards.block3 = "1234:0010,1234:0002," + area_end;
  JwcDrawingSpec too_many = good;
  too_many.block1 = jwcad_test::Block1Text(1000, 0, 1, 0, "100", 0, 3);
  JwcDrawingSpec negative = good;
  negative.block1 = jwcad_test::Block1Text(-1, 0, 1, 0, "100", 0, 3);
  JwcDrawingSpec no_scale = good;
  no_scale.block1 = jwcad_test::Block1Text(1, 0, 1, 0, "0", 0, 3);
  // The group scales must be 0 as well, since a drawing scale of 0 alone would be replaced by the
  // current group's.
  for (double& g : no_scale.group_scales) g = 0;
  JwcDrawingSpec absurd_scale = good;
  // Finite and positive, so it passes the first scale test and is stopped by the upper limit.
  absurd_scale.block1 = jwcad_test::Block1Text(1, 0, 1, 0, "1e300", 0, 3);
  JwcDrawingSpec nan_group_scale = good;
  nan_group_scale.float_scales = true;
  nan_group_scale.block1 = jwcad_test::Block1Text(1, 0, 1, 0, "0", 0, 3);
  for (double& g : nan_group_scale.group_scales) g = std::numeric_limits<double>::quiet_NaN();

  const struct {
    const char* what;
    std::string bytes;
    const char* message;  // part of the box's text
  } cases[] = {
      {"shorter than the header", bytes.substr(0, 2000), "file shorter than the JWC header"},
      {"cut in the records", bytes.substr(0, kJwcHeaderSize + 10), "beyond the end of the file"},
      {"without its name table", bytes.substr(0, bytes.size() - 1), "name table beyond"},
      {"counts beyond the file", too_many.Build(), "line records beyond the end of the file"},
      {"a negative count", negative.Build(), "negative count of line records"},
      {"a pointer outside the text area", outside.Build(), "text pointer outside the text area"},
      {"a text without its end", unterminated.Build(), "text without its end"},
      {"a text area that ends before it starts", backwards.Build(), "text area ends before"},
      {"no usable scale", no_scale.Build(), "drawing scale is not a positive number"},
      {"a scale far out", absurd_scale.Build(), "drawing scale beyond 1:10000000"},
      {"group scales that are no numbers", nan_group_scale.Build(),
       "drawing scale is not a positive number"},
      {"no JWC file", "jw_cad(c)dat" + std::string(3000, ' '), "ＪＷ_ＣＡＤのファイルではない"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Forgets the boxes of the case before, so that exactly one is expected below.
    plat::testing::Ui().Reset();
    EXPECT_EQ(Read(c.bytes), -1);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].find(c.message), std::string::npos) << Shown()[0];
    EXPECT_EQ(CentralBytes(), central);
    // The scale cases matter most here: they are refused after the header has been overwritten, so
    // they pass only if it is put back.
    EXPECT_EQ(std::memcmp(&QxRecordBuffers.header, &header, sizeof header), 0);
  }

  plat::testing::Ui().Reset();
  const std::string missing = work_ / "missing.jwc";
  EXPECT_EQ(ReadJwcFile(missing.c_str()), -1);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], "ファイルを開けない" + missing + "(read)");
  EXPECT_EQ(CentralBytes(), central);
}

}  // namespace
