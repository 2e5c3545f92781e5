// Taldrin's window driven by Qt's test module without a display: a DXF opened (its
// analysis shown), the mark set and jumped to, find and replace, save, the DXF written;
// and a picture of the window for a person to look at.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include "analysis_editor/editor_test_support.h"
#include "analysis_editor/window/taldrin_frame.h"
#include "platform/fs/fs.h"
#include "platform/qt/qt_ui_app.h"
#include "platform/text/cp932.h"

namespace {

using plat::testing::ReadFileOrEmpty;
using plat::testing::TempFolder;
using plat::testing::WriteFile;

// Dialogs from the script; the commands sent to the main window run on it.
class ScriptedDialogs : public plat::headless::HeadlessDialogs {
 public:
  CMainFrame* frame = nullptr;
  void SendMainWindowCommand(int command) override {
    HeadlessDialogs::SendMainWindowCommand(command);
    if (frame) frame->RunCommand(command);
  }
};

QDialog* OpenFindDialog(CMainFrame& frame) {
  for (QDialog* d : frame.findChildren<QDialog*>()) {
    if (d->isVisible()) return d;
  }
  return nullptr;
}

class TaldrinWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(plat::qt::EnsureApplication(), nullptr);
    taldrin_test::FreshSettings();
    EditorSettings.KTM = 0;  // the own form, which can be written back
    dxf = dir / "plan.dxf";
    ASSERT_TRUE(taldrin_test::MakeDxf(dxf, "R2000", "cp932", "crlf"));
  }
  TempFolder dir;
  std::string dxf;
};

TEST_F(TaldrinWindowTest, OpenMarkFindReplaceSaveAndWriteTheDxf) {
  ScriptedDialogs dialogs;
  CMainFrame frame;
  dialogs.frame = &frame;
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  EXPECT_FALSE(frame.action(32772)->isEnabled());  // no analysis yet

  // Open the DXF: the settings dialog, then its analysis in the window.
  dialogs.AnswerFileDialog({dxf});
  dialogs.Expect(129, [](plat::headless::DialogDriver& d) { d.Click(1); });
  frame.RunCommand(32771);
  const std::string text_path = dir / "_plan.TXT";
  ASSERT_EQ(frame.current_file, text_path);
  EXPECT_EQ(frame.document_path(), text_path);
  EXPECT_TRUE(frame.view()->toPlainText().contains("Qov=100:_"));
  EXPECT_TRUE(frame.action(32772)->isEnabled());
  EXPECT_EQ(dialogs.file_requests().at(0).title, "解析するＤＸＦファイルを指定します");

  // The mark: no mark yet, then set on line 60 and found again from the top.
  plat::testing::Ui().Reset();
  frame.RunCommand(32780);
  ASSERT_EQ(plat::testing::Ui().shown().size(), 1u);
  EXPECT_EQ(plat::testing::Ui().shown()[0].text, "注目位置がセットされていません");
  EXPECT_EQ(plat::testing::Ui().shown()[0].caption, "Taldrin");  // was Kelvora's "Ordavin"
  QTextCursor c(frame.view()->document()->findBlockByNumber(59));
  c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 5);
  frame.view()->setTextCursor(c);
  frame.RunCommand(32782);
  EXPECT_EQ(frame.mark, frame.view()->document()->findBlockByNumber(59).position());
  frame.view()->moveCursor(QTextCursor::Start);
  frame.RunCommand(32780);
  EXPECT_EQ(frame.view()->textCursor().blockNumber(), 59);
  EXPECT_EQ(frame.view()->extraSelections().size(), 1);

  // Find with the accelerator, replace every "図面テキスト" with its new text.
  QTest::keyClick(&frame, Qt::Key_H, Qt::ControlModifier);
  QDialog* replace = OpenFindDialog(frame);
  ASSERT_NE(replace, nullptr);
  // (Qt's key simulation takes Latin letters only: the Japanese words are set.)
  // The labels' mnemonics lead to their fields ("(&N)" showed with its ampersand).
  for (QLabel* label : replace->findChildren<QLabel*>()) EXPECT_NE(label->buddy(), nullptr);
  replace->findChild<QLineEdit*>("find")->setText(QString::fromUtf8("図面テキスト"));
  replace->findChild<QLineEdit*>("replace")->setText(QString::fromUtf8("変更した文字"));
  QTest::mouseClick(replace->findChild<QPushButton*>("replaceAll"), Qt::LeftButton);
  EXPECT_FALSE(frame.view()->toPlainText().contains(QString::fromUtf8("図面テキスト")));
  EXPECT_TRUE(frame.view()->toPlainText().contains(QString::fromUtf8("変更した文字")));
  replace->close();
  frame.view()->moveCursor(QTextCursor::Start);
  EXPECT_TRUE(frame.FindNext(QString::fromUtf8("変更した文字"), true));
  EXPECT_FALSE(frame.FindNext(QString::fromUtf8("変更した文字"), true));  // only one

  // Save with Ctrl+S: the text on disk, in CP932 with CR LF, the control codes kept.
  QTest::keyClick(&frame, Qt::Key_S, Qt::ControlModifier);
  const std::string saved = ReadFileOrEmpty(text_path);
  EXPECT_NE(saved.find(":" + plat::text::Cp932Literal("変更した文字") + "_\x18"), std::string::npos);
  EXPECT_EQ(saved.find("\n\n"), std::string::npos);

  // Write the DXF with UNIX line ends beside the analysis.
  dialogs.Expect(132, [](plat::headless::DialogDriver& d) {
    d.Click(1009);
    d.Click(1);
  });
  frame.RunCommand(32772);
  EXPECT_TRUE(dialogs.problems().empty());
  const std::string written = dir / "plan$$$1.DXF";
  ASSERT_TRUE(plat::fs::IsFile(written)) << ReadFileOrEmpty(dir / "x");
  EXPECT_EQ(ReadFileOrEmpty(written).find('\r'), std::string::npos);
  EXPECT_EQ(EditorSettings.TMM, 3);
  const std::string verdict = taldrin_test::CheckDxf(written, dir / "verdict.txt");
  EXPECT_EQ(verdict.substr(0, 9), "errors 0\n") << verdict;
  EXPECT_NE(verdict.find("TEXT 変更した文字\n"), std::string::npos) << verdict;

  // A picture of the window with the analysis for a person to look at.
  frame.resize(1000, 640);
  frame.view()->moveCursor(QTextCursor::Start);
  frame.RunCommand(32780);
  QTest::qWait(20);
  EXPECT_TRUE(frame.grab().save(QString::fromStdString(std::string(ORDAVIN_BINARY_DIR) +
                                                       "/analysis_editor/taldrin_window.png")));
}

TEST_F(TaldrinWindowTest, UnchangedTextsAreSavedByteForByte) {
  // An analysis of a UTF-8 DXF holds CP932 notes and UTF-8 values side by side.
  const std::string utf8_dxf = dir / "u.dxf";
  ASSERT_TRUE(taldrin_test::MakeDxf(utf8_dxf, "R2018", "utf8", "lf"));
  ASSERT_EQ(taldrin_test::Analyze(utf8_dxf, dir / "u.TXT"), 1);
  for (const std::string& path : {dir / "u.TXT", utf8_dxf}) {
    const std::string before = ReadFileOrEmpty(path);
    ScriptedDialogs dialogs;
    CMainFrame frame;
    ASSERT_TRUE(frame.OpenDocument(path));
    frame.view()->document()->setModified(true);
    ASSERT_TRUE(frame.SaveDocument());
    EXPECT_EQ(ReadFileOrEmpty(path), before) << path;
  }
}

TEST_F(TaldrinWindowTest, StartsFromTheCommandLine) {
  struct Case {
    std::string argument;
    bool analysed;
    const char* message;
  };
  ASSERT_TRUE(WriteFile(dir / "a.jww", "JwwData."));
  // A pipe under a drawing's name stopped the start in its open (no writer ever comes);
  // the alarm ends a test that would hang.
  ASSERT_EQ(mkfifo((dir / "pipe.dxf").c_str(), 0600), 0);
  alarm(60);
  const Case cases[] = {
      {dxf, true, nullptr},
      {dir / "a.jww", false, "DXFﾌｧｲﾙでありません(%s)"},
      {dir / "missing.dxf", false, "オープンできません(%s)"},
      {dir / "pipe.dxf", false, "オープンできません(%s)"},
  };
  for (const Case& c : cases) {
    plat::testing::Ui().Reset();
    ScriptedDialogs dialogs;
    if (c.analysed) dialogs.Expect(129, [](plat::headless::DialogDriver& d) { d.Click(1); });
    CMainFrame frame;
    frame.Start({c.argument});
    if (c.analysed) {
      EXPECT_EQ(frame.current_file, dir / "plan.TXT");
      EXPECT_EQ(frame.document_path(), dir / "plan.TXT");
    } else {
      EXPECT_EQ(frame.current_file, c.argument);
      ASSERT_FALSE(plat::testing::Ui().shown().empty());
      std::string expected = c.message;
      expected.replace(expected.find("%s"), 2, c.argument);
      EXPECT_EQ(plat::testing::Ui().shown().back().text, expected);
    }
  }
  alarm(0);
}

}  // namespace
