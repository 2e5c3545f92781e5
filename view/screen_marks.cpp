// What the view paints of its own on the screen: the background, the paper frame, the
// placement band, the status line and mode texts, and the status bar text.
#include "core/batch_flags.h"
#include "core/colour_tables.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/text_utils.h"
#include "platform/text/cp932.h"
#include "store/record_buffers.h"
#include "store/store_state.h"
#include "view/qx_view.h"

namespace {

using plat::text::Cp932Literal;

// Writes texts with a font of `height` pixels, the colour and an opaque background, and
// puts the device back as it was.
void ScreenTexts(plat::gdi::Device* device, int32_t height, ColorRef colour,
                 std::initializer_list<std::pair<plat::gdi::Point, std::string>> texts) {
  // Without a device there is nothing to save or restore, so the return comes before SaveState.
  if (device == nullptr) return;
  device->SaveState();
  plat::gdi::Font font;
  font.face = Cp932Literal("ＭＳ ゴシック");
  font.height = height;
  // The texts are skipped when the font cannot be set, but RestoreState still runs, so SaveState
  // keeps its partner on both paths.
  if (device->SetFont(font)) {
    device->SetTextColor(colour);
    device->SetBkColor(QxWalk.QxBackgroundColor);
    device->SetBkMode(plat::gdi::BkMode::kOpaque);
    for (const auto& [at, text] : texts) device->TextOut(at.x, at.y, text);
  }
  device->RestoreState();
}

}  // namespace

// Fills the whole window, taken from window_.device. The state is not saved: the background mode
// is left transparent whatever it was before the call.
void CQxView::FillBackground(ColorRef colour) {
  plat::gdi::Device* device = window_.device;
  if (device == nullptr) return;
  device->SetBkMode(plat::gdi::BkMode::kOpaque);
  device->FillRect({0, 0, window_.width, window_.height}, colour);
  device->SetBkMode(plat::gdi::BkMode::kTransparent);
}

void CQxView::DrawPaperFrame() {
  plat::gdi::Device* device = ScreenDevice();
  if (device == nullptr || QxDrawingMode.QxDisplayMode == 1) return;
  // A walk into a metafile leaves the screen alone: the frame, placed by the metafile's
  // scale, stayed on the canvas after the EMF was written.
  if (QxMetafile.QxMetafileTarget == 1) return;
  // The frame shows when the setting sKSWA is on or while a placement runs; both must be 0 to
  // suppress it.
  if (ProgramSettings.sKSWA == 0 && QxViewInput.PlacementMode == 0) return;
  const QxDrawingHeader& h = QxRecordBuffers.header;
  // Selector 1 converts an x coordinate and 2 a y coordinate. The paper size is multiplied by the
  // drawing scale first, to bring it into the world units that WorldToScreen takes.
  const int32_t left = WorldToScreen(1, 0);
  const int32_t right = WorldToScreen(1, h.paper_width * h.scale);
  const int32_t top = WorldToScreen(2, 0);
  const int32_t bottom = WorldToScreen(2, h.paper_height * h.scale);
  ColorRef colour = ProgramSettings.sKSCO == 0 ? MakeColorRef(80, 80, 80)
                                               : MakeColorRef(220, 220, 220);
  // Red wins over either setting of sKSCO while base_point_move is set.
  if (QxViewDisplay.base_point_move != 0) colour = MakeColorRef(255, 0, 0);
  SetPenColor(colour);
  // Polyline does not close a figure by itself, so the first corner is repeated as the fifth
  // point.
  const plat::gdi::Point frame[5] = {
      {left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
  device->Polyline(frame);
  // The shadow is three lines along the right and bottom sides, each one pixel further out. With
  // right = 200 and bottom = 100 the outermost runs down x = 203 and back along y = 103.
  for (int32_t i = 1; i <= 3; ++i) {
    const plat::gdi::Point shadow[3] = {{right + i, top}, {right + i, bottom + i}, {left, bottom + i}};
    device->Polyline(shadow);
  }
}

// Moves the placement outline to (x, y), in device pixels. Drawing with XOR twice in the same
// place restores the picture, so the old outline is removed by drawing it again before the new one
// is painted.
void CQxView::DrawPaperPlacementBand(int32_t x, int32_t y) {
  plat::gdi::Device* device = window_.device;
  if (device == nullptr || QxDrawingMode.QxDisplayMode == 1) return;
  const QxDrawingHeader& h = QxRecordBuffers.header;
  // This size stays for placement modes other than 1, 2 and 3.
  int32_t width = 50;
  int32_t height = 100;
  const int32_t mode = QxViewInput.PlacementMode;
  if (mode == 1 || mode == 2) {
    // The difference of two converted points gives a length in pixels, free of the view's offset.
    width = WorldToScreen(1, h.paper_width * h.scale) - WorldToScreen(1, 0);
    height = WorldToScreen(2, h.paper_height * h.scale) - WorldToScreen(2, 0);
  } else if (mode == 3) {
    width = static_cast<int32_t>(QxPictureDraw.PictureRect.width);
    height = static_cast<int32_t>(QxPictureDraw.PictureRect.height);
  }
  device->SaveState();
  device->SetPen({plat::gdi::PenStyle::kSolid, 1, MakeColorRef(255, 0, 0)});
  device->SetBrush({plat::gdi::BrushStyle::kNull});
  // XOR erases only an outline of exactly the same shape. The size is worked out anew at each
  // call, so mode, scale and picture size must not change between two calls while a band is
  // showing.
  device->SetRop2(plat::gdi::Rop2::kXorPen);
  auto band = [&](int32_t bx, int32_t by) {
    device->Rectangle({bx, by, bx + width, by + height});
    for (int32_t i = 1; i <= 3; ++i) {
      const plat::gdi::Point shadow[3] = {
          {bx, by + height + i}, {bx + width + i, by + height + i}, {bx + width + i, by}};
      device->Polyline(shadow);
    }
  };
  ViewDisplayState& d = QxViewDisplay;
  // The pair -1, -1 means that no band is on the screen. A band with only one coordinate at -1 is
  // still erased.
  if (d.band_x != -1 || d.band_y != -1) band(d.band_x, d.band_y);
  band(x, y);
  device->RestoreState();
  // The position is kept for the next call, which needs it to erase this band.
  d.band_x = x;
  d.band_y = y;
}

void CQxView::DrawStatusLine(int32_t height, std::string_view text) {
  const ViewColors& c = QxWalk.QxViewColors;
  if (QxViewDisplay.QxNewVersionFlag == 0) {
    ScreenTexts(window_.device, height, c.blue, {{{0, 0}, std::string(text)}});
    return;
  }
  // Two rows of full-width blanks, painted opaque at y = 18 and y = 28, clear a strip for the
  // notice at y = 24. The notice must come last in the list, or the blanks would paint over it.
  std::string blanks;
  for (int i = 0; i < 14; ++i) blanks += Cp932Literal("　");
  ScreenTexts(window_.device, height, c.red,
              {{{0, 0}, std::string(text)},
               {{0, 18}, blanks},
               {{0, 28}, blanks},
               {{0, 24}, Cp932Literal("　新バージョンを公開中です　")}});
}

void CQxView::ShowModeText(std::string_view text) {
  // The text stands above the anchor: 15 pixels up with a 12 pixel font leaves 3 pixels between
  // them. ShowModeTextBelow uses the other side, 2 pixels down.
  ScreenTexts(window_.device, 12, QxWalk.QxViewColors.red,
              {{{QxViewInput.ModeTextAt[0] + 2, QxViewInput.ModeTextAt[1] - 15},
                std::string(text)}});
}

void CQxView::ShowModeTextBelow(std::string_view text) {
  ScreenTexts(window_.device, 12, QxWalk.QxViewColors.red,
              {{{QxViewInput.ModeTextAt[0] + 2, QxViewInput.ModeTextAt[1] + 2},
                std::string(text)}});
}

// The text goes in as an argument, not as the format, so a percent sign in it is shown as it is.
void CQxView::SetStatusText(int32_t /*size*/, const char* text) { FormatStatusText("%s", text); }

// Returns 1 only when the drawing has no dimensions, after saying so. The result 0 covers the
// silent exits, the refused kinds and a drawing that has dimensions, so it does not tell these
// apart.
int CQxView::CheckDimensionCommand() {
  const QxDrawingHeader& h = QxRecordBuffers.header;
  if (QxBatchFlags.QxBatchRunning != 0) return 0;
  // DXF and DWG drawings with dxf_origin 0 leave without a message, before the dimensions are
  // counted.
  if ((h.source_kind == kSourceDxf || h.source_kind == kSourceDwg) && h.dxf_origin == 0) {
    return 0;
  }
  if (h.source_kind == kSourceJwc) {
    ShowInfoBox("JWCファイルでは利用できません");
    return 0;
  }
  if (h.source_kind == kSourceJww) {
    ShowInfoBox("JWWファイルでは利用できません");
    return 0;
  }
  // The count is tested before the JWK kind, so a JWK drawing without dimensions gets this message
  // and 1, not the JWK message and 0.
  if (QxDimDraw.dimension_count == 0) {
    ShowInfoBox("寸法図形が存在しません");
    return 1;
  }
  if (h.source_kind == kSourceJwk) ShowInfoBox("JWKファイルでは利用できません");
  return 0;
}
