/*
 * Turns single objects of a JWW or JWS file into records of the central drawing. Each reader takes
 * the common head; outside the convert mode it seeks past the data and returns a record count.
 * When converting, it fills the shared entity buffer, moves the points into drawing coordinates,
 * passes the buffer to WriteJwwRecord and seeks to the object's end. State and buffer are global,
 * so one object must be finished before the next begins. Layer use has to be counted before
 * converting, because layer numbers come from the slots. Circular solids are cut into a fan of
 * flat pieces.
 */
#include "jwcad/jww_objects.h"

#include <cmath>
#include <cstring>

#include "core/colour_maps.h"
#include "core/colour_tables.h"
#include "core/geometry.h"
#include "core/settings.h"
#include "dxf/reader_records.h"
#include "jwcad/jw_pens.h"
#include "jwcad/jww_dimensions.h"
#include "store/jw_read_options.h"
#include "store/record_buffers.h"
#include "store/record_numbers.h"

namespace {

// Flags that mark an object as a construction part (taken as a dimension part later).
constexpr uint16_t kLineMark = 0x2000;
// Tested on arcs and also on points; lines and block inserts test kLineMark.
constexpr uint16_t kArcMark = 0x0040;
// A point with this line type has 40 bytes of data instead of 20; the second half is passed over
// unread.
constexpr int kPointCodeLineType = 100;
// A solid with this colour number has four colour bytes after its eight reals, 68 bytes in all.
constexpr int kOwnColour = 10;

JwwReaderState& S() {
  return QxJwwReader;
}
QxEntityRecord& E() {
  return QxRecordBuffers.entity;
}

// Everything a line, an arc or a block insert takes from its head.
void TakeLineHead(const JwwHead& h, uint16_t mark_flag) {
  QxEntityRecord& e = E();
  const int pen = MapJwwPenColour(h.colour);
  e.linetype = MapJwwLineType(h.line_type);
  e.jw_pen = static_cast<uint16_t>(pen);
  e.src_colour = h.colour;
  e.align_h = JwPenLineweight(pen);
  e.text_offset = pen >= 0 && pen <= 9 ? ProgramSettings.s7WW[pen] : 0;
  // A width in the object itself overrides the pen's, and both fields then hold the same snapped
  // value. With a 13-byte head the width stays 0 and the pen decides.
  if (h.width != 0) {
    e.align_h = SnapToStandardLineweight(h.width);
    e.text_offset = e.align_h;
  }
  e.jw_mark = (h.flags & mark_flag) != 0 ? 1 : 0;
  e.layer = static_cast<int16_t>(JwwLayerNumber(h.slot));
  // Taken from the file's colour number, not the mapped pen: extended colour 103 shares pen 3 but
  // is looked up here as 103.
  e.colour = ColourCodeToAci(h.colour);
}

// A head read and counted (mode 0), or read for a skip (mode 2); false when the object
// cannot be read at all.
bool BeginObject(int mode, JwwHead* h) {
  if (!ReadJwwHead(h)) return false;
  if (mode == kJwwCountLayers) CountJwwLayerUse(*h);
  // The buffer is shared by all objects, so fields that this one does not set must not keep the
  // previous object's values.
  E() = QxEntityRecord{};
  return true;
}

// Leaves the file after the object; -1 when it does not fit in the file.
int EndObject(const JwwHead& h, int64_t data_size, int records) {
  // The target is counted from the object's start, so it does not matter how much of the data was
  // read before.
  return S().in.Seek(h.p + S().head_size + data_size) ? records : -1;
}

bool ReadReals(double* values, int n) {
  return S().in.Read(values, sizeof(double) * static_cast<size_t>(n));
}

// The own colour of a solid: four bytes red, green, blue and one more.
bool ReadOwnColour(QxEntityRecord* e) {
  uint8_t rgb[4];
  if (!S().in.Read(rgb, sizeof rgb)) return false;
  // Red goes into the lowest byte: 255, 128, 0 gives 255 + 128 x 256 = 33023. The fourth byte is
  // read but not used.
  e->align_v = rgb[0] | rgb[1] << 8 | rgb[2] << 16;
  e->colour = RgbToAci(rgb[0], rgb[1], rgb[2]);
  return true;
}

// Degrees of an angle in radians as the file gives it.
double Degrees(double radians) {
  return radians / kDegreesToRadians;
}

// A circular solid: the number of pieces, and each piece written in mode 1.
int CircularSolid(int mode, const JwwHead& h);

}  // namespace

bool ReadJwwHead(JwwHead* h) {
  JwwReaderState& s = S();
  jww::ArchiveReader& in = s.in;
  h->p = in.Tell();
  h->width = 0;
  bool ok = in.I32(&h->curve) && in.U8(&h->line_type) && in.U16(&h->colour);
  // Only the 15-byte head holds a width; reading it from a 13-byte head would shift layer, group
  // and flags by two bytes.
  if (ok && s.head_size == 15) ok = in.I16(&h->width);
  ok = ok && in.U16(&h->layer) && in.U16(&h->group) && in.U16(&h->flags);
  const int slot = h->group * 16 + h->layer;
  // Group 2, layer 5 is slot 37. Numbers beyond the table fall back to slot 0, which keeps the
  // later lookups by slot and by slot / 16 in range.
  h->slot = slot < kJwSlots ? slot : 0;
  return ok;
}

void CountJwwLayerUse(const JwwHead& head) {
  ++S().slots[head.slot].use_count;
}

int MapJwwLineType(int t) {
  if (t >= 0 && t <= 9) return t;
  switch (t) {
    case 16: return 6;
    case 17: case 35: case 36: return 8;
    case 18: case 19: case 33: return 4;
    case 32: return 3;
    case 34: case 38: case 40: case 41: return 5;
    case 37: return 2;
    case 39: case 42: case 43: case 44: case 45: return 7;
    default: return 1;
  }
}

int MapJwwPenColour(int c) {
  static constexpr int kExtended[16] = {2, 8, 3, 6, 4, 5, 1, 2, 5, 5, 8, 3, 1, 5, 7, 7};
  if (c >= 0 && c <= 9) return c;
  if (c >= 101 && c <= 116) return kExtended[c - 101];
  return 1;
}

int JwwLayerNumber(int slot) {
  const QxLayerRecord& r = S().slots[slot];
  // A slot that pass 1 did not see in use has no output number: the first layer.
  return r.out_number > 0 ? r.out_number : 1;
}

double JwwFactor(const JwwHead& h) {
  const JwwReaderState& s = S();
  if (s.is_jws) return 1.0;
  // Both options keep each group at its own scale; otherwise the single factor S serves the whole
  // drawing.
  if (QxJwRead.QxJwFixedBaseScale != 0 || QxJwRead.QxJwSplitByGroup != 0) {
    return s.group_scale[h.slot / 16];
  }
  return s.S;
}

void ConvertJwwPoint(const JwwHead& h, double* x, double* y) {
  const JwwReaderState& s = S();
  if (s.is_jws) return;
  const double r = JwwFactor(h);
  // Block contents are only scaled. The paper centre and the group's cell are added once, at the
  // insert's own point.
  if (s.inside_block != 0) {
    *x *= r;
    *y *= r;
    return;
  }
  *x = *x * r + s.W / 2;
  *y = *y * r + s.H / 2;
  if (QxJwRead.QxJwSplitByGroup != 0) {
    // Cells run from the top left, four to a row. Group 5 gives m = 10, column 1, row 1, so the
    // paper's centre moves from (W/2, H/2) to (3W/8, 5H/8).
    const int m = 15 - h.slot / 16;
    const int column = m % 4 - 1;
    const int row = m / 4 - 1;
    *x -= s.W / 4 * column - s.W / 8;
    *y += s.H / 4 * row - s.H / 8;
  }
}

int WriteJwwRecord() {
  JwwReaderState& s = S();
  const bool dimension = IsDimensionType(E().type);
  // A dimension lies in its own buffer, so the check and the write below must both choose the
  // buffer by type.
  if (dimension ? !DimNumbersUsable(QxRecordBuffers.dim) : !EntityNumbersUsable(E())) {
    ++s.non_finite_objects;
    return 0;
  }
  const void* record = dimension ? static_cast<const void*>(&QxRecordBuffers.dim)
                                 : static_cast<const void*>(&E());
  const bool block = s.inside_block != 0;
  if (!AppendSectionRecord(s.entity_out, block ? QxSection::kBda : QxSection::kEnt, record,
                           kEntityRecordSize)) {
    return 0;
  }
  // Leaves before the entity index is taken: block contents are counted apart and never enter the
  // dimension or marked lists.
  if (block) {
    ++s.bda_count;
    return 1;
  }
  const int32_t index = s.entity_count++;
  if (dimension) {
    s.dimension_records.push_back(index);
  } else if (E().jw_mark != 0 &&
             (E().type == kEntLine || E().type == kEntPoint || E().type == kEntText)) {
    s.marked_records.push_back(index);
  }
  return 1;
}

int ReadJwwLine(int mode) {
  JwwHead h;
  if (!BeginObject(mode, &h)) return -1;
  if (mode != kJwwConvert) return EndObject(h, 32, 1);
  double v[4];
  if (!ReadReals(v, 4)) return -1;
  QxEntityRecord& e = E();
  e.type = kEntLine;
  TakeLineHead(h, kLineMark);
  e.align_v = h.curve;
  e.x1 = v[0];
  e.y1 = v[1];
  e.x2 = v[2];
  e.y2 = v[3];
  ConvertJwwPoint(h, &e.x1, &e.y1);
  ConvertJwwPoint(h, &e.x2, &e.y2);
  return EndObject(h, 32, WriteJwwRecord());
}

int ReadJwwArc(int mode) {
  JwwHead h;
  if (!BeginObject(mode, &h)) return -1;
  if (mode != kJwwConvert) return EndObject(h, 60, 1);
  double v[7];
  int32_t full;
  if (!ReadReals(v, 7) || !S().in.I32(&full)) return -1;
  QxEntityRecord& e = E();
  e.type = kEntCircle;
  TakeLineHead(h, kArcMark);
  e.align_v = h.curve;
  double start = Degrees(v[3]);
  double arc = Degrees(v[4]);
  double tilt = Degrees(v[5]);
  const double flatness = v[6];
  double end = start + arc;
  // A negative sweep is turned round so that the end is not below the start: 90 with -90 becomes 0
  // to 90. The end uses the start already moved.
  if (arc < 0) {
    start += arc;
    end = start - arc;
  }
  // On a nearly round arc the tilt is just a rotation, so it joins the angles: 10 to 30 tilted by
  // 30 becomes 40 to 60.
  if (tilt != 0 && 1 / flatness >= 0.98 && 1 / flatness <= 1.02) {
    start += tilt;
    end += tilt;
    tilt = 0;
  }
  double span = std::fabs(start - end);
  if (std::isfinite(span)) span = std::fmod(span, 360.0);
  // Brings spans just under a turn close to 0, so that 359.999999 passes the next test as a full
  // circle, stored as 0 to 0. The span serves only this test.
  if (span > 359) span = 360 - span;
  if (span < 0.00001 || full != 0) start = end = 0;
  e.x1 = v[0];
  e.y1 = v[1];
  ConvertJwwPoint(h, &e.x1, &e.y1);
  e.radius = v[2] * JwwFactor(h);
  e.x2 = flatness;
  // The axis end relative to the centre. It must follow the folding above, after which a folded
  // tilt of 0 gives (radius, 0).
  e.x3 = e.radius * std::cos(tilt * kDegreesToRadians);
  e.y3 = e.radius * std::sin(tilt * kDegreesToRadians);
  e.angle = tilt;
  e.start_angle = start;
  e.end_angle = end;
  return EndObject(h, 60, WriteJwwRecord());
}

int ReadJwwPoint(int mode) {
  JwwHead h;
  if (!BeginObject(mode, &h)) return -1;
  const int64_t size = h.line_type == kPointCodeLineType ? 40 : 20;
  if (mode != kJwwConvert) return EndObject(h, size, 1);
  double v[2];
  int32_t temporary;
  if (!ReadReals(v, 2) || !S().in.I32(&temporary)) return -1;
  QxEntityRecord& e = E();
  e.type = kEntPoint;
  e.linetype = h.line_type > 9 ? 1 : h.line_type;
  e.jw_pen = static_cast<uint16_t>(MapJwwPenColour(h.colour));
  e.src_colour = h.colour;
  e.jw_mark = (h.flags & kArcMark) != 0 ? 1 : 0;
  e.layer = static_cast<int16_t>(JwwLayerNumber(h.slot));
  e.colour = ColourCodeToAci(h.colour);
  e.text_offset = temporary != 0 ? 1 : 0;
  e.x1 = v[0];
  e.y1 = v[1];
  ConvertJwwPoint(h, &e.x1, &e.y1);
  return EndObject(h, size, WriteJwwRecord());
}

int ReadJwwSolid(int mode) {
  JwwHead h;
  if (!BeginObject(mode, &h)) return -1;
  const int64_t size = 64 + (h.colour == kOwnColour ? 4 : 0);
  if (h.line_type > 100) {
    const int pieces = CircularSolid(mode, h);
    return pieces < 0 ? -1 : EndObject(h, size, pieces);
  }
  if (mode != kJwwConvert) return EndObject(h, size, 1);
  double v[8];
  if (!ReadReals(v, 8)) return -1;
  QxEntityRecord& e = E();
  e.type = kEntSolid;
  e.linetype = h.line_type >= 10 && h.line_type <= 99 ? 1 : h.line_type;
  e.src_colour = h.colour;
  e.layer = static_cast<int16_t>(JwwLayerNumber(h.slot));
  if (h.colour == kOwnColour) {
    if (!ReadOwnColour(&e)) return -1;
  } else {
    e.colour = ColourCodeToAci(h.colour);
  }
  // The file's fourth point becomes corner 1 and the first three become corners 2 to 4, which
  // keeps their order around the outline.
  e.x2 = v[0];
  e.y2 = v[1];
  e.x3 = v[2];
  e.y3 = v[3];
  e.x4 = v[4];
  e.y4 = v[5];
  e.x1 = v[6];
  e.y1 = v[7];
  ConvertJwwPoint(h, &e.x1, &e.y1);
  ConvertJwwPoint(h, &e.x2, &e.y2);
  ConvertJwwPoint(h, &e.x3, &e.y3);
  ConvertJwwPoint(h, &e.x4, &e.y4);
  const int written = WriteJwwRecord();
  if (S().inside_block == 0) S().solid_count += written;
  return EndObject(h, size, written);
}

int ReadJwwBlockInsert(int mode) {
  JwwHead h;
  if (!BeginObject(mode, &h)) return -1;
  if (mode != kJwwConvert) return EndObject(h, 44, 1);
  double v[5];
  uint32_t number;
  if (!ReadReals(v, 5) || !S().in.U32(&number)) return -1;
  QxEntityRecord& e = E();
  e.type = kEntBlock;
  TakeLineHead(h, kLineMark);
  e.x1 = v[0];
  e.y1 = v[1];
  ConvertJwwPoint(h, &e.x1, &e.y1);
  e.x2 = v[2];
  e.y2 = v[3];
  e.angle = Degrees(v[4]);
  // The block record of the definition with this number; a number no definition has names
  // no block (it is counted and reported).
  const auto found = S().block_by_number.find(number);
  e.block = found != S().block_by_number.end() ? static_cast<int16_t>(found->second) : 0;
  if (e.block == 0) ++S().unknown_blocks;
  ++S().insert_count;
  return EndObject(h, 44, WriteJwwRecord());
}

JwwRecordReader JwwReaderOfClass(int code) {
  switch (code) {
    case jww::kLine: return ReadJwwLine;
    case jww::kArc: return ReadJwwArc;
    case jww::kPoint: return ReadJwwPoint;
    case jww::kText: return ReadJwwText;
    case jww::kSolid: return ReadJwwSolid;
    case jww::kInsert: return ReadJwwBlockInsert;
    case jww::kDimension: return ReadJwwDimension;
    default: return nullptr;
  }
}

namespace {

// Angle step of the circular solids (radians): finer for larger circles on the paper,
// between KEBU / 100 and 0.5.
double CircularStep(double radius) {
  const double least = std::max(ProgramSettings.sKEBU, 1) / 100.0;
  double e = least * std::fabs(radius) / S().paper_width;
  // Written as a negation so that a quotient that is no number also ends at 0.5.
  if (!(e <= 0.5)) e = 0.5;
  // The least step wins over the 0.5 limit. It is 0.01 or more, so the division by the step never
  // meets zero.
  return std::max(e, least);
}

// Does not seek; the caller does. The geometry is worked out in every mode, because the number of
// pieces depends on it.
int CircularSolid(int mode, const JwwHead& h) {
  if (h.line_type == 111) return 0;
  double v[8];
  if (!ReadReals(v, 8)) return -1;
  QxEntityRecord& e = E();
  e.src_colour = h.colour;
  if (h.colour == kOwnColour) {
    if (!ReadOwnColour(&e)) return -1;
  } else {
    e.colour = ColourCodeToAci(h.colour);
  }
  double cx = v[0], cy = v[1];
  double radius = v[2];
  double flatness = v[3];
  double tilt = Degrees(v[4]);
  double start = Degrees(v[5]);
  double arc = std::min(Degrees(v[6]), 360.0);
  const double kind = v[7];
  double end = start + arc;
  if (arc < 0) {
    start += arc;
    end = start - arc;
  }
  // Compared in whole degrees: 0.2 to 359.8 counts as a whole turn. The zero span is raised to 360
  // below.
  if (std::round(start) == 0 && std::round(end) == 360) start = end = 0;
  if (tilt < 0) tilt += 360;
  ConvertJwwPoint(h, &cx, &cy);
  // The radius becomes the one across the tilt, and radius x f gives back the full one. Radius 10
  // with flatness 0.5 gives 5 and f = 2.
  radius = radius * JwwFactor(h) * flatness;
  const double f = flatness != 0 ? 1 / flatness : flatness;
  const double values[] = {cx, cy, radius, f, tilt, start, end, kind};
  // Must come before the piece count, since a value that is no number cannot be converted to int.
  // Counted only when converting, so that other passes do not add the object again.
  for (double value : values) {
    if (!std::isfinite(value)) {
      if (mode == kJwwConvert) ++S().non_finite_objects;
      return 0;
    }
  }
  // An ellipse's axes are swapped by the construction unless it is a circle (kinds -1 and
  // 5), or always (the sectors).
  const bool turned = (kind != -1.0 && kind != 5.0) || f != 1.0;
  // The quarter turns undo the swap: angle 0 becomes 90 with the tilt at -90, which again gives
  // the end of the axis along the tilt.
  if (turned) {
    tilt -= 90;
    start += 90;
    end += 90;
  }
  // The span runs from the start to the end raised above it: a whole turn at most (whole
  // turns more do not change the pieces); the start is kept within one turn.
  double span = end - start;
  if (span > 360) span = std::fmod(span, 360.0);
  if (span <= 0) span = 360;
  start = std::fmod(start, 360.0);
  end = start + span;
  const double step = CircularStep(radius);
  const double a0 = start * kDegreesToRadians;
  const double a1 = end * kDegreesToRadians;
  // The small subtraction keeps rounding from adding a sliver when the step divides the span
  // exactly. A quarter turn with step 0.2 gives 7.85, so 8 pieces.
  const int pieces = std::max(1, static_cast<int>(std::ceil((a1 - a0) / step - 1e-12)));
  if (mode != kJwwConvert) return pieces;
  const double ct = std::cos(tilt * kDegreesToRadians);
  const double st = std::sin(tilt * kDegreesToRadians);
  auto point = [&](double a, double r, double* x, double* y) {
    const double u = r * std::cos(a);
    const double w = r * f * std::sin(a);
    *x = cx + u * ct - w * st;
    *y = cy + u * st + w * ct;
  };
  double px, py;
  point(a0, radius, &px, &py);
  double fx = 0, fy = 0;  // the fixed corner of each piece
  int type = kEntSolid;
  if (kind == -1.0) {
    const double half = (a1 - a0) / 2;
    // The end tangents meet on the middle angle: for a quarter of radius 100 at 100 / cos 45 =
    // 141.4, which is (100, 100) from the centre.
    point(a0 + half, radius / std::cos(half), &fx, &fy);
  } else if (kind == 5.0) {
    // The fan starts at the arc's first point, so piece 1 has two equal corners but is still
    // written and counted.
    fx = px;
    fy = py;
  } else {
    fx = cx;
    fy = cy;
    type = kEntSolid2;
  }
  int written = 0;
  const QxEntityRecord common = e;
  for (int k = 1; k <= pieces; ++k) {
    // The last piece ends exactly at a1 and may be shorter: after seven steps of 0.2 a quarter
    // turn leaves 0.17.
    const double a = k == pieces ? a1 : a0 + k * step;
    double nx, ny;
    point(a, radius, &nx, &ny);
    e = common;
    e.type = type;
    e.linetype = h.line_type;
    e.layer = static_cast<int16_t>(JwwLayerNumber(h.slot));
    e.x1 = fx;
    e.y1 = fy;
    e.x2 = px;
    e.y2 = py;
    e.x3 = nx;
    e.y3 = ny;
    // A piece is a triangle in a four-corner record: kind -1 repeats corner 3, the others corner
    // 1.
    e.x4 = kind == -1.0 ? nx : fx;
    e.y4 = kind == -1.0 ? ny : fy;
    e.radius = radius;
    written += WriteJwwRecord();
    px = nx;
    py = ny;
  }
  // The drawing's solid count takes only pieces written outside blocks.
  if (S().inside_block == 0) S().solid_count += written;
  return written;
}

}  // namespace
