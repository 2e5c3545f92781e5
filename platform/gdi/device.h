// The graphics device the drawers, the view and the dialogs' owner-drawn areas draw on.
// Backends: the Qt device (screen, images, printing; platform/qt), the metafile writer
// (EmfDevice) and the recording device for tests (RecordingDevice).
//
// Coordinates are device units (pixels of the device, or of the reference device for a
// metafile), y downwards. Texts are CP932, as the drawings carry them; each backend
// converts them at its edge.
//
// Objects are not handles: the device has a current pen, brush and font, set by value.
// Code that needs "select, draw, select the old one back" reads the current one from
// state() first, or brackets its drawing with SaveState/RestoreState.
#pragma once

#include <span>
#include <string_view>

#include "platform/gdi/device_state.h"
#include "platform/gdi/gdi_types.h"

namespace plat::gdi {

class Device {
 public:
  virtual ~Device() = default;

  virtual DeviceFacts facts() const = 0;
  virtual const DeviceState& state() const = 0;

  // Current objects and settings.
  virtual void SetPen(const Pen& pen) = 0;
  virtual void SetBrush(const Brush& brush) = 0;
  // False (the current font stays) when the face name has no UTF-16 form or is longer than
  // kMaxFaceUnits; texts are then not to be drawn with it.
  virtual bool SetFont(const Font& font) = 0;
  virtual void SetTextColor(ColorRef colour) = 0;
  virtual void SetBkColor(ColorRef colour) = 0;
  virtual void SetBkMode(BkMode mode) = 0;
  virtual void SetTextAlign(uint32_t flags) = 0;
  virtual void SetRop2(Rop2 rop) = 0;
  virtual void SetArcDirection(ArcDirection direction) = 0;

  // Saves the state and the clipping; false when kMaxSavedStates are already saved.
  virtual bool SaveState() = 0;
  // Restores the last saved state and clipping; false when none is saved.
  virtual bool RestoreState() = 0;
  // Narrows the clipping to the box (left..right-1, top..bottom-1).
  virtual void IntersectClipRect(const Rect& box) = 0;

  // Lines with the current pen. LineTo draws from the current position and leaves out the
  // end pixel; Polyline neither uses nor moves the current position. Fewer than two points
  // draw nothing.
  virtual void MoveTo(int32_t x, int32_t y) = 0;
  virtual void LineTo(int32_t x, int32_t y) = 0;
  virtual void Polyline(std::span<const Point> points) = 0;
  // Bezier curves: a start point and three points per segment; false (nothing drawn) for
  // any other count.
  virtual bool PolyBezier(std::span<const Point> points) = 0;
  // The arc of the ellipse in `box` from the ray through `start` to the ray through `end`
  // (both from the box's centre) in the current arc direction; start and end on one ray
  // draw the whole ellipse.
  virtual void Arc(const Rect& box, Point start, Point end) = 0;

  // Closed shapes: outlined with the pen, filled with the brush. A polygon is filled by
  // alternate (even-odd) filling and needs at least two points.
  virtual void Polygon(std::span<const Point> points) = 0;
  virtual void Ellipse(const Rect& box) = 0;
  virtual void Rectangle(const Rect& box) = 0;
  // Fills without outline and without touching the current pen and brush.
  virtual void FillRect(const Rect& box, ColorRef colour) = 0;
  virtual void FillPolygon(std::span<const Point> points, ColorRef colour) = 0;
  virtual void SetPixel(int32_t x, int32_t y, ColorRef colour) = 0;

  // Writes a CP932 text at (x, y) by the text alignment, in the current font, text colour
  // and background mode, turned by the font's escapement. False (nothing drawn) when the
  // backend cannot convert the text or no font can be made.
  virtual bool TextOut(int32_t x, int32_t y, std::string_view cp932) = 0;
  // Width and height of the text's cells in the current font, before turning.
  virtual Size TextExtent(std::string_view cp932) = 0;

  // Draws the picture scaled into the box; false when the image is not valid
  // (IsValidImage) or the box is empty.
  virtual bool DrawImage(const Rect& box, const Image& image) = 0;
};

}  // namespace plat::gdi
