// The view frame: the paint entry point with the start-up splash, the redraw command and
// the view-state operations other parts call.
#include "core/startup_state.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "store/drawing_reader.h"
#include "store/insert_transform.h"
#include "store/record_buffers.h"
#include "store/store_state.h"
#include "view/instruction_drawing.h"
#include "view/qx_view.h"

namespace {

using plat::text::Cp932Literal;

// The program's version line on the splash.
constexpr const char* kSplashBanner = "Ordavin Ver1.00";

// System colours of raised texts.
constexpr ColorRef kButtonHighlight = 0xFFFFFF;
constexpr ColorRef kButtonShadow = 0xA0A0A0;
constexpr ColorRef kButtonFace = 0xF0F0F0;

}  // namespace

void CQxView::OnDraw(plat::gdi::Device* /*device*/) {
  ViewFrameState& f = QxViewFrame;
  if (QxWalk.QxPaintSuspended == 1 || QxCulling.QxOutputMode != kOutputModeScreen) return;
  if (f.paint_count2 == 0) {
    FillBackground(0xC0C0C0);
    PaintSplashText(115, 10, 0, Cp932Literal("Ｏrdavin"));
    PaintSplashText(22, 30, 110, kSplashBanner);
    if (!f.QxStartFileName.empty()) {
      PaintSplashText(22, 30, 140, "\"" + f.QxStartFileName + "\"" + Cp932Literal("読込み中"));
    }
  }
  // A paint of the window while it is being made, before the start-up has a drawing for it
  // (no central file yet, and the instruction drawing not yet due), shows the splash alone:
  // a walk would only put the missing file's error box in the way.
  const bool nothing_yet = QxInstructionDrawing.first_walk_pending == 0 &&
                           !plat::fs::IsFile(DrawingFilePath(kDrawingFileName));
  if (((f.QxRedrawOnMouseMove == 0 &&
        (QxRecordBuffers.header.scale >= 0.0001 || f.paint_count1 == 0)) ||
       QxStartup.QxCmdBatchFlag != 0) &&
      !nothing_yet) {
    RedrawAll(0);
  }
  ++f.paint_count1;
  ++f.paint_count2;
}

void CQxView::OnRedrawCommand() { RedrawAll(0); }

void CQxView::ResetViewState() {
  QxInsertTransform.QxMirroredTextSeen = 0;
  QxDrawingMode.QxFreshDrawing = 1;
  QxDrawingMode.QxDisplayMode = 0;
  QxDrawingMode.QxTextSizeFactor = 1.0;
  QxDrawingMode.QxFitPending = 1;
  QxViewFrame.QxThumbnailRebuild = 1;
  QxViewWindow.home_pending = 1;
  QxWalk.QxTallyDone = 0;
  for (int32_t& n : QxWalk.QxEntityTally) n = 0;
}

void CQxView::ClearTextWidthConversion() {
  QxViewDisplay.QxShowTextFullWidth = 0;
  QxViewDisplay.QxShowTextHalfWidth = 0;
}

void CQxView::PaintSplashText(int32_t size, int32_t x, int32_t y, std::string_view text) {
  plat::gdi::Device* device = window_.device;
  if (device == nullptr) return;
  device->SaveState();
  device->SetBkMode(plat::gdi::BkMode::kOpaque);
  plat::gdi::Font font;
  font.height = size;
  font.italic = true;
  if (size > 36) {
    font.face = Cp932Literal("ＭＳ Ｐゴシック");
    font.weight = 700;
  } else {
    font.face = Cp932Literal("ＭＳ Ｐ明朝");
  }
  device->SetTextColor(QxWalk.QxViewColors.red);
  if (device->SetFont(font)) {
    device->SetBkMode(plat::gdi::BkMode::kTransparent);
    if (size > 36) {
      device->SetTextColor(kButtonHighlight);
      device->TextOut(x + 1, y + 1, text);
      device->SetTextColor(kButtonShadow);
      device->TextOut(x - 1, y - 1, text);
      device->SetTextColor(kButtonFace);
      device->TextOut(x, y, text);
    } else {
      device->SetTextColor(size == 32 ? 0x3232FF : 0x9C3200);
      device->TextOut(x, y, text);
    }
  }
  device->RestoreState();
}
