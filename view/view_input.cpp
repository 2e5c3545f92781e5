// The view's answers to the wheel, the keys and the mouse: zoom steps and pans, gestures
// drawn with both buttons (or the left one in button-drag mode, or in zoom mode), the
// clicks that finish placements, the layer-thumbnail clicks and the text-move keys.
#include <cstdlib>

#include "core/batch_flags.h"
#include "core/messages.h"
#include "core/settings.h"
#include "platform/text/cp932.h"
#include "store/store_state.h"
#include "view/qx_view.h"

namespace {

using plat::text::Cp932Literal;

// These values equal the Windows virtual-key codes.
enum : int32_t {
  kKeyEscape = 27,
  kKeyPageUp = 33,
  kKeyPageDown = 34,
  kKeyLeft = 37,
  kKeyUp = 38,
  kKeyRight = 39,
  kKeyDown = 40,
};

enum : int32_t { kCursorArrow = 0, kCursorGesture = 1 };

void SetCursor(int32_t kind) {
  if (QxViewInputHooks.SetCursor) QxViewInputHooks.SetCursor(kind);
}

// Only records the state; OnMouseMove reads it to decide whether a move matters.
void Capture(bool on) { QxViewInput.Captured = on ? 1 : 0; }

// The gesture kind for the pointer at (x, y) and the start (sx, sy); later tests win.
int32_t GestureKindAt(int32_t x, int32_t y, int32_t sx, int32_t sy) {
  // With the start at (100, 100), pointer (110, 70) gives 1 because 70 + 24 < 100, (50, 50) gives
  // 4 and (50, 130) gives 3. Down and right needs only 24 / 4 = 6 pixels, so (107, 107) already
  // gives 2. Whatever stays within the tolerance remains 0, centring.
  constexpr int32_t d = kGestureTolerance;
  int32_t kind = 0;
  if (sx < x && y + d < sy) kind = 1;
  if (x + d < sx && y + d < sy) kind = 4;
  if (x + d < sx && sy < y - d) kind = 3;
  if (sx < x - d / 4 && sy < y - d / 4) kind = 2;
  return kind;
}

const char* GestureText(int32_t kind) {
  switch (kind) {
    case 1: return "用紙全体表示";
    case 2: return "■  拡大  ■";
    case 3: return "□ 前倍率 □";
    case 4: return "◇前前倍率◇";
    default: return "センタリング";
  }
}

}  // namespace

void CQxView::OnMouseWheel(int32_t delta) {
  // A positive delta zooms in while sKSZO is 0; another value of sKSZO reverses the direction.
  const bool in = (delta > 0) == (ProgramSettings.sKSZO == 0);
  if (in) {
    ZoomInStep(0, 0);
  } else {
    ZoomOutStep(0, 0);
  }
}

void CQxView::OnKeyDown(int32_t key) {
  ViewInputState& in = QxViewInput;
  // Yes only raises the cancel flag. Whatever the answer, the key then goes on to its usual
  // handling below.
  if (QxBatchFlags.QxBatchRunning != 0) {
    if (AskYesNo("%s", Cp932Literal("一括変換を中止しますか？").c_str()) == plat::ui::kIdYes) {
      QxBatchFlags.QxBatchCancel = 1;
    }
  }
  // The page keys are let through so that zooming still works while texts are being moved; other
  // keys end in this block.
  if (in.TextMoveMode != 0 && key != kKeyPageUp && key != kKeyPageDown) {
    auto step = [this](int32_t direction) {
      if (QxViewInputHooks.MoveTextsStep) QxViewInputHooks.MoveTextsStep(*this, 10, direction);
    };
    switch (key) {
      case kKeyEscape:
        // The step comes first, so the hook still sees the text-move mode switched on.
        step(0);
        in.TextMoveMode = 0;
        break;
      // The counters change before the step, so that its redraw shows them.
      case kKeyLeft:
        in.TextMoveCounters[0] -= 2;
        step(3);
        break;
      case kKeyUp:
        in.TextMoveCounters[1] += 2;
        step(1);
        break;
      case kKeyRight:
        in.TextMoveCounters[0] += 2;
        step(4);
        break;
      case kKeyDown:
        in.TextMoveCounters[1] -= 2;
        step(2);
        break;
      default:
        step(-1);
        break;
    }
    return;
  }
  switch (key) {
    case kKeyPageUp: ZoomInStep(0, 0); break;
    case kKeyPageDown: ZoomOutStep(0, 0); break;
    case kKeyLeft: PanLeft(); break;
    case kKeyUp: PanUp(); break;
    case kKeyRight: PanRight(); break;
    case kKeyDown: PanDown(); break;
    default: break;
  }
}

void CQxView::StartGesture() {
  QxViewInput.GestureActive = 1;
  SetCursor(kCursorGesture);
  ShowModeText(Cp932Literal("センタリング"));
  // A gesture begins as centring. If the pointer never moves far enough to choose another kind,
  // OnLButtonUp centres the view at the release point.
  QxViewInput.Centring = 1;
}

void CQxView::OnLButtonDown(int32_t x, int32_t y, bool ctrl, bool /*shift*/) {
  ViewInputState& in = QxViewInput;
  const ProgramSettingsState& s = ProgramSettings;
  in.LeftDown = 1;
  in.GestureStart[0] = x;
  in.GestureStart[1] = y;
  // Set before StartGesture below, which shows a mode text at once.
  in.ModeTextAt[0] = x;
  in.ModeTextAt[1] = y;
  const bool home = QxViewInputHooks.HomeKeyHeld && QxViewInputHooks.HomeKeyHeld();
  if (home && QxDrawingMode.QxDisplayMode != 1 && QxViewInputHooks.OpenMaintenanceMode) {
    QxViewInputHooks.OpenMaintenanceMode();
  }
  // When sKSBO is not 0, a plain left press starts a gesture, so placing needs Ctrl as well.
  if (in.PlacementMode != 0 && QxDrawingMode.QxDisplayMode == 0 && (ctrl || s.sKSBO == 0)) {
    const double wx = ScreenToWorld(1, x);
    const double wy = ScreenToWorld(2, y);
    // Stays -1 unless the origin was really moved; the PDF branch below undoes the move only for 0
    // or 1.
    int32_t moved_mode = -1;
    switch (in.PlacementMode) {
      case 1:
      case 2: {
        // Placement modes 1 and 2 become origin modes 0 and 1. A click at world (120, 30) moves by
        // (-120, 30), and the undo after the PDF dialog passes (120, -30).
        moved_mode = in.PlacementMode == 1 ? 0 : 1;
        in.PlacementMode = 0;
        if (QxViewInputHooks.MoveDrawingOrigin) {
          QxViewInputHooks.MoveDrawingOrigin(*this, moved_mode, -wx, wy);
        } else {
          // Without the hook nothing moved, so there is nothing to undo. This is also why the undo
          // can call the hook without testing it.
          moved_mode = -1;
        }
        break;
      }
      case 3:
        in.PlacementMode = 0;
        // Pixels for now: the release of this same press finds PictureState 2 and replaces them
        // with world units.
        QxPictureDraw.PictureRect.x = x;
        QxPictureDraw.PictureRect.y = y;
        break;
      default: break;
    }
    bool dialog_shown = false;
    if (in.PdfRangePick != 0) {
      Capture(false);
      QxWalk.QxPaintSuspended = 1;
      if (QxViewInputHooks.OpenPdfOutputDialog) QxViewInputHooks.OpenPdfOutputDialog();
      // The range moved the drawing for this PDF alone: it goes back where it was, so that
      // the view and every later output (a DXF too) have it in its own place.
      if (moved_mode >= 0) QxViewInputHooks.MoveDrawingOrigin(*this, moved_mode, wx, -wy);
      // Must be cleared before the RedrawAll below, since OnDraw paints nothing while it is 1.
      QxWalk.QxPaintSuspended = 0;
      QxDrawingMode.QxFreshDrawing = 1;
      QxDrawingMode.QxFitPending = 1;
      dialog_shown = true;
    }
    RedrawAll(0);
    if (!dialog_shown) Capture(true);
    return;
  }
  // Either the left button alone is enough (sKSBO not 0) or the right one must already be down. No
  // gesture starts during a walk, but the capture is still taken.
  if ((s.sKSBO != 0 || in.RightDown == 1) && QxWalk.walk_running == 0) StartGesture();
  Capture(true);
}

void CQxView::OnRButtonDown(int32_t x, int32_t y) {
  ViewInputState& in = QxViewInput;
  in.RightDown = 1;
  if (in.LeftDown == 1 && QxWalk.walk_running == 0) StartGesture();
  // A start left by the left button is kept; -1 means that no button has set one since the last
  // release.
  if (in.GestureStart[0] == -1) {
    in.GestureStart[0] = x;
    in.GestureStart[1] = y;
    in.ModeTextAt[0] = x;
    in.ModeTextAt[1] = y;
  }
  Capture(true);
}

void CQxView::DrawGestureBand(int32_t kind, int32_t sx, int32_t sy, int32_t ex, int32_t ey) {
  plat::gdi::Device* device = window_.device;
  if (device == nullptr) return;
  device->SaveState();
  device->SetPen({plat::gdi::PenStyle::kSolid, 1, QxWalk.QxViewColors.red});
  // With an XOR pen, drawing the same band a second time erases it, so the caller must repeat the
  // call with unchanged arguments before it draws the next one. The null brush leaves the inside
  // untouched.
  device->SetRop2(plat::gdi::Rop2::kXorPen);
  device->SetBrush({plat::gdi::BrushStyle::kNull, 0, plat::gdi::HatchStyle::kHorizontal});
  device->Rectangle({sx, sy, ex, ey});
  // The whole-paper band is marked with both diagonals.
  if (kind == 1) {
    device->MoveTo(sx - 1, sy - 1);
    device->LineTo(ex, ey);
    device->MoveTo(sx - 1, ey);
    device->LineTo(ex, sy - 1);
  }
  device->RestoreState();
}

void CQxView::OnMouseMove(int32_t x, int32_t y) {
  ViewInputState& in = QxViewInput;
  if (QxViewFrame.QxRedrawOnMouseMove != 0) {
    QxViewFrame.QxRedrawOnMouseMove = 0;
    RedrawAll(0);
  }
  if (in.PlacementMode != 0) DrawPaperPlacementBand(x, y);
  if (in.TextSizeChanged != 0) {
    in.TextSizeChanged = 0;
    RedrawAll(0);
  }
  PictureDrawState& pic = QxPictureDraw;
  // Without a capture only the sizing of a picture (states 3 and 4) follows the pointer.
  if (in.Captured == 0 && pic.PictureState < 3) return;

  plat::gdi::Device* device = window_.device;
  if (pic.PictureState >= 3) {
    if (device != nullptr) {
      device->SaveState();
      device->SetPen({plat::gdi::PenStyle::kSolid, 1, QxWalk.QxViewColors.red});
      device->SetRop2(plat::gdi::Rop2::kXorPen);
      device->SetBrush({plat::gdi::BrushStyle::kNull, 0, plat::gdi::HatchStyle::kHorizontal});
      // Erases the rectangle of the previous move. In state 4, the first move, none has been drawn
      // yet.
      if (pic.PictureState == 3) {
        device->Rectangle({in.GestureStart[0], in.GestureStart[1], in.GestureEnd[0], in.GestureEnd[1]});
      }
      device->RestoreState();
    }
    if (pic.PictureState == 4) {
      DrawPicture(0);
      pic.PictureRect.x = 5;
      pic.PictureRect.y = 5;
    }
    // The height follows the width through the aspect: x = 105 with 1.4142 gives 5 + 141 = 146, so
    // the box becomes 100 by 141 pixels.
    const int32_t bottom = 5 + int32_t((x - 5) * in.PictureAspect);
    if (device != nullptr) {
      device->SaveState();
      device->SetPen({plat::gdi::PenStyle::kSolid, 1, QxWalk.QxViewColors.red});
      device->SetRop2(plat::gdi::Rop2::kXorPen);
      device->SetBrush({plat::gdi::BrushStyle::kNull, 0, plat::gdi::HatchStyle::kHorizontal});
      device->Rectangle({5, 5, x, bottom});
      device->RestoreState();
    }
    pic.PictureRect.width = std::abs(x - 5);
    pic.PictureRect.height = std::abs(bottom - 5);
    in.HistoryPick = 0;
    pic.PictureState = 3;
    ShowModeTextBelow(Cp932Literal("■  画像サイズを指定  ■"));
    in.GestureStart[0] = 5;
    in.GestureStart[1] = 5;
    // Kept so that the next move can erase exactly this rectangle.
    in.GestureEnd[0] = x;
    in.GestureEnd[1] = bottom;
  }

  if (in.GestureStart[0] >= 0 && in.GestureActive != 0) {
    constexpr int32_t d = kGestureTolerance;
    const int32_t sx = in.GestureStart[0];
    const int32_t sy = in.GestureStart[1];
    // Erases the last band, so it has to run before GestureKind and GestureEnd are overwritten; -1
    // means none was drawn.
    if (in.GestureEnd[0] != -1) {
      DrawGestureBand(in.GestureKind, sx, sy, in.GestureEnd[0], in.GestureEnd[1]);
    }
    const int32_t kind = GestureKindAt(x, y, sx, sy);
    int32_t ex = sx;
    int32_t ey = sy;
    in.HistoryPick = 0;
    // Only the zoom window follows the pointer. The other bands have a fixed size: from (100,
    // 100), kind 1 reaches (76, 76), kind 3 (88, 88) and kind 4 (88, 76). HistoryPick becomes the
    // index into the window history that OnLButtonUp reads.
    switch (kind) {
      case 1: ex = sx - d; ey = sy - d; break;
      case 2: ex = x; ey = y; break;
      case 3: ex = sx - d / 2; ey = sy - d / 2; in.HistoryPick = 1; break;
      case 4: ex = sx - d / 2; ey = sy - d; in.HistoryPick = 2; break;
      default: break;
    }
    in.GestureKind = kind;
    in.Centring = kind == 0 ? 1 : 0;
    in.GestureEnd[0] = ex;
    in.GestureEnd[1] = ey;
    DrawGestureBand(kind, sx, sy, ex, ey);
    ShowModeText(Cp932Literal(GestureText(kind)));
  }

  const ViewWindowState& v = QxViewWindow;
  // Refreshed even on moves without an active gesture, because OnSize uses this window too. Unless
  // a zoom window was drawn, it is the whole extent, whose y' runs from 0 to flip_top -
  // extent_min_y.
  if (in.GestureKind == 2) {
    in.PendingWindow[0] = ScreenToWorld(1, in.GestureStart[0]);
    in.PendingWindow[1] = ScreenToWorld(2, in.GestureStart[1]);
    in.PendingWindow[2] = ScreenToWorld(1, in.GestureEnd[0]);
    in.PendingWindow[3] = ScreenToWorld(2, in.GestureEnd[1]);
  } else {
    in.PendingWindow[0] = v.extent_min_x;
    in.PendingWindow[1] = 0.0;
    in.PendingWindow[2] = v.extent_max_x;
    in.PendingWindow[3] = v.flip_top - v.extent_min_y;
  }
  if (in.GestureKind == 1) QxViewWindow.home_pending = 1;
}

void CQxView::OnLButtonUp(int32_t x, int32_t y, bool ctrl, bool shift) {
  ViewInputState& in = QxViewInput;
  PictureDrawState& pic = QxPictureDraw;
  // A picture is placed in two clicks: the release in state 3 fixes its size, and the release in
  // state 2 fixes its position and makes it a lasting part of the walk.
  if (pic.PictureState == 2) {
    pic.PictureState = 1;
    pic.PictureRect.x = ScreenToWorld(1, x);
    pic.PictureRect.y = ScreenToWorld(2, y);
    // Mode 0 converts a length, unlike modes 1 and 2, which convert positions.
    pic.PictureRect.width = ScreenToWorld(0, int32_t(pic.PictureRect.width));
    pic.PictureRect.height = ScreenToWorld(0, int32_t(pic.PictureRect.height));
    RedrawAll(0);
  } else if (pic.PictureState == 3) {
    pic.PictureState = 2;
    // Makes the next left press the placing click, handled as case 3 in OnLButtonDown.
    in.PlacementMode = 3;
    QxViewDisplay.band_x = QxViewDisplay.band_y = -1;
    RedrawAll(0);
  }
  if (in.GestureActive != 0) {
    if (in.Centring != 0) {
      CenterAt(x, y);
    } else {
      const ViewHistoryEntry* h = nullptr;
      if (in.HistoryPick == 1) h = &QxViewWindow.history[1];
      if (in.HistoryPick == 2) h = &QxViewWindow.history[2];
      if (h != nullptr) {
        // Copied because h points into the live history, which may shift while the new window is
        // set. The arguments go corner by corner, not in the field order of the struct.
        const ViewHistoryEntry e = *h;
        SetViewWindow(e.x_min, e.y_min, e.x_max, e.y_max);
      } else {
        SetViewWindow(in.PendingWindow[0], in.PendingWindow[1], in.PendingWindow[2],
                      in.PendingWindow[3]);
      }
      RedrawAll(0);
    }
  } else if (QxDrawingMode.QxDisplayMode == 1) {
    ToggleThumbnailStateAt(x, y, ctrl, shift);
  }
  in.Centring = 0;
  in.LeftDown = 0;
  // With the right button still down the gesture stays active, so that its release does not open
  // the context menu; OnRButtonUp then clears the flag.
  if (in.RightDown == 0) in.GestureActive = 0;
  in.GestureStart[0] = in.GestureStart[1] = -1;
  in.GestureEnd[0] = in.GestureEnd[1] = -1;
  Capture(false);
  SetCursor(kCursorArrow);
}

void CQxView::OnRButtonUp(int32_t x, int32_t y) {
  ViewInputState& in = QxViewInput;
  const ProgramSettingsState& s = ProgramSettings;
  if (QxViewDisplay.zoom_mode != 0 && s.sKSBO == 0) {
    QxViewDisplay.zoom_mode = 0;
    SetStatusText(0, Cp932Literal("  ズームモードは終了しました  ").c_str());
  }
  if (in.GestureActive == 0) {
    if (QxDrawingMode.QxDisplayMode == 1) {
      // A negative position means that no cell was hit.
      const int64_t position = ThumbnailCellAtPoint(x, y);
      if (position >= 0) {
        Capture(false);
        // OpenLayerPropertyDialog lifts this again, but not when it returns early on a negative
        // position; hence the test above.
        QxWalk.QxPaintSuspended = 1;
        OpenLayerPropertyDialog(position);
      }
    } else {
      if (QxDrawingMode.QxDisplayMode == 0 && QxViewDisplay.zoom_mode == 0) ShowContextMenu(x, y);
      if (QxViewDisplay.zoom_mode == 0) in.RightDown = 0;
    }
  }
  if (in.LeftDown == 0) {
    in.GestureActive = 0;
    in.RightDown = 0;
  }
  in.GestureStart[0] = in.GestureStart[1] = -1;
  in.GestureEnd[0] = in.GestureEnd[1] = -1;
  Capture(false);
  SetCursor(kCursorArrow);
}

void CQxView::OnSize() {
  const ViewInputState& in = QxViewInput;
  QxViewWindow.zoom_notices = 0;
  // Applies the window that OnMouseMove stored last, with the zoom notices off for the duration of
  // the call.
  SetViewWindow(in.PendingWindow[0], in.PendingWindow[1], in.PendingWindow[2], in.PendingWindow[3]);
  QxViewWindow.zoom_notices = 1;
}

void CQxView::ShowContextMenu(int32_t x, int32_t y) {
  if (QxViewInputHooks.ShowContextMenu) QxViewInputHooks.ShowContextMenu(x, y);
}

void CQxView::OpenLayerPropertyDialog(int64_t layer_position) {
  if (layer_position < 0) return;
  if (QxViewInputHooks.OpenLayerSettings) QxViewInputHooks.OpenLayerSettings(layer_position);
  QxWalk.QxPaintSuspended = 0;
  RedrawAll(0);
}
