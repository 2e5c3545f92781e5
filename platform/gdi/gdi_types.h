// Value types of the graphics device: colours, points, pens, brushes, fonts, text
// alignment, raster operations, images and the device facts. Numbers that the metafile
// format stores (pen styles, alignment flags, raster operations, modes) keep the values
// the format gives them, so the metafile writer passes them through unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat::gdi {

// A colour as the drawings and metafiles hold it: red in the low byte, then green, then
// blue; the high byte is 0.
using ColorRef = uint32_t;

constexpr ColorRef Rgb(uint8_t r, uint8_t g, uint8_t b) {
  return ColorRef{r} | (ColorRef{g} << 8) | (ColorRef{b} << 16);
}
constexpr uint8_t RedOf(ColorRef c) {
  return c & 0xFF;
}
constexpr uint8_t GreenOf(ColorRef c) {
  return (c >> 8) & 0xFF;
}
constexpr uint8_t BlueOf(ColorRef c) {
  return (c >> 16) & 0xFF;
}

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  int32_t cx = 0;
  int32_t cy = 0;
  bool operator==(const Size&) const = default;
};

// A box in device units. Shapes drawn into it (rectangle, ellipse, arc) cover left..right-1
// and top..bottom-1, as the drawers expect of their device.
struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  bool operator==(const Rect&) const = default;
};

// Pen styles; 0-4 are the drawers' pen_style values.
enum class PenStyle : uint32_t {
  kSolid = 0,
  kDash = 1,        // 18 on, 6 off
  kDot = 2,         // 3 on, 3 off
  kDashDot = 3,     // 9, 6, 3, 6
  kDashDotDot = 4,  // 9, 3, 3, 3, 3, 3
  kNull = 5,
};

// Width 0 and 1 draw one device pixel wide. A styled pen wider than 1 draws solid, as the
// drawers' platform does with such pens.
struct Pen {
  PenStyle style = PenStyle::kSolid;
  int32_t width = 0;
  ColorRef colour = Rgb(0, 0, 0);
  bool operator==(const Pen&) const = default;
};

enum class BrushStyle : uint32_t { kSolid = 0, kNull = 1, kHatched = 2 };

enum class HatchStyle : uint32_t {
  kHorizontal = 0,
  kVertical = 1,
  kForwardDiagonal = 2,   // "\\\"
  kBackwardDiagonal = 3,  // "///"
  kCross = 4,
  kDiagonalCross = 5,
};

struct Brush {
  BrushStyle style = BrushStyle::kSolid;
  ColorRef colour = Rgb(255, 255, 255);
  HatchStyle hatch = HatchStyle::kHorizontal;  // used by kHatched only
  bool operator==(const Brush&) const = default;
};

// A font request. `face` is the face name in CP932 as the drawings and settings give it;
// a leading "@" asks for the vertical form of the face (full-width characters turned so
// that a text running downwards shows them upright). A positive `height` is the cell
// height in device units, a negative one the character height without internal leading,
// 0 a default size. `width` is the average character width (the advance of a half-width
// character), 0 for the face's own. Escapement and orientation are in tenths of a
// degree, counter-clockwise; the devices turn the text by the escapement.
struct Font {
  std::string face;
  int32_t height = 0;
  int32_t width = 0;
  int32_t escapement = 0;
  int32_t orientation = 0;
  int32_t weight = 400;  // 100-900; 400 normal, 700 bold; 0 counts as 400
  bool italic = false;
  uint8_t charset = 1;  // the default character set
  bool operator==(const Font&) const = default;
};

// The longest face name a font can carry, in UTF-16 units, as the metafile stores it.
inline constexpr size_t kMaxFaceUnits = 31;

// Text alignment flags: one horizontal choice combined with one vertical choice.
inline constexpr uint32_t kAlignLeft = 0;
inline constexpr uint32_t kAlignRight = 2;
inline constexpr uint32_t kAlignCenter = 6;
inline constexpr uint32_t kAlignTop = 0;
inline constexpr uint32_t kAlignBottom = 8;
inline constexpr uint32_t kAlignBaseline = 24;
inline constexpr uint32_t kAlignHorizontalMask = 6;
inline constexpr uint32_t kAlignVerticalMask = 24;

enum class BkMode : uint32_t { kTransparent = 1, kOpaque = 2 };

// Raster operations of lines and fills: plain copy, or XOR of the pen colour into what is
// there (drawing the same shape twice restores the picture: rubber bands).
enum class Rop2 : uint32_t { kXorPen = 7, kCopyPen = 13 };

enum class ArcDirection : uint32_t { kCounterClockwise = 1, kClockwise = 2 };

// A decoded picture: rows top to bottom, 4 bytes a pixel in the order red, green, blue,
// alpha (not premultiplied).
struct Image {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgba;
};

// Largest picture a device accepts (pixels), so a damaged picture size cannot make a
// device allocate without bound.
inline constexpr int64_t kMaxImagePixels = int64_t{1} << 26;

// True when the image's size is positive, within kMaxImagePixels and matches its data.
bool IsValidImage(const Image& image);

// What the drawers ask of a device: the page in pixels and millimetres and the logical
// pixels per inch.
struct DeviceFacts {
  int32_t horz_res = 0;   // pixels across
  int32_t vert_res = 0;   // pixels down
  int32_t horz_size = 0;  // millimetres across
  int32_t vert_size = 0;  // millimetres down
  int32_t logical_dpi_x = 96;
  int32_t logical_dpi_y = 96;
  bool operator==(const DeviceFacts&) const = default;
};

}  // namespace plat::gdi
