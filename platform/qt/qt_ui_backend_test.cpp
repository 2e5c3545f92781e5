/*
 * Runs the Qt backend against real widgets and the application's clipboard and checks what comes
 * back. ShowMessageBox blocks until its box is answered, so the box tests queue their input on a
 * zero timer first and let the box's own event loop deliver it. The clipboard tests write through
 * the backend and read back through it, and the metafile test also looks at the MIME formats and
 * at single pixels of the picture.
 */
#include "platform/qt/qt_ui_backend.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/gdi/emf_device.h"
#include "platform/qt/qt_ui_app.h"

namespace plat::qt {
namespace {

// Presses a key in whatever modal window is up once the event loop runs.
void PressKeyInModalSoon(int key) {
  // Must be called before the box is opened: the timer waits in the queue until the modal loop
  // runs it.
  QTimer::singleShot(0, [key] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(modal, &press);
  });
}

class QtUiBackendTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test touches widgets without an
  // application.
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
  // Yes/No comes with each of its two buttons as default, so an answer tied to the button set
  // rather than to the request would fail one of them.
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
  bool on_top = false;
  // The lambda writes to the locals above by reference; they are still alive because
  // ShowMessageBox returns only after the click at its end.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // No window of the program is in front: the box comes above the other programs'.
    on_top = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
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
  // The default is No and the click is on Yes, so the result shows that the click counts and not
  // the default.
  r.default_button = ui::kIdNo;
  EXPECT_EQ(backend_.ShowMessageBox(r), ui::kIdYes);
  EXPECT_TRUE(on_top);
  EXPECT_EQ(caption, QString("Ordavin"));
  EXPECT_EQ(text, QString::fromUtf8("上書きしますか？"));
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_EQ(yes, QString::fromUtf8("はい(&Y)"));
  EXPECT_EQ(no, QString::fromUtf8("いいえ(&N)"));
}

TEST_F(QtUiBackendTest, ClipboardRoundTripsJapaneseText) {
  // CR LF, full-width letters and half-width kana must all come back byte for byte.
  const std::string text = "用紙サイズの設定\r\nＭＳ ゴシック ｱｲｳ";
  ASSERT_TRUE(backend_.SetClipboardText(text));
  std::string back;
  ASSERT_TRUE(backend_.GetClipboardText(&back));
  EXPECT_EQ(back, text);
}

// A metafile copy leaves the metafile under both of its names and a PNG picture of it; a
// paste reads back the same bytes.
TEST_F(QtUiBackendTest, MetafileGoesOnTheClipboardWithItsPicture) {
  gdi::EmfDevice device(gdi::kMetafileReference, gdi::Rect{0, 0, 10000, 5000});
  device.SetPen({gdi::PenStyle::kSolid, 3, gdi::Rgb(255, 0, 0)});
  device.MoveTo(10, 10);
  device.LineTo(300, 150);
  device.FillPolygon(std::vector<gdi::Point>{{20, 100}, {100, 100}, {20, 150}}, gdi::Rgb(0, 0, 255));
  std::vector<uint8_t> emf;
  std::string error;
  ASSERT_TRUE(device.Close(&emf, &error)) << error;

  ASSERT_TRUE(backend_.OpenClipboard());
  ASSERT_TRUE(backend_.EmptyClipboard());
  ASSERT_TRUE(backend_.SetClipboardMetafile(emf));
  ASSERT_TRUE(backend_.CloseClipboard());
  std::vector<uint8_t> back;
  ASSERT_TRUE(backend_.GetClipboardMetafile(&back));
  EXPECT_EQ(back, emf);

  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  for (const char* format : {"image/emf", "image/x-emf"}) {
    EXPECT_EQ(data->data(format).size(), static_cast<qsizetype>(emf.size())) << format;
  }
  QImage picture;
  ASSERT_TRUE(picture.loadFromData(data->data("image/png"), "PNG"));
  // The frame of 100 x 50 mm on the reference device's 3.2 pixels per mm.
  EXPECT_EQ(picture.width(), 320);
  EXPECT_EQ(picture.height(), 160);
  // At y = 110 the triangle reaches from x = 20 to 100 - 80 * 10 / 50 = 84, so x = 30 lies inside
  // it; (300, 10) is clear of both shapes and shows the white ground.
  EXPECT_EQ(picture.pixelColor(30, 110), QColor(0, 0, 255));
  EXPECT_EQ(picture.pixelColor(300, 10), QColor(255, 255, 255));
  int red = 0;
  for (int x = 0; x < picture.width(); ++x) {
    for (int y = 0; y < picture.height(); ++y) red += picture.pixelColor(x, y) == QColor(255, 0, 0);
  }
  // The line crosses 290 columns (10 to 300) and is flatter than 45 degrees, so a one-pixel line
  // would give about 290 red pixels; the pen of width 3 has to give more.
  EXPECT_GT(red, 290);
}

}  // namespace
}  // namespace plat::qt
