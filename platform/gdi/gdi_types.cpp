/*
 * Checks an image's declared size against its data.
 */
#include "platform/gdi/gdi_types.h"

namespace plat::gdi {

bool IsValidImage(const Image& image) {
  if (image.width <= 0 || image.height <= 0) return false;
  // Widened before multiplying: 65536 x 65536 overflows 32 bits.
  const int64_t pixels = int64_t{image.width} * image.height;
  return pixels <= kMaxImagePixels && image.rgba.size() == static_cast<size_t>(pixels) * 4;
}

}  // namespace plat::gdi
