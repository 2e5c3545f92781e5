#include "export/zlib_files.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>

#include <string>

#include "core/messages.h"
#include "platform/testing/testing.h"

namespace {

using plat::testing::ReadFileOrEmpty;
using plat::testing::TempFolder;
using plat::testing::WriteFile;

// `bytes` packed as a gzip member (windowBits 31), or as a zlib stream (15).
std::string Pack(const std::string& bytes, int window_bits, int level = 9) {
  z_stream z = {};
  EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, window_bits, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&z, bytes.size()) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// A zlib stream unpacked; "<bad>" when it is not one whole stream.
std::string Inflate(const std::string& packed) {
  z_stream z = {};
  EXPECT_EQ(inflateInit(&z), Z_OK);
  std::string out;
  char block[4096];
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  int result = Z_OK;
  while (result == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(block);
    z.avail_out = sizeof block;
    result = inflate(&z, Z_NO_FLUSH);
    out.append(block, sizeof block - z.avail_out);
  }
  const bool whole = result == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  return whole ? out : "<bad>";
}

// Bytes that do not pack away to nothing: a few hundred kilobytes of a simple generator.
std::string Noise(size_t n) {
  std::string s(n, '\0');
  uint32_t x = 12345;
  for (char& c : s) {
    x = x * 1103515245 + 12345;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

class ZlibFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::testing::Ui().Reset();
    ResetMessageLog();
  }
  static std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const auto& r : plat::testing::Ui().shown()) texts.push_back(r.text);
    return texts;
  }
  TempFolder dir_;
};

TEST_F(ZlibFilesTest, DeflateMakesOneZlibStreamOfTheWholeSource) {
  // Empty, one block of input, across block ends, and much larger than a block.
  for (const std::string& source :
       {std::string(), std::string(128, 'a'), Noise(16 * 1024), Noise(300000)}) {
    ASSERT_TRUE(WriteFile(dir_ / "in.bin", source));
    ASSERT_EQ(DeflateFile((dir_ / "in.bin").c_str(), (dir_ / "out.z").c_str()), 0);
    const std::string packed = ReadFileOrEmpty(dir_ / "out.z");
    ASSERT_GE(packed.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x78);  // deflate, 32 KiB window
    EXPECT_EQ(Inflate(packed), source) << source.size();
  }
  EXPECT_TRUE(Shown().empty());
}

// Content written as it comes (a stream, then more bytes after it) is packed in pieces on
// threads of their own into one zlib stream, which unpacks to the bytes in their order and
// packs within 5 % of one stream at the best level (each piece is primed with the window
// before it).
TEST_F(ZlibFilesTest, DeflatingFilePacksWhatIsWrittenAsOneStream) {
  std::string lines;  // page content: many short lines alike
  for (int i = 0; lines.size() < 3000000; ++i) {
    lines += std::to_string(i % 9973) + ".125 " + std::to_string(i * 7 % 4096) + ".5 l\r\n";
  }
  const std::string texts = "BT /F1 12 Tf <8a9e> Tj ET\r\n" + Noise(20000);
  for (const std::string& graphics : {std::string(), std::string("0 0 m\r\n"), lines}) {
    SCOPED_TRACE(graphics.size());
    DeflatingFile packed;
    ASSERT_TRUE(packed.Open((dir_ / "out.z").c_str()));
    {
      plat::fs::File stream = packed.OpenStream();
      ASSERT_TRUE(stream);
      ASSERT_EQ(std::fwrite(graphics.data(), 1, graphics.size(), stream.get()), graphics.size());
      ASSERT_EQ(stream.Close(), 0);
    }
    ASSERT_EQ(packed.Append(texts.data(), texts.size()), 0);
    ASSERT_EQ(packed.Finish(), 0);
    const std::string out = ReadFileOrEmpty(dir_ / "out.z");
    EXPECT_EQ(Inflate(out), graphics + texts);
    const std::string best = Pack(graphics + texts, 15, 9);
    EXPECT_LE(out.size(), best.size() + best.size() / 20 + 64);
  }
  EXPECT_TRUE(Shown().empty());
  // A target that cannot be written is left to the caller to tell, with its reason.
  DeflatingFile missing;
  errno = 0;
  EXPECT_FALSE(missing.Open((dir_ / "no/such/out.z").c_str()));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_TRUE(Shown().empty());
}

// The packed bytes depend on the content alone, not on the sizes it was written in.
TEST_F(ZlibFilesTest, DeflatingFilePacksTheSameBytesWhateverTheWriteSizes) {
  std::string content;
  for (int i = 0; content.size() < 1500000; ++i) {
    content += std::to_string(i % 7919) + ".250 " + std::to_string(i * 13 % 2048) + " m\r\n";
  }
  std::string first;
  for (const size_t step : {size_t{1500000}, size_t{262144}, size_t{4097}, size_t{1}}) {
    DeflatingFile packed;
    ASSERT_TRUE(packed.Open((dir_ / "out.z").c_str()));
    for (size_t at = 0; at < content.size(); at += step) {
      ASSERT_EQ(packed.Append(content.data() + at, std::min(step, content.size() - at)), 0);
    }
    ASSERT_EQ(packed.Finish(), 0);
    const std::string out = ReadFileOrEmpty(dir_ / "out.z");
    if (first.empty()) {
      first = out;
      EXPECT_EQ(Inflate(out), content);
    }
    EXPECT_TRUE(out == first) << step;
  }
}

TEST_F(ZlibFilesTest, DeflateReportsWhatCannotBeOpened) {
  EXPECT_EQ(DeflateFile((dir_ / "missing").c_str(), (dir_ / "out.z").c_str()), -1);
  ASSERT_TRUE(WriteFile(dir_ / "in.bin", "abc"));
  // A target that cannot be written is left to the caller to tell, with its reason.
  errno = 0;
  EXPECT_EQ(DeflateFile((dir_ / "in.bin").c_str(), (dir_ / "no/such/out.z").c_str()),
            kDeflateTargetFailed);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{dir_ / "missingをオープンできないzip_compress(rb)"}));
}

TEST_F(ZlibFilesTest, GunzipUnpacksAGzipFile) {
  const std::string picture = Noise(70000);
  ASSERT_TRUE(WriteFile(dir_ / "p.jpg.gz", Pack(picture, 31)));
  ASSERT_EQ(GunzipFile((dir_ / "p.jpg.gz").c_str(), (dir_ / "p.jpg").c_str()), 0);
  EXPECT_EQ(ReadFileOrEmpty(dir_ / "p.jpg"), picture);
  EXPECT_TRUE(Shown().empty());
}

// A read error was reported as success, and an unbounded output could fill the disk: both
// now fail and leave an existing target as it was.
TEST_F(ZlibFilesTest, DamagedOrOversizedDataFailsAndWritesNothing) {
  const std::string packed = Pack(Noise(70000), 31);
  std::string corrupt = packed;
  corrupt[corrupt.size() / 2] ^= 0x55;
  const std::string bomb = Pack(std::string(3 << 20, '\0'), 31);
  struct Case {
    std::string bytes;
    int64_t cap;
    const char* message;
  };
  const Case cases[] = {
      {packed.substr(0, packed.size() / 2), kMaxGunzipBytes, "error(gzread %s)"},
      {corrupt, kMaxGunzipBytes, "error(gzread %s)"},
      {bomb, 1 << 20, "error(gzsize %s)"},
  };
  for (const Case& c : cases) {
    ResetMessageLog();
    plat::testing::Ui().Reset();
    ASSERT_TRUE(WriteFile(dir_ / "p.gz", c.bytes));
    ASSERT_TRUE(WriteFile(dir_ / "p.bmp", "earlier"));
    EXPECT_EQ(GunzipFile((dir_ / "p.gz").c_str(), (dir_ / "p.bmp").c_str(), c.cap), -1);
    EXPECT_EQ(ReadFileOrEmpty(dir_ / "p.bmp"), "earlier");
    char expected[512];
    std::snprintf(expected, sizeof expected, c.message, (dir_ / "p.gz").c_str());
    EXPECT_EQ(Shown(), std::vector<std::string>{expected});
  }
}

TEST_F(ZlibFilesTest, GunzipReportsWhatCannotBeOpened) {
  EXPECT_EQ(GunzipFile((dir_ / "missing.gz").c_str(), (dir_ / "x").c_str()), -1);
  ASSERT_TRUE(WriteFile(dir_ / "p.gz", Pack("abc", 31)));
  EXPECT_EQ(GunzipFile((dir_ / "p.gz").c_str(), nullptr), -1);
  EXPECT_EQ(GunzipFile((dir_ / "p.gz").c_str(), (dir_ / "no/such/x").c_str()), -1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"error(gzopen " + dir_ / "missing.gz)",
                                               "error(gzopen " + dir_ / "p.gz)",
                                               "error(fopen " + dir_ / "no/such/x)"}));
}

}  // namespace
