#include "platform/gdi/picture_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/testing/testing.h"

namespace plat::gdi {
namespace {

// Decodes any bytes into a 1 x 1 picture whose red value is the first byte, and keeps
// what it was given.
class FakeDecoder : public PictureDecoder {
 public:
  bool Decode(std::span<const uint8_t> bytes, Image* image) override {
    seen.assign(bytes.begin(), bytes.end());
    if (!accept) return false;
    image->width = 1;
    image->height = 1;
    image->rgba = {bytes.empty() ? uint8_t{0} : bytes[0], 0, 0, 255};
    if (broken) image->rgba.clear();
    return true;
  }
  std::string seen;
  bool accept = true;
  bool broken = false;  // claims success with no pixels
};

class PictureFileTest : public ::testing::Test {
 protected:
  void SetUp() override { SetPictureDecoder(&decoder_); }
  void TearDown() override { SetPictureDecoder(nullptr); }
  FakeDecoder decoder_;
  testing::TempFolder folder_;
};

TEST_F(PictureFileTest, ReadsRegularFilesAndRefusesEverythingElse) {
  ASSERT_TRUE(testing::WriteFile(folder_ / "pic.jpg", "\x30picture"));
  // "表.jpg": the trail byte of 表 is a backslash; the name is CP932 in the drawing.
  ASSERT_TRUE(testing::WriteFile(folder_ / "\xE8\xA1\xA8.jpg", "\x31"));
  ASSERT_EQ(mkfifo((folder_ / "pipe.jpg").c_str(), 0600), 0);
  ASSERT_EQ(mkdir((folder_ / "folder.jpg").c_str(), 0700), 0);
  ASSERT_EQ(symlink((folder_ / "pic.jpg").c_str(), (folder_ / "link.jpg").c_str()), 0);
  ASSERT_EQ(symlink("/dev/zero", (folder_ / "zero.jpg").c_str()), 0);
  {
    // One byte beyond the limit, without writing it all (a sparse file).
    FILE* f = fopen((folder_ / "big.jpg").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(ftruncate(fileno(f), kMaxPictureFileBytes + 1), 0);
    fclose(f);
  }
  const struct {
    const char* name;
    PictureStatus status;
    uint8_t red;
  } cases[] = {
      {"pic.jpg", PictureStatus::kRead, 0x30},
      {"\x95\x5C.jpg", PictureStatus::kRead, 0x31},
      {"link.jpg", PictureStatus::kRead, 0x30},  // a link to a regular file is that file
      {"missing.jpg", PictureStatus::kNotAFile, 0},
      {"pipe.jpg", PictureStatus::kNotAFile, 0},  // never waits for a writer
      {"folder.jpg", PictureStatus::kNotAFile, 0},
      {"zero.jpg", PictureStatus::kNotAFile, 0},  // a device, even through a link
      {"big.jpg", PictureStatus::kTooLarge, 0},
  };
  for (const auto& c : cases) {
    Image image;
    EXPECT_EQ(ReadPictureFile(folder_.path() + c.name, &image), c.status) << c.name;
    if (c.status == PictureStatus::kRead) {
      ASSERT_EQ(image.rgba.size(), 4u) << c.name;
      EXPECT_EQ(image.rgba[0], c.red) << c.name;
    }
  }
  EXPECT_EQ(decoder_.seen, "\x30picture");  // the last file decoded, whole
}

TEST_F(PictureFileTest, DecoderFailuresAndAMissingDecoderAreReported) {
  ASSERT_TRUE(testing::WriteFile(folder_ / "pic.jpg", "x"));
  Image image;
  decoder_.accept = false;
  EXPECT_EQ(ReadPictureFile(folder_ / "pic.jpg", &image), PictureStatus::kUndecodable);
  decoder_.accept = true;
  decoder_.broken = true;
  EXPECT_EQ(ReadPictureFile(folder_ / "pic.jpg", &image), PictureStatus::kUndecodable);
  EXPECT_TRUE(image.rgba.empty());
  SetPictureDecoder(nullptr);
  EXPECT_EQ(ReadPictureFile(folder_ / "pic.jpg", &image), PictureStatus::kNoDecoder);
}

}  // namespace
}  // namespace plat::gdi
