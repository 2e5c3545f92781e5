#include "jwcad/jwc_writer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "dxf/reader_state.h"
#include "jwcad/jwc_format.h"
#include "jwcad/jwc_parse.h"
#include "jwcad/jwc_reference_header.h"
#include "jwcad/layer_map.h"
#include "jwcad/test_support.h"
#include "store/output_target.h"
#include "store/temp_files.h"
#include "store/transforms.h"
#include "view/view_test_support.h"

namespace {

using jwcad_test::Sj;
using store_test::Entity;

template <typename T>
T At(const std::string& bytes, size_t offset) {
  T v;
  std::memcpy(&v, bytes.data() + offset, sizeof v);
  return v;
}

std::string TextOfBlock(const std::string& bytes, size_t at) {
  return std::string(bytes.data() + at, strnlen(bytes.data() + at, 200));
}

QxLayerRecord UsedLayer(const char* name_cp932, int colour = 7) {
  QxLayerRecord l = store_test::Layer(name_cp932);
  l.use_count = 1;
  l.colour = colour;
  return l;
}

QxEntityRecord Arc(double cx, double cy, double r, double ratio, double start, double end,
                   double tilt, int16_t layer) {
  QxEntityRecord e = store_test::Entity(kEntCircle, cx, cy, ratio, 1);
  e.radius = r;
  e.start_angle = start;
  e.end_angle = end;
  e.angle = tilt;
  e.layer = layer;
  e.colour = 7;
  return e;
}

// A drawing with one line on one layer "A" in a window of the given size.
view_test::WalkDrawing OneLine(double scale, double width, double height, double x1, double y1,
                               double x2, double y2) {
  view_test::WalkDrawing d;
  d.scale = scale;
  d.ext_max_x = width;
  d.ext_max_y = height;
  d.layers = {UsedLayer("A")};
  QxEntityRecord e = store_test::Entity(kEntLine, x1, y1, x2, y2);
  e.layer = 1;
  d.entities = {e};
  return d;
}

class JwcWriterTest : public view_test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    ResetJwLayerMap();
    ResetJwcWriter();
    ResetJwcReference();
    TakeJwcReferenceHeader(MakeDefaultJwcReferenceHeader());
    ASSERT_EQ(SaveJwcReferenceHeader(), 0);
    output_ = work_ / "out.jwc";
    std::snprintf(QxOutputTarget.QxOutputPath, kMaxPath, "%s", output_.c_str());
  }

  std::string output_;
};

TEST_F(JwcWriterTest, WritesTheFieldsOfASmallDrawing) {
  view_test::WalkDrawing d;
  d.scale = 100;
  d.ext_max_x = 37800;
  d.ext_max_y = 26730;
  d.layers = {UsedLayer(Sj("1図面-0枠").c_str()), UsedLayer(Sj("1図面-2本体").c_str(), 3),
              UsedLayer("0")};
  QxEntityRecord red = store_test::Entity(kEntLine, 100, 200, 3000, 4000);
  red.colour = 1;  // red: pen 8, written as 5
  red.layer = 1;
  red.linetype = 2;
  QxEntityRecord by_layer = store_test::Entity(kEntLine, 0, 0, 678, 0);
  by_layer.colour = 256;  // the layer's green: pen 3
  by_layer.layer = 2;
  by_layer.linetype = 0;  // the layer's line type
  QxEntityRecord aux = store_test::Entity(kEntLine, 0, 0, 1, 1);
  aux.jw_pen = 9;  // its own pen 9, written as 2
  aux.colour = 1;
  aux.layer = 1;
  aux.linetype = 1;
  QxEntityRecord point = store_test::Entity(kEntPoint, 6780, 4200);
  point.jw_pen = 7;  // written as 3
  point.layer = 2;
  d.entities = {red,
                by_layer,
                aux,
                Arc(5000, 5000, 500, 1, 350, 10, 0, 3),
                Arc(6000, 5000, 500, 1, 0, 0, 0, 3),
                Arc(7000, 5000, 500, 0.5, 0, 90, 30, 3),
                point};
  ASSERT_EQ(d.Write(), 0);

  ASSERT_EQ(WriteJwc(0), 0) << (Shown().empty() ? "" : Shown()[0]);
  EXPECT_TRUE(Shown().empty()) << Shown()[0];
  const std::string b = plat::testing::ReadFileOrEmpty(output_);
  const double u = 100.0 * 420 / 678;

  // Block 0: the signature without 'f', the scale and paper as memo line 2.
  EXPECT_EQ(b.substr(0, 40), "jw_cad(c)data.......a...m...............");
  EXPECT_EQ(std::string(b.data() + 72), "A3 S=1/100");
  EXPECT_EQ(b.substr(104, 95), std::string(95, ' '));
  EXPECT_EQ(b[199], '\n');
  // Block 1: counts, the constants, scale, paper, the reference values, 678 units.
  EXPECT_EQ(TextOfBlock(b, 200), "3,3,0,1,0,3,3,2,2,100,0,3,2,1,0,0,5,10,0,0,2,3,4,5,6,0,0,0,0,0,678,0");
  EXPECT_EQ(b[399], '\n');
  EXPECT_EQ(TextOfBlock(b, 600).substr(0, 20), "2000:0000,2000:0000,");
  EXPECT_NE(TextOfBlock(b, 600).find(",114,5"), std::string::npos) << TextOfBlock(b, 600);
  // Group scales: the drawing scale as int16.
  for (int g = 0; g < 16; ++g) EXPECT_EQ(At<int16_t>(b, kJwcGroupScalesAt + 2 * g), 100);

  size_t at = kJwcHeaderSize;
  const auto line = At<JwcLineRecord>(b, at);
  EXPECT_FLOAT_EQ(line.x1, static_cast<float>(100 / u));
  EXPECT_FLOAT_EQ(line.y2, static_cast<float>(4000 / u));
  EXPECT_EQ(line.pen, 5);
  EXPECT_EQ(line.linetype, 2);
  EXPECT_EQ(line.slot, 0x10);
  const auto green = At<JwcLineRecord>(b, at + 22);
  EXPECT_EQ(green.pen, 3);
  EXPECT_EQ(green.linetype, 1);
  EXPECT_EQ(green.slot, 0x12);
  EXPECT_FLOAT_EQ(green.x2, 678 / static_cast<float>(u));
  EXPECT_EQ(At<JwcLineRecord>(b, at + 44).pen, 2);
  at += 3 * 22;

  // The records are packed: their wider members are compared as copies (+), never bound
  // by reference, since they may lie misaligned.
  const auto arc = At<JwcArcRecord>(b, at);
  EXPECT_EQ(+arc.start, 350 * 65536);
  EXPECT_EQ(+arc.end, 370 * 65536);
  EXPECT_EQ(+arc.flatness, 10000);
  EXPECT_EQ(arc.slot, 0xFF);
  EXPECT_EQ(arc.pen, 2);
  EXPECT_FLOAT_EQ(arc.radius, static_cast<float>(500 / u));
  const auto circle = At<JwcArcRecord>(b, at + 32);
  EXPECT_EQ(+circle.start, 0);
  EXPECT_EQ(+circle.end, 360 * 65536);
  const auto ellipse = At<JwcArcRecord>(b, at + 64);
  EXPECT_EQ(+ellipse.flatness, 5000);
  EXPECT_EQ(+ellipse.tilt, 30 * 65536);
  EXPECT_EQ(+ellipse.start, 0);
  EXPECT_EQ(+ellipse.end, 90 * 65536);
  at += 3 * 32;

  const auto p = At<JwcPointRecord>(b, at);  // no texts, no text characters
  EXPECT_FLOAT_EQ(p.x, static_cast<float>(6780 / u));
  EXPECT_EQ(p.pen, 3);
  EXPECT_EQ(p.slot, 0x12);
  at += 12;

  // The name table: taken-back names, the fixed name "0" on the highest slot.
  ASSERT_EQ(b.size(), at + kJwcNameTableSize);
  EXPECT_EQ(std::string(b.data() + at + 8 * 0x10, 8).c_str(), Sj("枠"));
  EXPECT_EQ(std::string(b.data() + at + 8 * 0x12, 8).c_str(), Sj("本体"));
  EXPECT_EQ(std::string(b.data() + at + 8 * 0xFF, 8).c_str(), std::string("0"));
  EXPECT_EQ(std::string(b.data() + at + 2048 + 16 * 1, 16).c_str(), Sj("図面"));

  // Layer states: groups 1 and F shown and editable, the others not.
  const size_t states = kJwcHeaderSize - kJwcLayerStatesSize;
  EXPECT_EQ(b[states + kJwcGroupEditableAt + 1], 1);
  EXPECT_EQ(b[states + kJwcGroupShownAt + 0xF], 1);
  EXPECT_EQ(b[states + kJwcGroupShownAt + 2], 0);
  EXPECT_EQ(b[states + kJwcLayerShownAt + 0x12], 1);

  // The reader takes it back: the same records at the same places.
  JwcFileContents c;
  JwcFault fault;
  ASSERT_TRUE(ParseJwcFile(b, &c, &fault)) << fault.what;
  EXPECT_EQ(c.lines.size(), 3u);
  EXPECT_EQ(c.arcs.size(), 3u);
  EXPECT_EQ(c.points.size(), 1u);
}

TEST_F(JwcWriterTest, EnlargementsUseFloatGroupScales) {
  ASSERT_EQ(OneLine(0.5, 200, 100, 0, 0, 210, 0).Write(), 0);
  ASSERT_EQ(WriteJwc(0), 0);
  const std::string b = plat::testing::ReadFileOrEmpty(output_);
  EXPECT_EQ(b.substr(0, 40), "jw_cad(c)data.......a.f.m...............");
  EXPECT_EQ(std::string(b.data() + 72), "A3 S=2/1");
  EXPECT_EQ(At<float>(b, kJwcGroupScalesAt + 4 * 15), 0.5f);
  EXPECT_EQ(TextOfBlock(b, 200).substr(0, 24), "1,0,0,0,0,3,3,2,2,0.5,0,");
  EXPECT_FLOAT_EQ(At<JwcLineRecord>(b, kJwcFloatHeaderSize).x2, 678.0f);
}

TEST_F(JwcWriterTest, TextTypesComeFromTheDrawingsTextHeights) {
  const struct {
    const char* what;
    std::vector<int> heights;  // 0.1 mm on paper
    std::vector<int> types;    // heights of text types 1-10 afterwards
  } cases[] = {
      {"two heights among the reference sizes",
       {25, 50, 25},
       {25, 30, 40, 50, 50, 60, 70, 80, 90, 100}},
      {"twelve heights are grouped by three",
       {11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33},
       {9, 12, 15, 18, 21, 24, 27, 30, 33, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(LoadJwcReferenceHeader(), 0);
    view_test::WalkDrawing d;
    d.scale = 100;
    d.layers = {UsedLayer("A")};
    for (int v : c.heights) {
      QxEntityRecord t = store_test::Entity(kEntText, 0, 0, 1, v * 100 / 10.0);
      t.text_len = 1;
      t.layer = 1;
      d.entities.push_back(t);
    }
    ASSERT_EQ(d.Write(), 0);
    QxJwcWriter.scale = 100;
    make_str();
    for (int k = 1; k <= 10; ++k) {
      EXPECT_EQ(ProgramSettings.JwTextTypeTable[kJwTextHeight][k], c.types[k - 1]) << k;
      EXPECT_EQ(ProgramSettings.JwTextTypeTable[kJwTextWidth][k], c.types[k - 1]) << k;
    }
  }
}

TEST_F(JwcWriterTest, NamesAreCutToTheirFieldsOnCharacterBoundaries) {
  const struct {
    const char* name;
    std::string field;  // CP932, 8 bytes
  } cases[] = {
      {"漢字名前X", Sj("漢字名前")},
      {"ABCDEFG漢", "ABCDEFG "},
      {"ABCDEFンX", Sj("ABCDEFン")},  // ン's second byte could begin a character
      {"ABC", std::string("ABC") + std::string(5, '\0')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::snprintf(QxJwLayerMap.JwLayerNameTable[7], kJwNameTableField, "%s", Sj(c.name).c_str());
    const std::string path = work_ / "names.tmp";
    QxJwcWriter.files[kJwcNameFile] = plat::fs::File::Open(path, "wb");
    ASSERT_TRUE(WriteJwcLayerNames());
    QxJwcWriter.files[kJwcNameFile].Close();
    const std::string b = plat::testing::ReadFileOrEmpty(path);
    ASSERT_EQ(b.size(), kJwcNameTableSize);
    EXPECT_EQ(b.substr(8 * 7, 8), c.field);
  }
}

// A DXF drawing written before it was ever drawn: the refit its first walk makes moves it
// again, and that move was made inside the write, after the placement had been taken back,
// so the file held the drawing moved and the drawing stayed moved by the placement after.
TEST_F(JwcWriterTest, ADrawingRefitDuringTheWriteIsWrittenInItsOwnCoordinates) {
  // Own coordinates (10, 10)-(110, 60), placed at (+5, +5) on reading.
  ASSERT_EQ(OneLine(1, 420, 297, 15, 15, 115, 65).Write(), 0);
  QxRecordBuffers.header.place_dx = 5;
  QxRecordBuffers.header.place_dy = 5;
  HedRewrite();
  QxDxfReader.QxDxfJustRead = 1;
  ProgramSettings.s6ZOA = 1;
  QxDrawingMode.QxFitPending = 1;

  ASSERT_EQ(WriteJwc(0), 0) << (Shown().empty() ? "" : Shown()[0]);
  const std::string b = plat::testing::ReadFileOrEmpty(output_);
  const std::string block1 = TextOfBlock(b, 200);
  std::vector<std::string> fields;
  for (size_t at = 0, comma; at < block1.size(); at = comma + 1) {
    comma = block1.find(',', at);
    if (comma == std::string::npos) comma = block1.size();
    fields.push_back(block1.substr(at, comma - at));
  }
  ASSERT_GE(fields.size(), 12u) << block1;
  const double scale = std::stod(fields[9]);
  const double u = scale * JwcPaperOfCode(std::stoi(fields[11])).width / 678;
  const size_t at = b[22] == 'f' ? kJwcFloatHeaderSize : kJwcHeaderSize;
  const auto line = At<JwcLineRecord>(b, at);
  EXPECT_NEAR(line.x1 * u, 10, 1e-3);
  EXPECT_NEAR(line.y1 * u, 10, 1e-3);
  EXPECT_NEAR(line.x2 * u, 110, 1e-3);

  // Afterwards the drawing lies where the refit put it, and its placement says so.
  const QxEntityRecord after = store_test::ReadBack<QxEntityRecord>(QxSection::kEnt, 0);
  DrawingFile file;
  QxDrawingHeader h;
  ASSERT_EQ(file.Open(DrawingFilePath(), "rb", &h), DrawingFile::kOk);
  EXPECT_NEAR(after.x1 - h.place_dx, 10, 1e-9);
  EXPECT_NEAR(after.y1 - h.place_dy, 10, 1e-9);
}

// A DXF drawing is moved onto the paper when it is read, and its header keeps the move as
// the placement; the JWC file holds the drawing's own coordinates. Written with the
// placement taken back as the records are read, the file must be the one written after a
// move of the whole central file by minus the placement (ENT records, paper-space ones by
// the move over the scale, the dimension groups named by ENT; block contents and groups
// that no ENT dimension names stay), and the central file must stay as it was but for
// the mark the walk puts on an insert whose dimension is drawn at a scale.
TEST_F(JwcWriterTest, ThePlacementIsTakenBackAsTheRecordsAreRead) {
  const double place_dx = 37.345678901234567;
  const double place_dy = -19.876543210987654;
  view_test::WalkDrawing d;
  d.scale = 50;
  d.ext_max_x = 420 * 50;
  d.ext_max_y = 297 * 50;
  d.layers = {UsedLayer("A")};
  auto on_a = [](QxEntityRecord e) {
    e.layer = 1;
    e.colour = 7;
    e.linetype = 1;
    return e;
  };
  auto in_paper_space = [](QxEntityRecord e) {
    e.paper_space = 1;
    return e;
  };
  // Jw_cad dimensions: the head in ENT and in DIM, its parts behind it in DIM.
  auto dimension = [](double x, double y, int32_t group_start, int32_t group_count) {
    QxDimRecord head = {};
    head.type = kEntDim;
    head.dim_x1 = x, head.dim_y1 = y, head.dim_x2 = x + 1000.0625, head.dim_y2 = y;
    head.ext_x1 = x, head.ext_y1 = y - 300.5, head.ext_x2 = x + 1000.0625, head.ext_y2 = y;
    head.text_x = x + 400.3, head.text_y = y + 50.7;
    head.text_height = 250;
    head.layer = 1;
    head.colour = 3;
    head.group_start = group_start;
    head.group_count = group_count;
    QxEntityRecord e;
    std::memcpy(&e, &head, sizeof e);
    return e;
  };
  const QxEntityRecord model_dimension = dimension(2345.678901, 8765.4321, 0, 3);
  const QxEntityRecord paper_dimension = in_paper_space(dimension(123.4567, 54.321, 3, 2));
  const QxEntityRecord block_dimension = dimension(10.25, 20.5, 5, 2);
  d.dims = store_test::Bytes(std::vector<QxEntityRecord>{
      model_dimension, on_a(Entity(kEntLine, 2345.678901, 8465.1, 2345.678901, 8765.4321)),
      on_a(Entity(kEntPoint, 3345.741401, 8765.4321)),
      paper_dimension, on_a(Entity(kEntLine, 123.4567, 20.125, 123.4567, 54.321)),
      block_dimension, on_a(Entity(kEntLine, 10.25, 0.75, 10.25, 20.5))});
  d.dim_count = 3;
  // Block 1 holds a line, block 2 a dimension, drawn at a scale by its insert.
  d.blocks = {store_test::Block("B", 0, 1), store_test::Block("S", 1, 1)};
  d.contents = {on_a(Entity(kEntLine, 0.5, 0.25, 100.125, 50.75)), block_dimension};
  QxEntityRecord insert = on_a(Entity(kEntBlock, 9000.321, 3000.654, 1, 1));
  insert.block = 1;
  QxEntityRecord scaled_insert = on_a(Entity(kEntBlock, 12000.987, 5000.123, 2, 2));
  scaled_insert.block = 2;
  QxEntityRecord text = on_a(Entity(kEntText, 3000.777, 4000.333, 1, 250));
  text.text_offset = 0;
  text.text_len = 2;
  d.pool = "AB";
  const std::string picture_path = work_ / "missing.jpg";
  QxEntityRecord picture = on_a(Entity(kEntJpeg, 6000.5, 7000.25, 0, 5));
  picture.x3 = picture.y3 = 1000;
  picture.text_offset = 2;
  picture.text_len = static_cast<int16_t>(picture_path.size());
  d.pool += picture_path;
  d.text_count = 2;
  d.entities = {on_a(Entity(kEntLine, 1000.123456789, 2000.987654321, 5000.5555, 7000.3333)),
                in_paper_space(on_a(Entity(kEntLine, 10.1234567, 20.7654321, 300.111, 200.999))),
                in_paper_space(on_a(Entity(kEntPoint, 35.35353535, 45.4545454545))),
                Arc(8000.4321, 6000.1234, 750.5, 1, 10, 200, 0, 1),
                on_a(Entity(kEntPoint, 4321.123, 1234.321)),
                text,
                model_dimension,
                paper_dimension,
                insert,
                scaled_insert,
                picture};
  const int64_t scaled_insert_index = 9;
  auto write_placed_drawing = [&] {
    ASSERT_EQ(d.Write(), 0);
    QxRecordBuffers.header.place_dx = place_dx;
    QxRecordBuffers.header.place_dy = place_dy;
    HedRewrite();
  };
  auto write_jwc = [&] {
    plat::testing::Ui().Reset();
    EXPECT_EQ(WriteJwc(0), 0) << (Shown().empty() ? "" : Shown()[0]);
    return plat::testing::ReadFileOrEmpty(output_);
  };

  // The placement taken back as the records are read.
  write_placed_drawing();
  const std::string central = CentralBytes();
  const std::string placed_back = write_jwc();

  // The central file is the same but for the insert's mark.
  std::string marked = central;
  {
    DrawingFile f;
    QxDrawingHeader h;
    ASSERT_EQ(f.Open(DrawingFilePath(), "rb", &h), DrawingFile::kOk);
    const int64_t at = f.RecordOffset(QxSection::kEnt, scaled_insert_index);
    ASSERT_GT(at, 0);
    const int16_t mark = 1;
    std::memcpy(marked.data() + at + offsetof(QxEntityRecord, text_kind), &mark, sizeof mark);
  }
  EXPECT_TRUE(CentralBytes().substr(kHeaderSize) == marked.substr(kHeaderSize))
      << "the write changed the central file";

  // The write as it was made before: the whole central file moved by minus the placement,
  // then written with no placement left.
  write_placed_drawing();
  ASSERT_EQ(MoveCentralFile(0, -place_dx, -place_dy), 0);
  QxRecordBuffers.header.place_dx = QxRecordBuffers.header.place_dy = 0;
  HedRewrite();
  const std::string moved_first = write_jwc();
  EXPECT_TRUE(placed_back == moved_first) << "the JWC files differ";

  // Every kind was written, and the placement changed them: as read, the records give
  // another file.
  JwcFileContents c;
  JwcFault fault;
  ASSERT_TRUE(ParseJwcFile(placed_back, &c, &fault)) << fault.what;
  EXPECT_GE(c.lines.size(), 6u);
  EXPECT_EQ(c.arcs.size(), 1u);
  EXPECT_GE(c.points.size(), 2u);
  EXPECT_GE(c.texts.size(), 1u);
  write_placed_drawing();
  QxRecordBuffers.header.place_dx = QxRecordBuffers.header.place_dy = 0;
  HedRewrite();
  EXPECT_FALSE(write_jwc() == placed_back);
}

// Regression: a write that failed after the output shift left the drawing shifted, and an
// output that could not be created was reported as written.
TEST_F(JwcWriterTest, AFailedWriteKeepsTheDrawingAndTheOutput) {
  ASSERT_EQ(OneLine(100, 37800, 26730, 1000, 1000, 2000, 2000).Write(), 0);
  QxRecordBuffers.header.place_dx = 50;
  HedRewrite();

  // A work file that cannot be created: the write stops and the shift is undone; one
  // message names the output and the reason.
  ASSERT_TRUE(plat::fs::MakeFolder(work_ / "$J_ARC$.TMP"));
  EXPECT_EQ(WriteJwc(1), -1);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], std::string(QxOutputTarget.QxOutputPath) +
                            "\nを保存できませんでした。\n作業フォルダ " + work_.path() +
                            " に書き込めません: 通常のファイルではありません。");
  EXPECT_EQ(store_test::ReadBack<QxEntityRecord>(QxSection::kEnt, 0).x1, 1000)
      << "the shift was not undone";
  ASSERT_TRUE(plat::fs::RemoveFolder(work_ / "$J_ARC$.TMP"));

  // An output that cannot be created is reported, not announced as saved.
  plat::testing::Ui().Reset();
  std::snprintf(QxOutputTarget.QxOutputPath, kMaxPath, "%s", (work_ / "no/such/out.jwc").c_str());
  EXPECT_EQ(WriteJwc(1), -1);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], work_ / "no/such/out.jwc" +
                            "\nを保存できませんでした。\n保存先のフォルダがありません。");
  EXPECT_EQ(store_test::ReadBack<QxEntityRecord>(QxSection::kEnt, 0).x1, 1000);

  // Texts beyond what the text area's "%04X:%04X" pointers can describe: the write is
  // refused with a message and the file that was there stays.
  view_test::WalkDrawing texts = OneLine(100, 37800, 26730, 1000, 1000, 2000, 2000);
  const std::string text(200, 'A');
  for (int i = 0; i < 327; ++i) {  // 327 x 201 bytes: 65 727
    QxEntityRecord t = store_test::Entity(kEntText, 1000, 1000 + 100 * i, 1, 250);
    t.text_offset = static_cast<int32_t>(texts.pool.size());
    t.text_len = 200;
    t.layer = 1;
    t.colour = 7;
    texts.pool += text;
    texts.entities.push_back(t);
  }
  texts.text_count = 327;
  ASSERT_EQ(texts.Write(), 0);
  plat::testing::Ui().Reset();
  ASSERT_TRUE(plat::testing::WriteFile(output_, "previous"));
  std::snprintf(QxOutputTarget.QxOutputPath, kMaxPath, "%s", output_.c_str());
  EXPECT_EQ(WriteJwc(1), -1);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_NE(Shown()[0].find("65535バイトを超える"), std::string::npos) << Shown()[0];
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(output_), "previous");

  texts.entities.resize(1 + 326);  // the line and 65 526 bytes of text: written
  texts.pool.resize(326 * 200);
  texts.text_count = 326;
  ASSERT_EQ(texts.Write(), 0);
  plat::testing::Ui().Reset();
  EXPECT_EQ(WriteJwc(0), 0) << (Shown().empty() ? "" : Shown()[0]);
  const std::string b = plat::testing::ReadFileOrEmpty(output_);
  EXPECT_EQ(QxJwcWriter.texts, 326);
  EXPECT_EQ(TextOfBlock(b, 600).substr(0, 20), "2000:0000,2000:FFF6,");
}

}  // namespace
