// The main window on Qt (offscreen) with the sample drawing: wheel turns, keys, mouse
// gestures, the context menu, the layer-thumbnail clicks and the maintenance entry sent
// through Qt's test module, checked against the view window, its history and the layer
// records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/commands/maintenance.h"
#include "app/start/window_test_support.h"
#include "platform/qt/qt_main_frame.h"
#include "store/drawing_reader.h"
#include "store/layer_record.h"

namespace {

// Qt's values for the buttons, keys and modifiers the tests send.
constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kCtrl = 0x04000000;
constexpr int kShift = 0x02000000;
constexpr int kKeyLeft = 0x01000012;
constexpr int kKeyUp = 0x01000013;
constexpr int kKeyRight = 0x01000014;
constexpr int kKeyPageUp = 0x01000016;
constexpr int kKeyPageDown = 0x01000017;
constexpr int kKeyHome = 0x01000010;

class WindowInputTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The view is fitted once and keeps its size from then on.
    ReadSettings(1);
    ProgramSettings.sKDWM = 4;
    ProgramSettings.sKDWW = 900;
    ProgramSettings.sKDWH = 700;
    WriteSettings(1);
    ResetProgramSettings();
    ASSERT_EQ(RunWindowMode(Args({Sample()}), &frames_, false), 0);
    frame_ = OpenMainWindow()->window();
    plat::qt::SettleFrame(frame_);
    frame_->ViewSize(&width_, &height_);
    ASSERT_GT(width_, 300);
  }
  void TearDown() override {
    EndWindowMode();
    WindowTest::TearDown();
  }

  // A gesture of both buttons from the view's centre by (dx, dy).
  void Gesture(int dx, int dy) {
    const int x = width_ / 2;
    const int y = height_ / 2;
    plat::qt::SendViewMousePress(frame_, kRight, x, y);
    plat::qt::SendViewMousePress(frame_, kLeft, x, y);
    plat::qt::SendViewMouseMove(frame_, x + dx, y + dy, kLeft | kRight);
    plat::qt::SendViewMouseRelease(frame_, kLeft, x + dx, y + dy);
    plat::qt::SendViewMouseRelease(frame_, kRight, x + dx, y + dy);
  }

  // The screen as the last action left it is the screen a fresh redraw shows: no mark of
  // a gesture or a click outlives its moment.
  void ExpectScreenAsRedrawn() {
    const std::vector<uint32_t> left = plat::qt::ViewPicturePixels(frame_);
    ASSERT_FALSE(left.empty());
    OpenMainWindow()->RedrawView();
    const std::vector<uint32_t> redrawn = plat::qt::ViewPicturePixels(frame_);
    ASSERT_EQ(left.size(), redrawn.size());
    size_t differing = 0;
    for (size_t i = 0; i < left.size(); ++i) differing += left[i] != redrawn[i];
    EXPECT_EQ(differing, 0u);
  }

  plat::qt::QtFramePlatform frames_;
  plat::ui::FrameWindow* frame_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

TEST_F(WindowInputTest, WheelAndPageKeysZoomAboutTheCentre) {
  // A step in narrows each edge by 30 % of the half size, a step out widens it as much.
  struct Case {
    int kszo;
    int delta;
    double ratio;
  };
  for (const Case c : {Case{0, 120, 1 / 0.7}, Case{0, -120, 1 / 1.3}, Case{1, 120, 1 / 1.3},
                       Case{1, -120, 1 / 0.7}}) {
    SCOPED_TRACE(testing::Message() << "KSZO " << c.kszo << " delta " << c.delta);
    ProgramSettings.sKSZO = c.kszo;
    const ViewWindowState before = QxViewWindow;
    // The pointer near a corner: the step still works about the centre.
    plat::qt::SendViewWheel(frame_, c.delta, 5, 5);
    EXPECT_NEAR(QxViewWindow.scale / before.scale, c.ratio, 0.01);
    const double centre_before = before.origin_x + width_ / 2.0 / before.scale;
    const double centre = QxViewWindow.origin_x + width_ / 2.0 / QxViewWindow.scale;
    EXPECT_NEAR(centre, centre_before, 2.0 / QxViewWindow.scale);
    // The window before the step moved down the history.
    EXPECT_EQ(QxViewWindow.history[1].x_min, before.history[0].x_min);
    EXPECT_EQ(QxViewWindow.history[2].x_min, before.history[1].x_min);
  }
  ProgramSettings.sKSZO = 0;
  const double s0 = QxViewWindow.scale;
  plat::qt::SendViewKey(frame_, kKeyPageUp);
  EXPECT_NEAR(QxViewWindow.scale / s0, 1 / 0.7, 0.01);
  plat::qt::SendViewKey(frame_, kKeyPageDown);
  EXPECT_NEAR(QxViewWindow.scale / s0, 1 / 0.7 / 1.3, 0.01);
}

TEST_F(WindowInputTest, ArrowsPanByATenthOfTheWidth) {
  const double t = double((width_ + 1) / 10);
  struct Case {
    int key;
    double dx;
    double dy;
  };
  for (const Case c : {Case{kKeyRight, 1, 0}, Case{kKeyLeft, -1, 0}, Case{kKeyUp, 0, -1}}) {
    SCOPED_TRACE(c.key);
    const ViewWindowState before = QxViewWindow;
    plat::qt::SendViewKey(frame_, c.key);
    // The scale stays but for the one pixel the window setter adds to the client size.
    EXPECT_NEAR(QxViewWindow.scale, before.scale, before.scale * 2.0 / width_);
    EXPECT_NEAR(QxViewWindow.origin_x - before.origin_x, c.dx * t / before.scale, 1e-6);
    EXPECT_NEAR(QxViewWindow.origin_y - before.origin_y, c.dy * t / before.scale, 1e-6);
  }
}

TEST_F(WindowInputTest, GesturesFollowTheirThresholds) {
  const double s0 = QxViewWindow.scale;
  // Within the tolerance the release centres the view at the point and keeps the scale.
  Gesture(6, 6);
  EXPECT_NEAR(QxViewWindow.scale, s0, s0 * 1e-9);
  EXPECT_EQ(QxViewInput.GestureKind, 0);
  // 7 right and 7 down is a zoom window: the view shows the band.
  Gesture(7, 7);
  EXPECT_EQ(QxViewInput.GestureKind, 2);
  EXPECT_GT(QxViewWindow.scale, s0 * 10);  // clamped at the zoom-in limit
  const double zoomed = QxViewWindow.scale;
  // Right and up by more than the tolerance: the whole paper.
  Gesture(3, -30);
  EXPECT_EQ(QxViewInput.GestureKind, 1);
  EXPECT_LT(QxViewWindow.scale, zoomed);
  // Left and down: the previous window.
  const ViewHistoryEntry previous = QxViewWindow.history[1];
  Gesture(-30, 30);
  EXPECT_EQ(QxViewInput.GestureKind, 3);
  EXPECT_EQ(QxViewWindow.history[0].x_min, previous.x_min);
  EXPECT_EQ(QxViewWindow.history[0].x_max, previous.x_max);
  ExpectScreenAsRedrawn();
  // Left and up: the window before the previous one; its label "◇前前倍率◇" stayed on the
  // screen after the release.
  Gesture(-30, -30);
  EXPECT_EQ(QxViewInput.GestureKind, 4);
  ExpectScreenAsRedrawn();
  // The zoom limits were reported, once a window was past them.
  bool limit_shown = false;
  for (const auto& r : plat::testing::Ui().shown()) limit_shown |= r.text == "これ以上拡大できません";
  EXPECT_TRUE(limit_shown);
}

TEST_F(WindowInputTest, LeftDragAloneDoesNothingUnlessButtonDragModeOrZoomMode) {
  const ViewWindowState before = QxViewWindow;
  auto left_drag = [&] {
    plat::qt::SendViewMousePress(frame_, kLeft, 100, 100);
    plat::qt::SendViewMouseMove(frame_, 200, 200, kLeft);
    plat::qt::SendViewMouseRelease(frame_, kLeft, 200, 200);
  };
  left_drag();
  EXPECT_EQ(QxViewWindow.scale, before.scale);
  EXPECT_EQ(QxViewWindow.history[0].x_min, before.history[0].x_min);
  // Zoom mode makes the left drag a gesture.
  ASSERT_TRUE(plat::qt::ClickToolBarButton(frame_, 32779));
  left_drag();
  EXPECT_GT(QxViewWindow.scale, before.scale);
  ASSERT_TRUE(plat::qt::ClickToolBarButton(frame_, 32779));
  EXPECT_EQ(QxViewDisplay.zoom_mode, 0);
}

TEST_F(WindowInputTest, RightClickOpensTheContextMenuWhoseItemsRunTheirCommands) {
  plat::qt::SendViewMousePress(frame_, kRight, 120, 90);
  plat::qt::SendViewMouseRelease(frame_, kRight, 120, 90);
  EXPECT_EQ(QxViewDisplay.nine_colour, 0);
  // A disabled item cannot be chosen (the Jw_cad layer manager, for a DXF drawing); an
  // enabled one runs.
  EXPECT_FALSE(plat::qt::ChooseContextMenuItem(frame_, 32911));
  ASSERT_TRUE(plat::qt::ChooseContextMenuItem(frame_, 32870));
  EXPECT_EQ(QxViewDisplay.nine_colour, 1);
}

TEST_F(WindowInputTest, ThumbnailClicksToggleLayerStatesInBothFiles) {
  ASSERT_TRUE(plat::qt::ClickToolBarButton(frame_, 32781));
  ASSERT_EQ(QxDrawingMode.QxDisplayMode, 1);
  const std::string sum_path = program_ / kThumbnailFileName;
  ASSERT_TRUE(Exists(sum_path));

  // The layer WALL and the centre of its cell on the screen.
  DrawingFile central;
  QxDrawingHeader h;
  ASSERT_EQ(central.Open(CentralPath(), "rb", &h), DrawingFile::kOk);
  int64_t wall = -1;
  QxLayerRecord l;
  for (int64_t i = 0; i < central.records(QxSection::kLay); ++i) {
    ASSERT_EQ(central.Read(QxSection::kLay, i, &l), 0);
    if (std::string(l.name) == "WALL") wall = i;
  }
  ASSERT_GE(wall, 0);
  central.Close();
  CQxView& view = OpenMainWindow()->view();
  ASSERT_EQ(central.Open(CentralPath(), "rb", &h), DrawingFile::kOk);
  ASSERT_EQ(central.Read(QxSection::kLay, wall, &l), 0);
  central.Close();
  view.ThumbnailCellOrigin(l.out_number - 1);
  const double wx = QxThumbnails.cell_x + QxThumbnails.cell_width / 2;
  const double wy = QxThumbnails.cell_y + QxThumbnails.cell_height / 2;
  const int px = view.WorldToScreen(1, wx);
  const int py = view.WorldToScreen(2, QxViewWindow.flip_top - wy);

  auto flags = [&](const std::string& path) {
    DrawingFile f;
    QxDrawingHeader fh;
    QxLayerRecord r = {};
    EXPECT_EQ(f.Open(path, "rb", &fh), DrawingFile::kOk);
    EXPECT_EQ(f.Read(QxSection::kLay, wall, &r), 0);
    return r.flags & 5;
  };
  auto click = [&](int modifiers) {
    plat::qt::SendViewMousePress(frame_, kLeft, px, py, modifiers);
    plat::qt::SendViewMouseRelease(frame_, kLeft, px, py, modifiers);
  };
  struct Step {
    int modifiers;
    int32_t flags;  // bit 0 hidden, bit 2 locked
  };
  // Plain clicks step normal, hidden, locked, locked and hidden, normal; Ctrl toggles the
  // hidden bit (also with Shift), Shift the locked bit.
  const Step steps[] = {{0, 1}, {0, 4}, {0, 5}, {0, 0}, {kCtrl | kShift, 1}, {kShift, 5}, {kCtrl, 4}};
  ASSERT_EQ(flags(CentralPath()), 0);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.modifiers);
    click(s.modifiers);
    EXPECT_EQ(flags(CentralPath()), s.flags);
    EXPECT_EQ(flags(sum_path), s.flags);
    // The cell's "Hide" and "Lock" labels agree with its crosses.
    ExpectScreenAsRedrawn();
  }
  // A right click on a cell opens no context menu in the thumbnails.
  plat::qt::SendViewMousePress(frame_, kRight, px, py);
  plat::qt::SendViewMouseRelease(frame_, kRight, px, py);
  EXPECT_FALSE(plat::qt::ChooseContextMenuItem(frame_, 32928));
  // Back in the standard display the layer states hold.
  ASSERT_TRUE(plat::qt::ClickToolBarButton(frame_, 32780));
  EXPECT_EQ(QxDrawingMode.QxDisplayMode, 0);
  EXPECT_EQ(flags(CentralPath()), 4);
}

// The maintenance entry (a left click with the Home key held) never opened: the Home key's
// state did not reach the view.
TEST_F(WindowInputTest, HomeKeyWithALeftClickOpensTheMaintenanceEntry) {
  QxViewInputHooks.OpenMaintenanceMode = OpenMaintenanceMode;
  auto click = [&] {
    plat::qt::SendViewMousePress(frame_, kLeft, 120, 90);
    plat::qt::SendViewMouseRelease(frame_, kLeft, 120, 90);
  };
  auto entries = [&] {
    const std::vector<int>& ran = dialogs_.ran();
    return std::count(ran.begin(), ran.end(), 204);  // the password dialog
  };
  click();
  EXPECT_EQ(entries(), 0);
  plat::qt::SendViewKeyPress(frame_, kKeyHome);
  click();
  EXPECT_EQ(entries(), 1);
  // Not in the layer thumbnails.
  ASSERT_TRUE(plat::qt::ClickToolBarButton(frame_, 32781));
  click();
  EXPECT_EQ(entries(), 1);
  ASSERT_TRUE(plat::qt::ClickToolBarButton(frame_, 32780));
  click();
  EXPECT_EQ(entries(), 2);
  plat::qt::SendViewKeyRelease(frame_, kKeyHome);
  click();
  EXPECT_EQ(entries(), 2);
}

// The cyan frame of the EMF's range stayed on the canvas after the EMF was written.
TEST_F(WindowInputTest, TheEmfOutputLeavesNoMarkOnTheScreen) {
  dialogs_.Expect(238, [](plat::headless::DialogDriver& d) { d.Click(plat::ui::kIdOk); });
  frame_->SendCommand(32947);
  EXPECT_TRUE(Exists(QxOutputTarget.QxOutputPath));
  ExpectScreenAsRedrawn();
}

TEST_F(WindowInputTest, StatusPanesAndToolBarShowTheDrawingAndTheCommandStates) {
  EXPECT_EQ(frame_->PaneText(kPanePaper), "A2");
  EXPECT_EQ(frame_->PaneText(kPaneScale), "S=1/20");
  EXPECT_EQ(frame_->ToolBarIds().size(), 41u);
  EXPECT_FALSE(frame_->ShownState(32911).enabled);  // the Jw_cad layer manager: not for DXF
  EXPECT_TRUE(frame_->ShownState(32780).enabled);
  EXPECT_TRUE(frame_->ShownState(32780).checked);
  EXPECT_FALSE(plat::qt::ClickToolBarButton(frame_, 32911));
  EXPECT_EQ(frame_->Title(), "sample.dxf - Ordavin");
}

}  // namespace
