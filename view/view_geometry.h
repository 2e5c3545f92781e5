// Device coordinates from world values, kept within what the devices take: at high zoom a
// point far from the window would leave the 32-bit range of the device. The drawers clip
// lines and fills to a guard band around the client area before they convert, so what is
// visible stays exact; a single value is only clamped.
#pragma once

#include <cmath>
#include <cstdint>

// Largest magnitude of a device coordinate handed to a device.
inline constexpr double kMaxDeviceCoordinate = 1 << 28;
// Width of the band around the client area to which lines and fills are clipped.
inline constexpr double kClipGuard = 4096;

// v truncated toward zero to int32, clamped to +-kMaxDeviceCoordinate (0 for NaN).
inline int32_t DeviceCoordinate(double v) {
  if (!(v == v)) return 0;
  if (v > kMaxDeviceCoordinate) v = kMaxDeviceCoordinate;
  if (v < -kMaxDeviceCoordinate) v = -kMaxDeviceCoordinate;
  return static_cast<int32_t>(v);
}

// A box in device units (doubles).
struct ClipBox {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool Contains(double x, double y) const {
    return x >= left && x <= right && y >= top && y <= bottom;
  }
};

// Clips the segment to the box (Liang-Barsky); false when nothing of it lies inside or
// a coordinate is not finite.
bool ClipSegment(const ClipBox& box, double& x1, double& y1, double& x2, double& y2);

// Clips a polygon to the box (Sutherland-Hodgman); `count` points in `xs`, `ys` (room for
// count + 4 points); returns the new count (0 when nothing remains).
int ClipPolygon(const ClipBox& box, double* xs, double* ys, int count);
