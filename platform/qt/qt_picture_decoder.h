// The picture decoder of the Qt backend: Qt's image reader over the bytes of a picture
// file (JPEG, BMP, PNG, GIF and what else its plugins read).
#pragma once

#include "platform/gdi/picture_file.h"

namespace plat::qt {

class QtPictureDecoder : public gdi::PictureDecoder {
 public:
  bool Decode(std::span<const uint8_t> bytes, gdi::Image* image) override;
};

// Installs one QtPictureDecoder for the process (gdi::SetPictureDecoder).
void InstallQtPictureDecoder();

}  // namespace plat::qt
