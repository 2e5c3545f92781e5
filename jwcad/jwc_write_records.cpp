// The primitives of output mode 1: one JWC record per line, point, arc and text the walk
// hands over.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/colour_tables.h"
#include "core/geometry.h"
#include "core/settings.h"
#include "core/text_utils.h"
#include "jwcad/jw_pens.h"
#include "jwcad/jwc_format.h"
#include "jwcad/jwc_reference_header.h"
#include "jwcad/jwc_writer.h"
#include "jwcad/layer_map.h"
#include "settings/output/output_option_record.h"
#include "store/record_buffers.h"
#include "view/view_state.h"

namespace {

JwcWriterState& W() {
  return QxJwcWriter;
}

// The work files are written by the walk's thread alone: no stream lock per record.
template <typename R>
void Append(int file, const R& record) {
  if (fwrite_unlocked(&record, sizeof record, 1, W().files[file].get()) != 1) {
    NoteJwcWorkFileFailure();
  }
}

float Units(double world) {
  return static_cast<float>(world / W().unit);
}

// A number as the int32 the file keeps; values beyond its range are held at its ends.
int32_t StoredInt(double value) {
  return static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

}  // namespace

uint8_t JwRecordLinetype() {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  const QxLayerRecord& layer = QxRecordBuffers.layer;
  const QxDrawingHeader& h = QxRecordBuffers.header;
  int linetype = e.linetype > 9 ? 1 : e.linetype;
  if (h.source_kind == kSourceJww && e.jw_pen == 9) linetype = 9;
  // A record "by layer" (0) takes its layer's line type, as with the by-layer switches.
  if ((layer.bylayer_linetype != 0 || h.bylayer_linetype == 1 || linetype == 0) &&
      e.type != kEntText) {
    linetype = layer.linetype;
  }
  return static_cast<uint8_t>(linetype >= 1 && linetype <= 9 ? linetype : 1);
}

namespace {

uint8_t RecordSlot() {
  return static_cast<uint8_t>(JwSlotOfLayer(QxRecordBuffers.entity.layer));
}

}  // namespace

int JwRecordAci() {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  const QxLayerRecord& layer = QxRecordBuffers.layer;
  const QxDrawingHeader& h = QxRecordBuffers.header;
  const bool own_text_colour =
      e.type == kEntText && (h.bylayer_text_colour != 0 || layer.bylayer_text_colour != 0);
  int colour = e.colour;
  if (!own_text_colour && QxWalk.QxBlockExpansion != 1 &&
      (layer.bylayer_colour != 0 || h.bylayer_colour == 1 || colour == 0 || colour == 256)) {
    colour = layer.colour;
  }
  return colour;
}


int JwcTextTypeOf(double height) {
  const JwcWriterState& w = W();
  if (QxJwOutputOptions.JwcTextSizeMode != 0) return TextTypeByWidth(height, w.scale);
  // The text types were made from the drawing's heights: the one nearest to this height.
  const double v = height * 10 / w.scale;
  const auto& heights = ProgramSettings.JwTextTypeTable[kJwTextHeight];
  int best = 1;
  for (int k = 2; k <= 10; ++k) {
    if (std::fabs(heights[k] - v) < std::fabs(heights[best] - v)) best = k;
  }
  return best;
}

int JwcRecordPen() {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  int pen = e.jw_pen;
  if (pen < 1 || pen > 9) {
    uint32_t rgb;
    AciToPenAndColour(JwRecordAci(), &pen, &rgb, {true, false});
  }
  pen = MapJwcPen(pen);
  QxJwPen.QxJwPenColour = pen;
  return pen;
}

int WriteJwcLine() {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  JwcLineRecord r = {};
  r.linetype = JwRecordLinetype();
  r.x1 = Units(e.x1);
  r.y1 = Units(e.y1);
  r.x2 = Units(e.x2);
  r.y2 = Units(e.y2);
  r.pen = static_cast<uint8_t>(JwcRecordPen());
  r.slot = RecordSlot();
  Append(kJwcLineFile, r);
  return ++W().lines;
}

int WriteJwcPoint() {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  JwcPointRecord r = {};
  r.x = Units(e.x1);
  r.y = Units(e.y1);
  r.slot = RecordSlot();
  r.pen = static_cast<uint8_t>(JwcRecordPen());
  Append(kJwcPointFile, r);
  return ++W().points;
}

int WriteJwcArc() {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  ++W().arcs;
  double radius = e.radius;
  double start = e.start_angle;
  double end = e.end_angle;
  double ratio = e.x2;
  double tilt = e.angle;
  if (!std::isfinite(radius) || !std::isfinite(start) || !std::isfinite(end) ||
      !std::isfinite(ratio) || !std::isfinite(tilt)) {
    --W().arcs;  // a damaged record: no angle loop could settle it
    return 0;
  }
  if (radius < 0) {
    radius = -radius;
    if (start != end) {
      start += 180;
      end += 180;
    }
  }
  JwcArcRecord r = {};
  r.linetype = JwRecordLinetype();
  r.pen = static_cast<uint8_t>(JwcRecordPen());
  r.slot = RecordSlot();
  r.cx = Units(e.x1);
  r.cy = Units(e.y1);
  r.radius = Units(radius);
  r.flatness = static_cast<int16_t>(std::clamp(ratio * kJwcFlatnessUnit, -32768.0, 32767.0));
  if (ratio == 1) tilt = 0;
  tilt = std::fmod(tilt, 360.0);
  if (start == end) {
    start = 360;
    end = 0;
  }
  // The end raised above the start by whole turns, then both brought into the first turn
  // (what stepping by 360 gives, without steps that could run long).
  double span = end - start;
  if (span <= 0) span += 360 * (std::floor(-span / 360) + 1);
  start -= 360 * std::floor(start / 360);
  end = start + span;
  // Jw_cad keeps the angles of arcs and ellipses from the major axis, as the reader takes
  // them back; circles and arcs have tilt 0.
  r.tilt = StoredInt(tilt * kJwcAngleUnit);
  r.start = StoredInt(start * kJwcAngleUnit);
  r.end = StoredInt(end * kJwcAngleUnit);
  Append(kJwcArcFile, r);
  return 0;
}

int WriteJwcText(int code, double height, double angle, double x, double y,
                 std::string_view text_in) {
  JwcWriterState& w = W();
  QxEntityRecord& e = QxRecordBuffers.entity;
  ++w.texts;
  std::string text(text_in);
  const ViewDisplayState& d = QxViewDisplay;
  if ((d.QxShowTextFullWidth != 0 || d.QxShowTextHalfWidth != 0) && text.size() < 255) {
    char converted[kWidthTextSize];
    if (d.QxShowTextFullWidth != 0) {
      ToFullWidth(text.c_str(), converted);
    } else {
      ToHalfWidthAlnum(text.c_str(), converted);
    }
    text = converted;
    e.text_len = static_cast<int16_t>(text.size());
  }
  const auto& types = ProgramSettings.JwTextTypeTable;
  const int k = JwcTextTypeOf(height);
  const double length = (types[kJwTextWidth][k] + types[kJwTextSpacing][k]) *
                        static_cast<double>(text.size()) / 10 / 2 * w.scale / w.unit;
  const double a = angle * kDegreesToRadians;
  JwcTextRecord r = {};
  r.x1 = Units(x + std::sin(a) * height);
  r.y1 = Units(y + std::cos(a) * height);
  r.x2 = static_cast<float>(r.x1 + std::cos(a) * length);
  r.y2 = static_cast<float>(r.y1 + std::sin(a) * length);
  r.type = static_cast<uint8_t>(k);
  int slot = RecordSlot();
  if (QxRecordBuffers.header.source_kind == kSourceJww && e.jw_pen == 9) {
    slot = JwSlotOfLayer(QxJwLayerMap.JwAddLayerIndex + 1);
  }
  r.slot = static_cast<uint8_t>(slot);
  if (code % 10 == 1) r.flags |= 0x20;
  if (w.text_offset + static_cast<int64_t>(text.size()) + 1 > kJwcMaxTextArea) {
    w.text_area_full = true;  // the pointers cannot describe it: the write is refused
  }
  r.pointer = static_cast<uint32_t>(QxJwcReference.header.text_segment) << 16 |
              static_cast<uint32_t>(w.text_offset & 0xFFFF);
  Append(kJwcTextFile, r);
  if (fwrite_unlocked(text.c_str(), 1, text.size() + 1, w.files[kJwcCharsFile].get()) !=
      text.size() + 1) {
    NoteJwcWorkFileFailure();
  }
  w.text_offset += static_cast<int64_t>(text.size()) + 1;
  return static_cast<int>(std::min<int64_t>(w.text_offset, INT32_MAX));
}
