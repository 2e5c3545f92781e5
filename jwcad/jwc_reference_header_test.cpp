/*
 * Checks the reference header through its bytes as well as through the settings. The tests write
 * files into a work folder, call the load, save, reset or read functions, then compare
 * JW_D_HED.DAT at fixed offsets, ProgramSettings and the message boxes shown. The offsets are
 * spelled out as numbers, so a moved field fails here even if the struct and its users still agree
 * with one another. Settings, output options and the header in memory are globals, which the tests
 * change directly.
 */
#include "jwcad/jwc_reference_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/settings.h"
#include "platform/headless/headless_dialogs.h"
#include "jwcad/jwc_test_builder.h"
#include "jwcad/test_support.h"
#include "store/store_state.h"

namespace {

// Copies the value out because many offsets are unaligned, 1317 for one. The caller keeps offset +
// sizeof(T) within `bytes`.
template <typename T>
T At(const std::string& bytes, size_t offset) {
  T v;
  std::memcpy(&v, bytes.data() + offset, sizeof v);
  return v;
}

// The header is packed, so no padding bytes can make two equal headers differ.
std::string Bytes(const JwcReferenceHeader& h) {
  return std::string(reinterpret_cast<const char*>(&h), sizeof h);
}

class JwcReferenceTest : public jwcad_test::JwcadTest {
 protected:
  void SetUp() override {
    JwcadTest::SetUp();
    // The header in memory is global and would otherwise carry over from a test run earlier in the
    // same process.
    ResetJwcReference();
  }
  std::string Current() const { return plat::testing::ReadFileOrEmpty(work_ / "JW_D_HED.DAT"); }
  void WritePristine() {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(plat::testing::WriteFile(work_ / "JW_D_HE2.DAT",
                                         Bytes(MakeDefaultJwcReferenceHeader())));
  }
};

// Field n of block 1 lies at 72 + 4 * (n - 1), of block 2 at 200 + 4 * (n - 1); the factors below
// are therefore one less than the field numbers.
TEST_F(JwcReferenceTest, TheShippedHeaderHoldsTheSettingsDefaultsAtTheirPlaces) {
  const std::string b = Bytes(MakeDefaultJwcReferenceHeader());
  ASSERT_EQ(b.size(), 2029u);
  EXPECT_EQ(At<int32_t>(b, 0), 0);                // ordinary group scales
  EXPECT_EQ(At<float>(b, 72 + 4 * 9), 1.0f);      // block 1 field 10: scale
  EXPECT_EQ(At<int32_t>(b, 72 + 4 * 11), 3);      // field 12: paper A3
  EXPECT_EQ(At<int32_t>(b, 72 + 4 * 16), 5);      // field 17: 72HP
  EXPECT_EQ(At<int32_t>(b, 72 + 4 * 20), 2);      // field 21: 72E1
  EXPECT_EQ(At<int32_t>(b, 72 + 4 * 30), 678);    // field 31
  EXPECT_EQ(At<float>(b, 200), 0.5f);             // block 2 field 1: 73HA
  EXPECT_EQ(At<int32_t>(b, 200 + 4 * 4), 1);      // field 5: 73IC
  EXPECT_EQ(At<float>(b, 200 + 4 * 19), 1000.0f); // field 20: 73UK
  EXPECT_EQ(At<int32_t>(b, 312), 0x2000);         // text-area segment
  // Past the two int32 of the text area (8 bytes) and the x and y of the first view group (8
  // more).
  EXPECT_EQ(At<float>(b, 312 + 8 + 8), 1.0f);     // the first view factor
  EXPECT_EQ(At<float>(b, 380), 36.0f);            // 74D1
  EXPECT_EQ(At<int32_t>(b, 404), 5);              // 74E2
  // Both binary blocks in one go: 808 + 101 = 909 bytes.
  EXPECT_EQ(b.substr(408, 909), std::string(909, '\0'));
  EXPECT_EQ(At<int16_t>(b, 1317 + 2 * 1), 1);         // pen of text type 1
  // A text-type row is 11 int16, 22 bytes: widths start at +22, heights at +44, spacings at +66.
  EXPECT_EQ(At<int16_t>(b, 1317 + 22 + 2 * 1), 20);   // its width
  EXPECT_EQ(At<int16_t>(b, 1317 + 66 + 2 * 10), 10);  // spacing of type 10
  EXPECT_EQ(At<float>(b, 1405 + 4 * 15), 1.0f);
  // 544 state bytes of 1 end at 1469 + 544 = 2013; the last 16 bytes, one per group, name layer 0
  // as the write layer.
  EXPECT_EQ(b.substr(1469, 544), std::string(544, '\1'));
  EXPECT_EQ(b.substr(2013), std::string(16, '\0'));

  // The build staged the same bytes as both files of the program folder.
  for (const char* name : {"JW_D_HE2.DAT", "JW_D_HED.DAT"}) {
    const std::string staged =
        plat::testing::ReadFileOrEmpty(std::string(ORDAVIN_BINARY_DIR) + "/app/share/" + name);
    EXPECT_EQ(staged, b) << name;
  }
}

TEST_F(JwcReferenceTest, SaveLoadAndResetCarryTheSettings) {
  WritePristine();
  ASSERT_EQ(ResetJwcReferenceHeader(), 0);
  // Byte equality shows that the trip from file to settings and back loses nothing.
  ASSERT_EQ(Current(), Bytes(MakeDefaultJwcReferenceHeader()));

  ProgramSettings.s72HP = 7;
  ProgramSettings.s73SI = 2.5f;
  ASSERT_EQ(SaveJwcReferenceHeader(), 0);
  EXPECT_EQ(At<int32_t>(Current(), 72 + 4 * 16), 7);
  EXPECT_EQ(At<float>(Current(), 200 + 4 * 2), 2.5f);

  // With the defaults back in place, the 7 and 2.5 expected below can only come from the file.
  ResetProgramSettings();
  ProgramSettings.s74UT = 1;  // the dust box in memory is kept by a load
  // Keeps the sort off, so that type 2 still has its own height when it is checked.
  QxJwOutputOptions.JwcTextSizeMode = 1;
  QxDrawingMode.QxTextSizeFactor = 1.5;
  ASSERT_EQ(LoadJwcReferenceHeader(), 0);
  EXPECT_EQ(ProgramSettings.s72HP, 7);
  EXPECT_EQ(ProgramSettings.s73SI, 2.5f);
  EXPECT_EQ(ProgramSettings.s74UT, 1);
  EXPECT_EQ(ProgramSettings.JwTextTypeTable[kJwTextHeight][2], 38) << "25 x 1.5 + 0.5, cut";
  EXPECT_EQ(ProgramSettings.JwTextTypeTable[kJwTextPen][2], 1) << "pens are not sizes";

  // The earlier scaled load left 38 in the settings, but the file still says 25, and a load starts
  // from the file.
  QxJwOutputOptions.JwcTextTypesUnscaled = 1;
  ASSERT_EQ(LoadJwcReferenceHeader(), 0);
  EXPECT_EQ(ProgramSettings.JwTextTypeTable[kJwTextHeight][2], 25);

  // Unlike a load, a reset takes the dust box as well; the 74UT set above would otherwise show up
  // in the saved bytes.
  ASSERT_EQ(ResetJwcReferenceHeader(), 0);
  EXPECT_EQ(ProgramSettings.s72HP, 5);
  EXPECT_EQ(Current(), Bytes(MakeDefaultJwcReferenceHeader()));
}

TEST_F(JwcReferenceTest, MissingFilesAreReportedAndChangeNothing) {
  EXPECT_EQ(LoadJwcReferenceHeader(), -1);
  EXPECT_EQ(ResetJwcReferenceHeader(), -1);
  // The boxes are listed in call order: the load reports with its number 1306, the reset without
  // one.
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_EQ(Shown()[0], work_ / "JW_D_HED.DAT" + "を開けない1306");
  EXPECT_EQ(Shown()[1], work_ / "JW_D_HE2.DAT" + "を開けない");
  // The failed reset must stop before its save, which would have created this file.
  EXPECT_FALSE(plat::fs::Exists(work_ / "JW_D_HED.DAT"));
  EXPECT_EQ(ProgramSettings.s72HP, 5);
}

TEST_F(JwcReferenceTest, TextHeightsAreSortedOnlyForTheDrawingsOwnTextTypes) {
  auto& t = ProgramSettings.JwTextTypeTable;
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    QxJwOutputOptions.JwcTextSizeMode = static_cast<uint8_t>(mode);
    // Zero heights count as ordinary values, so the seven unused types move to the front when
    // sorted.
    for (int k = 1; k <= 10; ++k) t[kJwTextHeight][k] = t[kJwTextWidth][k] = 0;
    t[kJwTextHeight][1] = 50;
    t[kJwTextHeight][2] = 25;
    t[kJwTextHeight][3] = 35;
    // Marks type 1, whose height of 50 moves to slot 10 in mode 0; the pen has to stay behind.
    t[kJwTextPen][1] = 9;
    SortJwcTextSizes();
    const int16_t sorted[10] = {0, 0, 0, 0, 0, 0, 0, 25, 35, 50};
    const int16_t kept[10] = {50, 25, 35, 0, 0, 0, 0, 0, 0, 0};
    for (int k = 1; k <= 10; ++k) {
      EXPECT_EQ(t[kJwTextHeight][k], mode == 0 ? sorted[k - 1] : kept[k - 1]) << k;
      // The widths were cleared above, so mode 1 must leave 0 here, while mode 0 copies the sorted
      // heights.
      EXPECT_EQ(t[kJwTextWidth][k], mode == 0 ? sorted[k - 1] : 0) << k;
    }
    EXPECT_EQ(t[kJwTextPen][1], 9);
  }
}

TEST_F(JwcReferenceTest, TheHeaderOfAJwcDrawingBecomesTheReference) {
  jwcad_test::JwcDrawingSpec d;
  d.memo1 = "FIRST";
  d.block1 = jwcad_test::Block1Text(0, 0, 0, 0, "0.5", 0, 3);
  // 678 is field 31, so the 9 before it lands in field 30. Both strings are 14 characters long,
  // which keeps the rest of the block in place.
  d.block1.replace(d.block1.find(",0,0,0,0,0,678"), 14, ",0,0,0,0,9,678");  // field 30
  d.float_scales = true;
  for (int g = 0; g < 16; ++g) d.group_scales[g] = 0.25 * (g + 1);
  d.text_types[2][1] = 33;
  d.states[5] = 1;
  const std::string path = work_ / "ref.jwc";
  ASSERT_TRUE(plat::testing::WriteFile(path, d.Build()));
  ASSERT_EQ(ReadJwcReferenceFile(path.c_str()), 0);
  const std::string b = Current();
  EXPECT_EQ(At<int32_t>(b, 0), 1) << "float group scales";
  // Reads up to the NUL that CopyMemo leaves after the text.
  EXPECT_EQ(std::string(b.data() + 4), "FIRST");
  EXPECT_EQ(At<float>(b, 72 + 4 * 29), 9.0f);     // field 30: 72EB
  EXPECT_EQ(At<float>(b, 200), 0.5f);             // block 2 field 1 of the builder
  // Group 3 has 0.25 * 4 = 1.0.
  EXPECT_EQ(At<float>(b, 1405 + 4 * 3), 1.0f);    // float group scales kept as they are
  EXPECT_EQ(At<int16_t>(b, 1317 + 44 * 1 + 2), 33);
  EXPECT_EQ(b[1469 + 5], 1);
  EXPECT_EQ(ProgramSettings.s72EB, 9.0f);
  // Reading a drawing neither scales nor sorts, so the height stays with type 1.
  EXPECT_EQ(ProgramSettings.JwTextTypeTable[kJwTextHeight][1], 33);

  // An ordinary drawing file: its int16 group scales become float32 values.
  d.float_scales = false;
  d.block1 = jwcad_test::Block1Text(0, 0, 0, 0, "100", 0, 3);
  for (int g = 0; g < 16; ++g) d.group_scales[g] = 100 + g;
  ASSERT_TRUE(plat::testing::WriteFile(path, d.Build()));
  ASSERT_EQ(ReadJwcReferenceFile(path.c_str()), 0);
  // The first read left the flag at 1, so this also shows that it is cleared again.
  EXPECT_EQ(At<int32_t>(Current(), 0), 0);
  // The last group's int16 value, 100 + 15, as a float32.
  EXPECT_EQ(At<float>(Current(), 1405 + 4 * 15), 115.0f);
}

TEST_F(JwcReferenceTest, TheReferenceIsChosenInAFileDialog) {
  plat::headless::HeadlessDialogs dialogs;
  jwcad_test::JwcDrawingSpec d;
  d.block1 = jwcad_test::Block1Text(0, 0, 0, 0, "100", 0, 3);
  const std::string path = work_ / "ref.jwc";
  ASSERT_TRUE(plat::testing::WriteFile(path, d.Build()));
  std::snprintf(ProgramSettings.sNRJC, sizeof ProgramSettings.sNRJC, "%s", work_.path().c_str());

  // An empty answer stands for Cancel: the call must return -1, show no box and write no file.
  dialogs.AnswerFileDialog({});  // Cancel
  EXPECT_EQ(ChooseJwcReferenceFile(), -1);
  EXPECT_FALSE(plat::fs::Exists(work_ / "JW_D_HED.DAT"));
  dialogs.AnswerFileDialog({path});
  EXPECT_EQ(ChooseJwcReferenceFile(), 0);
  ASSERT_EQ(dialogs.file_requests().size(), 2u);
  const plat::ui::FileDialogRequest& r = dialogs.file_requests()[1];
  EXPECT_EQ(r.title, "基準とするＪＷ_ＣＡＤのデータファイルを指定します");
  EXPECT_EQ(r.filter, "JWCﾌｧｲﾙ(*.JWC)|*.JWC|全てのﾌｧｲﾙ(*.*)|*.*||");
  EXPECT_EQ(r.folder, work_.path());
  // One box for two calls, since only the successful choice reports anything.
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], path + "を読取りました");
  EXPECT_EQ(Current().size(), 2029u);
}

// Regression: a symbol file was taken with the drawing layout, though it holds none of
// these blocks.
TEST_F(JwcReferenceTest, SymbolAndOtherFilesAreRefused) {
  // Puts a known file in place for the comparison after each refusal.
  ASSERT_EQ(SaveJwcReferenceHeader(), 0);
  const std::string before = Current();
  // The first two are long enough, so their kind alone refuses them. The third starts like a
  // drawing but has only 113 bytes, too few for the header.
  const struct {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"sym.jwc", "jw_cad(c)sym" + std::string(3000, '\0'), "のシンボルファイルは基準にできません"},
      {"text.jwc", std::string(3000, 'x'), "ＪＷ_ＣＡＤのファイルではない"},
      {"short.jwc", "jw_cad(c)data" + std::string(100, ' '), "を開けない"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the previous case's box, so that exactly one is expected per case.
    plat::testing::Ui().Reset();
    const std::string path = work_ / c.name;
    ASSERT_TRUE(plat::testing::WriteFile(path, c.bytes));
    EXPECT_EQ(ReadJwcReferenceFile(path.c_str()), -1);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].find(c.message), std::string::npos) << Shown()[0];
    EXPECT_EQ(Current(), before);
  }
}

}  // namespace
