// DXF to DXF: drawings that an independent program (ezdxf) wrote in three releases are
// read, written in every dialect and judged by ezdxf again. Its strict loader and audit
// must accept every output, and the texts, inserts and block contents it finds must be
// those of the source, as far as the conversion keeps them: texts come back as left
// baseline TEXTs of the reader's height (MTEXT as one TEXT per line), block names lose
// what AutoCAD does not take, definitions of attributes inside blocks are not kept.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <span>

#include "dxf/reader_frame.h"
#include "dxf/reader_state.h"
#include "dxf/writer_ezdxf_support.h"
#include "dxf/writer_test_support.h"

namespace dxf_writer_test {
namespace {

const char* const kTextSources[] = {"texts_r12.dxf", "texts_r2000.dxf", "texts_r2010.dxf"};
const char* const kBlockSources[] = {"blocks_r12.dxf", "blocks_r2000.dxf", "blocks_r2010.dxf"};
const char* const kArraySources[] = {"arrays_r12.dxf", "arrays_r2000.dxf"};
const int32_t kDialects[] = {kDxfGeneric, kDxfR12, kDxfR13, kDxf2000};

// Texts are printed with three decimals, insert scales too.
constexpr double kTextTolerance = 2e-3;

// x' = a x + b y + tx, y' = c x + d y + ty.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  // The transform of an insert at (x, y) with scales and a rotation in degrees.
  static Affine Insert(double x, double y, double sx, double sy, double degrees) {
    const double r = degrees * std::acos(-1.0) / 180;
    return {std::cos(r) * sx, -std::sin(r) * sy, std::sin(r) * sx, std::cos(r) * sy, x, y};
  }
  Affine Then(const Affine& inner) const {  // this after inner
    return {a * inner.a + b * inner.c,        a * inner.b + b * inner.d,
            c * inner.a + d * inner.c,        c * inner.b + d * inner.d,
            a * inner.tx + b * inner.ty + tx, c * inner.tx + d * inner.ty + ty};
  }
  void Apply(double x, double y, double* ox, double* oy) const {
    *ox = a * x + b * y + tx;
    *oy = c * x + d * y + ty;
  }
};

std::string Cp932Of(const std::string& utf8) {
  return plat::text::Utf8ToCp932(utf8).text;
}

// The name a block has in a dialect: the AutoCAD dialects keep letters, digits and a few
// signs ("*D1" becomes "D1").
std::string BlockNameIn(int32_t dialect, const std::string& name) {
  if (dialect == kDxfGeneric) return name;
  std::string out;
  for (const char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '$' || c == '-' || c == '_') {
      out += c;
    }
  }
  return out;
}

// The LINEs the inserts and dimensions of a drawing hold, mapped into the model space.
void ExpandLines(const Report& r, const std::vector<Report::Entity>& entities, const Affine& m,
                 int depth, std::vector<std::array<double, 4>>* lines) {
  if (depth > 8) return;
  for (const Report::Entity& e : entities) {
    if (e.type == "LINE") {
      std::array<double, 4> l;
      m.Apply(e.n[0], e.n[1], &l[0], &l[1]);
      m.Apply(e.n[2], e.n[3], &l[2], &l[3]);
      lines->push_back(l);
    } else if ((e.type == "INSERT" || e.type == "DIMENSION") && r.blocks.count(e.name)) {
      const Affine inner =
          e.type == "INSERT" ? Affine::Insert(e.n[0], e.n[1], e.n[2], e.n[3], e.n[4]) : Affine();
      ExpandLines(r, r.blocks.at(e.name), m.Then(inner), depth + 1, lines);
    }
  }
}

// The line of `lines` that has the ends of `line` (within 1e-6).
std::vector<std::array<double, 4>>::iterator FindLine(std::vector<std::array<double, 4>>& lines,
                                                      const std::array<double, 4>& line) {
  return std::find_if(lines.begin(), lines.end(), [&](const std::array<double, 4>& g) {
    for (int k = 0; k < 4; ++k) {
      if (std::fabs(g[k] - line[k]) > 1e-6) return false;
    }
    return true;
  });
}

// Where the reading put the drawing: the move of the reference line.
void Shift(const Report& source, const Report& output, double* dx, double* dy) {
  *dx = *dy = 0;
  const auto from = source.OfType("LINE");
  const auto to = output.OfType("LINE");
  ASSERT_FALSE(from.empty());
  ASSERT_FALSE(to.empty());
  *dx = to[0].n[0] - from[0].n[0];
  *dy = to[0].n[1] - from[0].n[1];
}

class RoundTripTest : public WriterTest {
 protected:
  static void SetUpTestSuite() {
    if (!plat::fs::IsFile(kPython)) return;
    sources_ = new plat::testing::TempFolder;
    ASSERT_EQ(RunPython({plat::testing::SourcePath("dxf/testdata/writer/make_fixtures.py"),
                         sources_->path()}),
              0);
  }
  static void TearDownTestSuite() {
    delete sources_;
    sources_ = nullptr;
  }
  void SetUp() override {
    if (sources_ == nullptr) GTEST_SKIP() << "no " << kPython;
    WriterTest::SetUp();
    ResetDxfReaderState();
  }
  void TearDown() override { ResetDxfReaderState(); }

  std::string Source(const char* name) const { return sources_->path() + name; }
  Report SourceReport(const char* name) {
    const Report r = Check(Source(name), work_ / "source.txt");
    EXPECT_EQ(r.load_error, "") << name;
    EXPECT_TRUE(r.errors.empty()) << name;
    return r;
  }
  // Reads the source and writes it in the dialect (with the template's options as `edit`
  // leaves them); ezdxf's report on the output, which must hold no error.
  Report Convert(const char* source, int32_t dialect,
                 const std::function<void(DxfTemplateRecord&)>& edit = {}) {
    EXPECT_EQ(ReadDxfFile(Source(source).c_str()), 0) << source;
    text_factor_ = QxRecordBuffers.header.dxf_origin == 1 ? ProgramSettings.s6STB / 100.0 : 1.0;
    UseDialect(dialect);
    if (edit) edit(Template());
    EXPECT_EQ(WriteDxfFile(0), 0);
    const Report r = Check(Output(), work_ / "output.txt");
    EXPECT_EQ(r.load_error, "");
    EXPECT_EQ(r.version, dialect > 12 ? "AC1015" : "AC1009");
    for (const std::string& e : r.errors) ADD_FAILURE() << "audit: " << e;
    return r;
  }

  // Each source converted into each dialect, handed to `check` with the source's report,
  // the output's, the dialect and where the reading moved the drawing.
  using Checker = std::function<void(const Report& before, const Report& after, int32_t dialect,
                                     double dx, double dy)>;
  void EachConversion(std::span<const char* const> sources, std::span<const int32_t> dialects,
                      const Checker& check,
                      const std::function<void(DxfTemplateRecord&)>& edit = {}) {
    for (const char* source : sources) {
      const Report before = SourceReport(source);
      for (const int32_t dialect : dialects) {
        SCOPED_TRACE(std::string(source) + " as dialect " + std::to_string(dialect));
        const Report after = Convert(source, dialect, edit);
        double dx = 0, dy = 0;
        Shift(before, after, &dx, &dy);
        check(before, after, dialect, dx, dy);
      }
    }
  }

  static plat::testing::TempFolder* sources_;
  double text_factor_ = 1.0;
};
plat::testing::TempFolder* RoundTripTest::sources_ = nullptr;

TEST_F(RoundTripTest, TextsKeepTheirContentsAndPlaces) {
  EachConversion(
      kTextSources, kDialects,
      [&](const Report& before, const Report& after, int32_t dialect, double dx, double dy) {
        // Every text of the source: TEXT and ATTRIB as they stand, an ATTDEF by its tag, an
        // MTEXT as one TEXT per line.
        std::vector<std::string> got;
        for (const Report::Entity& e : after.OfType("TEXT")) got.push_back(e.name);
        for (const Report::Entity& e : before.entities) {
          if (e.type != "TEXT" && e.type != "ATTRIB") continue;
          EXPECT_NE(std::find(got.begin(), got.end(), e.name), got.end()) << e.name;
        }
        EXPECT_NE(std::find(got.begin(), got.end(), "TAG1"), got.end());
        EXPECT_TRUE(after.OfType("MTEXT").empty());
        // Every output text is plain: the MTEXT codes are gone.
        for (const std::string& text : got) EXPECT_EQ(text.find('\\'), std::string::npos) << text;
        // MTEXT lines come back as texts of their own (their words, without the codes).
        for (const char* word : {"Line one", "Line two", "Big"}) {
          if (before.version != "AC1009") {
            EXPECT_NE(std::find(got.begin(), got.end(), word), got.end()) << word;
          }
        }

        // Each TEXT of the source at the left end of its base line, of the height the
        // reading gives it, with its angle and width.
        const auto texts = after.OfType("TEXT");
        for (const Report::Entity& s : before.OfType("TEXT")) {
          SCOPED_TRACE(s.name);
          const auto found = std::find_if(texts.begin(), texts.end(), [&](const Report::Entity& e) {
            return e.name == s.name;
          });
          ASSERT_NE(found, texts.end());
          double h = s.n[2] * text_factor_;
          double degrees = s.n[3];
          double width = s.n[4];
          const int halign = static_cast<int>(s.n[5]);
          const int valign = static_cast<int>(s.n[6]);
          const double n = static_cast<double>(Cp932Of(s.name).size());
          if (halign == 3 || halign == 5) {
            // Aligned and fit texts span their two points: an aligned one by its height, a
            // fit one by its width factor, each half its height per byte wide.
            const double span = std::hypot(s.n[7] - s.n[0], s.n[8] - s.n[1]);
            degrees = std::atan2(s.n[8] - s.n[1], s.n[7] - s.n[0]) * 180 / std::acos(-1.0);
            if (halign == 3) h = span / (n / 2 * width);
            if (halign == 5) width = span / (n * h / 2);
          }
          const double angle = degrees * std::acos(-1.0) / 180;
          // Aligned, middle and fit texts (72 above 2) keep their first point.
          const double f = halign == 1 ? n * h / 4 * width : halign == 2 ? n * h / 2 * width : 0;
          const double o = halign > 2 ? 0 : valign == 2 ? h / 2 : valign == 3 ? h : 0;
          const bool first_point = (halign == 0 && valign == 0) || halign > 2;
          double x = (first_point ? s.n[0] : s.n[7]) - std::cos(angle) * f + std::sin(angle) * o;
          double y = (first_point ? s.n[1] : s.n[8]) - std::sin(angle) * f - std::cos(angle) * o;
          if (dialect == kDxfGeneric) {  // the reader's drop of a tenth of the height stays
            x += std::sin(angle) * h * 0.1;
            y -= std::cos(angle) * h * 0.1;
          }
          if ((halign == 3 || halign == 5) && dialect != kDxfGeneric) {
            // The AutoCAD dialects write them aligned or fit between the source's points.
            ExpectNumbers(*found, {s.n[0] + dx, s.n[1] + dy, h, degrees, width,
                                   static_cast<double>(halign), 0, s.n[7] + dx, s.n[8] + dy},
                          kTextTolerance);
            continue;
          }
          ExpectNumbers(*found, {x + dx, y + dy, h, degrees, width, 0, 0, found->n[7], found->n[8]},
                        kTextTolerance);
        }

        // The attribute definition inside the block is not kept; the line is.
        const std::string label = BlockNameIn(dialect, "LABEL");
        ASSERT_EQ(after.blocks.count(label), 1u);
        const auto& members = after.blocks.at(label);
        ASSERT_EQ(members.size(), 1u);
        EXPECT_EQ(members[0].type, "LINE");
        // The marker block of the AutoCAD dialects.
        EXPECT_EQ(after.blocks.count("_ORDAVIN_"), dialect == kDxfGeneric ? 0u : 1u);
      });
}

TEST_F(RoundTripTest, InsertsAndBlockContentsStay) {
  EachConversion(
      kBlockSources, kDialects,
      [&](const Report& before, const Report& after, int32_t dialect, double dx, double dy) {
        const auto inserts = after.OfType("INSERT");
        const auto source_inserts = before.OfType("INSERT");
        ASSERT_EQ(inserts.size(), source_inserts.size());
        for (size_t i = 0; i < inserts.size(); ++i) {
          EXPECT_EQ(inserts[i].name, BlockNameIn(dialect, source_inserts[i].name));
          const auto& s = source_inserts[i].n;
          ExpectNumbers(inserts[i], {s[0] + dx, s[1] + dy, s[2], s[3], s[4]}, kTextTolerance);
        }

        for (const char* name : {"INNER", "OUTER"}) {
          SCOPED_TRACE(name);
          ASSERT_EQ(after.blocks.count(name), 1u);
          const auto& want = before.blocks.at(name);
          const auto& got = after.blocks.at(name);
          ASSERT_EQ(got.size(), want.size());
          for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].type, want[i].type);
            EXPECT_EQ(got[i].name, want[i].name);
            if (got[i].type == "LINE" || got[i].type == "CIRCLE") ExpectNumbers(got[i], want[i].n);
            if (got[i].type == "INSERT") ExpectNumbers(got[i], want[i].n, kTextTolerance);
            if (got[i].type == "TEXT") {
              EXPECT_NEAR(got[i].n[2], want[i].n[2] * text_factor_, kTextTolerance);
            }
          }
        }

        // Each dimension names a block that holds the lines and the measured text of the
        // source's dimension block.
        const auto dimensions = after.OfType("DIMENSION");
        const auto source_dimensions = before.OfType("DIMENSION");
        ASSERT_EQ(dimensions.size(), source_dimensions.size());
        for (size_t i = 0; i < dimensions.size(); ++i) {
          EXPECT_EQ(dimensions[i].name, BlockNameIn(dialect, source_dimensions[i].name));
          ASSERT_EQ(after.blocks.count(dimensions[i].name), 1u) << dimensions[i].name;
          auto count = [](const std::vector<Report::Entity>& v, const char* type) {
            return std::count_if(v.begin(), v.end(),
                                 [&](const Report::Entity& e) { return e.type == type; });
          };
          const auto& want = before.blocks.at(source_dimensions[i].name);
          const auto& got = after.blocks.at(dimensions[i].name);
          EXPECT_EQ(count(got, "LINE"), count(want, "LINE"));
          EXPECT_EQ(count(got, "INSERT"), count(want, "INSERT"));
          const auto text = std::find_if(got.begin(), got.end(),
                                         [](const Report::Entity& e) { return e.type == "TEXT"; });
          const auto mtext = std::find_if(
              want.begin(), want.end(), [](const Report::Entity& e) { return e.type == "MTEXT"; });
          if (mtext != want.end()) {
            ASSERT_NE(text, got.end());
            EXPECT_EQ(text->name, mtext->name);
          }
        }
      });
}

// With "ブロックを分解する" every insert, mirrored and nested ones too, and every dimension
// is written as the members of its block, mapped into the model space.
TEST_F(RoundTripTest, ExplodedInsertsHoldTheMappedMembers) {
  const int32_t dialects[] = {kDxfGeneric, kDxf2000};
  EachConversion(
      kBlockSources, dialects,
      [&](const Report& before, const Report& after, int32_t, double dx, double dy) {
        EXPECT_TRUE(after.OfType("INSERT").empty());
        EXPECT_TRUE(after.OfType("DIMENSION").empty());
        std::vector<std::array<double, 4>> want;
        ExpandLines(before, before.entities, Affine::Insert(dx, dy, 1, 1, 0), 0, &want);
        std::vector<std::array<double, 4>> got;
        for (const Report::Entity& e : after.OfType("LINE"))
          got.push_back({e.n[0], e.n[1], e.n[2], e.n[3]});
        // The model space's own reference line and every mapped member line, in any order.
        for (const auto& w : want) {
          EXPECT_NE(FindLine(got, w), got.end())
              << w[0] << " " << w[1] << " " << w[2] << " " << w[3];
        }
        // INNER's text four times (once nested in each OUTER, once alone) and the
        // dimensions' texts.
        EXPECT_EQ(after.OfType("TEXT").size(), 4u + before.OfType("DIMENSION").size());
      },
      [](DxfTemplateRecord& t) { t.explode_blocks = 1; });
}

// Array inserts (MINSERT) give every copy: in the model space, inside a block and in the
// explosion, the lines and attributes that ezdxf finds by expanding the output are those
// it finds by expanding the source (the array itself expanded by ezdxf).
TEST_F(RoundTripTest, ArrayInsertsGiveEveryCopy) {
  for (const int explode : {0, 1}) {
    SCOPED_TRACE(explode != 0 ? "exploded" : "as inserts");
    EachConversion(
        kArraySources, kDialects,
        [&](const Report& before, const Report& after, int32_t, double dx, double dy) {
          auto lines = [](const Report& r, double mx, double my) {
            std::vector<std::array<double, 4>> out;
            for (const Report::Entity& e : r.flat) {
              if (e.type != "LINE") continue;
              out.push_back({e.n[0] + mx, e.n[1] + my, e.n[2] + mx, e.n[3] + my});
            }
            return out;
          };
          const auto want = lines(before, dx, dy);
          auto got = lines(after, 0, 0);
          // The reference line, 6 copies of two lines, 4 copies of two lines in the block.
          ASSERT_EQ(want.size(), 1u + 12u + 8u);
          ASSERT_EQ(got.size(), want.size());
          // Each line of the source once in the output, in any order.
          for (const auto& w : want) {
            const auto found = FindLine(got, w);
            ASSERT_NE(found, got.end()) << w[0] << " " << w[1] << " " << w[2] << " " << w[3];
            got.erase(found);
          }
          // The attribute of each of the six copies.
          size_t attributes = 0;
          for (const Report::Entity& e : after.flat) attributes += e.name == "X" ? 1 : 0;
          EXPECT_EQ(attributes, 6u);
        },
        [&](DxfTemplateRecord& t) { t.explode_blocks = explode; });
  }
}

}  // namespace
}  // namespace dxf_writer_test
