// A device that draws nothing and writes down every call with its arguments, one line per
// call, for the tests of the drawers. Texts appear as UTF-8 (bytes without a meaning as
// U+FFFD); colours as six hex digits in the stored order (0x00BBGGRR).
//
//   SetPen dash 1 0000FF           MoveTo 10 20            Arc 0 0 10 10 10 5 10 5
//   SetFont "@ＭＳ ゴシック" 24 6 900 900 400 0 1
//   TextOut 5 6 "表示"             FillPolygon 0000FF 0 0 10 0 5 5
//
// Text measure is the cell measure of cell_metrics.h, as in the metafile device.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/device.h"

namespace plat::gdi {

class RecordingDevice : public Device {
 public:
  explicit RecordingDevice(const DeviceFacts& facts = {1024, 768, 271, 203, 96, 96});

  const std::vector<std::string>& calls() const { return calls_; }
  // All calls, each followed by a newline.
  std::string Text() const;
  void Clear() { calls_.clear(); }

  DeviceFacts facts() const override { return facts_; }
  const DeviceState& state() const override { return state_; }

  void SetPen(const Pen& pen) override;
  void SetBrush(const Brush& brush) override;
  bool SetFont(const Font& font) override;
  void SetTextColor(ColorRef colour) override;
  void SetBkColor(ColorRef colour) override;
  void SetBkMode(BkMode mode) override;
  void SetTextAlign(uint32_t flags) override;
  void SetRop2(Rop2 rop) override;
  void SetArcDirection(ArcDirection direction) override;
  bool SaveState() override;
  bool RestoreState() override;
  void IntersectClipRect(const Rect& box) override;
  void MoveTo(int32_t x, int32_t y) override;
  void LineTo(int32_t x, int32_t y) override;
  void Polyline(std::span<const Point> points) override;
  bool PolyBezier(std::span<const Point> points) override;
  void Arc(const Rect& box, Point start, Point end) override;
  void Polygon(std::span<const Point> points) override;
  void Ellipse(const Rect& box) override;
  void Rectangle(const Rect& box) override;
  void FillRect(const Rect& box, ColorRef colour) override;
  void FillPolygon(std::span<const Point> points, ColorRef colour) override;
  void SetPixel(int32_t x, int32_t y, ColorRef colour) override;
  bool TextOut(int32_t x, int32_t y, std::string_view cp932) override;
  Size TextExtent(std::string_view cp932) override;
  bool DrawImage(const Rect& box, const Image& image) override;

 private:
  void Add(std::string line) { calls_.push_back(std::move(line)); }

  DeviceFacts facts_;
  DeviceState state_;
  SavedStates<DeviceState> saved_;
  std::vector<std::string> calls_;
};

}  // namespace plat::gdi
