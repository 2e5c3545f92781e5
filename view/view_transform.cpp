// World/screen transform, the window setter with its zoom limits and history, the fixed
// pan and zoom steps, and the paper-space conversion of records.
#include <cmath>

#include "core/batch_flags.h"
#include "core/geometry.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/startup_state.h"
#include "store/record_buffers.h"
#include "view/qx_view.h"
#include "view/view_geometry.h"

// Axis 0 converts a length, so no origin is subtracted; 1 is an x and anything else a y
// coordinate. While a metafile is the target its own scale replaces the window's, but the origin
// stays the window's.
int32_t CQxView::WorldToScreen(int axis, double value) const {
  const double s =
      QxMetafile.QxMetafileTarget == 1 ? QxMetafile.metafile_scale : QxViewWindow.scale;
  double v;
  if (axis == 0) {
    v = value * s;
  } else if (axis == 1) {
    v = (value - QxViewWindow.origin_x) * s;
  } else {
    v = (value - QxViewWindow.origin_y) * s;
  }
  // The sum is cut toward zero: with origin 10 and scale 2, x = 11.3 gives 2.6 + 0.5 = 3.1 and so
  // 3, while 8.65 gives -2.7 + 0.5 = -2.2 and so -2.
  return DeviceCoordinate(v + 0.5);
}

// Uses the window scale even for a metafile, so it inverts WorldToScreen only when the screen is
// the target.
double CQxView::ScreenToWorld(int axis, int32_t pixels) const {
  const double s = QxViewWindow.scale;
  if (axis == 0) return pixels / s;
  if (axis == 1) return QxViewWindow.origin_x + pixels / s;
  return QxViewWindow.origin_y + pixels / s;
}

void CQxView::SetViewWindow(double x1, double y1, double x2, double y2) {
  ViewWindowState& w = QxViewWindow;
  const plat::gdi::Rect client = GetClientRect();
  // The client's right and bottom count as part of it, hence the + 1: a right edge of 400 makes a
  // width of 401.
  double width = client.right - client.left + 1;
  double height = client.bottom - client.top + 1;
  if (width == 0) width = 1;
  if (height == 0) height = 1;

  // The origin is taken before the corners are sorted, so it is the first corner as passed. A
  // pending home position overrides it, while the scale below still comes from the corners.
  if (w.home_pending == 1) {
    w.origin_x = w.home_origin_x;
    w.origin_y = w.home_origin_y;
  } else {
    w.origin_x = x1;
    w.origin_y = y1;
  }
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  double dx = x2 - x1;
  double dy = y2 - y1;
  if (dx == 0) dx = 1.0;
  if (dy == 0) dy = 1.0;
  w.window_width = dx;
  w.window_height = dy;

  const double sx = width / dx;
  const double sy = height / dy;
  // The smaller scale lets the whole window fit: 100 x 50 in a client of 401 x 401 gives 4.01 and
  // 8.02, and 4.01 is kept.
  w.scale = (sx > 0 && sy > 0) ? std::min(sx, sy) : std::max(sx, sy);
  // A limit that is not positive means unset, as ResetDrawingView leaves it. The first window then
  // fixes it for the drawing: scale 4.01 gives 200.5.
  if (!(w.zoom_in_limit > 0)) w.zoom_in_limit = 50 * w.scale;

  if (QxStartup.QxRunContext == 0) {
    const bool notices = w.zoom_notices == 1 && ProgramSettings.sNAPM == 0 &&
                         QxViewDisplay.solid_area_running == 0;
    if (w.scale > w.zoom_in_limit) {
      if (notices) ShowInfoBox("これ以上拡大できません");
      w.scale = w.zoom_in_limit * 0.98;
    }
    // The replacement lies just above the bound, so it does not trip this test itself: with a
    // limit of 200.5 the bound is about 0.1003 and the scale becomes about 0.1055.
    if (w.zoom_in_limit / 2000 > w.scale) {
      if (notices) ShowInfoBox("これ以上縮小できません");
      w.scale = w.zoom_in_limit / 1900.98;
    }
  }
  w.point_marks = (w.scale > 0.015 && QxCulling.QxOutputMode != kOutputModePdf) ? 1.0 : 0.0;
  PushViewHistory(x1, y1, x2, y2);
}

// Keeps the last three windows, newest first. The entry's fields go x_min, x_max, y_min, y_max,
// unlike the parameters.
void CQxView::PushViewHistory(double x_min, double y_min, double x_max, double y_max) {
  ViewHistoryEntry* h = QxViewWindow.history;
  h[2] = h[1];
  h[1] = h[0];
  h[0] = {x_min, x_max, y_min, y_max};
}

// Must come before FitDrawingToWindow: the pending home position and the limit of -1 make the next
// SetViewWindow take the home origin and derive a new zoom limit.
void CQxView::ResetDrawingView() {
  ViewWindowState& w = QxViewWindow;
  w.home_pending = 1;
  for (ViewHistoryEntry& e : w.history) e = {};
  QxViewInput.HistoryPick = 0;
  QxViewInput.GestureStart[0] = QxViewInput.GestureStart[1] = -1;
  QxViewInput.GestureEnd[0] = QxViewInput.GestureEnd[1] = -1;
  for (double& v : QxViewInput.PendingWindow) v = -1.0;
  QxViewInput.Centring = QxViewInput.RightDown = QxViewInput.LeftDown = 0;
  QxViewInput.GestureActive = 0;
  w.drawing_scale = 100.0;
  w.extent_max_x = w.flip_top = w.extent_min_x = w.extent_min_y = 0;
  w.scale = 1.0;
  w.zoom_in_limit = -1.0;
  w.origin_x = w.origin_y = 0;
}

namespace {

// The window between two client corners, set and redrawn.
void SetWindowFromClient(CQxView& view, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // All four corners are converted with the old origin and scale before SetViewWindow replaces
  // them.
  view.SetViewWindow(view.ScreenToWorld(1, x1), view.ScreenToWorld(2, y1),
                     view.ScreenToWorld(1, x2), view.ScreenToWorld(2, y2));
  view.RedrawAll(0);
}

}  // namespace

void CQxView::CenterAt(int32_t px, int32_t py) {
  const plat::gdi::Rect c = GetClientRect();
  const int32_t h = (c.right - c.left + 1) / 2;
  const int32_t v = (c.bottom - c.top + 1) / 2;
  SetWindowFromClient(*this, px - h, py - v, px + h, py + v);
}

// The vertical pans step by a tenth of the width too.
void CQxView::PanUp() {
  const plat::gdi::Rect c = GetClientRect();
  // A client 401 wide gives t = 40, so with a bottom of 400 the rows -40 to 360 become the new
  // window.
  const int32_t t = (c.right - c.left + 1) / 10;
  SetWindowFromClient(*this, c.left, -t, c.right, c.bottom - t);
}
void CQxView::PanDown() {
  const plat::gdi::Rect c = GetClientRect();
  const int32_t t = (c.right - c.left + 1) / 10;
  SetWindowFromClient(*this, c.left, t, c.right, c.bottom + t);
}
void CQxView::PanLeft() {
  const plat::gdi::Rect c = GetClientRect();
  const int32_t t = (c.right - c.left + 1) / 10;
  SetWindowFromClient(*this, -t, c.top, c.right - t, c.bottom);
}
void CQxView::PanRight() {
  const plat::gdi::Rect c = GetClientRect();
  const int32_t t = (c.right - c.left + 1) / 10;
  SetWindowFromClient(*this, t, c.top, c.right + t, c.bottom);
}

// Both zoom steps work about the centre of the client area, whatever point is passed.
void CQxView::ZoomInStep(int32_t /*px*/, int32_t /*py*/) {
  const plat::gdi::Rect c = GetClientRect();
  // Each side loses 30 percent of its half: with right = 400, a = 60 and columns 60 to 340 fill
  // the client, about 1.43 times larger.
  const int32_t a = ((c.right - c.left + 1) / 2) * 30 / 100;
  const int32_t b = ((c.bottom - c.top + 1) / 2) * 30 / 100;
  SetWindowFromClient(*this, a, b, c.right - a, c.bottom - b);
}
void CQxView::ZoomOutStep(int32_t /*px*/, int32_t /*py*/) {
  const plat::gdi::Rect c = GetClientRect();
  // Columns -60 to 460 for the same client, about 0.77 times the scale, so one step out does not
  // exactly undo one step in.
  const int32_t a = ((c.right - c.left + 1) / 2) * 30 / 100;
  const int32_t b = ((c.bottom - c.top + 1) / 2) * 30 / 100;
  SetWindowFromClient(*this, -a, -b, c.right + a, c.bottom + b);
}

// Changes the entity buffer in place, so it may run only once for each record read. With offset 1
// and scale 10, x1 = 1 becomes 20.
void CQxView::ApplyPaperSpaceScale() {
  QxEntityRecord& e = QxRecordBuffers.entity;
  const QxDrawingHeader& h = QxRecordBuffers.header;
  const double s = h.scale;
  const double ox = h.plim_min_x;
  const double oy = h.plim_min_y;
  e.x1 = (e.x1 + ox) * s;
  e.y1 = (e.y1 + oy) * s;
  e.radius *= s;
  const int32_t t = e.type;
  if (t == kEntLine || t == kEntLeader || t == kEntSolid || t == kEntSolid2) {
    e.x2 = (e.x2 + ox) * s;
    e.y2 = (e.y2 + oy) * s;
  }
  // A text's y2 is its height, which is scaled but not moved; its x2 is a width factor and stays
  // as it is.
  if (t == kEntText) e.y2 *= s;
  if (t == kEntSolid || t == kEntSolid2) {
    e.x3 = (e.x3 + ox) * s;
    e.y3 = (e.y3 + oy) * s;
    e.x4 = (e.x4 + ox) * s;
    e.y4 = (e.y4 + oy) * s;
  }
}
