// The text colour dialog, the text size dialog and the about box, driven headless.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/commands/about_dialog.h"
#include "app/commands/text_style_dialogs.h"
#include "app/start/window_test_support.h"

namespace {

using plat::headless::DialogDriver;
namespace ui = plat::ui;

// Gives each test the program's default settings and a known drawing name, so that a value left by
// one test cannot reach the next. The tests register a step with dialogs_.Expect and then run the
// dialog modally; the step plays the user while the dialog is open.
class TextStyleDialogsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ResetProgramSettings();
    SetDefaultSettings(0);
    // The new history entry takes its name from this path, without the folder: the OK test expects
    // " 29% plan.dxf".
    std::strcpy(QxRecordBuffers.header.source_path, "/drawings/plan.dxf");
  }
  // Runs the text size dialog with `step`; returns its result.
  int RunTextSize(const std::function<void(DialogDriver&)>& step) {
    // Registered before DoModal, which does not return until the dialog has ended.
    dialogs_.Expect(189, step);
    CTextSizeDlg dialog;
    return dialog.DoModal();
  }
};

// The ten slots 6SI0-6SI9 form a ring and 6SIN is the slot of the newest entry. Row 0 is the fixed
// "100%"; row r below it shows slot (6SIN + r - 1) % 10. With 6SIN = 4, row 1 is slot 4, row 2
// slot 5 and row 10 slot 13 % 10 = 3.
TEST_F(TextStyleDialogsTest, TextSizeOpensWithTheFactorAndTheHistoryNewestFirst) {
  std::strcpy(ProgramSettings.s6SI4, " 85% a.dxf");
  std::strcpy(ProgramSettings.s6SI5, "120% b.jww");
  std::strcpy(ProgramSettings.s6SI3, "");
  ProgramSettings.s6SIN = 4;
  // The second factor shows that the percentage is cut, not rounded: 199.9 appears as 199.
  for (const auto& [factor, shown] : {std::pair{1.5, "150"}, std::pair{1.999, "199"}}) {
    QxDrawingMode.QxTextSizeFactor = factor;
    RunTextSize([shown = std::string(shown)](DialogDriver& d) {
      EXPECT_EQ(d.dialog().ItemText(kTextSizeEdit), shown);
      ASSERT_EQ(d.dialog().ItemCount(kTextSizeList), 11);
      EXPECT_EQ(d.dialog().ItemString(kTextSizeList, 0), "100%");
      EXPECT_EQ(d.dialog().ItemString(kTextSizeList, 1), " 85% a.dxf");
      EXPECT_EQ(d.dialog().ItemString(kTextSizeList, 2), "120% b.jww");
      EXPECT_EQ(d.dialog().ItemString(kTextSizeList, 10), "");  // 6SI3, the oldest
      d.Click(ui::kIdCancel);
    });
  }
}

TEST_F(TextStyleDialogsTest, TextSizeButtonsAndWheelKeepTheirBounds) {
  struct Case {
    const char* start;
    int action;  // 1 up, 2 down, 3 wheel forward, 4 wheel back
    const char* result;
  };
  // Buttons and wheel differ at the ends: the up button goes from 999 round to 1 while the wheel
  // stays at 999, and the down button stops at 1 while the wheel stops at 2.
  const Case cases[] = {{"999", 1, "1"}, {"500", 1, "501"}, {"1", 2, "1"},   {"50", 2, "49"},
                        {"999", 3, "999"}, {"998", 3, "999"}, {"2", 4, "2"}, {"3", 4, "2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " action " << c.action);
    RunTextSize([&](DialogDriver& d) {
      d.Type(kTextSizeEdit, c.start);
      if (c.action == 1) d.Click(kTextSizeUp);
      if (c.action == 2) d.Click(kTextSizeDown);
      if (c.action == 3) d.Wheel(120);
      if (c.action == 4) d.Wheel(-120);
      EXPECT_EQ(d.dialog().ItemText(kTextSizeEdit), c.result);
      d.Click(ui::kIdCancel);
    });
  }
  EXPECT_EQ(QxDrawingMode.QxTextSizeFactor, 1.0);  // Cancel changes nothing
}

TEST_F(TextStyleDialogsTest, TextSizeOkSetsTheFactorAndAddsAHistoryEntry) {
  // Starting from slot 0 makes the new entry wrap round: the index steps back by one before the
  // entry is written, so slot 9 becomes the newest.
  ProgramSettings.s6SIN = 0;
  // A history entry chosen and confirmed; its percentage is read from its first three
  // characters.
  std::strcpy(ProgramSettings.s6SI0, " 29% old.dxf");
  EXPECT_EQ(RunTextSize([](DialogDriver& d) {
              d.Select(kTextSizeList, 1);
              EXPECT_EQ(d.dialog().ItemText(kTextSizeEdit), "29");
              d.Click(ui::kIdOk);
            }),
            ui::kIdOk);
  EXPECT_DOUBLE_EQ(QxDrawingMode.QxTextSizeFactor, 0.29);
  EXPECT_EQ(ProgramSettings.s6SIN, 9);
  EXPECT_STREQ(ProgramSettings.s6SI9, " 29% plan.dxf");

  // 100 % by OK or by its button: factor 1.0 and no entry.
  for (int button : {int(ui::kIdOk), kTextSizeReset}) {
    // The factor is still 0.29 from the run above, so the first pass shows a real return to 1.0.
    RunTextSize([button](DialogDriver& d) {
      d.Type(kTextSizeEdit, "100");
      d.Click(button);
    });
    EXPECT_EQ(QxDrawingMode.QxTextSizeFactor, 1.0);
    EXPECT_EQ(ProgramSettings.s6SIN, 9);
  }
}

TEST_F(TextStyleDialogsTest, TextSizeOkRefusesAValueOutsideItsRange) {
  // Slot 3 is emptied and made the newest, so that row 1 of the list is a blank entry for the last
  // part of the test.
  ProgramSettings.s6SI3[0] = '\0';
  ProgramSettings.s6SIN = 3;
  for (const char* text : {"0", "1000", "abc"}) {
    SCOPED_TRACE(text);
    // The list of shown messages grows from pass to pass, so the count is compared with the one
    // taken just before.
    const size_t shown = plat::testing::Ui().shown().size();
    RunTextSize([&](DialogDriver& d) {
      d.Type(kTextSizeEdit, text);
      d.Click(ui::kIdOk);
      EXPECT_FALSE(d.dialog().ended());
      // A refused OK leaves the dialog open, so the step has to cancel it.
      d.Click(ui::kIdCancel);
    });
    EXPECT_EQ(plat::testing::Ui().shown().size(), shown + 1);  // the range message
  }
  // The empty history line gives 0, which OK refuses as well.
  RunTextSize([](DialogDriver& d) {
    d.Select(kTextSizeList, 1);
    EXPECT_EQ(d.dialog().ItemText(kTextSizeEdit), "0");
    d.Click(ui::kIdOk);
    EXPECT_FALSE(d.dialog().ended());
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(QxDrawingMode.QxTextSizeFactor, 1.0);
}

TEST_F(TextStyleDialogsTest, TextColourStoresTheChoiceOnOkOnly) {
  // The radio for colour n has the id kTextColourFirstRadio + n, so colour 2 must come up as 1493.
  ProgramSettings.s6SCS = 2;
  dialogs_.Expect(225, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().Check(kTextColourFirstRadio + 2), 1);
    d.Click(kTextColourFirstRadio + 5);
    d.Click(ui::kIdCancel);
  });
  CTextColorDlg().DoModal();
  EXPECT_EQ(ProgramSettings.s6SCS, 2);
  dialogs_.Expect(225, [](DialogDriver& d) {
    d.Click(kTextColourFirstRadio + 5);
    d.Click(ui::kIdOk);
  });
  CTextColorDlg().DoModal();
  EXPECT_EQ(ProgramSettings.s6SCS, 5);
  dialogs_.Expect(225, [](DialogDriver& d) {
    d.Click(kTextColourFirstRadio);
    d.Click(ui::kIdOk);
  });
  CTextColorDlg().DoModal();
  EXPECT_EQ(ProgramSettings.s6SCS, 0);
}

TEST_F(TextStyleDialogsTest, AboutBoxShowsTheVersionAndChecksOnlyWhenTheCheckExists) {
  // Static, so that the lambda set as the hook can count without a capture.
  static int checks = 0;
  for (bool with_check : {false, true}) {
    SCOPED_TRACE(with_check);
    QxWindowStartupHooks.CheckForNewVersionNow = nullptr;
    if (with_check) QxWindowStartupHooks.CheckForNewVersionNow = [] { ++checks; };
    dialogs_.Expect(100, [with_check](DialogDriver& d) {
      EXPECT_EQ(d.dialog().ItemText(1009), "Ordavin Version 1.00");
      EXPECT_EQ(d.dialog().IsItemEnabled(1119), with_check);
      // Clicked in both passes: while the button is disabled the click must do nothing, which is
      // why the total at the end is 1. The number 1119 belongs to dialog 100 here and has nothing
      // to do with kTextSizeReset in dialog 189.
      d.Click(1119);
      d.Click(ui::kIdOk);
    });
    CAboutDlg().DoModal();
  }
  // The hook is global, so it is taken away again for the tests that follow.
  QxWindowStartupHooks.CheckForNewVersionNow = nullptr;
  EXPECT_EQ(checks, 1);
}

}  // namespace
