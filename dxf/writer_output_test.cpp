#include "dxf/writer_output.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "dxf/writer_state.h"
#include "platform/testing/testing.h"

namespace {

TEST(DxfPrinterTest, FormatsAsPrintfInTheCLocale) {
  struct Case {
    std::string got;
    std::string want;
  };
  const Case cases[] = {
      {FormatDxf("%f", 1.0), "1.000000"},
      {FormatDxf("%f", 0.38), "0.380000"},
      {FormatDxf("%0.3f", -2.0005), "-2.001"},
      {FormatDxf("%0.3f", -0.0), "-0.000"},
      {FormatDxf("%0.12f", 1.0 / 3), "0.333333333333"},
      {FormatDxf("%0.1f", 100.0), "100.0"},
      {FormatDxf("%0.0f", 2.5), "2"},  // round half to even, as printf
      {FormatDxf("%d.0", 40), "40.0"},
      {FormatDxf("%3d", 7), "  7"},
      {FormatDxf("%3d", 256), "256"},
      {FormatDxf("%3d", -3), " -3"},
      {FormatDxf("%lx", 1027L), "403"},
      {FormatDxf("%x", 401010L), "61e72"},
      {FormatDxf("%X-%X", 1, 0), "1-0"},
      {FormatDxf("%X%X", 0, 15), "0F"},
      {FormatDxf("%02d/%02d", 9, 12), "09/12"},
      {FormatDxf("%s2\n%s\n", "", "DOT"), "2\nDOT\n"},
      {FormatDxf("*%s%d", "D", 12), "*D12"},
      {FormatDxf("100%%"), "100%"},
      {FormatDxf("%c", 'A'), "A"},
      {FormatDxf("%0.3f", 1e300).substr(0, 4), "1000"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// Reals are printed by an integer path of the printer's own for most values: it must give
// the digits to_chars gives, rounding included, for every magnitude and precision.
TEST(DxfPrinterTest, RealsPrintAsToCharsPrintsThem) {
  auto expected = [](double v, int precision) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, precision);
    return std::string(buf, r.ptr);
  };
  std::vector<double> values = {0.0,
                                -0.0,
                                0.5,
                                1.5,
                                2.5,
                                -2.5,
                                1e-300,
                                -1e-20,
                                5e-13,
                                1.5e-12,
                                2.5e-12,
                                0.0001220703125,
                                0.00036621093749999995,
                                1.0 / 3,
                                -2.0 / 3,
                                9007199254740991.0,
                                9007199254740992.0,
                                1e16,
                                1.8e7,
                                1.9e7,
                                -123456.789,
                                4.9e-324,
                                1e300,
                                std::numeric_limits<double>::infinity()};
  // Exact ties at the last printed decimal: k + 1/2 units of it, in binary exactly.
  for (int k = 0; k < 64; ++k) values.push_back((k + 0.5) / 4096.0);
  uint64_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const double unit = static_cast<double>(state >> 11) / static_cast<double>(1ULL << 53);
    const int exponent = static_cast<int>(state % 70) - 40;  // 1e-40 ... 1e29
    values.push_back((state & 1 ? -1 : 1) * unit * std::pow(10.0, exponent));
  }
  for (int precision = 0; precision <= 18; ++precision) {
    const std::string format = "%0." + std::to_string(precision) + "f";
    for (double v : values) {
      ASSERT_EQ(FormatDxf(format, v), expected(v, precision)) << v << " " << format;
    }
  }
}

TEST(DxfPrinterTest, DecimalPointStaysAPointInAnyLocale) {
  // A user's locale with a decimal comma must not reach the file.
  const char* comma_locales[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"};
  const std::string kept = std::setlocale(LC_NUMERIC, nullptr);
  int tried = 0;
  for (const char* name : comma_locales) {
    if (std::setlocale(LC_NUMERIC, name) == nullptr) continue;
    ++tried;
    EXPECT_EQ(FormatDxf("%0.3f|%f", 1.5, 2.25), "1.500|2.250000") << name;
  }
  std::setlocale(LC_NUMERIC, kept.c_str());
  if (tried == 0) GTEST_SKIP() << "no locale with a decimal comma is installed";
}

TEST(DxfPrinterTest, PrintsLineEndsAsCrLf) {
  ResetDxfWriterState();
  StartDxfOutput(nullptr);
  DxfPrint("0\nLINE\n8\n%s\n", "A\nB");
  EXPECT_EQ(QxDxfWriter.OutputBuffer, "0\r\nLINE\r\n8\r\nA\r\nB\r\n");
  ResetDxfWriterState();
}

// Formats are taken apart once and kept by where they lie: a format at the same place with
// another text (a string filled anew) must print its own text.
TEST(DxfPrinterTest, AFormatKeptTakenApartIsCheckedAgainstItsText) {
  ResetDxfWriterState();
  StartDxfOutput(nullptr);
  std::string format = "0\nA\n%d\n";
  DxfPrint(format, 1);
  DxfPrint(format, 2);
  format.replace(0, format.size(), "9\n%%%s\n");
  DxfPrint(format, "x");
  DxfPrint("%3d|%-3d|%c|%0.1f\n", 5, 6, 'q', 2.25);
  EXPECT_EQ(QxDxfWriter.OutputBuffer, "0\r\nA\r\n1\r\n0\r\nA\r\n2\r\n9\r\n%x\r\n  5|6  |q|2.2\r\n");
  ResetDxfWriterState();
}

// A run of prints as the writer makes them: more formats than the printer keeps taken
// apart, each built anew for its print (a temporary, so that the next one takes its place
// and its slot while the print may still be waiting), texts from a buffer written over
// right after each print, a long text now and then, and formats kept as literals.
struct PrintRun {
  int prints;
  int position_at;  // print before which DxfOutputPosition is taken (-1: never)
  int flush_at;     // print before which the output is flushed (-1: never)
};

struct PrintedOutput {
  std::string bytes;
  std::vector<int64_t> positions;
};

void PrintSequence(const PrintRun& run, PrintedOutput* got) {
  char text[96];
  const std::string long_text(50000, 'L');
  for (int i = 0; i < run.prints; ++i) {
    if (i == run.position_at) got->positions.push_back(DxfOutputPosition());
    if (i == run.flush_at) {
      EXPECT_TRUE(FlushDxfOutput());
    }
    std::snprintf(text, sizeof text, "T%d%s", i, i % 7 == 0 ? "\nsecond line" : "");
    switch (i % 4) {
      case 0:
      case 1:
        DxfPrint(std::string("0\nLINE\n5\n%lx\n8\n%s\n") + std::to_string(i % 700) +
                     "\n%0.3f\n70\n%6d\n",
                 static_cast<long>(1000 + i), text, i * 0.125, i);
        break;
      case 2:
        DxfPrint("1\n%s\n40\n%f\n", i % 1000 == 2 ? std::string_view(long_text) : text, -i / 3.0);
        break;
      default:
        DxfPrint("999\n%-5d|%s|%c\n", i % 100, std::string(text) + "#", 'A' + i % 26);
        break;
    }
    std::memset(text, 'X', sizeof text - 1);  // the caller's buffer, filled anew
    text[sizeof text - 1] = '\0';
  }
}

// The same prints queued for the output file (formatted behind, on a thread of their own)
// and printed at once into the buffer give the same bytes, and the same offsets meanwhile.
TEST(DxfPrinterTest, QueuedPrintsGiveTheBytesOfPrintsAtOnce) {
  plat::testing::TempFolder folder;
  const std::string path = folder / "out.dxf";
  struct Case {
    const char* name;
    PrintRun run;
  };
  const Case cases[] = {
      {"a few prints, formatted at the flush", {40, 10, -1}},
      {"many batches", {60000, -1, -1}},
      {"offset and flush in the middle", {60000, 12345, 40001}},
      {"flush, then more prints", {30000, -1, 2000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetDxfWriterState();
    StartDxfOutput(nullptr);
    PrintedOutput at_once;
    PrintSequence(c.run, &at_once);
    EXPECT_TRUE(FlushDxfOutput());
    at_once.bytes = QxDxfWriter.OutputBuffer;

    ResetDxfWriterState();
    ASSERT_TRUE(QxDxfWriter.Output.Open(path, "w+b"));
    StartDxfOutput(QxDxfWriter.Output.get());
    PrintedOutput queued;
    PrintSequence(c.run, &queued);
    EXPECT_TRUE(FlushDxfOutput());
    EXPECT_EQ(QxDxfWriter.Output.Commit(), 0);
    ResetDxfWriterState();
    queued.bytes = plat::testing::ReadFileOrEmpty(path);

    EXPECT_EQ(queued.positions, at_once.positions);
    ASSERT_EQ(queued.bytes.size(), at_once.bytes.size());
    EXPECT_TRUE(queued.bytes == at_once.bytes);
  }
}

// A write that fails while the prints are formatted behind is reported at the flush with
// the system's reason, for a stream of the caller's and for the output written behind.
TEST(DxfPrinterTest, AFailedWriteOfQueuedPrintsIsReported) {
  plat::testing::TempFolder folder;
  struct Case {
    const char* name;
    bool replacement_file;
  };
  const Case cases[] = {
      {"stream on a full device", false},
      {"output file written behind onto a full device", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetDxfWriterState();
    FILE* stream = nullptr;
    if (c.replacement_file) {
      ASSERT_TRUE(QxDxfWriter.Output.Open(folder / "out.dxf", "w+b"));
      const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
      ASSERT_GE(full, 0);
      ASSERT_GE(dup2(full, fileno(QxDxfWriter.Output.get())), 0);
      close(full);
      StartDxfOutput(QxDxfWriter.Output.get());
    } else {
      stream = std::fopen("/dev/full", "wb");
      ASSERT_NE(stream, nullptr);
      StartDxfOutput(stream);
    }
    PrintedOutput got;
    PrintSequence({40000, -1, -1}, &got);
    EXPECT_FALSE(FlushDxfOutput());
    EXPECT_TRUE(QxDxfWriter.OutputFailed);
    EXPECT_EQ(QxDxfWriter.OutputErrno, ENOSPC);
    ResetDxfWriterState();
    if (stream != nullptr) std::fclose(stream);
  }
}

// The process may end while prints are queued and formatted: it ends as asked, without
// the formatting thread making it abort.
TEST(DxfPrinterTest, TheProcessEndsDuringAWrite) {
  plat::testing::TempFolder folder;
  const std::string path = folder / "out.dxf";
  EXPECT_EXIT(
      {
        ResetDxfWriterState();
        if (!QxDxfWriter.Output.Open(path, "w+b")) std::_Exit(2);
        StartDxfOutput(QxDxfWriter.Output.get());
        PrintedOutput got;
        PrintSequence({20000, -1, -1}, &got);
        for (int i = 0; i < 20000; ++i) DxfPrint("10\n%0.12f\n", i * 0.5);
        std::exit(7);
      },
      ::testing::ExitedWithCode(7), "");
}

}  // namespace
