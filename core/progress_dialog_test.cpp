/*
 * Drives the progress dialog through a headless backend: a test queues key and mouse actions for
 * dialog 105, moves the bar so that they are handled, then reads the labels, the message boxes and
 * the cancel flag. The fixture resets the shared batch flags before each test and afterwards
 * checks that the backend noted no problems. The final test does without the fixture, so that
 * creating the window fails.
 */
#include "core/progress_dialog.h"

#include <gtest/gtest.h>

#include "core/batch_flags.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"

namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;
using plat::headless::HeadlessDialogs;
using plat::testing::Ui;

constexpr int kPercent = 1004;

TEST(ProgressDialogTest, PercentFollowsTheRangeAndWrapsAbove100) {
  struct Case {
    int32_t pos;
    const char* text;
  };
  // The division truncates: 50 gives 5000 / 101 = 49. Position 202 gives 200, which wraps to 0,
  // while 101 gives exactly 100 and is kept.
  const Case cases[] = {{0, "0%"}, {50, "49%"}, {100, "99%"}, {101, "100%"}, {150, "48%"},
                        {202, "0%"}};
  for (const Case& c : cases) {
    EXPECT_EQ(CBatchProgressDlg::PercentText(c.pos, 0, 101), c.text) << c.pos;
  }
}

class ProgressDialogRunTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetBatchFlags(); }
  void TearDown() override { EXPECT_TRUE(dialogs_.problems().empty()); }
  // As a member it outlives the dialogs, which are locals of the test bodies, so their destructors
  // still find this backend.
  HeadlessDialogs dialogs_;
};

TEST_F(ProgressDialogRunTest, CallersProtocol) {
  CBatchProgressDlg dlg(0);
  ASSERT_EQ(dlg.Create(nullptr), 1);
  EXPECT_EQ(dlg.WindowText(), "Ordavin 処理中");
  // This is the template's own text, with blanks; the computed "0%" replaces it at the first
  // SetPos.
  EXPECT_EQ(dlg.ItemText(kPercent), " 0 %");
  dlg.SetWindowText("一括変換実行中");
  EXPECT_EQ(dlg.SetPos(0), 0);
  EXPECT_EQ(dlg.ItemText(kPercent), "0%");
  dlg.SetStatus(plat::text::Cp932Literal("◇◇読込中◇◇1/2( a.dxf )"));
  EXPECT_EQ(dlg.ItemText(1005), "◇◇読込中◇◇1/2( a.dxf )");
  EXPECT_EQ(dlg.SetPos(50), 0);
  EXPECT_EQ(dlg.ItemText(kPercent), "49%");
  EXPECT_EQ(dlg.StepIt(), 50);
  EXPECT_EQ(dlg.ItemText(kPercent), "50%");
  EXPECT_EQ(dlg.Pos(1003), 51);
  // The end of the work shows 100 % (the last file's steps left the batch at 99 %).
  dlg.SetComplete();
  EXPECT_EQ(dlg.ItemText(kPercent), "100%");
  EXPECT_EQ(dlg.DestroyWindow(), 1);
  EXPECT_FALSE(dlg.HasWindow());
}

// The stop question comes from Esc, a right click and any key, each handled when the
// position next changes; only Yes raises the flag, and the window stays.
TEST_F(ProgressDialogRunTest, StopQuestionRaisesTheCancelFlagOnYes) {
  CBatchProgressDlg dlg;
  ASSERT_EQ(dlg.Create(), 1);
  // The answer must be waiting before SetPos, because the question is asked and answered inside
  // that call.
  Ui().PushAnswer(ui::kIdNo);
  dialogs_.QueueInput(105, [](DialogDriver& d) { d.Escape(); });
  dlg.SetPos(10);
  EXPECT_EQ(QxBatchFlags.QxBatchCancel, 0);

  Ui().PushAnswer(ui::kIdYes);
  // The right click and the key each ask once, so two answers are needed; with the earlier No that
  // makes three boxes.
  Ui().PushAnswer(ui::kIdYes);
  dialogs_.QueueInput(105, [](DialogDriver& d) {
    d.Mouse(ui::MouseAction::kDown, ui::MouseButton::kRight, 20, 20);
    d.Key('A');
  });
  EXPECT_EQ(QxBatchFlags.QxBatchCancel, 0) << "nothing until the pump";
  dlg.StepIt();
  EXPECT_EQ(QxBatchFlags.QxBatchCancel, 1);
  ASSERT_EQ(Ui().shown().size(), 3u);
  for (const auto& box : Ui().shown()) {
    EXPECT_EQ(box.text, "一括変換を中止しますか？");
    EXPECT_EQ(box.buttons, ui::Buttons::kYesNo);
    EXPECT_EQ(box.default_button, ui::kIdNo);
  }

  dialogs_.QueueInput(105, [](DialogDriver& d) {
    // Enter arrives at the empty OnOK, and the left button fails the check in OnMouse.
    d.Enter();
    d.Mouse(ui::MouseAction::kDown, ui::MouseButton::kLeft, 20, 20);
  });
  dlg.SetPos(20);
  EXPECT_EQ(Ui().shown().size(), 3u) << "Enter and a left click ask nothing";
  EXPECT_TRUE(dlg.HasWindow()) << "the dialog never closes itself";
  EXPECT_FALSE(dlg.ended());
}

TEST_F(ProgressDialogRunTest, MainWindowIsEnabledAgainOnlyWhenTheDialogDisabledIt) {
  {
    CBatchProgressDlg dlg;
    ASSERT_EQ(dlg.Create(), 1);
    EXPECT_FALSE(dialogs_.MainWindowEnabled());
  }  // destruction closes the window
  EXPECT_TRUE(dialogs_.MainWindowEnabled());

  // With the main window already disabled, Create leaves owner_disabled_ at 0, so DestroyWindow
  // must not enable it.
  dialogs_.EnableMainWindow(false);
  CBatchProgressDlg dlg;
  ASSERT_EQ(dlg.Create(), 1);
  dlg.DestroyWindow();
  EXPECT_FALSE(dialogs_.MainWindowEnabled());
}

TEST(ProgressDialogWithoutWindowTest, CreateFailsAndLeavesTheMainWindowEnabled) {
  ui::DialogBackend& none = ui::CurrentDialogBackend();
  ASSERT_TRUE(none.MainWindowEnabled());
  CBatchProgressDlg dlg;
  EXPECT_EQ(dlg.Create(), 0);
  EXPECT_TRUE(none.MainWindowEnabled());
  EXPECT_EQ(dlg.SetPos(30), 0) << "a caller that goes on without the window is harmless";
}

}  // namespace
