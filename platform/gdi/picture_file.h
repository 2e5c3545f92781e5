// Picture files that drawings name by path. The path comes from the drawing, so the file is
// opened here with care (a regular file only, never a device or pipe, and not beyond a size
// limit), and its bytes are handed to the installed decoder: the Qt backend installs one
// that reads the usual raster kinds (JPEG, BMP, PNG, GIF). Code that draws pictures needs
// no Qt of its own.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/gdi/gdi_types.h"

namespace plat::gdi {

// Largest picture file that is read, in bytes; larger files are refused unread.
inline constexpr int64_t kMaxPictureFileBytes = int64_t{64} << 20;

enum class PictureStatus {
  kRead,         // decoded into the image
  kNotAFile,     // missing, not a regular file, or it cannot be opened or read
  kTooLarge,     // larger than kMaxPictureFileBytes
  kNoDecoder,    // no decoder is installed
  kUndecodable,  // not a picture the decoder reads, damaged, or above kMaxImagePixels
};

class PictureDecoder {
 public:
  virtual ~PictureDecoder() = default;
  // Decodes the bytes of a whole picture file into `image` (IsValidImage holds after
  // success). False when the bytes are not a picture it reads, or the picture has more
  // than kMaxImagePixels pixels (refused before its pixels are decoded).
  virtual bool Decode(std::span<const uint8_t> bytes, Image* image) = 0;
};

// Installs the decoder (not owned); nullptr removes it.
void SetPictureDecoder(PictureDecoder* decoder);
PictureDecoder* CurrentPictureDecoder();

// Reads the picture file at `path` (CP932, '/' separators) into `image`.
PictureStatus ReadPictureFile(std::string_view path, Image* image);

// Reads the bytes of the picture file at `path` with the same care (a regular file only,
// opened without blocking, at most kMaxPictureFileBytes), for writers that copy a picture
// as it is: kRead, kNotAFile or kTooLarge.
PictureStatus ReadPictureBytes(std::string_view path, std::vector<uint8_t>* bytes);

}  // namespace plat::gdi
