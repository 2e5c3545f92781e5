/*
 * Drives the text type dialog through scripted sessions: each test registers a script for dialog
 * 166 with Expect, and the following DoModal runs it. Results are checked in three places: the
 * controls while the dialog is open, the global table after it closes, and the header file in the
 * work folder. The point throughout is which changes survive Cancel, which need OK and which are
 * refused.
 */
#include "app/output_settings/jwc_text_dialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "jwcad/jwc_reference_header.h"
#include "platform/gdi/recording_device.h"
#include "platform/headless/headless_dialogs.h"
#include "settings/output/output_option_record.h"
#include "app/output_settings/test_support.h"

namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;

class JwcTextDialogTest : public output_dialogs_test::OutputDialogTest {
 protected:
  // The base set-up comes first; then options and reference data are reset, so values stored by
  // one test do not reach the next.
  void SetUp() override {
    OutputDialogTest::SetUp();
    ResetJwOutputOptions();
    ResetJwcReference();
  }
  static int16_t& Cell(int row, int type) { return ProgramSettings.JwTextTypeTable[row][type]; }
};

TEST_F(JwcTextDialogTest, ColourButtonsCycleThroughTheSevenPens) {
  Cell(kJwTextPen, 1) = 3;
  Cell(kJwTextPen, 2) = 8;
  dialogs_.Expect(166, [](DialogDriver& d) {
    auto& dlg = static_cast<CJwcTextDlg&>(d.dialog());
    d.Click(1116);
    EXPECT_EQ(dlg.colour(2), 1) << "pen 8 goes to 1 at the first press";
    // From pen 3 the presses give 4, 5, 6, 7, 1, 2, 3; the eighth press below then gives 4.
    for (int i = 0; i < 7; ++i) d.Click(1115);
    EXPECT_EQ(dlg.colour(1), 3) << "seven presses come back";
    d.Click(1115);
    plat::gdi::RecordingDevice device;
    d.Paint(kJwcTextSwatchFirst, device);
    EXPECT_NE(device.Text().find("FillRect"), std::string::npos);
    // The colour is written with blue in the high byte, so yellow (255, 255, 0) reads 00FFFF; cyan
    // would read FFFF00.
    EXPECT_NE(device.Text().find("00FFFF"), std::string::npos) << "pen 4 is yellow";
    d.Click(ui::kIdCancel);
  });
  CJwcTextDlg().DoModal();
  EXPECT_EQ(Cell(kJwTextPen, 1), 3) << "colour changes survive only through OK";
}

TEST_F(JwcTextDialogTest, AnUpperBoundIsStoredAtOnceAndOkSavesTheTypesAndTheHeader) {
  dialogs_.Expect(166, [](DialogDriver& d) {
    d.Type(1066, "2.5");  // upper bound of type 3
    EXPECT_EQ(Cell(kJwTextReadSize, 3), 25);
    // 1071 is the lower bound of type 4, which follows type 3's bound: 25 tenths plus a hundredth
    // of a millimetre.
    EXPECT_EQ(d.dialog().ItemText(1071), "2.51");
    d.Click(ui::kIdCancel);
  });
  CJwcTextDlg().DoModal();
  EXPECT_EQ(Cell(kJwTextReadSize, 3), 25) << "kept after Cancel";
  EXPECT_TRUE(plat::testing::ReadFileOrEmpty(work_ / "JW_D_HED.DAT").empty());

  dialogs_.Expect(166, [](DialogDriver& d) {
    d.Type(1044, "3.7");    // width of type 1
    d.Type(1112, "-2.5");   // spacing of type 10, after the bad height
    d.Type(1110, "250");    // height of type 10 out of range: message, what came before taken
    d.Click(1117);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(CJwcTextDlg().DoModal(), ui::kIdOk);
  EXPECT_EQ(Cell(kJwTextWidth, 1), 37);
  EXPECT_EQ(Cell(kJwTextSpacing, 10), 10) << "read after the bad value: unchanged";
  EXPECT_EQ(Cell(kJwTextReadSize, 3), 25);
  EXPECT_FALSE(Shown().empty());
  const std::string hed = plat::testing::ReadFileOrEmpty(work_ / "JW_D_HED.DAT");
  ASSERT_EQ(hed.size(), kJwcReferenceHeaderSize);
  // Block 7 row 1 (widths) column 1 holds type 1's width.
  int16_t width = 0;
  // A row is 11 values of 2 bytes, types 0-10, so 22 skips row 0 and 2 skips type 0. The resulting
  // offset, 1341, is odd, hence a byte copy instead of a cast pointer.
  std::memcpy(&width, hed.data() + 1317 + 22 + 2, 2);
  EXPECT_EQ(width, 37);
}

// Upper bounds past 3276.7 mm wrapped in the table's 16 bits (5000 mm stored as -15536 and
// shown as -1553.59, 1e10 as 0), stored at once and kept after Cancel.
TEST_F(JwcTextDialogTest, BoundsTheTableCannotHoldAreRefused) {
  const int16_t bound = Cell(kJwTextReadSize, 3);
  // The expected lower bound of type 4 is worked out from the bound in force before typing, since
  // a refused entry must leave both as they were.
  const std::string lower = [&] {
    char text[32];
    std::snprintf(text, sizeof text, "%g", bound / 10.0 + 0.01);
    return std::string(text);
  }();
  // The last two values lie one tenth beyond either end of the range, the first two far outside
  // it.
  for (const char* typed : {"5000", "1e10", "3276.8", "-3276.9"}) {
    SCOPED_TRACE(typed);
    plat::testing::Ui().Reset();
    dialogs_.Expect(166, [&](DialogDriver& d) {
      d.Type(1066, typed);  // upper bound of type 3
      EXPECT_EQ(Cell(kJwTextReadSize, 3), bound);
      EXPECT_EQ(d.dialog().ItemText(1071), lower);
      d.Click(ui::kIdOk);
      EXPECT_TRUE(d.open());
      d.Click(ui::kIdCancel);
    });
    EXPECT_EQ(CJwcTextDlg().DoModal(), ui::kIdCancel);
    EXPECT_EQ(Cell(kJwTextReadSize, 3), bound);
    // A single message for the whole session: the edit change refuses silently and OK alone
    // reports.
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], "-3276.8 から 3276.7 までの数値を入力してください。");
  }
  EXPECT_TRUE(plat::testing::ReadFileOrEmpty(work_ / "JW_D_HED.DAT").empty());
  // The largest bound the table holds is taken whole.
  dialogs_.Expect(166, [](DialogDriver& d) {
    d.Type(1066, "3276.7");
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(CJwcTextDlg().DoModal(), ui::kIdOk);
  EXPECT_EQ(Cell(kJwTextReadSize, 3), 32767);
}

TEST_F(JwcTextDialogTest, TheModeDecidesBetweenTheNoticeAndTheLabel) {
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    QxJwOutputOptions.JwcTextSizeMode = static_cast<uint8_t>(mode);
    dialogs_.Expect(166, [mode](DialogDriver& d) {
      EXPECT_EQ(d.dialog().IsItemVisible(kJwcTextWhyUnused), mode == 0);
      EXPECT_EQ(d.dialog().IsItemVisible(kJwcTextModeLabel), mode != 0);
      plat::gdi::RecordingDevice device;
      // The paint is requested even when the notice is hidden, which checks that OnPaint tests the
      // mode itself.
      d.Paint(kJwcTextNotice, device);
      EXPECT_EQ(device.Text().find("現在のモードでは無効です") != std::string::npos, mode == 0);
      d.Click(ui::kIdCancel);
    });
    CJwcTextDlg().DoModal();
  }
}

}  // namespace
