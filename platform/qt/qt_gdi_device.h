// The graphics device on a QPainter: images (thumbnails, tests, dialog pictures), widgets
// (the view, owner-drawn dialog areas, inside their paint event) and printers.
//
// Lines are not smoothed, as on the drawers' platform. Pens of width 0 and 1 are one
// device pixel wide whatever the painter's scale, with the platform's dash patterns;
// lines leave out their end pixel. XOR drawing works where the paint engine has raster
// operations (images and widgets); elsewhere it draws plainly.
#pragma once

#include <QPainter>
#include <memory>
#include <optional>

#include "platform/gdi/device.h"
#include "platform/qt/qt_gdi_font.h"

class QPaintDevice;

namespace plat::qt {

class QtGdiDevice : public gdi::Device {
 public:
  // Begins its own painter on `target`; ok() tells whether that worked.
  explicit QtGdiDevice(QPaintDevice* target);
  // Draws through a painter that is already active (not owned).
  explicit QtGdiDevice(QPainter* painter);
  ~QtGdiDevice() override;
  QtGdiDevice(const QtGdiDevice&) = delete;
  QtGdiDevice& operator=(const QtGdiDevice&) = delete;

  bool ok() const { return painter_ != nullptr && painter_->isActive(); }
  // The painter. Code that changes its state (or ends and begins it) between calls of the
  // device calls ForgetPainterState afterwards: the device keeps what it last set on it.
  QPainter* painter() const { return painter_; }
  void ForgetPainterState() { prepared_.reset(); }

  gdi::DeviceFacts facts() const override;
  const gdi::DeviceState& state() const override { return state_; }

  void SetPen(const gdi::Pen& pen) override { state_.pen = pen; }
  void SetBrush(const gdi::Brush& brush) override { state_.brush = brush; }
  bool SetFont(const gdi::Font& font) override;
  void SetTextColor(gdi::ColorRef colour) override { state_.text_colour = colour; }
  void SetBkColor(gdi::ColorRef colour) override { state_.bk_colour = colour; }
  void SetBkMode(gdi::BkMode mode) override { state_.bk_mode = mode; }
  void SetTextAlign(uint32_t flags) override;
  void SetRop2(gdi::Rop2 rop) override { state_.rop2 = rop; }
  void SetArcDirection(gdi::ArcDirection direction) override { state_.arc_direction = direction; }
  bool SaveState() override;
  bool RestoreState() override;
  void IntersectClipRect(const gdi::Rect& box) override;
  void MoveTo(int32_t x, int32_t y) override { state_.position = {x, y}; }
  void LineTo(int32_t x, int32_t y) override;
  void Polyline(std::span<const gdi::Point> points) override;
  bool PolyBezier(std::span<const gdi::Point> points) override;
  void Arc(const gdi::Rect& box, gdi::Point start, gdi::Point end) override;
  void Polygon(std::span<const gdi::Point> points) override;
  void Ellipse(const gdi::Rect& box) override;
  void Rectangle(const gdi::Rect& box) override;
  void FillRect(const gdi::Rect& box, gdi::ColorRef colour) override;
  void FillPolygon(std::span<const gdi::Point> points, gdi::ColorRef colour) override;
  void SetPixel(int32_t x, int32_t y, gdi::ColorRef colour) override;
  bool TextOut(int32_t x, int32_t y, std::string_view cp932) override;
  gdi::Size TextExtent(std::string_view cp932) override;
  bool DrawImage(const gdi::Rect& box, const gdi::Image& image) override;

 private:
  struct Saved {
    gdi::DeviceState state;
    std::optional<QtFontChoice> font;
  };
  // What Prepare last set on the painter (reset by every call that sets the painter itself).
  struct PreparedState {
    gdi::Pen pen;
    bool with_brush = false;
    gdi::Brush brush;
    gdi::BkMode bk_mode = gdi::BkMode::kOpaque;
    gdi::ColorRef bk_colour = 0;
    gdi::Rop2 rop2 = gdi::Rop2::kCopyPen;
    bool operator==(const PreparedState&) const = default;
  };
  // Sets the painter's pen, brush, raster operation and background for a shape.
  void Prepare(bool with_brush);
  const QtFontChoice& CurrentFont();

  std::unique_ptr<QPainter> own_;
  QPainter* painter_ = nullptr;
  gdi::DeviceState state_;
  std::optional<QtFontChoice> font_;  // made from state_.font on first use
  gdi::SavedStates<Saved> saved_;
  std::optional<PreparedState> prepared_;
};

}  // namespace plat::qt
