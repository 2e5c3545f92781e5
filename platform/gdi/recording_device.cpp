/*
 * Turns each drawing or state call into one line of text and appends it to a list that tests
 * compare as a whole. Setters also update the current state, which SaveState and RestoreState push
 * and pop, and which TextExtent reads for its font. Calls that can fail are logged too, with
 * "refused" at the end, so a rejected call still shows up in the sequence. Clearing the list
 * leaves the state and the saved states alone.
 */
#include "platform/gdi/recording_device.h"

#include <cstdio>

#include "platform/gdi/cell_metrics.h"
#include "platform/text/cp932.h"

namespace plat::gdi {
namespace {

// The mask drops the high byte, which keeps the result at six digits. Red is the low byte, so
// Rgb(255, 0, 0) gives "0000FF".
std::string Hex(ColorRef c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(c & 0xFFFFFF));
  return buf;
}

std::string Num(int64_t v) {
  return std::to_string(v);
}

std::string Box(const Rect& r) {
  return Num(r.left) + " " + Num(r.top) + " " + Num(r.right) + " " + Num(r.bottom);
}

// Each number brings its own leading space, so callers append the result directly to a name, and
// an empty list adds nothing.
std::string Points(std::span<const Point> points) {
  std::string s;
  for (const Point& p : points) s += " " + Num(p.x) + " " + Num(p.y);
  return s;
}

const char* StyleName(PenStyle s) {
  switch (s) {
    case PenStyle::kSolid:
      return "solid";
    case PenStyle::kDash:
      return "dash";
    case PenStyle::kDot:
      return "dot";
    case PenStyle::kDashDot:
      return "dashdot";
    case PenStyle::kDashDotDot:
      return "dashdotdot";
    case PenStyle::kNull:
      return "null";
  }
  // Reached only by a value outside the enumerators, such as one cast from a number.
  return "?";
}

}  // namespace

RecordingDevice::RecordingDevice(const DeviceFacts& facts) : facts_(facts) {}

std::string RecordingDevice::Text() const {
  std::string s;
  for (const std::string& c : calls_) s += c + "\n";
  return s;
}

void RecordingDevice::SetPen(const Pen& pen) {
  state_.pen = pen;
  Add("SetPen " + std::string(StyleName(pen.style)) + " " + Num(pen.width) + " " + Hex(pen.colour));
}

// The state keeps the whole brush, but the line names only what the style uses: a null brush shows
// no colour.
void RecordingDevice::SetBrush(const Brush& brush) {
  state_.brush = brush;
  switch (brush.style) {
    case BrushStyle::kSolid:
      Add("SetBrush solid " + Hex(brush.colour));
      break;
    case BrushStyle::kNull:
      Add("SetBrush null");
      break;
    case BrushStyle::kHatched:
      Add("SetBrush hatched " + Num(static_cast<int>(brush.hatch)) + " " + Hex(brush.colour));
      break;
  }
}

bool RecordingDevice::SetFont(const Font& f) {
  // Converted only to validate the name and count its UTF-16 units. After a refusal the earlier
  // font stays selected and goes on deciding TextExtent.
  text::Converted16 face = text::Cp932ToUtf16(f.face);
  const bool ok = face.ok() && face.text.size() <= kMaxFaceUnits;
  if (ok) state_.font = f;
  Add("SetFont \"" + text::DisplayText(f.face) + "\" " + Num(f.height) + " " + Num(f.width) + " " +
      Num(f.escapement) + " " + Num(f.orientation) + " " + Num(f.weight) + " " + Num(f.italic) +
      " " + Num(f.charset) + (ok ? "" : " refused"));
  return ok;
}

void RecordingDevice::SetTextColor(ColorRef colour) {
  state_.text_colour = colour;
  Add("SetTextColor " + Hex(colour));
}

void RecordingDevice::SetBkColor(ColorRef colour) {
  state_.bk_colour = colour;
  Add("SetBkColor " + Hex(colour));
}

void RecordingDevice::SetBkMode(BkMode mode) {
  state_.bk_mode = mode;
  Add(mode == BkMode::kOpaque ? "SetBkMode opaque" : "SetBkMode transparent");
}

void RecordingDevice::SetTextAlign(uint32_t flags) {
  // Bits outside the two masks are dropped from the state and the line alike: 25 is recorded as
  // 24.
  state_.text_align = flags & (kAlignHorizontalMask | kAlignVerticalMask);
  Add("SetTextAlign " + Num(state_.text_align));
}

void RecordingDevice::SetRop2(Rop2 rop) {
  state_.rop2 = rop;
  Add(rop == Rop2::kXorPen ? "SetRop2 xor" : "SetRop2 copy");
}

void RecordingDevice::SetArcDirection(ArcDirection direction) {
  state_.arc_direction = direction;
  Add(direction == ArcDirection::kClockwise ? "SetArcDirection clockwise"
                                            : "SetArcDirection counterclockwise");
}

bool RecordingDevice::SaveState() {
  const bool ok = saved_.Push(state_);
  Add(ok ? "SaveState" : "SaveState refused");
  return ok;
}

// Brings back pen, font, position and the other state together. Lines already written stay, as the
// list is not part of the state.
bool RecordingDevice::RestoreState() {
  const bool ok = saved_.Pop(&state_);
  Add(ok ? "RestoreState" : "RestoreState refused");
  return ok;
}

// Only logged: no clip is kept in the state, and later calls are recorded whether or not they fall
// inside the box.
void RecordingDevice::IntersectClipRect(const Rect& box) {
  Add("IntersectClipRect " + Box(box));
}

void RecordingDevice::MoveTo(int32_t x, int32_t y) {
  state_.position = {x, y};
  Add("MoveTo " + Num(x) + " " + Num(y));
}

void RecordingDevice::LineTo(int32_t x, int32_t y) {
  state_.position = {x, y};
  Add("LineTo " + Num(x) + " " + Num(y));
}

// Leaves the current position unchanged, unlike LineTo.
void RecordingDevice::Polyline(std::span<const Point> points) {
  Add("Polyline" + Points(points));
}

bool RecordingDevice::PolyBezier(std::span<const Point> points) {
  // One start point plus three for each curve: 4, 7 and 10 points pass, 3 and 5 are refused.
  // Without the minimum a single point would pass, since 0 % 3 is 0.
  const bool ok = points.size() >= 4 && (points.size() - 1) % 3 == 0;
  Add("PolyBezier" + Points(points) + (ok ? "" : " refused"));
  return ok;
}

void RecordingDevice::Arc(const Rect& box, Point start, Point end) {
  Add("Arc " + Box(box) + " " + Num(start.x) + " " + Num(start.y) + " " + Num(end.x) + " " +
      Num(end.y));
}

void RecordingDevice::Polygon(std::span<const Point> points) {
  Add("Polygon" + Points(points));
}

void RecordingDevice::Ellipse(const Rect& box) {
  Add("Ellipse " + Box(box));
}

void RecordingDevice::Rectangle(const Rect& box) {
  Add("Rectangle " + Box(box));
}

void RecordingDevice::FillRect(const Rect& box, ColorRef colour) {
  Add("FillRect " + Box(box) + " " + Hex(colour));
}

void RecordingDevice::FillPolygon(std::span<const Point> points, ColorRef colour) {
  // The colour stands before the points here, while FillRect puts it last.
  Add("FillPolygon " + Hex(colour) + Points(points));
}

void RecordingDevice::SetPixel(int32_t x, int32_t y, ColorRef colour) {
  Add("SetPixel " + Num(x) + " " + Num(y) + " " + Hex(colour));
}

bool RecordingDevice::TextOut(int32_t x, int32_t y, std::string_view cp932) {
  Add("TextOut " + Num(x) + " " + Num(y) + " \"" + text::DisplayText(cp932) + "\"");
  return true;
}

// Adds no line, so measuring text does not disturb an expected call list.
Size RecordingDevice::TextExtent(std::string_view cp932) {
  return CellExtent(state_.font, cp932);
}

bool RecordingDevice::DrawImage(const Rect& box, const Image& image) {
  // Only a box with no width or no height is refused; a mirrored one, with left greater than
  // right, passes.
  const bool ok = IsValidImage(image) && box.left != box.right && box.top != box.bottom;
  Add("DrawImage " + Box(box) + " " + Num(image.width) + " " + Num(image.height) +
      (ok ? "" : " refused"));
  return ok;
}

}  // namespace plat::gdi
