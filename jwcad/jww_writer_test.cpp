#include "jwcad/jww_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cmath>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include "core/settings.h"
#include "dxf/reader_state.h"
#include "jwcad/jww_reader.h"
#include "jwcad/jww_reader_state.h"
#include "jwcad/jww_reader_test_support.h"
#include "jwcad/jww_templates.h"
#include "jwcad/layer_map.h"
#include "settings/output/output_option_record.h"
#include "store/jw_read_options.h"
#include "store/jww_colour_flag.h"
#include "store/output_target.h"
#include "store/store_state.h"
#include "view/view_test_support.h"

namespace {

using jwcad_test::Central;
using jwcad_test::Sj;

template <typename T>
T At(const std::string& bytes, size_t offset) {
  T v{};
  if (offset + sizeof v <= bytes.size()) std::memcpy(&v, bytes.data() + offset, sizeof v);
  return v;
}

QxLayerRecord UsedLayer(const char* name_cp932, int colour, int linetype = 1) {
  QxLayerRecord l = store_test::Layer(name_cp932);
  l.use_count = 1;
  l.colour = colour;
  l.linetype = static_cast<int16_t>(linetype);
  return l;
}

QxEntityRecord OnLayer(QxEntityRecord e, int16_t layer, int colour = 256) {
  e.layer = layer;
  e.colour = colour;
  e.linetype = 1;
  return e;
}

// The files of a folder but the class work files ("$J_...") and the central file's own.
std::vector<std::string> FilesBesideTheWorkFiles(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name[0] != '$' && e.is_regular_file()) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

class JwwWriterTest : public view_test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    ResetJwLayerMap();
    ResetJwwWriter();
    ResetJwwReaderState();
    ResetJwReadOptions();
    ResetJwwColourState();
    ProgramSettings.s7WEK = 4;
    ProgramSettings.s7SHN = 0;  // solids as solids
    for (int choice = 0; choice < 5; ++choice) {
      ASSERT_TRUE(plat::testing::WriteFile(
          program_ / JwwTemplateFileName(choice),
          MakeJwwHeaderTemplate(JwwVersionOfChoice(choice), choice == 4)));
    }
    ASSERT_TRUE(plat::testing::WriteFile(program_ / kJwwDimensionTailFile, MakeJwwDimensionTail()));
    SetOutput(work_ / "out.jww");
  }

  void SetOutput(const std::string& path) {
    output_ = path;
    std::snprintf(QxOutputTarget.QxOutputPath, kMaxPath, "%s", output_.c_str());
  }

  // A drawing of A3 at 1:100 with texts in the pool.
  view_test::WalkDrawing Drawing() {
    view_test::WalkDrawing d;
    d.scale = 100;
    d.ext_max_x = 42000;
    d.ext_max_y = 29700;
    return d;
  }
  void AddText(view_test::WalkDrawing* d, double x, double y, double height,
               const std::string& text, int16_t layer) {
    QxEntityRecord e = OnLayer(store_test::Entity(kEntText, x, y, 0, height), layer);
    e.text_offset = static_cast<int32_t>(d->pool.size());
    e.text_len = static_cast<int16_t>(text.size());
    e.width_factor = 1;
    d->pool += text;
    ++d->text_count;
    d->entities.push_back(e);
  }

  // Writes with `choice` and reads the file back into the central file.
  void WriteAndReadBack(int choice, Central* c) {
    QxJwOutputOptions.JwwVersion = static_cast<uint8_t>(choice);
    ASSERT_EQ(SaveAsJww(0), 0) << (Shown().empty() ? "" : Shown()[0]);
    ASSERT_EQ(set_jww(output_.c_str()), 0) << (Shown().empty() ? "" : Shown()[0]);
    Load(c);
  }
  void Load(Central* c) {
    ASSERT_EQ(c->file.Open(DrawingFilePath(), "rb", &c->header), DrawingFile::kOk);
    c->layers.resize(static_cast<size_t>(c->file.records(QxSection::kLay)));
    for (size_t i = 0; i < c->layers.size(); ++i) {
      ASSERT_EQ(c->file.Read(QxSection::kLay, static_cast<int64_t>(i), &c->layers[i]), 0);
    }
    c->entities.resize(static_cast<size_t>(c->file.records(QxSection::kEnt)));
    for (size_t i = 0; i < c->entities.size(); ++i) {
      ASSERT_EQ(c->file.Read(QxSection::kEnt, static_cast<int64_t>(i), &c->entities[i]), 0);
    }
  }

  std::string output_;
};

// The header up to the template, as the writer lays it out.
size_t TemplateStart(const std::string& b) {
  size_t at = 12;
  at += 1 + static_cast<uint8_t>(b[at]);  // the memo (short form)
  at += 4 + 4 + 16 * 148 + 84 + 3 * 8 + 2 * 4 + 5 * 8;
  for (int k = 0; k < 256 + 16; ++k) at += 1 + static_cast<uint8_t>(b[at]);
  return at;
}

TEST_F(JwwWriterTest, TheBytesOfASmallDrawingFollowTheFormat) {
  view_test::WalkDrawing d = Drawing();
  d.layers = {UsedLayer("A", 1)};
  d.entities = {OnLayer(store_test::Entity(kEntLine, 1000, 2000, 5000, 2000), 1)};
  AddText(&d, 3000, 3000, 500, "AB", 1);
  QxEntityRecord arc = OnLayer(store_test::Entity(kEntCircle, 20000, 15000, 1, 0), 1);
  arc.radius = 1000;
  arc.start_angle = 0;
  arc.end_angle = 90;
  d.entities.push_back(arc);
  d.entities.push_back(OnLayer(store_test::Entity(kEntLine, 0, 0, 100, 100), 1));
  arc.x1 = 30000;
  d.entities.push_back(arc);
  AddText(&d, 6000, 3000, 500, "CD", 1);
  ASSERT_EQ(d.Write(), 0);
  QxJwOutputOptions.JwwVersion = 2;  // 351
  ASSERT_EQ(SaveAsJww(0), 0) << (Shown().empty() ? "" : Shown()[0]);
  const std::string b = plat::testing::ReadFileOrEmpty(output_);

  EXPECT_EQ(b.substr(0, 8), "JwwData.");
  EXPECT_EQ(At<int32_t>(b, 8), 351);
  const size_t memo = 1 + static_cast<uint8_t>(b[12]);
  EXPECT_EQ(At<int32_t>(b, 12 + memo), 3) << "A3";
  // Group 0 is the write group; its first layer the write layer; scale 100.
  const size_t groups = 12 + memo + 8;
  EXPECT_EQ(At<int32_t>(b, groups - 4), 0);
  EXPECT_EQ(At<int32_t>(b, groups), 3);
  EXPECT_EQ(At<double>(b, groups + 8), 100.0);
  EXPECT_EQ(At<int32_t>(b, groups + 20), 3);
  EXPECT_EQ(At<int32_t>(b, groups + 148), 2) << "group 1";
  const size_t settings = groups + 16 * 148;
  EXPECT_EQ(At<int32_t>(b, settings + 16 * 4), 50150030);
  EXPECT_EQ(At<int32_t>(b, settings + 20 * 4), -100);
  EXPECT_EQ(At<double>(b, settings + 84 + 24 + 8 + 24), -210.0) << "grid base x";

  // The template whole, then the long object count: the drawing's six objects, no more.
  const size_t tmpl = TemplateStart(b);
  const JwwTemplateLayout l = JwwTemplateLayoutOf(351, false);
  const size_t count_at = tmpl + static_cast<size_t>(l.size);
  EXPECT_EQ(At<uint16_t>(b, count_at), 0xFFFF);
  EXPECT_EQ(At<uint32_t>(b, count_at + 2), 6u);
  // The pens of the settings over the template's.
  EXPECT_EQ(At<int32_t>(b, tmpl + l.screen_pens + 8), ProgramSettings.s7DC[1]);
  EXPECT_EQ(At<int32_t>(b, tmpl + l.printer_pens + 4), ProgramSettings.s7WW[1]);

  // The first object introduces CDataSen with schema 230 (archive index 1, the line 2).
  size_t at = count_at + 6;
  EXPECT_EQ(At<uint16_t>(b, at), 0xFFFF);
  EXPECT_EQ(At<uint16_t>(b, at + 2), 230);
  EXPECT_EQ(At<uint16_t>(b, at + 4), 8);
  EXPECT_EQ(b.substr(at + 6, 8), "CDataSen");
  at += 14;
  const size_t head = 15;
  EXPECT_EQ(At<uint8_t>(b, at + 4), 1) << "line type";
  EXPECT_EQ(At<int16_t>(b, at + 5), 8) << "red is pen 8";
  EXPECT_EQ(At<double>(b, at + head), 1000 / 100.0 - 210);
  EXPECT_EQ(At<double>(b, at + head + 8), 2000 / 100.0 - 148.5);
  EXPECT_EQ(At<double>(b, at + head + 16), 5000 / 100.0 - 210);
  at += head + 32;
  // The text class (index 3) follows at once, then the arc class (index 5).
  EXPECT_EQ(At<uint16_t>(b, at), 0xFFFF);
  EXPECT_EQ(b.substr(at + 6, 9), "CDataMoji");
  const size_t arc_class = b.find("CDataEnko", at);
  ASSERT_NE(arc_class, std::string::npos);
  // The class files joined after the introductions: the second line (class 1), the second
  // arc (class 5), the second text (class 3); then the empty block list ends the file.
  size_t later = arc_class + 9 + 75;
  EXPECT_EQ(At<uint16_t>(b, later), 0x8001);
  later += 2 + 47;
  EXPECT_EQ(At<uint16_t>(b, later), 0x8005);
  later += 2 + 75;
  EXPECT_EQ(At<uint16_t>(b, later), 0x8003);
  EXPECT_NE(b.find("CD", later), std::string::npos);
  EXPECT_EQ(At<uint16_t>(b, b.size() - 2), 0);
}

TEST_F(JwwWriterTest, EveryVersionReadsBackWithItsClassesOnTheirLayersAndPens) {
  for (int choice : {0, 1, 2, 3, 4, 5}) {
    SCOPED_TRACE("choice " + std::to_string(choice));
    view_test::WalkDrawing d = Drawing();
    d.layers = {UsedLayer(Sj("1図面-2壁").c_str(), 1), UsedLayer(Sj("1図面-3文字").c_str(), 3)};
    d.entities = {OnLayer(store_test::Entity(kEntLine, 1000, 2000, 5000, 2500), 1)};
    QxEntityRecord circle = OnLayer(store_test::Entity(kEntCircle, 20000, 15000, 1, 0), 1, 5);
    circle.radius = 1000;
    circle.start_angle = circle.end_angle = 0;
    d.entities.push_back(circle);
    QxEntityRecord arc = OnLayer(store_test::Entity(kEntCircle, 25000, 15000, 1, 0), 1);
    arc.radius = 500;
    arc.start_angle = 300;
    arc.end_angle = 60;
    d.entities.push_back(arc);
    d.entities.push_back(OnLayer(store_test::Entity(kEntPoint, 7000, 8000), 2));
    QxEntityRecord solid = OnLayer(store_test::Entity(kEntSolid, 100, 100, 900, 100), 1);
    solid.x3 = 100, solid.y3 = 900, solid.x4 = 900, solid.y4 = 900;
    d.entities.push_back(solid);
    AddText(&d, 3000, 3000, 500, Sj("平面図 A"), 2);
    ASSERT_EQ(d.Write(), 0);
    Central c;
    WriteAndReadBack(choice, &c);

    // Every object once: no class gains an object the drawing does not hold.
    const auto lines = c.OfType(kEntLine);
    const auto arcs = c.OfType(kEntCircle);
    const auto points = c.OfType(kEntPoint);
    const auto texts = c.OfType(kEntText);
    const auto solids = c.OfType(kEntSolid);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(arcs.size(), 2u);
    ASSERT_EQ(points.size(), 1u);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_GE(solids.size(), 1u);

    // Layers by their slots (group 1, layers 2 and 3), pens by the colours.
    auto layer_name = [&c](const QxEntityRecord* e) {
      return std::string(c.layers[static_cast<size_t>(e->layer - 1)].name);
    };
    EXPECT_EQ(layer_name(lines[0]), Sj("1図面-2壁"));
    EXPECT_EQ(layer_name(texts[0]), Sj("1図面-3文字"));
    EXPECT_EQ(layer_name(points[0]), Sj("1図面-3文字"));
    EXPECT_EQ(lines[0]->jw_pen, 8) << "red";
    EXPECT_EQ(arcs[0]->jw_pen, 6) << "blue";
    EXPECT_EQ(texts[0]->jw_pen, 3) << "green";

    // Coordinates to the decimals kept, the text and its height.
    EXPECT_NEAR(lines[0]->x1, 1000, 1e-6);
    EXPECT_NEAR(lines[0]->y2, 2500, 1e-6);
    EXPECT_NEAR(arcs[0]->x1, 20000, 1e-6);
    EXPECT_NEAR(arcs[0]->radius, 1000, 1e-6);
    EXPECT_NEAR(arcs[1]->start_angle, 300, 1e-9);
    EXPECT_NEAR(std::fmod(arcs[1]->end_angle, 360.0), 60, 1e-9);
    EXPECT_NEAR(points[0]->x1, 7000, 1e-6);
    EXPECT_EQ(c.Text(*texts[0]), Sj("平面図 A"));
    EXPECT_NEAR(texts[0]->x1, 3000, 1e-6);
    EXPECT_NEAR(texts[0]->y2, 500, 1e-6);
  }
}

// A memo written, read back and written again stays as it was: the join of its two parts
// added a blank after an empty second part, and one where a long memo had been cut, so the
// memo grew on every JWW round trip.
TEST_F(JwwWriterTest, TheMemoStaysTheSameOverJwwRoundTrips) {
  const struct {
    std::string part1, part2, memo;
  } cases[] = {
      {Sj("平面図 1/100"), "", Sj("平面図 1/100")},
      {"", "B", " B"},
      {"A", "B", "A B"},
      {std::string(32, 'x'), "tail", std::string(32, 'x') + "tail"},
      {std::string(31, 'x'), Sj("漢字"), std::string(31, 'x') + Sj("漢字")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.memo);
    view_test::WalkDrawing d = Drawing();
    d.layers = {UsedLayer("A", 1)};
    d.entities = {OnLayer(store_test::Entity(kEntLine, 0, 0, 10, 10), 1)};
    ASSERT_EQ(d.Write(), 0);
    QxDrawingHeader& h = QxRecordBuffers.header;
    std::memcpy(h.jw_memo1, c.part1.data(), c.part1.size());
    std::memcpy(h.jw_memo2, c.part2.data(), c.part2.size());
    auto file_memo = [this] {
      const std::string b = plat::testing::ReadFileOrEmpty(output_);
      return b.size() > 13 ? b.substr(13, static_cast<uint8_t>(b[12])) : std::string();
    };
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      ASSERT_EQ(SaveAsJww(0), 0) << (Shown().empty() ? "" : Shown()[0]);
      EXPECT_EQ(file_memo(), c.memo);
      ASSERT_EQ(set_jww(output_.c_str()), 0);
    }
  }
}

// A DXF drawing written before it was ever drawn: the refit its first walk makes chooses
// paper and scale anew, and the header had been written with the old ones before it. A
// portrait 210 x 297 drawing read onto A3 at 1:1 came back partly off its paper.
TEST_F(JwwWriterTest, ARefitStillDueComesBeforeTheHeader) {
  view_test::WalkDrawing d;
  d.scale = 1;
  d.source_kind = kSourceDxf;
  d.layers = {UsedLayer("A", 1)};
  d.entities = {OnLayer(store_test::Entity(kEntLine, 0, 0, 210, 297), 1)};
  ASSERT_EQ(d.Write(), 0);
  QxDxfReader.QxDxfJustRead = 1;
  ProgramSettings.s6ZOA = 1;
  QxDrawingMode.QxFitPending = 1;

  QxJwOutputOptions.JwwVersion = 4;
  ASSERT_EQ(SaveAsJww(0), 0) << (Shown().empty() ? "" : Shown()[0]);
  QxDrawingHeader refit;
  {
    DrawingFile f;
    ASSERT_EQ(f.Open(DrawingFilePath(), "rb", &refit), DrawingFile::kOk);
  }
  ASSERT_EQ(set_jww(output_.c_str()), 0) << (Shown().empty() ? "" : Shown()[0]);
  Central c;
  Load(&c);
  ASSERT_EQ(c.entities.size(), 1u);
  // The file's paper and scale are those the drawing was moved onto.
  EXPECT_NEAR(c.header.paper_width * c.header.scale, refit.paper_width * refit.scale, 1e-6);
  EXPECT_NEAR(c.header.paper_height * c.header.scale, refit.paper_height * refit.scale, 1e-6);
  const QxEntityRecord& line = c.entities[0];
  const double width = c.header.paper_width * c.header.scale;
  const double height = c.header.paper_height * c.header.scale;
  for (double x : {line.x1, line.x2}) {
    EXPECT_GE(x, -1e-6);
    EXPECT_LE(x, width + 1e-6);
  }
  for (double y : {line.y1, line.y2}) {
    EXPECT_GE(y, -1e-6);
    EXPECT_LE(y, height + 1e-6);
  }
}

TEST_F(JwwWriterTest, SolidsOfADrawingReadFromJwwAreNotWritten) {
  view_test::WalkDrawing d = Drawing();
  d.source_kind = kSourceJww;
  d.layers = {UsedLayer("A", 1)};
  QxEntityRecord solid = OnLayer(store_test::Entity(kEntSolid, 100, 100, 900, 100), 1);
  solid.x3 = 100, solid.y3 = 900, solid.x4 = 900, solid.y4 = 900;
  d.entities = {solid, OnLayer(store_test::Entity(kEntLine, 0, 0, 10, 10), 1)};
  ASSERT_EQ(d.Write(), 0);
  ASSERT_EQ(SaveAsJww(0), 0);
  const std::string b = plat::testing::ReadFileOrEmpty(output_);
  EXPECT_EQ(b.find("CDataSolid"), std::string::npos);
  EXPECT_NE(b.find("CDataSen"), std::string::npos);
}

TEST_F(JwwWriterTest, TextLengthsTakeTheArchiveFormsTheyNeed) {
  const struct {
    size_t bytes;
    size_t written;
    std::string length_form;
  } cases[] = {
      {254, 254, std::string("\xFE", 1)},
      {255, 255, std::string("\xFF\xFF\x00", 3)},  // the long form, never length byte 255
      {300, 254, std::string("\xFE", 1)},          // cut to 254
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    ResetJwwWriter();
    view_test::WalkDrawing d = Drawing();
    d.layers = {UsedLayer("A", 7)};
    const std::string text = std::string(c.bytes - 1, 'x') + "y";
    AddText(&d, 3000, 3000, 500, text, 1);
    ASSERT_EQ(d.Write(), 0);
    ASSERT_EQ(SaveAsJww(0), 0);
    const std::string b = plat::testing::ReadFileOrEmpty(output_);
    const std::string body = text.substr(0, c.written);
    const size_t at = b.find(c.length_form + body.substr(0, 10));
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(b.substr(at + c.length_form.size(), c.written), body);
    // Read back whole.
    ASSERT_EQ(set_jww(output_.c_str()), 0);
    Central central;
    Load(&central);
    ASSERT_EQ(central.OfType(kEntText).size(), 1u);
    EXPECT_EQ(central.Text(*central.OfType(kEntText)[0]).size(), c.written);
  }
  // A cut never splits a two-byte character.
  ResetJwwWriter();
  view_test::WalkDrawing d = Drawing();
  d.layers = {UsedLayer("A", 7)};
  std::string kanji;
  while (kanji.size() < 300) kanji += Sj("漢");
  AddText(&d, 3000, 3000, 500, "x" + kanji, 1);
  ASSERT_EQ(d.Write(), 0);
  ASSERT_EQ(SaveAsJww(0), 0);
  const std::string b = plat::testing::ReadFileOrEmpty(output_);
  EXPECT_NE(b.find(std::string("\xFD") + "x" + kanji.substr(0, 252)), std::string::npos);
}

// A text without Jw_cad's codes reads back as the same characters, also where its carets
// look like codes ("^u" raised the letter after it, "^^" and "^*" went, a final "^5" cut
// the text); a text of kind 10 keeps its codes. A long text stays within the length that
// is not cut.
TEST_F(JwwWriterTest, TextsReadBackWithTheirOwnCaretsAndCodedTextsWithTheirCodes) {
  const struct {
    std::string text;
    int16_t kind;
  } cases[] = {
      {"x^by", 0},      {"a^u2 b^d3", 0}, {"^c center", 0}, {"p^^q", 0},
      {"m^*n", 0},      {"z^$w", 0},      {"^$$", 0},       {"^$", 0},
      {"end^m", 0},     {"ends^5", 0},    {"dots" + Sj("・"), 0},
      {Sj("漢") + "^o" + Sj("字"), 0},    {Sj("タ") + "u", 0},  // 0x5E as a trail byte
      {"plain", 0},     {"m^u2", 10},     {std::string(200, '^') + "x", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ResetJwwWriter();
    view_test::WalkDrawing d = Drawing();
    d.layers = {UsedLayer("A", 7)};
    AddText(&d, 3000, 3000, 500, c.text, 1);
    d.entities.back().text_kind = c.kind;
    ASSERT_EQ(d.Write(), 0);
    ASSERT_EQ(SaveAsJww(0), 0);
    ASSERT_EQ(set_jww(output_.c_str()), 0);
    Central central;
    Load(&central);
    ASSERT_EQ(central.OfType(kEntText).size(), 1u);
    const QxEntityRecord& e = *central.OfType(kEntText)[0];
    EXPECT_EQ(e.text_kind, c.kind);
    const std::string back = central.Text(e);
    if (c.text.size() < 200) {
      EXPECT_EQ(back, c.text);
    } else {
      // Cut where the written form reaches the texts that are cut, on whole carets.
      EXPECT_GT(back.size(), 80u);
      EXPECT_EQ(back, std::string(back.size(), '^'));
    }
  }
}

// Lines past their first full buffer (1 MiB) go straight into the output; a class
// introduced after that moves them back to their work file. Whichever way, the file is
// laid out as the joined work files are: the three introductions, every later line in the
// drawing's order, the later arc, the empty block list.
TEST_F(JwwWriterTest, LinesWrittenStraightIntoTheOutputKeepTheLayoutOfTheJoinedFiles) {
  constexpr int kLines = 30000;  // 49 bytes each: more than a buffer
  const struct {
    const char* name;
    int classes_at;  // the line the first arc and the text follow
  } cases[] = {
      {"classes after the first buffer of lines", kLines - 10},
      {"classes before it is full", 100},
      {"classes at once", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    view_test::WalkDrawing d = Drawing();
    d.layers = {UsedLayer("A", 1)};
    QxEntityRecord arc = OnLayer(store_test::Entity(kEntCircle, 20000, 15000, 1, 0), 1);
    arc.radius = 1000;
    arc.start_angle = 0;
    arc.end_angle = 90;
    for (int i = 0; i < kLines; ++i) {
      d.entities.push_back(OnLayer(store_test::Entity(kEntLine, i, 0, i, 100), 1));
      if (i == c.classes_at) {
        d.entities.push_back(arc);
        AddText(&d, 3000, 3000, 500, "AB", 1);
      }
    }
    arc.x1 = 30000;
    d.entities.push_back(arc);
    ASSERT_EQ(d.Write(), 0);
    QxJwOutputOptions.JwwVersion = 2;  // 351
    ASSERT_EQ(SaveAsJww(0), 0) << (Shown().empty() ? "" : Shown()[0]);
    const std::string b = plat::testing::ReadFileOrEmpty(output_);

    const size_t count_at = TemplateStart(b) + static_cast<size_t>(JwwTemplateLayoutOf(351, false).size);
    EXPECT_EQ(At<uint32_t>(b, count_at + 2), static_cast<uint32_t>(kLines + 3));
    // The introductions: the first line (index 1), the arc (3), the text (5).
    size_t at = count_at + 6;
    EXPECT_EQ(b.substr(at + 6, 8), "CDataSen");
    EXPECT_EQ(At<double>(b, at + 14 + 15), 0 / 100.0 - 210);
    at += 14 + 47;
    EXPECT_EQ(At<uint16_t>(b, at), 0xFFFF);
    EXPECT_EQ(b.substr(at + 6, 9), "CDataEnko");
    at += 15 + 75;
    EXPECT_EQ(At<uint16_t>(b, at), 0xFFFF);
    EXPECT_EQ(b.substr(at + 6, 9), "CDataMoji");
    // From the end: the block list, the second arc of the arc class, the lines before it.
    ASSERT_GT(b.size(), 2 + 77 + (kLines - 1) * 49u);
    EXPECT_EQ(At<uint16_t>(b, b.size() - 2), 0);
    const size_t last_arc = b.size() - 2 - 77;
    EXPECT_EQ(At<uint16_t>(b, last_arc), 0x8003);
    EXPECT_EQ(At<double>(b, last_arc + 2 + 15), 30000 / 100.0 - 210);
    const size_t lines = last_arc - (kLines - 1) * 49u;
    EXPECT_EQ(b.substr(lines - 2, 2), "AB") << "the text ends where the lines begin";
    int wrong = 0;
    for (int i = 1; i < kLines; ++i) {
      const size_t line = lines + static_cast<size_t>(i - 1) * 49;
      if (At<uint16_t>(b, line) != 0x8001 ||
          std::fabs(At<double>(b, line + 2 + 15) - (i / 100.0 - 210)) > 1e-9) {
        ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << "lines out of their place or order";
  }
}

TEST_F(JwwWriterTest, AFailedWriteLeavesThePreviousFileWhole) {
  view_test::WalkDrawing d = Drawing();
  d.layers = {UsedLayer("A", 7)};
  d.entities = {OnLayer(store_test::Entity(kEntLine, 0, 0, 10, 10), 1)};
  ASSERT_EQ(d.Write(), 0);
  ASSERT_TRUE(plat::testing::WriteFile(output_, "previous"));

  // A missing template: the message names it, the old file stays, no work file remains
  // under the output's name.
  plat::fs::Remove(program_ / "jww_hed420.dat");
  QxJwOutputOptions.JwwVersion = 3;
  EXPECT_EQ(SaveAsJww(1), -1);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], program_ / "jww_hed420.dat をオープンできない");
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(output_), "previous");
  EXPECT_EQ(FilesBesideTheWorkFiles(work_.path()), std::vector<std::string>{"out.jww"});

  // A template of another size is refused the same way.
  ASSERT_TRUE(plat::testing::WriteFile(program_ / "jww_hed420.dat", std::string(100, '\0')));
  EXPECT_EQ(SaveAsJww(0), -1);
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(output_), "previous");

  // A folder that does not exist: nothing written.
  ASSERT_TRUE(plat::testing::WriteFile(program_ / "jww_hed420.dat", MakeJwwHeaderTemplate(420, false)));
  SetOutput(work_ / "none/out.jww");
  EXPECT_EQ(SaveAsJww(0), -1);
  EXPECT_EQ(Shown().back(),
            work_ / "none/out.jww" + "\nを保存できませんでした。\n保存先のフォルダがありません。");
  EXPECT_FALSE(plat::fs::Exists(work_ / "none/out.jww"));

  // The output cannot grow past 512 KiB while lines go straight into it: the failure is
  // told of the output, and the previous file stays.
  SetOutput(work_ / "out.jww");
  d.entities.clear();
  for (int i = 0; i < 30000; ++i) {
    d.entities.push_back(OnLayer(store_test::Entity(kEntLine, i, 0, i, 100), 1));
  }
  ASSERT_EQ(d.Write(), 0);
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlimit kept = limit;
  limit.rlim_cur = 512 << 10;
  const auto kept_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const int written = SaveAsJww(0);
  setrlimit(RLIMIT_FSIZE, &kept);
  std::signal(SIGXFSZ, kept_handler);
  EXPECT_EQ(written, -1);
  EXPECT_EQ(Shown().back(),
            output_ + "\nを保存できませんでした。\nファイルの大きさの上限(ulimit -f)を超えます。");
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(output_), "previous");
  EXPECT_EQ(FilesBesideTheWorkFiles(work_.path()), std::vector<std::string>{"out.jww"});
}

TEST(JwwTemplates, SizesAndPatchedOffsetsOfEveryVersion) {
  const struct {
    int version;
    bool ac;
    size_t size;
  } cases[] = {{230, false, 1320}, {300, false, 1520}, {351, false, 1520},
               {420, false, 11653}, {420, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    const std::string t = MakeJwwHeaderTemplate(c.version, c.ac);
    const JwwTemplateLayout l = JwwTemplateLayoutOf(c.version, c.ac);
    if (c.size != 0) {
      EXPECT_EQ(t.size(), c.size);
    }
    EXPECT_EQ(static_cast<size_t>(l.size), t.size());
    // The screen pens begin with the white background, the printer pens with pen 1.
    EXPECT_EQ(At<uint32_t>(t, static_cast<size_t>(l.screen_pens)), 0xFFFFFFu);
    EXPECT_EQ(At<uint32_t>(t, static_cast<size_t>(l.screen_pens) + 8), 0xC0C000u);
    EXPECT_EQ(At<uint32_t>(t, static_cast<size_t>(l.printer_pens)), 0xFFFF00u);
    EXPECT_EQ(At<double>(t, static_cast<size_t>(l.printer_pens) + 8), 0.2);
    EXPECT_EQ(At<double>(t, static_cast<size_t>(l.printer_pens) + 8 * 16 + 8), 1.0) << "pen 9";
    // The point radius flag sits among the eleven flags; text types 380 bytes before the end.
    if (c.version >= 300) {
      EXPECT_EQ(l.points_in_mm, 1000);
    }
    EXPECT_EQ(l.text_types, l.size - 380);
    EXPECT_EQ(At<double>(t, static_cast<size_t>(l.text_types)), 2.0);
    EXPECT_EQ(At<double>(t, static_cast<size_t>(l.text_types) + 28 * 9 + 8), 10.0);
    EXPECT_EQ(At<int32_t>(t, static_cast<size_t>(l.text_types) + 28 * 9 + 24), 5);
    EXPECT_EQ(At<double>(t, t.size() - 8), 1.0) << "the last shift";
  }
  // The AutoCAD naming of the extended colours.
  const std::string ac = MakeJwwHeaderTemplate(420, true);
  EXPECT_NE(ac.find("\x05" "AcRed"), std::string::npos);
  EXPECT_NE(ac.find("\x0D" "AcBlack_White"), std::string::npos);
  EXPECT_NE(ac.find("\x05" "Ac255"), std::string::npos);
  EXPECT_EQ(MakeJwwDimensionTail().size(), 236u);
}

}  // namespace
