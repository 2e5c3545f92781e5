#include "platform/qt/qt_picture_decoder.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <string>
#include <vector>

namespace plat::qt {
namespace {

std::vector<uint8_t> Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format, 95)) << format;
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A BMP header (54 bytes) that claims a picture of width x height pixels, 24 bits each,
// without the pixels.
std::vector<uint8_t> BmpHeader(int32_t width, int32_t height) {
  std::vector<uint8_t> b(54, 0);
  auto put = [&](size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  put(2, 54, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<uint32_t>(width), 4);
  put(22, static_cast<uint32_t>(height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  return b;
}

TEST(QtPictureDecoder, DecodesTheUsualKindsAndRefusesTheRest) {
  QImage source(40, 30, QImage::Format_RGB32);
  source.fill(QColor(200, 40, 20));
  QtPictureDecoder decoder;
  for (const char* format : {"JPG", "PNG", "BMP"}) {
    gdi::Image image;
    ASSERT_TRUE(decoder.Decode(Encoded(source, format), &image)) << format;
    EXPECT_EQ(image.width, 40) << format;
    EXPECT_EQ(image.height, 30) << format;
    ASSERT_TRUE(gdi::IsValidImage(image)) << format;
    // Red, green, blue, alpha of the middle pixel (JPEG within its loss).
    const size_t at = (15 * 40 + 20) * 4;
    EXPECT_NEAR(image.rgba[at], 200, 6) << format;
    EXPECT_NEAR(image.rgba[at + 1], 40, 6) << format;
    EXPECT_NEAR(image.rgba[at + 2], 20, 6) << format;
    EXPECT_EQ(image.rgba[at + 3], 255) << format;
  }
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } refused[] = {
      {"no bytes", {}},
      {"not a picture", {'h', 'e', 'l', 'l', 'o'}},
      {"a cut-off JPEG", [&] {
         std::vector<uint8_t> b = Encoded(source, "JPG");
         b.resize(20);
         return b;
       }()},
      // Refused from its header, before memory for the pixels is asked for.
      {"more pixels than a device takes", BmpHeader(100000, 100000)},
  };
  for (const auto& r : refused) {
    gdi::Image image;
    EXPECT_FALSE(decoder.Decode(r.bytes, &image)) << r.what;
  }
}

}  // namespace
}  // namespace plat::qt
