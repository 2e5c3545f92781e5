/*
 * Runs dialog 247 headless and checks which changes reach ProgramSettings on OK, on Cancel and
 * directly on picking a colour. Each test sets or keeps the settings, hands Run a script of clicks
 * and typing, and compares the stored values afterwards. Run may be called repeatedly within a
 * test, and the settings then carry over from one dialog to the next.
 */
#include "settings/input/jw_print_pen_dialog.h"

#include <gtest/gtest.h>

#include "core/settings.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/testing/testing.h"

namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;
using plat::headless::HeadlessDialogs;

class JwPrintPenDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramSettings();
    plat::testing::Ui().Reset();
  }
  void TearDown() override {
    EXPECT_TRUE(dialogs_.problems().empty());
    // ProgramSettings is global, so it is reset here as well, lest widths and colours set by these
    // tests reach later ones.
    ResetProgramSettings();
  }
  int Run(const HeadlessDialogs::Step& step) {
    dialogs_.Expect(247, step);
    CJwPrintPenDlg dialog;
    return dialog.DoModal();
  }
  HeadlessDialogs dialogs_;
};

TEST_F(JwPrintPenDialogTest, WidthsInHundredthsShowAndStoreAsTwo) {
  ProgramSettings.s7WWM = 1;
  // Entry 0 is padding, so that the index is the pen number. 0 and 9 are the limits that survive;
  // -1 and 10 lie just outside.
  const int widths[9] = {0, 20, 5, 0, 9, 10, -1, 35, 2};
  for (int n = 1; n <= 8; ++n) ProgramSettings.s7WW[n] = widths[n];
  Run([](DialogDriver& d) {
    EXPECT_EQ(d.dialog().ItemText(PrintPenWidthEdit(1)), "2");
    EXPECT_EQ(d.dialog().ItemText(PrintPenWidthEdit(2)), "5");
    d.Type(PrintPenRadiusEdit(3), "0.75");
    d.Click(ui::kIdOk);
  });
  const int stored[9] = {0, 2, 5, 0, 9, 2, 2, 2, 2};
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(ProgramSettings.s7WW[n], stored[n]) << n;
  EXPECT_DOUBLE_EQ(ProgramSettings.s7WP[3], 0.75);
  EXPECT_EQ(ProgramSettings.s7WW[9], 2) << "the grey pen's width is not shown here";
}

TEST_F(JwPrintPenDialogTest, ColoursAreStoredWhenPicked) {
  Run([&](DialogDriver& d) {
    dialogs_.AnswerColour(0x00336699u);
    d.Click(PrintPenColourButton(4));
    // Red is the low byte of 0x00336699: 0x99 is 153, and blue, 0x33, is 51.
    EXPECT_EQ(d.dialog().ItemText(PrintPenRedEdit(4)), "153");
    EXPECT_EQ(d.dialog().ItemText(PrintPenBlueEdit(4)), "51");
    dialogs_.AnswerColour(std::nullopt);  // cancelled: the colour stays
    d.Click(PrintPenColourButton(kPrintPenGrey));
    d.Type(PrintPenWidthEdit(4), "7");
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(static_cast<uint32_t>(ProgramSettings.s7WC[4]), 0x00336699u);
  EXPECT_EQ(static_cast<uint32_t>(ProgramSettings.s7WC[9]), 0x00404040u);
  EXPECT_EQ(ProgramSettings.s7WW[4], 2) << "the typed width is dropped by Cancel";

  Run([&](DialogDriver& d) {
    dialogs_.AnswerColour(0x000000FFu);
    d.Click(PrintPenColourButton(1));
    d.Type(PrintPenWidthEdit(1), "3");
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(ProgramSettings.s7WC[1], 0xFF);
  EXPECT_EQ(ProgramSettings.s7WW[1], 3);
  // The second OK wrote all nine colours back from its edits, and pen 4 still has the colour
  // picked in the first run.
  EXPECT_EQ(static_cast<uint32_t>(ProgramSettings.s7WC[4]), 0x00336699u);
}

}  // namespace
