// The hand-off record's bytes: each field at its offset, little-endian, texts NUL-padded;
// short files; the signature and terminator checks; whole rewrites.
#include "core/launch_record.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "platform/testing/testing.h"

namespace {

// Reads an integer straight from the file's bytes without using the decoder, so a mistake made
// alike in encoding and decoding still shows. The cast to unsigned char keeps bytes of 0x80 and
// above from being sign-extended.
int32_t IntAt(const std::string& b, size_t at) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return static_cast<int32_t>(u);
}

// Stops at the first NUL, so it says nothing about the padding behind the text.
std::string TextAt(const std::string& b, size_t at) { return std::string(b.c_str() + at); }

LaunchRecord Sample() {
  LaunchRecord r;
  SetLaunchText(r.signature, kLaunchSignature);
  r.status = 26;
  r.converter_present = 1;
  r.monochrome = 1;
  // Four different bytes make a wrong byte order visible; in the file they stand as 04 03 02 01.
  r.save_pdf = 0x01020304;
  SetLaunchText(r.documents_folder, "/home/u/Documents");
  SetLaunchText(r.drawing_path, "/home/u/Documents/\x90\x7d\x96\xca.jww");  // 図面
  SetLaunchText(r.notice, "n");
  SetLaunchText(r.start_folder, "/opt/ordavin");
  return r;
}

TEST(LaunchRecordTest, FieldsLieAtTheirOffsetsAndReadBack) {
  plat::testing::TempFolder dir;
  const std::string path = dir / kLaunchRecordName;
  ASSERT_EQ(WriteLaunchRecordFile(path, Sample()), 0);
  std::string b;
  ASSERT_TRUE(plat::testing::ReadFile(path, &b));
  ASSERT_EQ(b.size(), 876u);
  // The explicit length of 12 keeps the NULs in the expected string, which would otherwise end
  // after the seventh letter.
  EXPECT_EQ(b.substr(0, 12), std::string("Pennrow\0\0\0\0\0", 12));
  EXPECT_EQ(IntAt(b, 12), 26);
  EXPECT_EQ(IntAt(b, 16), 1);
  EXPECT_EQ(IntAt(b, 20), 0);
  EXPECT_EQ(IntAt(b, 24), 1);
  EXPECT_EQ(static_cast<unsigned char>(b[28]), 0x04);  // little-endian
  EXPECT_EQ(IntAt(b, 28), 0x01020304);
  EXPECT_EQ(TextAt(b, 32), "/home/u/Documents");
  EXPECT_EQ(TextAt(b, 292), "/home/u/Documents/\x90\x7d\x96\xca.jww");
  EXPECT_EQ(TextAt(b, 552), "n");
  EXPECT_EQ(TextAt(b, 616), "/opt/ordavin");
  // The start folder text is 12 characters long, so everything from offset 628 to the end must be
  // zero.
  EXPECT_EQ(b.find_first_not_of('\0', 616 + 12), std::string::npos);  // zero-filled behind

  LaunchRecord back;
  size_t size = 0;
  ASSERT_EQ(ReadLaunchRecordFile(path, &back, &size), 0);
  EXPECT_EQ(size, 876u);
  // Encoding the record again compares all fields at once, including the bytes behind each NUL.
  unsigned char again[kLaunchRecordSize];
  EncodeLaunchRecord(back, again);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(again), sizeof again), b);
}

TEST(LaunchRecordTest, ChecksAndShortFiles) {
  struct Case {
    const char* name;
    size_t keep;                        // bytes of the sample left in the file
    // Runs after the cut to `keep` bytes, so it may touch only offsets that are still there. Null
    // leaves the bytes alone.
    void (*damage)(std::string* bytes);
    bool signature_ok, texts_ok;
    int32_t status;
  };
  // Keeping 12 bytes leaves just the signature, so the status decodes as 0. An empty file fails
  // the signature check, yet its texts count as terminated because a zero byte is a NUL. Offset 10
  // lies behind the signature's NUL at offset 7, and filling all 260 bytes of a path leaves it no
  // terminator.
  const Case cases[] = {
      {"whole", 876, nullptr, true, true, 26},
      {"short: the rest reads as zero", 12, nullptr, true, true, 0},
      {"empty file", 0, nullptr, false, true, 0},
      {"other signature", 876, [](std::string* b) { (*b)[0] = 'p'; }, false, true, 26},
      {"signature with bytes behind its NUL", 876, [](std::string* b) { (*b)[10] = 'x'; },
       false, true, 26},
      {"drawing path without terminator",
       876, [](std::string* b) { std::memset(b->data() + 292, 'a', 260); }, true, false, 26},
      {"start folder without terminator",
       876, [](std::string* b) { std::memset(b->data() + 616, 'a', 260); }, true, false, 26},
  };
  plat::testing::TempFolder dir;
  const std::string path = dir / kLaunchRecordName;
  unsigned char whole[kLaunchRecordSize];
  EncodeLaunchRecord(Sample(), whole);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes(reinterpret_cast<char*>(whole), c.keep);
    if (c.damage) c.damage(&bytes);
    ASSERT_TRUE(plat::testing::WriteFile(path, bytes));
    LaunchRecord r;
    // No row keeps 99 bytes, so a size that was never set would be noticed.
    size_t size = 99;
    // Reading succeeds even for damaged records; finding the damage is left to the two checks
    // below.
    ASSERT_EQ(ReadLaunchRecordFile(path, &r, &size), 0);
    EXPECT_EQ(size, c.keep);
    EXPECT_EQ(HasLaunchSignature(r), c.signature_ok);
    EXPECT_EQ(LaunchTextsTerminated(r), c.texts_ok);
    EXPECT_EQ(r.status, c.status);
  }
}

TEST(LaunchRecordTest, TextsThatDoNotFitAreRefused) {
  LaunchRecord r;
  EXPECT_TRUE(SetLaunchText(r.notice, std::string(63, 'a')));
  // 64 characters would fill the field and leave no room for the NUL. The refused text must not
  // disturb the 63 characters already stored.
  EXPECT_FALSE(SetLaunchText(r.notice, std::string(64, 'b')));
  EXPECT_EQ(std::string(r.notice), std::string(63, 'a'));
}

TEST(LaunchRecordTest, MissingFolderOrFifoIsNotRead) {
  plat::testing::TempFolder dir;
  LaunchRecord r;
  size_t size = 0;
  EXPECT_EQ(ReadLaunchRecordFile(dir / "missing.dat", &r, &size), -1);
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a
  // blocking open would hang the test.
  ASSERT_EQ(mkfifo((dir / kLaunchRecordName).c_str(), 0600), 0);
  EXPECT_EQ(ReadLaunchRecordFile(dir / kLaunchRecordName, &r, &size), -1);
  EXPECT_EQ(WriteLaunchRecordFile(dir / "no/such/Pennrow.dat", Sample()), -1);
}

TEST(LaunchRecordTest, LockIsExclusive) {
  plat::testing::TempFolder dir;
  plat::fs::LockFile first;
  ASSERT_TRUE(LockLaunchRecord(dir.path(), &first));
  plat::fs::LockFile second;
  // Both locks belong to this one process, so they must exclude each other per LockFile object and
  // not just per process. This call uses up its retries and takes about two seconds.
  EXPECT_FALSE(LockLaunchRecord(dir.path(), &second));
  first.Release();
  EXPECT_TRUE(LockLaunchRecord(dir.path(), &second));
}

}  // namespace
