/*
 * Drives the three text dialogs without a screen and checks what they show, copy, write and
 * return. Each test fills QxTextDialogs, registers a script for a dialog number with Expect and
 * then calls DoModal, which runs the script against the open dialog; the script has to close it.
 * Message boxes and the clipboard are read back through Ui(). SetUp points the work folder at a
 * temporary one, so the CSV lands there.
 */
#include "core/text_dialogs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "core/folders.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"

namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;
using plat::headless::HeadlessDialogs;
using plat::testing::Ui;
using plat::text::Cp932Literal;

class TextDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTextDialogState();
    ResetFolderState();
    std::snprintf(QxFolders.WorkFolder, kMaxPath, "%s", work_.path().c_str());
  }
  void TearDown() override {
    EXPECT_TRUE(dialogs_.problems().empty());
    ResetFolderState();
  }
  plat::testing::TempFolder work_;
  HeadlessDialogs dialogs_;
};

TEST_F(TextDialogsTest, LongMessageCopiesOnEscAndCloseBoxAndClosesOnlyWithItsButton) {
  QxTextDialogs.LongMessageText = Cp932Literal("一行目\r\n二行目");
  dialogs_.Expect(203, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().WindowText(), "Ordavin");
    EXPECT_EQ(d.dialog().ItemText(1261), "一行目\r\n二行目");
    d.Escape();
    EXPECT_TRUE(d.open());
    // The copied text gains a final CR LF that the stored message does not have.
    EXPECT_EQ(Ui().clipboard(), "一行目\r\n二行目\r\n");
    // Clearing the clipboard makes the next check prove that the close box copied the text again.
    Ui().Reset();
    d.CloseBox();
    EXPECT_TRUE(d.open());
    EXPECT_EQ(Ui().clipboard(), "一行目\r\n二行目\r\n");
    d.Click(ui::kIdCancel);
    EXPECT_TRUE(d.open()) << "the copy button has the cancel command";
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(CLongMessageDlg().DoModal(), ui::kIdOk);
}

TEST_F(TextDialogsTest, PropertyReportCopiesAndExplains) {
  QxTextDialogs.PropertyReportText = Cp932Literal("図面プロパティ");
  dialogs_.Expect(243, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().ItemText(1261), "図面プロパティ");
    d.Click(1758);
    EXPECT_EQ(Ui().clipboard(), "図面プロパティ\r\n");
    d.Click(4);
    // Here Esc really closes the dialog, unlike in the long message, so DoModal returns kIdCancel.
    d.Escape();
  });
  EXPECT_EQ(CPropertyReportDlg().DoModal(), ui::kIdCancel);
  ASSERT_EQ(Ui().shown().size(), 1u);
  EXPECT_EQ(Ui().shown()[0].text,
            "Excel等でデータプロパティを開きます。\n\nカンマ区切りのテキストファイル"
            "QOVプロパティ.CSVを\n\n出力して、これに関連付けされたソフトウエアを起動します。");
}

TEST_F(TextDialogsTest, PropertyReportWritesTheCsvAndOpensIt) {
  plat::testing::TempFolder bin;
  ASSERT_TRUE(plat::testing::WriteFile(bin / "xdg-open",
                                       "#!/bin/sh\nprintf '%s' \"$1\" > \"${0%/*}/opened\"\n"));
  ASSERT_EQ(chmod((bin / "xdg-open").c_str(), 0755), 0);
  // The old PATH is copied because setenv may invalidate the pointer that getenv returned.
  std::string old_path = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", bin.path().c_str(), 1);
  QxTextDialogs.PropertyReportCsv = Cp932Literal("項目,値\r\n線,12");
  dialogs_.Expect(243, [](DialogDriver& d) {
    d.Click(3);
    d.Click(ui::kIdOk);
  });
  CPropertyReportDlg().DoModal();
  setenv("PATH", old_path.c_str(), 1);
  const std::string csv = work_ / "QOVプロパティ.CSV";
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(csv), Cp932Literal("項目,値\r\n線,12\n"));
  // The handler runs as a separate process, so its file may appear only after DoModal has
  // returned.
  EXPECT_EQ(plat::testing::AwaitFile(bin / "opened"), csv);
  EXPECT_TRUE(Ui().shown().empty());
}

TEST_F(TextDialogsTest, PropertyReportSaysWhenTheCsvCannotBeMade) {
  // This folder is never created, so the CSV cannot be opened for writing and the message must
  // name its full path.
  std::snprintf(QxFolders.WorkFolder, kMaxPath, "%s", (work_ / "missing/").c_str());
  dialogs_.Expect(243, [](DialogDriver& d) {
    d.Click(3);
    d.Click(ui::kIdOk);
  });
  CPropertyReportDlg().DoModal();
  ASSERT_EQ(Ui().shown().size(), 1u);
  EXPECT_EQ(Ui().shown()[0].text, work_ / "missing/QOVプロパティ.CSVを作成できません。"
                                          "他ソフトで使用されいませんか？");
}

TEST_F(TextDialogsTest, TextInputShowsPromptAndRulerByTheMaximum) {
  struct Case {
    int32_t max;
    const char* prompt;
    std::string ruler;
  };
  // 79 is the longest maximum with a ruler and 80 the first without one, though its prompt still
  // names the limit. With 0, both the ruler and the note in the prompt are left out.
  const Case cases[] = {
      {20, "新しいテンプレート名を入力(20文字まで)", "12345678901234567890＜"},
      {0, "新しいテンプレート名を入力", ""},
      {79, "新しいテンプレート名を入力(79文字まで)",
       std::string("1234567890123456789012345678901234567890123456789012345678901234567890"
                   "123456789") + "＜"},
      {80, "新しいテンプレート名を入力(80文字まで)", ""},
  };
  for (const Case& c : cases) {
    ResetTextDialogState();
    std::strcpy(QxTextDialogs.TextInputPrompt, Cp932Literal("新しいテンプレート名を入力").c_str());
    std::strcpy(QxTextDialogs.TextInputValue, "QOV01");
    QxTextDialogs.TextInputMaxLength = c.max;
    dialogs_.Expect(168, [&](DialogDriver& d) {
      EXPECT_EQ(d.dialog().ItemText(1117), c.prompt);
      EXPECT_EQ(d.dialog().ItemText(1119), c.ruler) << c.max;
      EXPECT_EQ(d.dialog().ItemText(1118), "QOV01");
      EXPECT_FALSE(d.dialog().IsItemEnabled(1119));
      d.Escape();
    });
    EXPECT_EQ(CTextInputDlg().DoModal(), ui::kIdCancel);
  }
}

TEST_F(TextDialogsTest, TextInputOkTakesTheTextAndCancelRestores) {
  std::strcpy(QxTextDialogs.TextInputValue, "old");
  QxTextDialogs.TextInputMaxLength = 20;
  dialogs_.Expect(168, [](DialogDriver& d) {
    d.Type(1118, "新しい名前");
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(CTextInputDlg().DoModal(), ui::kIdCancel);
  EXPECT_STREQ(QxTextDialogs.TextInputValue, "old");

  dialogs_.Expect(168, [](DialogDriver& d) {
    d.Type(1118, "新しい名前");
    d.Enter();
  });
  EXPECT_EQ(CTextInputDlg().DoModal(), ui::kIdOk);
  EXPECT_EQ(std::string(QxTextDialogs.TextInputValue), Cp932Literal("新しい名前"));
  // The backup still holds the value from when the dialog opened; OK does not update it.
  EXPECT_STREQ(QxTextDialogs.TextInputBackup, "old");
}

// The result never holds more than the announced maximum of bytes: typing stops at that
// many characters, and full-width characters beyond the byte count are refused on OK.
TEST_F(TextDialogsTest, TextInputNeverReturnsMoreThanTheMaximum) {
  QxTextDialogs.TextInputMaxLength = 20;
  bool stayed_open = false;
  dialogs_.Expect(168, [&](DialogDriver& d) {
    d.Type(1118, std::string(30, 'x'));
    EXPECT_EQ(d.dialog().ItemText(1118), std::string(20, 'x'));
    // These twelve full-width characters pass the typing limit of 20 characters but take 24 bytes,
    // so OK shows the message and the dialog stays open.
    d.Type(1118, "全角で十一文字の名前です");
    d.Click(ui::kIdOk);
    stayed_open = d.open();
    // Ten full-width characters take exactly 20 bytes, the most that is accepted.
    d.Type(1118, "全角で十文字の名前で");
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(CTextInputDlg().DoModal(), ui::kIdOk);
  EXPECT_TRUE(stayed_open);
  ASSERT_EQ(Ui().shown().size(), 1u);
  EXPECT_EQ(Ui().shown()[0].text, "半角 20 文字（全角 10 文字）以内で入力してください。");
  EXPECT_EQ(std::string(QxTextDialogs.TextInputValue), Cp932Literal("全角で十文字の名前で"));

  ResetTextDialogState();  // no maximum announced: 255 bytes
  dialogs_.Expect(168, [](DialogDriver& d) {
    // Of the 300 characters 255 remain, which with the terminating zero fill the 256-byte buffer.
    d.Type(1118, std::string(300, 'y'));
    d.Enter();
  });
  EXPECT_EQ(CTextInputDlg().DoModal(), ui::kIdOk);
  EXPECT_EQ(std::string(QxTextDialogs.TextInputValue), std::string(255, 'y'));
}

}  // namespace
