// Test support of the drawers' tables: a walk on a window that shows world x as pixels and
// the world's y up from the bottom edge (y' = flip_top - y), one pixel per unit, so the
// expected pixels can be read off the drawing.
#pragma once

#include "platform/gdi/recording_device.h"
#include "store/store_state.h"
#include "view/qx_view.h"

namespace view_test {

// Runs the walk of the central file on `view` (its window attached) without fitting it.
inline void WalkOnUnitWindow(CQxView& view, plat::gdi::RecordingDevice& device,
                             double flip_top = 300) {
  QxDrawingMode.QxFreshDrawing = 0;
  QxDrawingMode.QxFitPending = 0;
  QxViewWindow.origin_x = 0;
  QxViewWindow.origin_y = 0;
  QxViewWindow.scale = 1;
  QxViewWindow.flip_top = flip_top;
  QxViewWindow.home_pending = 0;
  device.Clear();
  view.RedrawAll(0);
}

}  // namespace view_test
