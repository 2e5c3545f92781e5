/*
 * Runs the dialog without a screen and checks both what its controls show and what reaches the
 * settings. Each test gives Run a step, which types and clicks in the open dialog and ends by
 * closing it. Answers to a question, a file choice or an inner dialog are queued before the click
 * that asks for them. Many checks come after Cancel, because part of the dialog's changes are
 * meant to outlast it.
 */
#include "jwcad/jw_text_type_dialog.h"

#include <gtest/gtest.h>

#include "core/settings.h"
#include "jwcad/jww_reader_test_support.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/testing/testing.h"
#include "store/record_buffers.h"

namespace jwcad_test {
namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;
using plat::headless::HeadlessDialogs;

// Resets the dialog's mode before and after each test, since it is a global that would otherwise
// carry over.
class JwTextTypeDialogTest : public JwwReaderTest {
 protected:
  void SetUp() override {
    JwwReaderTest::SetUp();
    ResetJwTextTypeDialogState();
    plat::testing::Ui().Reset();
    QxRecordBuffers.header.scale = 100;
  }
  void TearDown() override {
    // Fails a test whose dialog run recorded a problem, even if its own checks passed.
    EXPECT_TRUE(dialogs_.problems().empty());
    ResetJwTextTypeDialogState();
    JwwReaderTest::TearDown();
  }
  int Run(const HeadlessDialogs::Step& step) {
    // The step is queued first because DoModal returns only once the dialog has closed.
    dialogs_.Expect(232, step);
    CJwTextTypeDlg dialog;
    return dialog.DoModal();
  }
  static int16_t Table(JwTextTypeRow row, int type) { return ProgramSettings.JwTextTypeTable[row][type]; }
  HeadlessDialogs dialogs_;
};

// 2.55 mm is 25.5 tenths and 12.34 mm is 123.4; they are stored as 25 and 123, cut and not
// rounded. The second run builds a new dialog from the table and so shows 2.5, not the 2.55 that
// was typed.
TEST_F(JwTextTypeDialogTest, OkStoresTenthsTruncated) {
  EXPECT_EQ(Run([](DialogDriver& d) {
              ui::Dialog& dlg = d.dialog();
              EXPECT_EQ(dlg.ItemText(TextTypeRow(1).width), "2");
              EXPECT_EQ(dlg.ItemText(TextTypeRow(2).lower), "2.01");
              EXPECT_EQ(dlg.ItemText(kTextTypeScaleEdit), "100");
              d.Type(TextTypeRow(1).width, "2.55");
              d.Type(TextTypeRow(10).height, "12.34");
              d.Type(TextTypeRow(3).colour, "7");
              d.Click(kTextTypeOutputCheck);
              d.Click(ui::kIdOk);
            }),
            ui::kIdOk);
  EXPECT_EQ(Table(kJwTextWidth, 1), 25);
  EXPECT_EQ(Table(kJwTextHeight, 10), 123);
  EXPECT_EQ(Table(kJwTextPen, 3), 7);
  EXPECT_EQ(Table(kJwTextWidth, 0), 10) << "entry 0 is not touched";
  EXPECT_EQ(ProgramSettings.s7WWS, 1);
  Run([](DialogDriver& d) {
    EXPECT_EQ(d.dialog().ItemText(TextTypeRow(1).width), "2.5");
    d.Click(ui::kIdCancel);
  });
}

// 3276.8 mm would be 32768 tenths, one more than a signed 16-bit entry holds. It costs one message
// and leaves the dialog open, while 3276.7 gives exactly 32767.
TEST_F(JwTextTypeDialogTest, HeightsBeyondTheFieldAreRefused) {
  Run([](DialogDriver& d) {
    d.Type(TextTypeRow(4).height, "3276.8");
    d.Click(ui::kIdOk);
    EXPECT_TRUE(d.open());
    d.Type(TextTypeRow(4).height, "3276.7");
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(plat::testing::Ui().shown().size(), 1u);
  EXPECT_EQ(Table(kJwTextHeight, 4), 32767);
}

TEST_F(JwTextTypeDialogTest, BoundsAndResetChangeTheTableAtOnce) {
  Run([](DialogDriver& d) {
    ui::Dialog& dlg = d.dialog();
    d.Type(TextTypeRow(2).upper, "2.7");
    EXPECT_EQ(Table(kJwTextReadSize, 2), 27);
    EXPECT_EQ(dlg.ItemText(TextTypeRow(3).lower), "2.71");
    d.Type(TextTypeRow(2).upper, "2");
    // Not a number, so the 20 from the "2" typed just before stays.
    d.Type(TextTypeRow(2).upper, "x");
    EXPECT_EQ(Table(kJwTextReadSize, 2), 20);
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(Table(kJwTextReadSize, 2), 20) << "the last number typed stays after Cancel";

  // A width of 7.7 mm, different from the default 5, shows that the reset did the work.
  ProgramSettings.JwTextTypeTable[kJwTextWidth][5] = 77;
  plat::testing::Ui().PushAnswer(ui::kIdYes);
  Run([](DialogDriver& d) {
    d.Click(kTextTypeReset);
    EXPECT_EQ(d.dialog().ItemText(TextTypeRow(5).width), "5");
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(Table(kJwTextWidth, 5), 50) << "Cancel keeps the defaults";
}

TEST_F(JwTextTypeDialogTest, AReferenceJwwGivesTypesAndBounds) {
  jww_test::JwwFile f(600);
  // The file's list counts from 0, so index 2 is type 3. The values are width, height, spacing and
  // pen.
  f.text_types[2] = {3.5, 4.5, 0.5, 6};
  const std::string path = work_ / "types.jww";
  ASSERT_TRUE(plat::testing::WriteFile(path, f.Bytes()));
  Run([&](DialogDriver& d) {
    // Must be gone after the read, which replaces typed bounds by the heights.
    d.Type(TextTypeRow(1).upper, "9");
    dialogs_.AnswerFileDialog({path});
    d.Click(kTextTypeReadJww);
    ui::Dialog& dlg = d.dialog();
    EXPECT_EQ(dlg.ItemText(TextTypeRow(3).height), "4.5");
    EXPECT_EQ(dlg.ItemText(TextTypeRow(3).upper), "4.5") << "bounds become the heights";
    EXPECT_EQ(dlg.ItemText(TextTypeRow(1).upper), dlg.ItemText(TextTypeRow(1).height));
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(Table(kJwTextPen, 3), 6);
  EXPECT_EQ(std::string(ProgramSettings.sNRWW), work_.path());

  // A file that cannot be read: its message, and the rows from the unchanged table.
  Run([&](DialogDriver& d) {
    d.Type(TextTypeRow(2).upper, "8");
    dialogs_.AnswerFileDialog({work_ / "none.jww"});
    d.Click(kTextTypeReadJww);
    EXPECT_EQ(d.dialog().ItemText(TextTypeRow(2).upper), d.dialog().ItemText(TextTypeRow(2).height));
    d.Click(ui::kIdCancel);
  });
}

TEST_F(JwTextTypeDialogTest, JwkModeStoresNeitherCheckNorScale) {
  QxJwTextTypeDialog.JwkTextTypeMode = 1;
  Run([](DialogDriver& d) {
    ui::Dialog& dlg = d.dialog();
    EXPECT_FALSE(dlg.IsItemVisible(ui::kIdOk));
    EXPECT_FALSE(dlg.IsItemVisible(kTextTypeOutputCheck));
    EXPECT_FALSE(dlg.IsItemVisible(TextTypeRow(1).upper));
    EXPECT_TRUE(dlg.IsItemVisible(kTextTypeStartJwk));
    EXPECT_TRUE(dlg.IsItemVisible(kTextTypeReadJwc));
    // Set from code because the box is hidden. That 7WWS is still 0 afterwards shows that the
    // start button does not store it.
    dlg.SetCheck(kTextTypeOutputCheck, 1);
    d.Type(TextTypeRow(1).height, "3");
    d.Click(kTextTypeStartJwk);
  });
  EXPECT_EQ(Table(kJwTextHeight, 1), 30);
  EXPECT_EQ(ProgramSettings.s7WWS, 0);

  // The next dialog follows the changed mode, with the start button hidden again.
  QxJwTextTypeDialog.JwkTextTypeMode = 0;
  Run([](DialogDriver& d) {
    EXPECT_FALSE(d.dialog().IsItemVisible(kTextTypeStartJwk));
    d.Click(ui::kIdOk);
  });
}

// Covers both ways out: the result of the dialog is passed on for the start button and for Cancel,
// and the mode is back at 0 at the end.
TEST_F(JwTextTypeDialogTest, TheCatalogueRunsItInJwkMode) {
  dialogs_.Expect(232, [](DialogDriver& d) {
    EXPECT_FALSE(d.dialog().IsItemVisible(ui::kIdOk));
    d.Click(kTextTypeStartJwk);
  });
  EXPECT_EQ(RunJwkTextTypeDialog(), ui::kIdOk);
  dialogs_.Expect(232, [](DialogDriver& d) { d.Click(ui::kIdCancel); });
  EXPECT_EQ(RunJwkTextTypeDialog(), ui::kIdCancel);
  EXPECT_EQ(QxJwTextTypeDialog.JwkTextTypeMode, 0);
}

TEST_F(JwTextTypeDialogTest, TheScaleButtonRunsTheScaleDialog) {
  Run([&](DialogDriver& d) {
    // Queued inside the outer step, before the click, because the click runs the scale dialog to
    // its end before it returns.
    dialogs_.Expect(164, [](DialogDriver& scale) {
      scale.SelectText(1040, "S=1/50");
      scale.Click(ui::kIdOk);
    });
    d.Click(kTextTypeChangeScale);
    EXPECT_EQ(d.dialog().ItemText(kTextTypeScaleEdit), "50");
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(QxRecordBuffers.header.scale, 50) << "the scale dialog's change stays after Cancel";
}

}  // namespace
}  // namespace jwcad_test
