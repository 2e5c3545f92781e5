/*
 * Turns drawing calls into metafile records that `writer_` collects until Close, and saves the
 * finished bytes to disk. Beside the records, `state_` mirrors the current settings and
 * `selected_` holds the handles that go with its pen, brush and font; both are saved and restored
 * as a pair. Created objects are counted in `handles_`, so a delete record is written when neither
 * the current selection nor a saved state needs the object. Drawing calls add their record first
 * and then the box they cover, which depends on the mirrored pen and brush. Close works once, and
 * records are dropped when `open()` is false.
 */
#include "platform/gdi/emf_device.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>

#include "platform/fs/fs.h"
#include "platform/gdi/cell_metrics.h"
#include "platform/gdi/emf_format.h"
#include "platform/text/cp932.h"

namespace plat::gdi {
namespace {

// Decides between the 16-bit and the 32-bit form of a point record: one coordinate outside
// -32768..32767 is enough for the wide form.
bool Fits16(std::span<const Point> points) {
  constexpr int32_t kLo = std::numeric_limits<int16_t>::min();
  constexpr int32_t kHi = std::numeric_limits<int16_t>::max();
  return std::all_of(points.begin(), points.end(), [](const Point& p) {
    return p.x >= kLo && p.x <= kHi && p.y >= kLo && p.y <= kHi;
  });
}

// Needs at least one point, since the first one seeds the box; Poly turns away shorter lists
// before calling.
Rect PointBounds(std::span<const Point> points) {
  Rect r{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Point& p : points) {
    r.left = std::min(r.left, p.x);
    r.top = std::min(r.top, p.y);
    r.right = std::max(r.right, p.x);
    r.bottom = std::max(r.bottom, p.y);
  }
  return r;
}

// The inclusive box a shape drawn into `box` covers (right and bottom are left out).
Rect ShapeBox(const Rect& box) {
  // Corners may come in any order, so they are sorted first. {10, 5, 0, 5} becomes {0, 5, 9, 5}:
  // the right edge moves in by one, while the side without extent stays and the box never turns
  // inside out.
  Rect r{std::min(box.left, box.right), std::min(box.top, box.bottom),
         std::max(box.left, box.right), std::max(box.top, box.bottom)};
  if (r.right > r.left) --r.right;
  if (r.bottom > r.top) --r.bottom;
  return r;
}

// Styled pens wider than one pixel draw solid on the drawers' platform.
PenStyle EffectiveStyle(const Pen& pen) {
  // The null pen is exempt, or a wide invisible pen would start to draw. A dashed pen of width 3
  // is recorded as solid.
  if (pen.width > 1 && pen.style != PenStyle::kNull) return PenStyle::kSolid;
  return pen.style;
}

// One advance per UTF-16 unit of the converted text.
std::vector<int32_t> UnitAdvances(const Font& font, std::string_view cp932, size_t units) {
  // CellAdvances counts characters, the record counts UTF-16 units. When both counts agree the
  // list is used as it is.
  std::vector<int32_t> adv = CellAdvances(font, cp932);
  if (adv.size() == units) return adv;
  // A character that is not one UTF-16 unit: give its advance to its first unit.
  std::vector<int32_t> out;
  // `k` counts characters and `i` bytes. The lead-byte test below is the one CellAdvances uses,
  // which keeps both walks in step.
  size_t k = 0;
  for (size_t i = 0; i < cp932.size() && k < adv.size(); ++k) {
    size_t n = (text::IsLeadByte(cp932[i]) && i + 1 < cp932.size()) ? 2 : 1;
    text::Converted16 c = text::Cp932ToUtf16(cp932.substr(i, n));
    out.push_back(adv[k]);
    // Further units of the same character advance by nothing, so the total width is unchanged: an
    // advance of 16 over two units becomes 16, 0.
    for (size_t j = 1; j < c.text.size(); ++j) out.push_back(0);
    i += n;
  }
  // The caller writes exactly one advance per unit, so the length is forced to `units` whatever
  // the walk produced.
  out.resize(units, 0);
  return out;
}

// The text in UTF-16; printable ASCII other than the two characters CP932 tables differ on
// (0x5C, 0x7E) maps to itself without the converter.
text::Converted16 TextUnits(std::string_view cp932) {
  // Bytes from 0x80 up fail this test whether char is signed (negative, below 0x20) or unsigned
  // (above 0x7F), so double-byte text goes to the converter.
  const bool plain = std::all_of(cp932.begin(), cp932.end(), [](char c) {
    return c >= 0x20 && c < 0x7F && c != 0x5C && c != 0x7E;
  });
  if (!plain) return text::Cp932ToUtf16(cp932);
  text::Converted16 u;
  u.text.assign(cp932.begin(), cp932.end());
  return u;
}

}  // namespace

EmfDevice::EmfDevice(const DeviceFacts& reference, std::optional<Rect> frame)
    : reference_(reference), frame_(frame) {
  // These stock objects stand for the pen, brush and font of a fresh `state_`. SetPen, SetBrush
  // and SetFont write nothing for a value equal to the current one, so the two must agree from the
  // start.
  selected_ = {emf::kStockBlackPen, emf::kStockWhiteBrush, emf::kStockDeviceDefaultFont};
}

bool EmfDevice::Close(std::vector<uint8_t>* metafile, std::string* error) {
  if (closed_) {
    *error = "the metafile is already closed";
    return false;
  }
  // Set before the writer runs, so a Close that fails cannot be tried again.
  closed_ = true;
  return writer_.Close(reference_, frame_, metafile, error);
}

void EmfDevice::Simple(uint32_t type, std::initializer_list<uint32_t> values) {
  if (!open()) return;
  writer_.AddWords(type, values);
}

const text::Converted16& EmfDevice::Face(const std::string& cp932) {
  for (KnownFace& f : faces_) {
    // `known` keeps an unfilled entry from passing for a face with an empty name. A hit does not
    // reorder the entries: with B, A kept, using A and then a new C leaves C, B.
    if (f.known && f.cp932 == cp932) return f.utf16;
  }
  // A text's font comes and the one before it comes back: the two last faces are kept.
  faces_[1] = std::move(faces_[0]);
  // The returned reference points into this cache and is overwritten by a later miss, so use it
  // before asking for another face.
  faces_[0] = {true, cp932, text::Cp932ToUtf16(cp932)};
  return faces_[0].utf16;
}

// The new index carries one reference that belongs to the caller, who hands it to Replace or gives
// it up with Unhold.
uint32_t EmfDevice::NewObject() {
  uint32_t index = handles_.Acquire();
  writer_.NoteHandle(index);
  return index;
}

void EmfDevice::Select(uint32_t handle) {
  Simple(emf::kSelectObject, {handle});
}

// Stock objects are not counted, and no delete record is ever written for them.
void EmfDevice::Hold(uint32_t handle) {
  if (!emf::IsStock(handle)) handles_.AddRef(handle);
}

void EmfDevice::Unhold(uint32_t handle) {
  if (!emf::IsStock(handle) && handles_.Release(handle)) Simple(emf::kDeleteObject, {handle});
}

// Takes over the caller's reference to `handle`. The new object is selected before the old one is
// let go, because a GDI object must not be deleted while it is selected.
void EmfDevice::Replace(uint32_t* slot, uint32_t handle) {
  Select(handle);
  uint32_t old = *slot;
  *slot = handle;
  Unhold(old);
}

// The caller owns the result: SetBrush passes it on to Replace, the fill methods drop it after
// their restore record.
uint32_t EmfDevice::CreateBrush(const Brush& brush) {
  uint32_t index = NewObject();
  Simple(emf::kCreateBrushIndirect, {index, static_cast<uint32_t>(brush.style), brush.colour,
                                     static_cast<uint32_t>(brush.hatch)});
  return index;
}

void EmfDevice::SetPen(const Pen& pen) {
  if (!open() || pen == state_.pen) return;
  state_.pen = pen;
  // The null pen exists as a stock object, so no handle is taken and no create record is written.
  if (pen.style == PenStyle::kNull) {
    Replace(&selected_.pen, emf::kStockNullPen);
    return;
  }
  uint32_t index = NewObject();
  // LOGPEN: style, width as a point (x used), colour.
  Simple(emf::kCreatePen, {index, static_cast<uint32_t>(EffectiveStyle(pen)),
                           static_cast<uint32_t>(std::max(pen.width, 0)), 0, pen.colour});
  Replace(&selected_.pen, index);
}

void EmfDevice::SetBrush(const Brush& brush) {
  if (!open() || brush == state_.brush) return;
  state_.brush = brush;
  Replace(&selected_.brush,
          brush.style == BrushStyle::kNull ? emf::kStockNullBrush : CreateBrush(brush));
}

bool EmfDevice::SetFont(const Font& font) {
  const text::Converted16& face = Face(font.face);
  // Checked before anything changes, so a refused face leaves the current font in place. The limit
  // counts UTF-16 units, not CP932 bytes.
  if (!face.ok() || face.text.size() > kMaxFaceUnits) return false;
  if (!open() || font == state_.font) return true;
  state_.font = font;
  uint32_t index = NewObject();
  emf::Record r(emf::kExtCreateFontIndirectW);
  r.U32(index);
  // LOGFONTW (92 bytes)
  r.I32(font.height);
  r.I32(font.width);
  r.I32(font.escapement);
  r.I32(font.orientation);
  r.I32(font.weight);
  r.U8(font.italic ? 1 : 0);
  r.U8(0);  // underline
  r.U8(0);  // strike-out
  r.U8(font.charset);
  r.U8(0);  // output precision: default
  r.U8(emf::kClipLhAngles);
  r.U8(0);  // quality: default
  r.U8(0);  // pitch and family: default
  auto put_name = [&r](const std::u16string& name, size_t units) {
    // The name fields have a fixed size: a 5-unit name in a 32-unit field is 10 bytes of text and
    // 54 zero bytes.
    const size_t n = std::min(name.size(), units);
    r.U16s(name.data(), n);
    r.Zeros(2 * (units - n));
  };
  put_name(face.text, 32);
  // The rest of the panose form: full name, style, version, style size, match, reserved,
  // vendor, culture, panose (10 bytes) and padding.
  put_name(face.text, 64);
  put_name(u"", 32);
  // Six 4-byte fields, the panose bytes and the padding. They bring the font structure to 92 + 128
  // + 64 + 36 = 320 bytes.
  r.Zeros(24 + 10 + 2);
  writer_.Add(r);
  Replace(&selected_.font, index);
  return true;
}

// Unlike SetPen, the plain settings are recorded even when unchanged, and `state_` follows them
// even when no record can be written.
void EmfDevice::SetTextColor(ColorRef colour) {
  state_.text_colour = colour;
  Simple(emf::kSetTextColor, {colour});
}

void EmfDevice::SetBkColor(ColorRef colour) {
  state_.bk_colour = colour;
  Simple(emf::kSetBkColor, {colour});
}

void EmfDevice::SetBkMode(BkMode mode) {
  state_.bk_mode = mode;
  Simple(emf::kSetBkMode, {static_cast<uint32_t>(mode)});
}

void EmfDevice::SetTextAlign(uint32_t flags) {
  // Other flag bits reach neither the record nor `state_`, from which TextOut works out its
  // bounds.
  state_.text_align = flags & (kAlignHorizontalMask | kAlignVerticalMask);
  Simple(emf::kSetTextAlign, {state_.text_align});
}

void EmfDevice::SetRop2(Rop2 rop) {
  state_.rop2 = rop;
  Simple(emf::kSetRop2, {static_cast<uint32_t>(rop)});
}

void EmfDevice::SetArcDirection(ArcDirection direction) {
  state_.arc_direction = direction;
  Simple(emf::kSetArcDirection, {static_cast<uint32_t>(direction)});
}

bool EmfDevice::SaveState() {
  // A refused save must leave no trace: an extra hold or save record would no longer pair with a
  // restore.
  if (!saved_.Push({state_, selected_})) return false;
  // The saved copy counts as a second user. If SetPen then replaces the pen, its count falls from
  // 2 to 1 and the object survives for the restore.
  Hold(selected_.pen);
  Hold(selected_.brush);
  Hold(selected_.font);
  Simple(emf::kSaveDc, {});
  return true;
}

bool EmfDevice::RestoreState() {
  Saved saved;
  if (!saved_.Pop(&saved)) return false;
  // -1 means the most recently saved state. The record has to precede the delete records below,
  // since until then the objects being let go are still selected for the reader.
  Simple(emf::kRestoreDc, {static_cast<uint32_t>(-1)});
  // The saved objects are selected again; what was selected until now is let go.
  Selected was = selected_;
  selected_ = saved.selected;
  state_ = saved.state;
  // The references taken by SaveState pass to `selected_`, so just the outgoing ones are dropped.
  // An object that was never replaced goes from 2 to 1 and is kept.
  Unhold(was.pen);
  Unhold(was.brush);
  Unhold(was.font);
  return true;
}

// Clipping is not mirrored in `state_`; the save and restore records carry it, and the bounds
// collected here are not narrowed by it.
void EmfDevice::IntersectClipRect(const Rect& box) {
  Simple(emf::kIntersectClipRect,
         {static_cast<uint32_t>(box.left), static_cast<uint32_t>(box.top),
          static_cast<uint32_t>(box.right), static_cast<uint32_t>(box.bottom)});
}

void EmfDevice::AddShapeBounds(Rect box, bool outlined) {
  if (outlined && state_.pen.width > 1) {
    // Half of a wide pen lies outside the shape: width 5 adds 2 pixels on each side.
    const int32_t w = state_.pen.width / 2;
    box = {box.left - w, box.top - w, box.right + w, box.bottom + w};
  }
  writer_.AddBounds(box);
}

void EmfDevice::MoveTo(int32_t x, int32_t y) {
  state_.position = {x, y};
  Simple(emf::kMoveToEx, {static_cast<uint32_t>(x), static_cast<uint32_t>(y)});
}

void EmfDevice::LineTo(int32_t x, int32_t y) {
  if (!open()) return;
  // Read before the position is overwritten, as the bounds need both ends of the line.
  const Point from = state_.position;
  state_.position = {x, y};
  Simple(emf::kLineTo, {static_cast<uint32_t>(x), static_cast<uint32_t>(y)});
  if (state_.pen.style != PenStyle::kNull) AddShapeBounds({from.x, from.y, x, y}, true);
}

void EmfDevice::Poly(uint32_t type16, uint32_t type32, std::span<const Point> points, bool filled) {
  if (!open() || points.size() < 2) return;
  const bool small = Fits16(points);
  // 28 bytes are the record's type and size (8), the box (16) and the count (4). 100 points take
  // 428 bytes in the small form and 828 in the wide one. A record that does not fit is left out
  // together with its bounds.
  if (!writer_.Fits(28 + points.size() * (small ? 4 : 8))) return;
  const Rect box = PointBounds(points);
  emf::Record r(small ? type16 : type32);
  r.RectL(box);
  r.U32(static_cast<uint32_t>(points.size()));
  for (const Point& p : points) {
    if (small) {
      r.I16(static_cast<int16_t>(p.x));
      r.I16(static_cast<int16_t>(p.y));
    } else {
      r.I32(p.x);
      r.I32(p.y);
    }
  }
  writer_.Add(r);
  // With neither outline nor fill the record is still written, but the shape adds nothing to the
  // metafile's bounds.
  const bool outlined = state_.pen.style != PenStyle::kNull;
  if (outlined || (filled && state_.brush.style != BrushStyle::kNull)) {
    AddShapeBounds(box, outlined);
  }
}

void EmfDevice::Polyline(std::span<const Point> points) {
  Poly(emf::kPolyline16, emf::kPolyline, points, false);
}

bool EmfDevice::PolyBezier(std::span<const Point> points) {
  // One start point and three per segment: 4 or 7 points pass, 5 do not. The first test also stops
  // a single point, which the remainder alone would let through, and keeps `size() - 1` from
  // wrapping on an empty list.
  if (points.size() < 4 || (points.size() - 1) % 3 != 0) return false;
  Poly(emf::kPolyBezier16, emf::kPolyBezier, points, false);
  return true;
}

void EmfDevice::Polygon(std::span<const Point> points) {
  Poly(emf::kPolygon16, emf::kPolygon, points, true);
}

void EmfDevice::Box(uint32_t type, const Rect& box, bool filled) {
  if (!open()) return;
  emf::Record r(type);
  // The record takes the box as given, with right and bottom exclusive; the bounds below use the
  // inclusive form.
  r.RectL(box);
  writer_.Add(r);
  const bool outlined = state_.pen.style != PenStyle::kNull;
  if (outlined || (filled && state_.brush.style != BrushStyle::kNull)) {
    AddShapeBounds(ShapeBox(box), outlined);
  }
}

void EmfDevice::Ellipse(const Rect& box) {
  Box(emf::kEllipse, box, true);
}

void EmfDevice::Rectangle(const Rect& box) {
  Box(emf::kRectangle, box, true);
}

void EmfDevice::Arc(const Rect& box, Point start, Point end) {
  if (!open()) return;
  emf::Record r(emf::kArc);
  r.RectL(box);
  r.I32(start.x);
  r.I32(start.y);
  r.I32(end.x);
  r.I32(end.y);
  writer_.Add(r);
  // The bounds take in the whole ellipse, even if the arc is a small part of it.
  if (state_.pen.style != PenStyle::kNull) AddShapeBounds(ShapeBox(box), true);
}

void EmfDevice::FillRect(const Rect& box, ColorRef colour) {
  if (!open()) return;
  const Rect r = ShapeBox(box);
  if (box.left == box.right || box.top == box.bottom) return;
  // Drawn as a rectangle without outline, inside a saved state so that pen, brush and
  // raster operation come back by themselves. Without a pen the rectangle covers one pixel
  // less, hence the box grown by one.
  Simple(emf::kSaveDc, {});
  if (state_.rop2 != Rop2::kCopyPen) Simple(emf::kSetRop2, {static_cast<uint32_t>(Rop2::kCopyPen)});
  const uint32_t brush = CreateBrush({BrushStyle::kSolid, colour, HatchStyle::kHorizontal});
  // Select is used rather than Replace, so `selected_` and `state_` still describe the caller's
  // objects, which the restore record brings back.
  Select(emf::kStockNullPen);
  Select(brush);
  emf::Record rect(emf::kRectangle);
  // For a box from 0 to 10, `r.right` is 9 and 11 is written: one more for the exclusive edge and
  // one for the missing pen.
  rect.RectL({r.left, r.top, r.right + 2, r.bottom + 2});
  writer_.Add(rect);
  Simple(emf::kRestoreDc, {static_cast<uint32_t>(-1)});
  // Only after the restore record is the brush no longer selected and free to be deleted.
  Unhold(brush);
  writer_.AddBounds(r);
}

void EmfDevice::FillPolygon(std::span<const Point> points, ColorRef colour) {
  if (!open() || points.size() < 2) return;
  Simple(emf::kSaveDc, {});
  if (state_.rop2 != Rop2::kCopyPen) Simple(emf::kSetRop2, {static_cast<uint32_t>(Rop2::kCopyPen)});
  const uint32_t brush = CreateBrush({BrushStyle::kSolid, colour, HatchStyle::kHorizontal});
  Select(emf::kStockNullPen);
  Select(brush);
  // Poly derives the bounds from `state_`, so it has to see the null pen and solid brush in use
  // here. Otherwise a wide current pen would widen the box, or a null brush would suppress it.
  const DeviceState kept = state_;
  state_.pen.style = PenStyle::kNull;
  state_.brush = {BrushStyle::kSolid, colour, HatchStyle::kHorizontal};
  Poly(emf::kPolygon16, emf::kPolygon, points, true);
  state_ = kept;
  Simple(emf::kRestoreDc, {static_cast<uint32_t>(-1)});
  Unhold(brush);
}

void EmfDevice::SetPixel(int32_t x, int32_t y, ColorRef colour) {
  if (!open()) return;
  Simple(emf::kSetPixelV, {static_cast<uint32_t>(x), static_cast<uint32_t>(y), colour});
  writer_.AddBounds({x, y, x, y});
}

bool EmfDevice::TextOut(int32_t x, int32_t y, std::string_view cp932) {
  text::Converted16 u = TextUnits(cp932);
  if (!u.ok()) return false;
  // An empty text succeeds without a record while the device is open; on a closed one the result
  // is false.
  if (!open() || u.text.empty()) return open();
  const size_t n = u.text.size();
  // Rounds the string up to a multiple of 4 so that the advances start aligned: 3 units are 6
  // bytes and take 8.
  const size_t string_bytes = (2 * n + 3) / 4 * 4;
  // 76 bytes precede the string: 8 of type and size, 16 of bounds, 12 of mode and scales, 40 of
  // EMRTEXT. With 3 units the record is 76 + 8 + 12 = 96 bytes.
  if (!writer_.Fits(76 + string_bytes + 4 * n)) return false;
  const std::vector<int32_t> dx = UnitAdvances(state_.font, cp932, n);
  const Rect bounds =
      TurnedTextBounds(state_.font, state_.text_align, {x, y}, CellExtent(state_.font, cp932));
  emf::Record r(emf::kExtTextOutW);
  r.RectL(bounds);
  r.U32(emf::kGmCompatible);
  // Scale of the reference device: 0.01 mm per pixel.
  r.F32(reference_.horz_res > 0 ? 100.0f * reference_.horz_size / reference_.horz_res : 0.0f);
  // A size of 240 over a resolution of 960 gives 25; a resolution of zero gives 0 instead of a
  // division by zero.
  r.F32(reference_.vert_res > 0 ? 100.0f * reference_.vert_size / reference_.vert_res : 0.0f);
  // EMRTEXT: reference point, count, string offset, options, clip box (none), dx offset.
  r.I32(x);
  r.I32(y);
  r.U32(static_cast<uint32_t>(n));
  r.U32(76);
  r.U32(0);
  r.RectL({0, 0, -1, -1});
  // Has to match where Pad4 below ends the string: 84 for 3 units.
  r.U32(static_cast<uint32_t>(76 + string_bytes));
  for (char16_t c : u.text) r.U16(c);
  r.Pad4();
  for (int32_t d : dx) r.I32(d);
  writer_.Add(r);
  writer_.AddBounds(bounds);
  return true;
}

Size EmfDevice::TextExtent(std::string_view cp932) {
  return CellExtent(state_.font, cp932);
}

bool EmfDevice::DrawImage(const Rect& box, const Image& image) {
  if (!IsValidImage(image) || box.left == box.right || box.top == box.bottom) return false;
  if (!open()) return false;
  // Widened before multiplying, so that a large picture does not overflow 32 bits. Four bytes per
  // pixel also leave the rows without padding.
  const size_t bits = static_cast<size_t>(image.width) * image.height * 4;
  // 120 is the 80-byte fixed part of the record plus the 40-byte bitmap header, the same numbers
  // as the offsets written below.
  if (!writer_.Fits(120 + bits)) return false;
  const Rect bounds = ShapeBox(box);
  emf::Record r(emf::kStretchDiBits);
  r.RectL(bounds);
  // The smaller corner goes with the absolute size further down, so a box with swapped corners
  // shows the picture unmirrored.
  r.I32(std::min(box.left, box.right));
  r.I32(std::min(box.top, box.bottom));
  r.I32(0);  // source x, y, width, height
  r.I32(0);
  r.I32(image.width);
  r.I32(image.height);
  r.U32(80);  // bitmap header offset and size
  r.U32(40);
  r.U32(120);  // bits offset and size
  r.U32(static_cast<uint32_t>(bits));
  r.U32(emf::kDibRgbColors);
  r.U32(emf::kSrcCopy);
  r.I32(std::abs(box.right - box.left));
  r.I32(std::abs(box.bottom - box.top));
  // BITMAPINFOHEADER of a bottom-up 32-bit picture.
  r.U32(40);
  r.I32(image.width);
  // A positive height marks the rows as bottom-up, which is why the loop below starts at the last
  // row.
  r.I32(image.height);
  r.U16(1);
  r.U16(32);
  r.U32(0);  // no compression
  r.U32(static_cast<uint32_t>(bits));
  r.Zeros(16);
  // The format keeps no alpha here: pixels are laid over white, as on paper.
  for (int32_t row = image.height - 1; row >= 0; --row) {
    const uint8_t* p = image.rgba.data() + static_cast<size_t>(row) * image.width * 4;
    for (int32_t col = 0; col < image.width; ++col, p += 4) {
      // Channels go out as blue, green, red, and 127 rounds the division to the nearest value.
      // Value 100 at alpha 128 gives (12800 + 32385 + 127) / 255 = 177; alpha 0 gives 255.
      const unsigned a = p[3];
      for (int ch : {2, 1, 0})
        r.U8(static_cast<uint8_t>((p[ch] * a + 255 * (255 - a) + 127) / 255));
      r.U8(0);
    }
  }
  writer_.Add(r);
  writer_.AddBounds(bounds);
  return true;
}

// Returns 0, or -1 with the reason in both `*error` and errno.
int WriteEmfFile(std::string_view path, const std::vector<uint8_t>& metafile, std::string* error) {
  fs::ReplacementFile out;
  if (!out.Open(path, "wb")) {
    // Kept aside because the calls that follow may change errno before the caller reads it.
    const int err = errno;
    *error = fs::ErrorText(err);
    errno = err;
    return -1;
  }
  // A short count is a failure and leads to Discard, so Commit is reached only with every byte
  // accepted by stdio.
  if (std::fwrite(metafile.data(), 1, metafile.size(), out.get()) != metafile.size()) {
    const int err = errno;
    *error = fs::ErrorText(err);
    out.Discard();
    errno = err;
    return -1;
  }
  if (out.Commit() != 0) {
    const int err = errno;
    *error = fs::ErrorText(err);
    errno = err;
    return -1;
  }
  return 0;
}

}  // namespace plat::gdi
