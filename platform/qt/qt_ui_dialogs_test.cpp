/*
 * Drives dialogs through real Qt widgets and checks what reaches the dialog's members, its log and
 * the returned results. A modal call blocks, so those tests first queue a zero-delay timer; it
 * fires inside the modal loop, works the widgets and closes the window, and the checks on the
 * outcome follow once the call returns. The modeless test pumps events itself, and the render test
 * needs no gestures at all. The fixture installs a fresh backend for each test.
 */
#include "platform/qt/qt_ui_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "platform/gdi/device.h"
#include "platform/qt/qt_ui_app.h"
#include "platform/qt/qt_ui_dialog_window.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"
#include "platform/ui/data_exchange.h"

namespace plat::qt {
namespace {

constexpr int kCount = 300;
constexpr int kRadio = 310;  // 310, 311
constexpr int kArea = 320;

ui::DialogTemplate Probe() {
  return {950, "試験", 160, 90, {"ＭＳ ゴシック", 10}, {
      ui::Label(ui::kStaticId, "数(&N)", {5, 5, 30, 10}),
      ui::Edit(kCount, {40, 4, 40, 12}),
      ui::Radio(kRadio, "横", {5, 20, 30, 10}, 1),
      ui::Radio(kRadio + 1, "縦", {40, 20, 30, 10}, 1),
      ui::OwnerDrawn(kArea, {5, 35, 60, 40}),
      ui::Button(ui::kIdOk, "OK", {100, 4, 50, 14}, ui::kDefaultButton),
      ui::Button(ui::kIdCancel, "Cancel", {100, 22, 50, 14}),
  }};
}

// Records its callbacks in `log` in the order they come, so a test can check both what was
// reported and what was not. The members start at 4 and 0 and differ from what the tests enter.
class ProbeDialog : public ui::Dialog {
 public:
  ProbeDialog() : Dialog(Probe()) {}
  int count = 4;
  int orientation = 0;
  std::vector<std::string> log;

 protected:
  void DoDataExchange(ui::DataExchange& dx) override {
    ui::DdxInt(dx, kCount, count, 0, 99);
    ui::DdxRadio(dx, kRadio, orientation);
  }
  // Logs the raw text of the control, before any conversion or range check, so half-typed values
  // appear too.
  void OnEditChange(int id) override { log.push_back("edit " + ItemText(id)); }
  void OnKeyDown(int key) override { log.push_back("key " + std::to_string(key)); }
  // A red box 10 pixels in from the area's corner (the area starts at (8, 57) pixels).
  void OnPaint(int, gdi::Device& device) override {
    device.FillRect({18, 67, 28, 77}, gdi::Rgb(255, 0, 0));
  }
  void OnDestroy() override { log.push_back("destroy"); }
};

// Runs `action` on the dialog window once the modal loop is up.
void WhenModal(std::function<void(QtDialogWindow&)> action) {
  // The timer holds its own copy of `action`, but whatever the action captured by reference must
  // outlive the modal call.
  QTimer::singleShot(0, [action] {
    auto* window = qobject_cast<QtDialogWindow*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    action(*window);
  });
}

// Types into `widget` one character at a time. The key code is 0 because a line edit inserts the
// event's text; sendEvent delivers at once, so the edit is complete on return.
void TypeKeys(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(widget, &press);
  }
}

// Presses a key that carries no text, such as Escape or Return. The tests send it to the dialog
// window itself, not to a control.
void PressKey(QWidget* widget, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &press);
}

class QtDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The backend needs a QApplication: without one RunModal returns cancel and CreateModeless
    // returns false.
    ASSERT_NE(EnsureApplication(), nullptr);
    ui::SetDialogBackend(&backend_);
  }
  // The registered pointer is cleared before backend_ is destroyed with the fixture.
  void TearDown() override { ui::SetDialogBackend(nullptr); }
  QtDialogBackend backend_;
};

TEST_F(QtDialogsTest, TypedTextAndClicksReachTheMembers) {
  ProbeDialog dlg;
  WhenModal([](QtDialogWindow& w) {
    auto* edit = qobject_cast<QLineEdit*>(w.ControlWidget(kCount));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QString("4"));
    // The label's mnemonic underlines its letter and leads to the field after it.
    const QList<QLabel*> labels = w.findChildren<QLabel*>();
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.front()->text(), QString::fromUtf8("数(&N)"));
    EXPECT_EQ(labels.front()->buddy(), edit);
    // With the old text selected, the first key replaces the 4; otherwise the digits would be
    // added to it.
    edit->selectAll();
    TypeKeys(edit, "42");
    qobject_cast<QRadioButton*>(w.ControlWidget(kRadio + 1))->click();
    qobject_cast<QPushButton*>(w.ControlWidget(ui::kIdOk))->click();
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdOk);
  EXPECT_EQ(dlg.count, 42);
  EXPECT_EQ(dlg.orientation, 1);
  // "edit 4" is the first typed digit, not the initial value, which happens to read the same.
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"edit 4", "edit 42", "destroy"}))
      << "only typing reports edits; filling the controls does not";
}

TEST_F(QtDialogsTest, RadioGroupIsKeptByTheDialog) {
  ProbeDialog dlg;
  // Both start opposite to the expected outcome, so the test fails if the action never runs.
  bool first_checked = true, second_checked = false;
  WhenModal([&](QtDialogWindow& w) {
    auto* first = qobject_cast<QRadioButton*>(w.ControlWidget(kRadio));
    auto* second = qobject_cast<QRadioButton*>(w.ControlWidget(kRadio + 1));
    second->click();
    second->click();  // clicking a checked radio button leaves it checked
    first_checked = first->isChecked();
    second_checked = second->isChecked();
    PressKey(&w, Qt::Key_Escape);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_FALSE(first_checked);
  EXPECT_TRUE(second_checked);
  EXPECT_EQ(dlg.orientation, 0) << "Cancel keeps the member";
}

TEST_F(QtDialogsTest, BadInputKeepsTheWindowOpen) {
  // The answer to the message box must be queued before the bad value raises it.
  testing::Ui().PushAnswer(ui::kIdOk);
  ProbeDialog dlg;
  bool open_after_ok = false;
  WhenModal([&](QtDialogWindow& w) {
    auto* edit = qobject_cast<QLineEdit*>(w.ControlWidget(kCount));
    edit->selectAll();
    // One above the upper limit of 99 given to DdxInt.
    TypeKeys(edit, "100");
    PressKey(&w, Qt::Key_Return);
    // Read before close, which ends the dialog with cancel.
    open_after_ok = w.isVisible();
    w.close();
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_TRUE(open_after_ok);
  ASSERT_EQ(testing::Ui().shown().size(), 1u);
  EXPECT_EQ(testing::Ui().shown()[0].text, "0 から 99 までの整数を入力してください。");
}

// A modeless dialog whose cancel command does not end it (the progress dialog's kind).
class StayingDialog : public ProbeDialog {
 protected:
  void OnCancel() override { log.push_back("cancel"); }
};

TEST_F(QtDialogsTest, ModelessWindowTakesKeysAtThePump) {
  StayingDialog dlg;
  ASSERT_TRUE(dlg.Create());
  QtDialogWindow* window = nullptr;
  // The backend keeps its windows private, so the window is found among the top-level widgets by
  // the dialog it refers to.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* candidate = qobject_cast<QtDialogWindow*>(w);
    if (candidate && &candidate->dialog() == &dlg) window = candidate;
  }
  ASSERT_NE(window, nullptr);
  // Posted, not sent: the event waits in the queue, which takes ownership of it, until the pump
  // runs. The log is therefore empty before PumpMessages and holds key 65, the code of A, after
  // it.
  QCoreApplication::postEvent(window,
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
  EXPECT_TRUE(dlg.log.empty());
  ui::PumpMessages();
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"key 65"}));
  window->close();  // the close box gives the cancel command; the window stays
  EXPECT_EQ(dlg.log.back(), "cancel");
  EXPECT_TRUE(window->isVisible());
  dlg.DestroyWindow();
  EXPECT_EQ(dlg.log.back(), "destroy");
}

TEST_F(QtDialogsTest, RenderedDialogPaintsItsAreaInDialogPixels) {
  ProbeDialog dlg;
  QImage image = RenderDialog(dlg);
  // 160 x 90 dialog units at 10 points (base units 6 x 13).
  EXPECT_EQ(image.width(), 240);
  // 160 * 6 / 4 is 240, and 90 * 13 / 8 is 146.25, which gives 146.
  EXPECT_EQ(image.height(), 146);
  EXPECT_EQ(image.pixelColor(22, 72), QColor(255, 0, 0));
  // Still inside the area, which is 90 pixels wide from x = 8, but right of the box that ends at
  // 28.
  EXPECT_NE(image.pixelColor(40, 72), QColor(255, 0, 0));
  EXPECT_EQ(dlg.log.back(), "destroy");
}

TEST_F(QtDialogsTest, FileDialogCarriesItsPanelAndGivesProgramPaths) {
  testing::TempFolder folder;
  ProbeDialog panel;
  ui::FileDialogRequest request;
  request.save = true;
  request.title = "保存するCSVファイルを入力します";
  request.filter = "CSVﾌｧｲﾙ(*.CSV)|*.CSV||";
  request.folder = folder.path();
  request.default_ext = "CSV";
  request.panel = &panel;
  bool panel_shown = false;
  // WhenModal does not fit here, as the active modal widget is a QFileDialog and the probe's
  // window is a child of it.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    panel_shown = dialog->findChild<QtDialogWindow*>() != nullptr;
    // The pattern after the bar is spelled with both cases of each letter, so that files ending in
    // .csv match as well.
    EXPECT_EQ(dialog->nameFilters().value(0), QString::fromUtf8("CSVﾌｧｲﾙ(*.CSV) (*.[cC][sS][vV])"));
    // Chosen without an extension; default_ext supplies the .CSV expected in the result.
    dialog->selectFile("文字集計");
    // accept is protected in QFileDialog but public in QDialog; the virtual call still runs the
    // file dialog's own version.
    static_cast<QDialog*>(dialog)->accept();
  });
  ui::FileDialogResult result;
  ASSERT_EQ(ui::RunFileDialog(request, &result), ui::kIdOk);
  EXPECT_TRUE(panel_shown);
  ASSERT_EQ(result.paths.size(), 1u);
  // Program paths are CP932 bytes, so the expected name is converted from the source text before
  // comparing.
  EXPECT_EQ(result.paths[0], folder.path() + text::Cp932Literal("文字集計.CSV"));
  EXPECT_EQ(panel.log.back(), "destroy");
}

// The toolkit's file dialog spoke English amid the Japanese interface.
TEST_F(QtDialogsTest, FileDialogSpeaksJapanese) {
  testing::TempFolder folder;
  ui::FileDialogRequest request;
  request.title = "開く";
  request.filter = "DXFﾌｧｲﾙ(*.DXF)|*.DXF||";
  request.folder = folder.path();
  // Collects copies of the texts, since the widgets are gone by the time they are checked.
  QStringList texts;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    for (QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) texts << button->text();
    static_cast<QDialog*>(dialog)->reject();
  });
  ui::FileDialogResult result;
  EXPECT_EQ(ui::RunFileDialog(request, &result), ui::kIdCancel);
  // Without any texts the loop below would pass while checking nothing.
  ASSERT_FALSE(texts.isEmpty());
  for (const char* english : {"Look in:", "File &name:", "&Open", "Cancel", "Files of type:"}) {
    // contains compares whole strings, so the mnemonic marks and colons in the list have to match
    // exactly.
    EXPECT_FALSE(texts.contains(QString::fromLatin1(english))) << english;
  }
}

// A prompt with a line break showed a box in the folder dialog's title.
TEST_F(QtDialogsTest, FolderDialogTitleHasNoLineBreak) {
  testing::TempFolder folder;
  QString title;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    title = dialog->windowTitle();
    static_cast<QDialog*>(dialog)->reject();
  });
  std::string chosen = folder.path();
  // Rejecting the dialog gives false. The break between the two lines of the prompt is expected as
  // a single space in the title.
  EXPECT_FALSE(ui::ChooseFolder(&chosen, "ソリッドの面積計算を行なう\nフォルダを指定してください"));
  EXPECT_EQ(title, QString::fromUtf8("ソリッドの面積計算を行なう フォルダを指定してください"));
}

TEST_F(QtDialogsTest, JapaneseFamiliesComeFromTheInstalledFonts) {
  std::vector<std::string> families = ui::JapaneseFontFamilies();
  // Needs the IPAGothic font installed on the machine that runs the test.
  EXPECT_NE(std::find(families.begin(), families.end(), "IPAGothic"), families.end());
}

}  // namespace
}  // namespace plat::qt
