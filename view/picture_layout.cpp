/*
 * Turns the picture path of a drawing into a path to open, and a box into the rectangle drawn.
 * Both path functions convert separators first, so they agree on what a folder is; the fit works
 * on numbers alone.
 */
#include "view/picture_layout.h"

#include <climits>
#include <cmath>

#include "core/caret_codes.h"
#include "platform/fs/fs.h"

std::string LocalPicturePath(std::string_view path) {
  std::string out;
  for (size_t i = 0; i < path.size();) {
    // Stepping by whole characters keeps a 0x5C trail byte with its lead byte.
    const size_t n = CharacterLength(path, i);
    if (n == 1 && path[i] == '\\') {
      out.push_back('/');
    } else {
      out.append(path, i, n);
    }
    i += n;
  }
  return out;
}

std::string ResolvePicturePath(std::string_view path, std::string_view reading_folder) {
  std::string local = LocalPicturePath(path);
  // Even a relative folder counts: "sub\pic.jpg" becomes "sub/pic.jpg" and is not joined to the
  // reading folder.
  if (local.find('/') != std::string::npos) return local;
  std::string folder(reading_folder);
  if (!folder.empty() && folder.back() != '/') folder.push_back('/');
  return folder + local;
}

std::string DrawingFileName(std::string_view path) {
  const plat::fs::PathParts parts = plat::fs::SplitPath(LocalPicturePath(path));
  return parts.name + parts.ext;
}

bool FitPictureBox(PixelBox box, int32_t cx, int32_t cy, PixelBox* drawn) {
  if (cx <= 0 || cy <= 0 || box.width == 0) return false;
  if (box.height == 0) {
    // Upwards from the top edge: the fit below moves the top up by the whole height.
    const double height = static_cast<double>(box.width) * cy / cx + 0.5;
    // Keeps the cast in range and the divisor below nonzero.
    if (std::fabs(height) < 1 || std::fabs(height) > INT32_MAX) return false;
    box.height = -static_cast<int32_t>(height);
  }
  // Width 100, height 0, picture 400 x 300: height -75, k -1, so drawn height 75 and top 75
  // higher.
  const double k = (static_cast<double>(box.width) / box.height) / (static_cast<double>(cx) / cy);
  *drawn = box;
  if (k >= 1) {
    drawn->width = static_cast<int32_t>(box.width / k);
    drawn->left += (box.width - drawn->width) / 2;
  } else {
    drawn->height = static_cast<int32_t>(box.height * k);
    drawn->top += (box.height - drawn->height) / 2;
  }
  return true;
}
