// The drawing state of a device (selected pen, brush and font, text and background
// settings, raster operation, arc direction, current position) and the stack that
// SaveState/RestoreState keep it on. Clipping is kept by each backend.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/gdi/gdi_types.h"

namespace plat::gdi {

// The state of a fresh device, as the drawers' platform starts every device: a black pen
// one pixel wide, a white brush, a default font, black text on an opaque white background,
// top-left alignment, copy raster operation, counter-clockwise arcs.
struct DeviceState {
  Pen pen;
  Brush brush;
  Font font;
  ColorRef text_colour = Rgb(0, 0, 0);
  ColorRef bk_colour = Rgb(255, 255, 255);
  BkMode bk_mode = BkMode::kOpaque;
  uint32_t text_align = kAlignLeft | kAlignTop;
  Rop2 rop2 = Rop2::kCopyPen;
  ArcDirection arc_direction = ArcDirection::kCounterClockwise;
  Point position;
};

// Deepest nesting of saved states; deeper saves are refused.
inline constexpr size_t kMaxSavedStates = 256;

// Saved states of one device.
template <typename T>
class SavedStates {
 public:
  // False when kMaxSavedStates states are already saved.
  bool Push(const T& state) {
    if (saved_.size() >= kMaxSavedStates) return false;
    saved_.push_back(state);
    return true;
  }
  // False when nothing is saved; `state` is then left alone.
  bool Pop(T* state) {
    if (saved_.empty()) return false;
    *state = std::move(saved_.back());
    saved_.pop_back();
    return true;
  }
  size_t depth() const { return saved_.size(); }

 private:
  std::vector<T> saved_;
};

}  // namespace plat::gdi
