// The text drawers. Every text of the drawing ends in CQxView::DrawText: it fetches the
// characters of the record, applies the display options and draws them on the screen with
// a turned window-system font (or the stroke font, or a placeholder box when they would be
// too small to read), writes them into the metafile, or hands them to the JWC, JWW or PDF
// writer. DrawTextKind1x and DrawTextKind2x split Jw_cad's texts with caret codes and its
// evenly spread texts into pieces and draw each piece through DrawText.
#include <cmath>
#include <cstring>
#include <string>

#include "core/geometry.h"
#include "core/settings.h"
#include "core/text_utils.h"
#include "platform/fs/fs.h"
#include "store/record_buffers.h"
#include "store/store_state.h"
#include "store/text_variables.h"
#include "view/debug_log.h"
#include "view/drawer_support.h"
#include "view/picture_layout.h"
#include "view/qx_view.h"
#include "view/text_layout.h"
#include "view/walk_files.h"
#include "view/walk_output.h"

namespace {

QxEntityRecord& E() {
  return QxRecordBuffers.entity;
}

bool LayerLocked() {
  return TestFlagBit(QxRecordBuffers.layer.flags, 2) != 0;
}

// The stroke font replaces the system font under `enabled` when the locked-layers-only
// switch VSTL is off, and always for records of locked layers while VSTL is on.
bool StrokeFontFor(bool enabled) {
  const int32_t only_locked = ProgramSettings.sVSTL;
  return (enabled && only_locked == 0) || (only_locked != 0 && LayerLocked());
}

// Jw_cad text variables are tried only for texts that begin like one.
bool MayBeVariable(const std::string& text) {
  return !text.empty() && text[0] != '\0' && std::strchr("=_^$& %", text[0]) != nullptr;
}

// Escapement in tenths of a degree, as the fonts take it; one full turn is the same turn.
int32_t Escapement(double angle) {
  double t = angle * 10;
  if (!std::isfinite(t)) return 0;
  return static_cast<int32_t>(std::fmod(t, 3600.0));
}

// A text too small to read on the screen: a box of its height and about its length (half
// the height per byte), through the insertion point.
void DrawPlaceholderBox(CQxView& view, double height, double width_factor) {
  QxEntityRecord& e = E();
  plat::gdi::Device* device = view.ScreenDevice();
  if (device == nullptr) return;
  e.linetype = 1;
  view.SelectPenStyle(1);
  const double a = e.angle * kTextDegToRad;
  const double along = height * e.text_len / 2 * width_factor;
  const double ax = std::cos(a), ay = std::sin(a);   // along the text
  const double ux = -std::sin(a), uy = std::cos(a);  // up
  const double xs[5] = {e.x1, e.x1 + ux * height, e.x1 + ux * height + ax * along,
                        e.x1 + ax * along, e.x1};
  const double ys[5] = {e.y1, e.y1 + uy * height, e.y1 + uy * height + ay * along,
                        e.y1 + ay * along, e.y1};
  plat::gdi::Point points[5];
  for (int i = 0; i < 5; ++i) {
    points[i] = {DeviceCoordinate(view.DeviceX(xs[i])),
                 DeviceCoordinate(view.DeviceY(QxViewWindow.flip_top - ys[i]))};
  }
  device->Polyline(points);
}

}  // namespace

// The characters of the record in the entity buffer, by its kind. False when the walk
// stopped because the central file could not be read.
static bool FetchRecordText(CQxView& view, std::string* text) {
  QxEntityRecord& e = E();
  const QxDrawingHeader& h = QxRecordBuffers.header;
  switch (e.type) {
    case kEntText:
    case kEntImage:
      if (!ReadWalkText(e.text_offset, e.text_len, text)) return false;
      if (MayBeVariable(*text)) ExpandTextVariables(text);
      if (e.type == kEntImage) *text = DrawingFileName(*text);
      return true;
    case kEntLabelLayer:
      view.LoadEntityLayer();
      *text = std::string(QxRecordBuffers.layer.name,
                          strnlen(QxRecordBuffers.layer.name, sizeof QxRecordBuffers.layer.name));
      return !QxWalk.read_failed;
    case kEntLabelFrame:
      *text = DrawingFileName(
          std::string_view(h.source_path, strnlen(h.source_path, sizeof h.source_path)));
      return true;
    case kEntLabelBlock: {
      QxBlockRecord block = {};
      if (!ReadWalkRecord(QxDrawFiles.bro_fp, QxSection::kBro, e.align_h, &block)) return false;
      *text = std::string(block.name, strnlen(block.name, sizeof block.name));
      return true;
    }
    case kEntMark:
      *text = QxTextDraw.text_buffer;
      return true;
    case kEntDim:
    case kEntDim2: {
      const QxDimRecord& d = QxRecordBuffers.dim;
      *text = std::string(d.text, strnlen(d.text, sizeof d.text));
      return true;
    }
    default:
      text->clear();
      return true;
  }
}

void CQxView::DrawText(int32_t step) {
  QxEntityRecord& e = E();
  const QxDrawingHeader& h = QxRecordBuffers.header;
  const ProgramSettingsState& s = ProgramSettings;
  const int32_t mode = QxCulling.QxOutputMode;
  if (CullTestPoint(e.x1, e.y1) != 0 || TestFlagBit(e.flags, 0)) return;

  std::string text;
  if (!FetchRecordText(*this, &text)) return;

  const double height = e.y2 * QxDrawingMode.QxTextSizeFactor;
  const double angle = e.angle;
  const TextPoint p = TextTopLeft(e.x1, e.y1, height, angle, QxViewWindow.flip_top);

  if (mode == kOutputModeScreen && text.size() < 255 &&
      (QxViewDisplay.QxShowTextFullWidth != 0 || QxViewDisplay.QxShowTextHalfWidth != 0)) {
    char converted[kWidthTextSize];
    if (QxViewDisplay.QxShowTextFullWidth != 0) {
      ToFullWidth(text.c_str(), converted);
      text = converted;
    }
    if (QxViewDisplay.QxShowTextHalfWidth != 0) {
      ToHalfWidthAlnum(text.c_str(), converted);
      text = converted;
    }
  }
  e.text_len = static_cast<int16_t>(std::min<size_t>(text.size(), INT16_MAX));
  QxTextDraw.text_buffer = text;
  if (text.empty()) return;

  // Texts in one basic colour; JWW texts in the display colour of Jw pen 9 keep theirs.
  const ColorRef colour_before = QxPenState.pen_colour;
  const bool basic_colour =
      s.s6SCS != 0 && !(h.source_kind == kSourceJww && e.colour == s.ColorMapJwwToDxf[9]);
  if (basic_colour) {
    e.colour = s.s6SCS;
    SetPenBasicColour(s.s6SCS);
  }
  const ColorRef colour = QxPenState.pen_colour;

  // Jw_cad's special kinds mean nothing to the Jw_cad writers, nor in drawings that came
  // from JWC or from a DXF this program wrote.
  QxTextDraw.record_kind = e.text_kind;
  if (mode == kOutputModeJwc || mode == kOutputModeJww || h.source_kind == kSourceJwc ||
      h.dxf_origin == 2) {
    e.text_kind = static_cast<int16_t>(e.text_kind % 10);
  }
  const int32_t kind = e.text_kind;
  const double width_factor = UsableWidthFactor(e.width_factor);
  const TextPoint sp = StrokeTextTopLeft(e.x1, e.y1, height, QxViewWindow.flip_top);
  auto stroke = [&](int32_t flag) {
    DrawStrokeFontText(flag, kind, 0, colour, height, angle, sp.x, sp.y, &text, width_factor);
  };
  // The writers add (sin(a) h, cos(a) h) to the point they receive.
  const double writer_y = e.y1 - std::cos(angle * kTextDegToRad) * height;

  if (mode != kOutputModeScreen) {
    const bool jw = mode == kOutputModeJwc || mode == kOutputModeJww;
    if ((jw && StrokeFontFor(s.sVSTJ == 1)) ||
        (mode == kOutputModePdf && StrokeFontFor(s.sVSTP != 0))) {
      stroke(1);
    } else if (mode == kOutputModeJwc && QxWalkOutputs.jwc) {
      QxWalkOutputs.jwc->WriteJwcText(kind, colour, height, angle, p.x, writer_y, text);
    } else if (mode == kOutputModeJww && QxWalkOutputs.jww) {
      QxWalkOutputs.jww->WriteJwwEntity(e.type, 0);
    } else if (mode == kOutputModePdf && QxWalkOutputs.pdf) {
      QxWalkOutputs.pdf->PdfText(kind, colour, height, angle, p.x, writer_y, text);
    }
  } else if (QxMetafile.QxMetafileTarget == 1) {
    if (StrokeFontFor(s.sVSTE == 1)) {
      stroke(1);
    } else {
      MetaDrawText(kind, 0, colour, height, angle, p.x, p.y, text, width_factor);
    }
  } else {
    const int32_t px = WorldToScreen(1, p.x);
    const int32_t py = WorldToScreen(2, p.y);
    if (px >= 0 && px <= QxWalk.client_width && py >= 0 && py <= QxWalk.client_height) {
      // The readability test takes the record's own height, not the size factor's.
      if (WorldToScreen(0, e.y2) > 5 && QxViewDisplay.QxQuickText == 0) {
        if (StrokeFontFor(s.sVSTF != 0) &&
            (s.sVSTF == 1 || HasNonPrintableAscii(text.c_str()) != 0)) {
          stroke(0);
        } else {
          DrawRotatedText(kind, 0, colour, height, angle, p.x, p.y, text, width_factor);
        }
      } else {
        DrawPlaceholderBox(*this, height, width_factor);
      }
    }
  }

  if (basic_colour) SetPenColor(colour_before);
  if (LogsDrawing()) LogEntityRecord(QxDrawFiles.dat_position, step);
}

void CQxView::DrawRotatedText(int32_t kind, int32_t opaque, ColorRef colour, double height,
                              double angle, double x, double y, std::string_view text,
                              double width_factor) {
  TextOnDevice(ScreenDevice(), kind, opaque, colour, height, angle, x, y, text, width_factor);
}

void CQxView::TextOnDevice(plat::gdi::Device* device, int32_t kind, int32_t opaque,
                           ColorRef colour, double height, double angle, double x, double y,
                           std::string_view text, double width_factor) {
  if (device == nullptr) return;
  double w = UsableWidthFactor(width_factor);
  std::string face = ProgramSettings.sNWJF;
  if (kind % 10 != 0) {
    const FontMeasure m = VerticalFontMeasure(height, w, x);
    height = m.height;
    w = m.width_factor;
    x = m.x;
    face = "@" + face;
  }
  plat::gdi::Font font;
  font.face = face;
  font.height = WorldToScreen(0, height);
  font.width = WorldToScreen(0, height * w / 2);
  font.escapement = font.orientation = Escapement(angle);
  font.weight = 400;
  const plat::gdi::Font previous = device->state().font;
  if (!device->SetFont(font)) return;
  device->SetBkMode(opaque != 0 ? plat::gdi::BkMode::kOpaque : plat::gdi::BkMode::kTransparent);
  device->SetTextColor(colour);
  device->TextOut(DeviceCoordinate(DeviceX(x)), DeviceCoordinate(DeviceY(y)), text);
  device->SetFont(previous);
}

void CQxView::DrawTextKind1x(int32_t step) {
  QxEntityRecord& e = E();
  const int32_t mode = QxCulling.QxOutputMode;
  // A DXF this program wrote keeps its texts whole for the Jw_cad writers.
  if (QxRecordBuffers.header.dxf_origin == 2 && mode == kOutputModeJwc) {
    DrawText(step);
    return;
  }
  if (QxRecordBuffers.header.dxf_origin == 2 && mode == kOutputModeJww) {
    QxTextDraw.record_kind = e.text_kind;
    if (ReadWalkText(e.text_offset, e.text_len, &QxTextDraw.text_buffer) && QxWalkOutputs.jww) {
      QxWalkOutputs.jww->WriteJwwEntity(e.type, 0);
    }
    return;
  }
  if (e.type != kEntText) {
    DrawText(step);
    return;
  }
  std::string text;
  if (!ReadWalkText(e.text_offset, e.text_len, &text)) return;
  const QxEntityRecord record = e;
  for (const TextPiece& piece : SplitCodedText(text, record.x1, record.y1, record.y2, record.angle,
                                               UsableWidthFactor(record.width_factor))) {
    e.x1 = piece.x;
    e.y1 = piece.y;
    e.y2 = piece.height;
    e.text_offset = record.text_offset + static_cast<int32_t>(piece.offset);
    e.text_len = static_cast<int16_t>(piece.length);
    DrawText(step);
    e = record;
    if (QxWalk.read_failed) return;
  }
}

void CQxView::DrawTextKind2x(int32_t step) {
  QxEntityRecord& e = E();
  std::string text;
  if (!ReadWalkText(e.text_offset, e.text_len, &text)) return;
  double width_factor = UsableWidthFactor(e.width_factor);
  if (ProgramSettings.sVSTF != 0 || (ProgramSettings.sVSTL != 0 && LayerLocked())) {
    width_factor = 1.0;
  }
  const QxEntityRecord record = e;
  const SpreadLayout layout =
      LayOutSpreadText(text, record.x1, record.y1, record.y2, record.angle, width_factor);
  for (const TextPiece& piece : layout.pieces) {
    QxTextDraw.text_buffer = layout.shown.substr(piece.offset, piece.length);
    e.type = kEntMark;
    e.text_len = static_cast<int16_t>(piece.length);
    e.x1 = piece.x;
    e.y1 = piece.y;
    e.width_factor = width_factor;
    DrawText(step);
    e = record;
  }
}
