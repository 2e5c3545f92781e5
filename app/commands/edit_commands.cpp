/*
 * Changes the drawing in the central file directly and then redraws it. Text moves and turns open
 * the file, walk the records of a section and write each changed text back to its own place.
 * Placement and key-driven text moves first install hooks and set a mode, and the view's input
 * code calls back from there. The scale and paper-size commands compare the shared header before
 * and after their dialog and shift the whole drawing by the difference they work out.
 */
#include "app/commands/edit_commands.h"

#include <cmath>

#include "app/commands/view_commands.h"
#include "settings/input/paper_size_dialog.h"
#include "settings/input/scale_dialogs.h"
#include "store/drawing_reader.h"
#include "store/record_buffers.h"
#include "store/store_state.h"
#include "store/transforms.h"
#include "view/view_state.h"

namespace {

constexpr double kDegreesToRadians = 0.0174532925199433;

// Moves a text record's position by `h` along direction `d` relative to its own angle.
void MoveText(QxEntityRecord& e, double h, int32_t d) {
  // The offset turns with the text: at 90 degrees, direction 1 with h 2 takes 2 from x1 and leaves
  // y1 nearly unchanged.
  const double a = e.angle * kDegreesToRadians;
  switch (d) {
    case 1:
      e.x1 -= h * std::sin(a);
      e.y1 += h * std::cos(a);
      break;
    case 2:
      e.x1 += h * std::sin(a);
      e.y1 -= h * std::cos(a);
      break;
    case 3:
      e.x1 -= h * std::cos(a);
      e.y1 -= h * std::sin(a);
      break;
    case 4:
      e.x1 += h * std::cos(a);
      e.y1 += h * std::sin(a);
      break;
    default:
      break;
  }
}

// Applies `change` to every text record of `section`, each written back in place.
template <typename Change>
void ChangeTexts(DrawingFile& file, QxSection section, Change change) {
  QxEntityRecord e;
  const int64_t n = file.records(section);
  for (int64_t i = 0; i < n; ++i) {
    // Reading or writing that fails ends the pass; texts already written back stay changed.
    if (file.Read(section, i, &e) != 0) return;
    if (e.type != kEntText) continue;
    change(e);
    if (file.Write(section, i, &e) != 0) return;
  }
}

void MoveOriginHook(CQxView& view, int32_t mode, double dx, double dy) {
  MoveDrawingOrigin(view, mode, dx, dy);
}

void StartPlacement(CQxView& view, int32_t mode) {
  InstallEditHooks();
  view.SetViewWindow(0, 0, QxViewWindow.extent_max_x, QxViewWindow.flip_top);
  view.ZoomOutStep(0, 0);
  QxViewInput.PlacementMode = mode;
  QxViewDisplay.band_x = QxViewDisplay.band_y = -1;
  view.RedrawAll(0);
}

}  // namespace

void InstallEditHooks() {
  QxViewInputHooks.MoveDrawingOrigin = MoveOriginHook;
  QxViewInputHooks.MoveTextsStep = MoveTextsStep;
}

int MoveDrawingOrigin(CQxView& /*view*/, int32_t mode, double dx, double dy) {
  return MoveCentralFile(mode, dx, dy);
}

void MoveTextsStep(CQxView& view, int32_t percent, int32_t direction) {
  ViewInputState& in = QxViewInput;
  in.TextMoveMode = 1;
  if (direction < 0) return;
  if (direction == 0) {
    in.TextMoveMode = 0;
    view.RedrawAll(0);
    return;
  }
  bool redraw = true;
  const double k = percent / 100.0;
  // Above 10 the last digit is the direction: 11 becomes 1, a single step that ends the text-move
  // mode and leaves the redraw to the caller.
  if (direction > 10) {
    redraw = false;
    direction %= 10;
    in.TextMoveMode = 0;
  }
  DrawingFile file;
  QxDrawingHeader header;
  if (file.Open(DrawingFilePath(), "r+b", &header) == DrawingFile::kOk) {
    auto move = [&](QxEntityRecord& e) { MoveText(e, k * e.y2, direction); };
    // The block contents are counted from the header's own section table, so a drawing
    // without blocks has none.
    ChangeTexts(file, QxSection::kEnt, move);
    ChangeTexts(file, QxSection::kBda, move);
    file.Close();
  }
  if (redraw) view.RedrawAll(0);
}

void RotateTexts(CQxView& view) {
  DrawingFile file;
  QxDrawingHeader header;
  if (file.Open(DrawingFilePath(), "r+b", &header) == DrawingFile::kOk) {
    ChangeTexts(file, QxSection::kEnt, [](QxEntityRecord& e) {
      e.angle += 90;
      // 270 becomes 360 and stays so; the next turn gives 450, stored as 90.
      if (e.angle > 360) e.angle -= 360;
    });
    file.Close();
  }
  view.RedrawAll(0);
}

void OnEditPaperPlacement(CQxView& view) { StartPlacement(view, 1); }
void OnEditPaperSpacePlacement(CQxView& view) { StartPlacement(view, 2); }

void OnEditMoveTexts(CQxView& view) {
  InstallEditHooks();
  QxViewInput.TextMoveMode = 2;
  view.RedrawAll(0);
}

void OnEditAutoLayerStyles(CQxView& view) {
  if (QxDrawingMode.QxDisplayMode != 1) RunViewCommand(view, 32781);
  // Each layer takes the style of its entities, which by-layer drawing then shows.
  view.ApplyLayerStatesToDrawing();
  QxDrawingHeader& h = QxRecordBuffers.header;
  // Both flags are cleared in memory and in the stored header, so commands 32810 and 32811 below
  // start from 0 in either place.
  h.bylayer_colour = 0;
  h.bylayer_linetype = 0;
  DrawingFile file;
  QxDrawingHeader stored;
  if (file.Open(DrawingFilePath(), "r+b", &stored) == DrawingFile::kOk) {
    stored.bylayer_colour = 0;
    stored.bylayer_linetype = 0;
    file.WriteHeader(stored);
    file.Close();
  }
  RunViewCommand(view, 32810);
  RunViewCommand(view, 32811);
  RunViewCommand(view, 32780);
}

void OnEditScaleDrawing(CQxView& view) {
  CDrawingScaleDlg dialog;
  if (dialog.DoModal() != plat::ui::kIdOk) return;
  QxDrawingMode.QxFitPending = 1;
  QxViewFrame.QxThumbnailRebuild = 1;
  view.RedrawAll(0);
}

void OnSetScale(CQxView& view) {
  const QxDrawingHeader& h = QxRecordBuffers.header;
  // h refers to the live header that the dialog changes, so the old values are copied out first.
  const double s0 = h.scale;
  const double w = h.paper_width;
  const double ht = h.paper_height;
  QxWalk.QxPaintSuspended = 1;
  CScaleDlg dialog;
  dialog.DoModal();
  QxWalk.QxPaintSuspended = 0;
  const double s1 = QxRecordBuffers.header.scale;
  if (s1 == s0 || s0 == 0 || s1 == 0) return;
  // The shift comes to w * (s1 - s0) / 2. With width 420 and scale 1 changed to 2, c is 210 and
  // the move is (210 - 105) * 2 = 210.
  const double c = w * s0 / 2;
  const double e = ht * s0 / 2;
  MoveCentralFile(0, (c - (s0 / s1) * c) * s1 / s0, (e - (s0 / s1) * e) * s1 / s0);
  view.RedrawAll(0);
}

void OnSetPaperSize(CQxView& view) {
  const QxDrawingHeader& h = QxRecordBuffers.header;
  const double w0 = h.paper_width, h0 = h.paper_height, s0 = h.scale;
  QxWalk.QxPaintSuspended = 1;
  CPaperSizeDlg dialog;
  dialog.DoModal();
  QxWalk.QxPaintSuspended = 0;
  const QxDrawingHeader& after = QxRecordBuffers.header;
  const double w1 = after.paper_width, h1 = after.paper_height, s1 = after.scale;
  // A new size at an unchanged scale gives no move: from width 420 to 594 at scale 1, dx is 210 -
  // 297 + 87 = 0.
  const double dx = w0 * s0 / 2 - w1 * s1 / 2 - (w0 - w1) * s1 / 2;
  const double dy = h0 * s0 / 2 - h1 * s1 / 2 - (h0 - h1) * s1 / 2;
  if (dx == 0 && dy == 0) return;
  MoveCentralFile(0, dx, dy);
  view.RedrawAll(0);
}
