// A $HANDSEED below a handle in use makes a consumer hand out that handle again on its
// next edit: the seed is raised to the handle counter once the last handle is known.
#include "dxf/writer_handle_seed.h"

#include <gtest/gtest.h>

#include <string>

#include "dxf/writer_output.h"
#include "dxf/writer_state.h"
#include "dxf/writer_test_support.h"
#include "platform/testing/testing.h"

namespace dxf_writer_test {
namespace {

// The output of a write in progress: some text, the seed, then `tail` bytes, with the
// counter at `next`; finished and committed to `path` (or kept in the buffer when `path`
// is empty). Returns what the output holds.
std::string Finish(const std::string& path, int64_t seed, int64_t next, size_t tail) {
  ResetDxfWriterState();
  if (!path.empty()) {
    EXPECT_TRUE(QxDxfWriter.Output.Open(path, "w+b"));
    QxDxfWriter.OutputPath = path;
  }
  StartDxfOutput(QxDxfWriter.Output.get());
  DxfPrint("0\nSECTION\n2\nHEADER\n");
  WriteDxfHandleSeed(seed);
  // Larger than the printer's buffer, so that the seed is in the file before the end.
  for (size_t i = 0; i < tail / 10; ++i) DxfPrint("999\n12345\n");
  QxDxfWriter.DxfHandleCounter = static_cast<int32_t>(next);
  EXPECT_EQ(FinishDxfHandleSeed(), 0);
  if (path.empty()) return QxDxfWriter.OutputBuffer;
  EXPECT_TRUE(FlushDxfOutput());
  EXPECT_EQ(QxDxfWriter.Output.Commit(), 0);
  ResetDxfWriterState();
  return plat::testing::ReadFileOrEmpty(path);
}

std::string Expected(const std::string& seed, size_t tail) {
  std::string s = "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$HANDSEED\r\n5\r\n" + seed + "\r\n";
  for (size_t i = 0; i < tail / 10; ++i) s += "999\r\n12345\r\n";
  return s;
}

TEST(HandleSeedTest, TheSeedIsRaisedAboveTheLastHandle) {
  plat::testing::TempFolder folder;
  const std::string path = folder / "out.dxf";
  struct Case {
    const char* name;
    bool file;
    int64_t seed, next;
    std::string written;
  };
  const Case cases[] = {
      // The seed of 4,400 circles written as lines, and the handle after their last line.
      {"buffer, counter above", false, 0x62bb0, 0x664e6, "664e6"},
      {"buffer, seed high enough", false, 0x62bb0, 0x62bb0, "62bb0"},
      {"file, counter above, same digits", true, 0x62bb0, 0x664e6, "664e6"},
      {"file, seed high enough", true, 0x61a82, 0x403, "61a82"},
      {"file, counter needs a digit more", true, 0x61a82, 0x100000, "100000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t tail = 200000;
    EXPECT_EQ(Finish(c.file ? path : "", c.seed, c.next, tail), Expected(c.written, tail));
  }
  // Only the output is left in the folder: the temporary files went.
  EXPECT_EQ(plat::fs::List(folder.path(), "*").size(), 1u);
}

}  // namespace
}  // namespace dxf_writer_test
