#include "platform/qt/qt_picture_decoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <cstring>

namespace plat::qt {

bool QtPictureDecoder::Decode(std::span<const uint8_t> bytes, gdi::Image* image) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(gdi::kMaxPictureFileBytes)) return false;
  // The bytes are read in place; the reader never sees a file name, so no name of a drawing
  // can reach Qt's own path handling (resources, other schemes).
  const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<qsizetype>(bytes.size()));
  QBuffer buffer;
  buffer.setData(data);
  if (!buffer.open(QIODevice::ReadOnly)) return false;
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  // The size from the header is checked before any pixel is decoded (a kind whose reader
  // cannot tell it early stays within Qt's own allocation limit).
  const QSize size = reader.size();
  if (size.isValid() && int64_t{size.width()} * size.height() > gdi::kMaxImagePixels) {
    return false;
  }
  QImage decoded;
  if (!reader.read(&decoded) || decoded.isNull()) return false;
  if (int64_t{decoded.width()} * decoded.height() > gdi::kMaxImagePixels) return false;
  decoded = decoded.convertToFormat(QImage::Format_RGBA8888);
  if (decoded.isNull()) return false;
  image->width = decoded.width();
  image->height = decoded.height();
  image->rgba.resize(static_cast<size_t>(image->width) * image->height * 4);
  const size_t row = static_cast<size_t>(image->width) * 4;
  for (int y = 0; y < image->height; ++y) {
    std::memcpy(image->rgba.data() + row * y, decoded.constScanLine(y), row);
  }
  return true;
}

void InstallQtPictureDecoder() {
  static QtPictureDecoder decoder;
  gdi::SetPictureDecoder(&decoder);
}

}  // namespace plat::qt
