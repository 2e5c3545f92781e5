// The catalogue of a symbol folder: JWK and JWS symbols built here, the catalogue judged by
// ezdxf's strict loader, and its grid, fit, blocks and the symbols' figures checked against
// the rules of the catalogue.
#include "jwcad/symbol_catalogue.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/settings.h"
#include "dxf/writer_ezdxf_support.h"
#include "jwcad/catalogue_symbols.h"
#include "jwcad/jwc_format.h"
#include "jwcad/jww_reader.h"
#include "jwcad/jww_reader_state.h"
#include "jwcad/jww_test_file.h"
#include "jwcad/test_support.h"
#include "platform/testing/testing.h"
#include "store/record_buffers.h"

namespace jwcad_test {
namespace {

using dxf_writer_test::Report;
using plat::testing::Ui;

// A JWK symbol file made here: the signature, the counts and scale, the records and the
// text area.
struct JwkFile {
  std::vector<JwcLineRecord> lines;
  std::vector<JwcArcRecord> arcs;
  std::vector<JwcPointRecord> points;
  std::vector<JwcTextRecord> texts;
  std::vector<std::string> strings;
  double scale = 1;

  void Line(float x1, float y1, float x2, float y2, int type = 1, int pen = 2) {
    JwcLineRecord r = {};
    r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2;
    r.linetype = static_cast<uint8_t>(type);
    r.pen = static_cast<uint8_t>(pen);
    lines.push_back(r);
  }
  void Arc(float cx, float cy, float radius, double start, double end, double tilt,
           int flatness = 10000) {
    JwcArcRecord r = {};
    r.cx = cx, r.cy = cy, r.radius = radius;
    r.flatness = static_cast<int16_t>(flatness);
    r.start = static_cast<int32_t>(start * 65536);
    r.end = static_cast<int32_t>(end * 65536);
    r.tilt = static_cast<int32_t>(tilt * 65536);
    r.linetype = 1;
    r.pen = 1;
    arcs.push_back(r);
  }
  void Text(float x1, float y1, float x2, float y2, int type, const std::string& s) {
    JwcTextRecord r = {};
    r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2;
    r.type = static_cast<uint8_t>(type);
    texts.push_back(r);
    strings.push_back(s);
  }
  std::string Bytes() const {
    std::string text_area;
    for (const std::string& s : strings) text_area += s + '\0';
    std::string b(kJwcSymbolRecordsAt, '\0');
    std::memcpy(b.data(), kJwcSymbolSignature, kJwcSymbolSignatureSize);
    char counts[200];
    std::snprintf(counts, sizeof counts, "%zu,%zu,%zu,%zu,0,0,0,%zu,%g", lines.size(),
                  arcs.size(), points.size(), texts.size(), text_area.size(), scale);
    std::memcpy(b.data() + kJwcBlock1At, counts, std::strlen(counts));
    auto add = [&](const auto& v) {
      for (const auto& r : v) b.append(reinterpret_cast<const char*>(&r), sizeof r);
    };
    add(lines);
    add(arcs);
    add(points);
    add(texts);
    return b + text_area;
  }
};

class SymbolCatalogueTest : public JwcadTest {
 protected:
  void SetUp() override {
    JwcadTest::SetUp();
    ResetCatalogueState();
    ResetJwwReaderState();
    Ui().Reset();
    // Text type 4: pen 3, width 30 + spacing 10, height 40 (0.1 mm).
    auto& t = ProgramSettings.JwTextTypeTable;
    t[kJwTextPen][4] = 3;
    t[kJwTextWidth][4] = 30;
    t[kJwTextSpacing][4] = 10;
    t[kJwTextHeight][4] = 40;
  }
  void TearDown() override {
    ResetCatalogueState();
    JwcadTest::TearDown();
  }
  std::string Folder(const std::string& name) {
    const std::string f = symbols_.path() + name + "/";
    std::filesystem::create_directories(f);
    return f;
  }
  static std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const auto& r : Ui().shown()) texts.push_back(r.text);
    return texts;
  }
  Report Judge() {
    return dxf_writer_test::Check(CataloguePath(), symbols_ / "report.txt");
  }
  plat::testing::TempFolder symbols_;
};

TEST_F(SymbolCatalogueTest, AJwkFolderBecomesAGridOfBlocksThatAReaderAccepts) {
  const std::string folder = Folder("建具");
  // Symbol 0 ("a"): 100 wide and 10 high, with an auxiliary line.
  JwkFile wide;
  wide.Line(0, 0, 100, 0);
  wide.Line(0, 10, 100, 10, 9, 5);
  ASSERT_TRUE(plat::testing::WriteFile(folder + "a.JWK", wide.Bytes()));
  // Symbol 1 ("b"): an arc 0-90 tilted by 30, an ellipse (flatness 0.5), a text of type 0.
  JwkFile curves;
  curves.Arc(0, 0, 10, 0, 90, 30);
  curves.Arc(30, 0, 10, 0, 360, 0, 5000);
  curves.Text(0, 20, 10, 20, 0, "door");
  ASSERT_TRUE(plat::testing::WriteFile(folder + "b.JWK", curves.Bytes()));
  // Ten more small ones: the twelfth lies in the second row's second cell.
  for (int i = 2; i < 12; ++i) {
    JwkFile s;
    s.Line(0, 0, 12.3456f, 1);
    ASSERT_TRUE(plat::testing::WriteFile(folder + "s" + std::to_string(i + 10) + ".jwk", s.Bytes()));
  }

  ASSERT_EQ(BuildSymbolCatalogue(kSymbolJwk, Sj(folder.substr(0, folder.size() - 1).c_str())), 0)
      << (Shown().empty() ? "" : Shown().back());
  EXPECT_EQ(QxCatalogue.CatalogueTitle, Sj("建具"));
  EXPECT_FALSE(plat::fs::Exists(work_ / kSymbolListFileName));

  const Report r = Judge();
  ASSERT_EQ(r.load_error, "");
  EXPECT_TRUE(r.errors.empty()) << r.errors.front();
  EXPECT_TRUE(r.HasLayer("0-3Add"));
  const auto inserts = r.OfType("INSERT");
  ASSERT_EQ(inserts.size(), 12u);
  // Symbol 0: 100 x 10 fits by its width (39 / 100 x 0.8), centred in cell (0, 0).
  EXPECT_EQ(inserts[0].name, "a");
  EXPECT_NEAR(inserts[0].n[2], 0.312, 1e-6);
  EXPECT_NEAR(inserts[0].n[0] + 50 * 0.312, 34.5, 1e-3);
  EXPECT_NEAR(inserts[0].n[1] + 5 * 0.312, 262.2, 1e-3);
  // The twelfth symbol in the second row's second cell.
  EXPECT_EQ(inserts[11].name, "s21");
  EXPECT_NEAR(inserts[11].n[0] + (12.35 / 2) * inserts[11].n[2], 34.5 + 39, 0.05);
  EXPECT_NEAR(inserts[11].n[1] + 0.5 * inserts[11].n[2], 262.2 - 54, 0.05);

  // The frame (11 + 6 lines), the title and the twelve names.
  size_t frame = 0;
  for (const auto& l : r.OfType("LINE")) frame += l.layer == "0-0Waku";
  EXPECT_EQ(frame, 17u);
  const auto texts = r.OfType("TEXT");
  ASSERT_EQ(texts.size(), 13u);
  EXPECT_EQ(texts[0].name, "建具");
  EXPECT_NEAR(texts[0].n[0], 420 - 7 * 4, 1e-6);
  EXPECT_EQ(texts[1].name, "a");
  EXPECT_NEAR(texts[12].n[0], 15 + 10 + 39, 1e-6);
  EXPECT_NEAR(texts[12].n[1], 216 - 54 + 3 + 14.2, 1e-6);

  // The figures inside the blocks.
  const auto& a = r.blocks.at("a");
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[1].layer, "0-3Add");
  EXPECT_EQ(a[1].linetype, "DOT");
  EXPECT_EQ(a[1].colour, 5);
  EXPECT_EQ(a[0].colour, 7);  // pen 2
  const auto& b = r.blocks.at("b");
  ASSERT_FALSE(b.empty());
  EXPECT_EQ(b[0].type, "ARC");
  EXPECT_NEAR(b[0].n[3], 30, 1e-6);
  EXPECT_NEAR(b[0].n[4], 120, 1e-6);
  size_t chain = 0;
  for (const auto& e : b) chain += e.type == "LINE";
  EXPECT_EQ(chain, 72u);  // 71 steps of 0.0873 radians and a shorter last one
  EXPECT_EQ(b.back().type, "TEXT");
  EXPECT_EQ(b.back().name, "door");
  EXPECT_EQ(b.back().colour, 3);                         // the pen of text type 4
  EXPECT_NEAR(b.back().n[2], 40 / 10.0 * 0.78, 1e-3);   // height
  // Coordinates keep two decimal places.
  EXPECT_NEAR(r.blocks.at("s12")[0].n[2], 12.35, 1e-9);
}

TEST_F(SymbolCatalogueTest, TitleFromZuNameAndFolderName) {
  struct Case {
    const char* what;
    std::string zu_name;  // empty: no ZU_NAME.DAT
    std::string title;
  };
  const Case cases[] = {
      {"ZU_NAME.DAT padded with blanks", "Doors   ", "Doors"},
      {"ZU_NAME.DAT cut at 17 bytes", "An overly long symbol title", "An overly long sy"},
      {"the folder's own name", "", "parts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = Folder(std::string("parts"));
    std::remove((folder + "ZU_NAME.DAT").c_str());
    if (!c.zu_name.empty()) {
      ASSERT_TRUE(plat::testing::WriteFile(folder + "ZU_NAME.DAT", c.zu_name));
    }
    ASSERT_EQ(ListSymbolFiles(kSymbolJwk, folder), 0);
    EXPECT_EQ(QxCatalogue.CatalogueTitle, c.title);
  }
}

TEST_F(SymbolCatalogueTest, BadFoldersAndSymbolsAreRefusedWithTheirMessages) {
  JwkFile good;
  good.Line(0, 0, 1, 1);
  std::string cut = good.Bytes();
  cut.resize(cut.size() - 5);  // its line record runs past the end
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // name, bytes ("" a FIFO)
    std::vector<std::string> shown;
  };
  const std::string empty_folder = symbols_.path() + "empty";
  const Case cases[] = {
      {"no symbol file", {{"notes.txt", "x"}},
       {empty_folder + "には\nＪＷＫファイルが１つもありません。"}},
      {"not a JWK symbol", {{"x.jwk", std::string(500, 'x')}},
       {empty_folder + "/x.jwkを開けません(0 / 1)", "ＪＷＫファイルを読込できませんでした(init)"}},
      {"records past the end", {{"x.jwk", cut}},
       {empty_folder + "/x.jwkを開けません(0 / 1)", "ＪＷＫファイルを読込できませんでした(init)"}},
      {"a pipe under a symbol's name", {{"x.jwk", ""}},
       {empty_folder + "/x.jwkを開けません(0 / 1)", "ＪＷＫファイルを読込できませんでした(init)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ui().Reset();
    std::filesystem::remove_all(empty_folder);
    const std::string folder = Folder("empty");
    for (const auto& [name, bytes] : c.files) {
      if (bytes.empty()) {
        ASSERT_EQ(mkfifo((folder + name).c_str(), 0600), 0);
      } else {
        ASSERT_TRUE(plat::testing::WriteFile(folder + name, bytes));
      }
    }
    EXPECT_EQ(BuildSymbolCatalogue(kSymbolJwk, empty_folder), -1);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_FALSE(plat::fs::Exists(CataloguePath()));
  }
}

TEST_F(SymbolCatalogueTest, JwsSymbolsAreMovedIntoTheirOwnFrame) {
  const std::string folder = Folder("jws");
  jww_test::JwwFile sym(351, /*jws=*/true);
  sym.Line(jww_test::Head(), 10, 20, 30, 20);
  sym.Line(jww_test::Head().Type(9), 10, 25, 30, 25);
  std::string bytes = sym.Bytes();
  // Origin (10, 20) and factor 2 at their places in the file.
  const double frame[3] = {10, 20, 2};
  std::memcpy(bytes.data() + 204, frame, sizeof frame);
  ASSERT_TRUE(plat::testing::WriteFile(folder + "chair.JWS", bytes));

  ASSERT_EQ(BuildSymbolCatalogue(kSymbolJws, folder), 0)
      << (Shown().empty() ? "" : Shown().back());
  const Report r = Judge();
  ASSERT_EQ(r.load_error, "");
  EXPECT_TRUE(r.errors.empty()) << r.errors.front();
  const auto& block = r.blocks.at("chair");
  ASSERT_EQ(block.size(), 2u);
  // (x - x0) x k: the line from (0, 0) to (40, 0); the auxiliary one on 0-3Add.
  EXPECT_NEAR(block[0].n[0], 0, 1e-9);
  EXPECT_NEAR(block[0].n[2], 40, 1e-9);
  EXPECT_EQ(block[1].layer, "0-3Add");
  EXPECT_EQ(block[1].linetype, "DOT");
  // The insert undoes the factor: scale s / k, the symbol's centre on the cell's centre.
  const auto inserts = r.OfType("INSERT");
  ASSERT_EQ(inserts.size(), 1u);
  const double s = std::min(39 / 20.0 * 0.8, 44 / 5.0 * 0.8);
  EXPECT_NEAR(inserts[0].n[2], s / 2, 1e-6);
  EXPECT_NEAR(inserts[0].n[0] + 20 * inserts[0].n[2], 34.5, 1e-3);  // centre x 20 -> 40 in the block
}

// A JWS build reads each symbol through the JWW reader; the drawing that was open stays in
// the central file, with its header, whether the build fails or succeeds (the view then
// replaces it by the catalogue).
TEST_F(SymbolCatalogueTest, JwsBuildKeepsTheOpenDrawing) {
  jww_test::JwwFile open_drawing(600);
  for (int i = 0; i < 5; ++i) open_drawing.Line(jww_test::Head(), 0, i * 10.0, 100, i * 10.0);
  ASSERT_TRUE(plat::testing::WriteFile(symbols_ / "open.jww", open_drawing.Bytes()));
  ASSERT_EQ(set_jww((symbols_ / "open.jww").c_str()), 0);
  const std::string central = CentralBytes();
  const QxDrawingHeader header = QxRecordBuffers.header;
  ASSERT_EQ(header.entity_count, 5);

  const std::string folder = Folder("jws");
  jww_test::JwwFile sym(351, /*jws=*/true);
  sym.Line(jww_test::Head(), 10, 20, 30, 20);
  ASSERT_TRUE(plat::testing::WriteFile(folder + "chair.JWS", sym.Bytes()));
  // The catalogue cannot be written: a folder stands under its name.
  ASSERT_EQ(mkdir(CataloguePath().c_str(), 0700), 0);
  EXPECT_EQ(BuildSymbolCatalogue(kSymbolJws, folder), -1);
  EXPECT_EQ(Shown().back(), "オープンできない\n(" + CataloguePath() + ")");
  EXPECT_EQ(CentralBytes(), central) << "the open drawing was replaced by a symbol";
  EXPECT_EQ(std::memcmp(&QxRecordBuffers.header, &header, sizeof header), 0);

  ASSERT_EQ(rmdir(CataloguePath().c_str()), 0);
  ASSERT_EQ(BuildSymbolCatalogue(kSymbolJws, folder), 0) << Shown().back();
  EXPECT_EQ(CentralBytes(), central);
  EXPECT_EQ(std::memcmp(&QxRecordBuffers.header, &header, sizeof header), 0);
  EXPECT_TRUE(Judge().load_error.empty());
  // Nothing of the symbols' reading is left in the work folder.
  for (const auto& e : std::filesystem::directory_iterator(work_.path())) {
    EXPECT_NE(e.path().filename().string().rfind(".~ordavin-run-", 0), 0u) << e.path();
  }
}

// A symbol whose path does not fit the list's 260-byte record is left out, and said so.
TEST_F(SymbolCatalogueTest, SymbolPathsTooLongForTheListAreNamed) {
  const std::string folder = Folder(std::string(200 - symbols_.path().size(), 's'));
  JwkFile sym;
  sym.Line(0, 0, 10, 10);
  const std::string fits = "door.jwk";
  const std::string too_long = std::string(260 - folder.size(), 'w') + ".jwk";
  ASSERT_EQ(folder.size() + too_long.size(), 264u);
  ASSERT_TRUE(plat::testing::WriteFile(folder + fits, sym.Bytes()));
  ASSERT_TRUE(plat::testing::WriteFile(folder + too_long, sym.Bytes()));
  ASSERT_EQ(ListSymbolFiles(kSymbolJwk, folder), 0);
  EXPECT_EQ(QxCatalogue.SymbolCount, 1);
  EXPECT_EQ(Shown(), std::vector<std::string>{
                         "パス名が260バイト以上になるため、次の1個のファイルは読み込みません。\n" +
                         too_long});
  std::vector<std::string> listed;
  ASSERT_TRUE(ReadSymbolList(&listed));
  EXPECT_EQ(listed, std::vector<std::string>{folder + fits});
}

}  // namespace
}  // namespace jwcad_test
