// Numbers of the enhanced-metafile format that the writer uses: record types, stock
// objects and the fixed values of the header.
#pragma once

#include <cstdint>

namespace plat::gdi::emf {

enum RecordType : uint32_t {
  kHeader = 1,
  kPolyBezier = 2,
  kPolygon = 3,
  kPolyline = 4,
  kEof = 14,
  kSetPixelV = 15,
  kSetBkMode = 18,
  kSetRop2 = 20,
  kSetTextAlign = 22,
  kSetTextColor = 24,
  kSetBkColor = 25,
  kMoveToEx = 27,
  kIntersectClipRect = 30,
  kSaveDc = 33,
  kRestoreDc = 34,
  kSelectObject = 37,
  kCreatePen = 38,
  kCreateBrushIndirect = 39,
  kDeleteObject = 40,
  kEllipse = 42,
  kRectangle = 43,
  kArc = 45,
  kLineTo = 54,
  kSetArcDirection = 57,
  kStretchDiBits = 81,
  kExtCreateFontIndirectW = 82,
  kExtTextOutW = 84,
  kPolyBezier16 = 85,
  kPolygon16 = 86,
  kPolyline16 = 87,
};

// Stock objects are selected by these numbers without being created.
inline constexpr uint32_t kStockWhiteBrush = 0x80000000;
inline constexpr uint32_t kStockNullBrush = 0x80000005;
inline constexpr uint32_t kStockBlackPen = 0x80000007;
inline constexpr uint32_t kStockNullPen = 0x80000008;
inline constexpr uint32_t kStockDeviceDefaultFont = 0x8000000E;
inline constexpr bool IsStock(uint32_t handle) {
  return (handle & 0x80000000u) != 0;
}

inline constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
inline constexpr uint32_t kVersion = 0x00010000;
inline constexpr uint32_t kHeaderSize = 108;  // the header with the micrometre size
inline constexpr uint32_t kEofSize = 20;

inline constexpr uint32_t kGmCompatible = 1;
inline constexpr uint32_t kDibRgbColors = 0;
inline constexpr uint32_t kSrcCopy = 0x00CC0020;
inline constexpr uint8_t kClipLhAngles = 0x10;  // the drawers ask for it on every font
inline constexpr uint32_t kLogFontPanoseSize = 320;

}  // namespace plat::gdi::emf
