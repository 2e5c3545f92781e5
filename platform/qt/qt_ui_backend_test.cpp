#include "platform/qt/qt_ui_backend.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/qt/qt_ui_app.h"

namespace plat::qt {
namespace {

// Presses a key in whatever modal window is up once the event loop runs.
void PressKeyInModalSoon(int key) {
  QTimer::singleShot(0, [key] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(modal, &press);
  });
}

class QtUiBackendTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(EnsureApplication(), nullptr); }
  QtUiBackend backend_;
};

TEST_F(QtUiBackendTest, EnterGivesTheDefaultButton) {
  struct Case {
    ui::Buttons buttons;
    int default_button;
  };
  const Case cases[] = {
      {ui::Buttons::kYesNo, ui::kIdNo},
      {ui::Buttons::kYesNo, ui::kIdYes},
      {ui::Buttons::kOkCancel, ui::kIdCancel},
      {ui::Buttons::kYesNoCancel, ui::kIdCancel},
      {ui::Buttons::kAbortRetryIgnore, ui::kIdRetry},
      {ui::Buttons::kOk, ui::kIdOk},
  };
  for (const Case& c : cases) {
    ui::MessageBoxRequest r;
    r.text = "一括変換を中止しますか？";
    r.caption = "Ordavin";
    r.icon = ui::Icon::kInformation;
    r.buttons = c.buttons;
    r.default_button = c.default_button;
    PressKeyInModalSoon(Qt::Key_Return);
    EXPECT_EQ(backend_.ShowMessageBox(r), c.default_button) << c.default_button;
  }
}

TEST_F(QtUiBackendTest, BoxCarriesIconCaptionAndJapaneseButtons) {
  QString caption, text, yes, no;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    caption = box->windowTitle();
    text = box->text();
    icon = box->icon();
    yes = box->button(QMessageBox::Yes)->text();
    no = box->button(QMessageBox::No)->text();
    box->button(QMessageBox::Yes)->click();
  });
  ui::MessageBoxRequest r;
  r.text = "上書きしますか？";
  r.caption = "Ordavin";
  r.icon = ui::Icon::kError;
  r.buttons = ui::Buttons::kYesNo;
  r.default_button = ui::kIdNo;
  EXPECT_EQ(backend_.ShowMessageBox(r), ui::kIdYes);
  EXPECT_EQ(caption, QString("Ordavin"));
  EXPECT_EQ(text, QString::fromUtf8("上書きしますか？"));
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_EQ(yes, QString::fromUtf8("はい(&Y)"));
  EXPECT_EQ(no, QString::fromUtf8("いいえ(&N)"));
}

TEST_F(QtUiBackendTest, ClipboardRoundTripsJapaneseText) {
  const std::string text = "用紙サイズの設定\r\nＭＳ ゴシック ｱｲｳ";
  ASSERT_TRUE(backend_.SetClipboardText(text));
  std::string back;
  ASSERT_TRUE(backend_.GetClipboardText(&back));
  EXPECT_EQ(back, text);
}

}  // namespace
}  // namespace plat::qt
