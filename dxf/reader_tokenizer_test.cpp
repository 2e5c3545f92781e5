// The tokenizer reads out of a buffer of its own: every line must come out as ReadTextLine
// gives it, in every line-end mode, for lines that cross the buffer's end, lines longer
// than the line buffer or the input buffer, a CR LF split by the buffer's end, a last line
// without its end, and after a rewind to a mark behind the buffer.
#include "dxf/reader_tokenizer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/text_lines.h"
#include "dxf/reader_state.h"
#include "platform/testing/testing.h"

namespace {

using plat::testing::TempFolder;
using plat::testing::WriteFile;

// The line buffer up to its last non-NUL byte: all of it that can differ.
std::string LineBufferContents() {
  const char* buf = QxTextLines.TextLineBuffer;
  size_t n = kTextLineSize;
  uint64_t word = 0;
  while (n >= sizeof word && (std::memcpy(&word, buf + n - sizeof word, sizeof word), word == 0)) {
    n -= sizeof word;
  }
  while (n > 0 && buf[n - 1] == '\0') --n;
  return std::string(buf, n);
}

struct Case {
  int32_t mode;
  std::string eol;
  std::string data_byte;  // a byte that is no line end in this mode
};

// Code lines (999, blanks around it) and value lines of every length up to the line
// buffer's size (and, in files of more than two input buffers, one beyond the input
// buffer), with bytes that are data in this mode. A first value line of `shift` bytes moves
// every line end after it, so that files of successive shifts put a line end on each place
// around the buffer's end.
std::string Lines(const Case& c, bool last_eol, size_t shift, size_t size) {
  std::string out = "999" + c.eol + std::string(shift, 's') + c.eol;
  out.reserve(size + kDxfInputBuffer + 2 * kTextLineSize);
  uint64_t state = 3;
  auto next = [&state](uint64_t range) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (state >> 33) % range;
  };
  for (int i = 1; out.size() < size; ++i) {
    out += std::string(next(3), ' ') + "999" + std::string(next(2), ' ') + c.eol;
    size_t length = next(24);
    if (i % 97 == 0) length = kTextLineSize - 2 + next(4);  // about the line buffer's size
    if (i == 500 && size > 2 * kDxfInputBuffer) length = kDxfInputBuffer + 1000;
    for (size_t k = 0; k < length; ++k) {
      if (k % 11 == 5) {
        out += c.data_byte;
      } else {
        out += static_cast<char>('a' + k % 26);
      }
    }
    out += c.eol;
  }
  out += "999" + c.eol + "the last line";
  if (last_eol) out += c.eol;
  return out;
}

class ReaderTokenizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTextLineState();
    ResetDxfReaderState();
  }
  void TearDown() override {
    ResetDxfReaderState();
    ResetTextLineState();
  }

  // The line buffer after each line (and after the end) as ReadTextLine leaves it.
  std::vector<std::string> ReadWithReadTextLine(const std::string& path, int32_t mode) {
    plat::fs::File f = plat::fs::File::Open(path, "rb");
    EXPECT_TRUE(f);
    QxTextLines.CurrentTextFile = f.get();
    QxTextLines.LineEndMode = mode;
    std::vector<std::string> lines;
    int rc;
    do {
      rc = ReadTextLine(kDxfLineSize);
      lines.push_back(LineBufferContents());
    } while (rc == 1);
    QxTextLines.CurrentTextFile = nullptr;
    return lines;
  }

  void StartTokenizer(const std::string& path, int32_t mode) {
    DxfReaderState& s = QxDxfReader;
    s.input = plat::fs::File::Open(path, "rb");
    ASSERT_TRUE(s.input);
    s.input_size = static_cast<int64_t>(plat::testing::ReadFileOrEmpty(path).size());
    QxTextLines.LineEndMode = mode;
    StartDxfInput(0);
  }

  TempFolder t_;
};

TEST_F(ReaderTokenizerTest, LinesComeOutAsReadTextLineGivesThem) {
  const Case cases[] = {{kLineEndCrLf, "\r\n", "\n"},
                        {kLineEndCr, "\r", "\n"},
                        {kLineEndLf, "\n", "\r"},
                        {kLineEndCrHeader, "\r", "\n"},
                        {kLineEndCrLf, "\rX", "\n"}};  // the byte after a CR is dropped
  // Past the largest gap between line ends: so many shifts put one on every place.
  constexpr size_t kShifts = 30;
  // The small files: a long first value line takes the lines up to near the buffer's end.
  constexpr size_t kNearEnd = kDxfInputBuffer - 256;
  for (const Case& c : cases) {
    for (size_t shift = 0; shift <= kShifts; ++shift) {
      const bool last_eol = shift != kShifts;
      const bool large = shift == 0;
      const size_t size = large ? 3 * kDxfInputBuffer : kDxfInputBuffer + 512;
      SCOPED_TRACE(::testing::Message() << "mode " << c.mode << ", shift " << shift);
      const std::string path = t_ / "lines.dxf";
      ASSERT_TRUE(WriteFile(path, Lines(c, last_eol, large ? 0 : kNearEnd + shift, size)));
      const std::vector<std::string> want = ReadWithReadTextLine(path, c.mode);

      ResetTextLineState();
      StartTokenizer(path, c.mode);
      size_t i = 0;
      DxfInputMark mark;
      while (NextDxfLine()) {
        ASSERT_LT(i, want.size());
        ASSERT_EQ(LineBufferContents(), want[i]) << "line " << i;
        if (i == 3) mark = MarkDxfInput();
        ++i;
      }
      EXPECT_FALSE(QxDxfReader.damaged);
      ASSERT_EQ(i + 1, want.size());
      EXPECT_EQ(LineBufferContents(), want[i]);  // the end of the input
      EXPECT_EQ(DxfBytesLeft(), 0);

      // Back to a mark behind the buffer: the same lines again.
      RewindDxfInput(mark);
      for (i = 4; NextDxfLine(); ++i) ASSERT_EQ(LineBufferContents(), want[i]) << "line " << i;
      EXPECT_EQ(i + 1, want.size());
      ResetDxfReaderState();
      ResetTextLineState();
    }
  }
}

// The look through the buffered lines for a group before the next group 0 answers as
// reading the pairs would, and leaves to the tokenizer whatever it cannot judge.
TEST_F(ReaderTokenizerTest, BufferedGroupsAreFoundAsThePairsWouldGiveThem) {
  static constexpr int32_t kCodes[] = {210, 220, 230};
  struct ScanCase {
    const char* name;
    int32_t mode;
    std::string pairs;  // after the value line the look starts from
    int want;
  };
  const std::string rest = "  0\nLINE\n  8\n0\n";
  const ScanCase cases[] = {
      {"no such group", kLineEndLf, " 10\n1.0\n 20\n2.0\n" + rest, 0},
      {"one after the vertices", kLineEndLf, " 10\n1.0\n210\n0.0\n" + rest, 1},
      {"blanks about the code", kLineEndLf, " 10\n1.0\n  230 \r\n-1.0\n" + rest, 1},
      {"a group 0 first", kLineEndLf, " 10\n1.0\n  0\nLINE\n210\n0.0\n", 0},
      {"only in an embedded object", kLineEndLf, " 10\n1.0\n101\nEmbedded Object\n210\n0\n" + rest, 0},
      {"a value line that looks like a code", kLineEndLf, "  1\n210\n" + rest, 0},
      {"CR LF", kLineEndCrLf, " 10\r\n1.0\r\n220\r\n0.0\r\n  0\r\nLINE\r\n", 1},
      {"CR LF, none", kLineEndCrLf, " 10\r\n1.0\r\n  0\r\nLINE\r\n", 0},
      {"CR", kLineEndCr, " 10\r1.0\r210\r0.0\r  0\rLINE\r", 1},
      {"a signed code", kLineEndLf, " 10\n1.0\n-1\nx\n" + rest, -1},
      {"a code of ten digits", kLineEndLf, "0000000010\n1.0\n" + rest, -1},
      {"a code that is no number", kLineEndLf, " 10\n1.0\n1x\n1.0\n" + rest, -1},
      {"a code line longer than a line kept", kLineEndLf,
       " 10\n1.0\n" + std::string(kDxfLineSize, ' ') + "210\n0.0\n" + rest, -1},
      {"the input ends first", kLineEndLf, " 10\n1.0\n 20\n2.0\n", -1},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string eol = c.mode == kLineEndLf ? "\n" : c.mode == kLineEndCr ? "\r" : "\r\n";
    const std::string path = t_ / "scan.dxf";
    ASSERT_TRUE(WriteFile(path, "  0" + eol + "LWPOLYLINE" + eol + c.pairs));
    StartTokenizer(path, c.mode);
    ASSERT_TRUE(NextDxfLine());
    ASSERT_TRUE(NextDxfLine());
    EXPECT_EQ(ScanBufferedGroups(kCodes, 101), c.want);
    // Nothing was taken: the next line read is the first code line.
    NextDxfLine();
    EXPECT_EQ(QxDxfReader.line_number, 3);
    ResetDxfReaderState();
    ResetTextLineState();
  }
}

}  // namespace
