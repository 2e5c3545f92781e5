/*
 * Runs ParseTextControlCodes on texts with tracking, width and script codes and checks both of its
 * results: the text changed in place and the kind and width factor in the shared entity buffer. A
 * second test feeds it oversized input.
 */
#include "dxf/mtext_codes.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/cp932.h"
#include "store/record_buffers.h"

namespace {

TEST(ParseTextControlCodes, TrackingWidthAndScripts) {
  const std::string dot = plat::text::Cp932Literal("・");
  struct Case {
    const char* name;
    std::string in, out;
    int16_t kind;
    double width;
  };
  // Dots stand for (tracking - 1) x length, rounded, in quarters of a full dot. "\T1.5;ABCD" gives
  // 2, so one half dot; "\t3;ABCD" gives 8, so two full dots.
  const Case cases[] = {
      {"tracking with a half dot", "\\T1.5;ABCD", "ABCD\xA5", 20, 1},
      {"tracking of 1", "\\T1;ABC", "ABC", 20, 1},
      {"no codes", "ABC", "ABC", 0, 1},
      {"superscript", "x{\\H0.5x;\\A2;2}", "x^u2", 10, 1},
      {"subscript", "x{\\H0.5x;\\A0;2}", "x^d2", 10, 1},
      {"other script code", "x{\\H0.5x;\\A1;2}", "x2", 10, 1},
      {"width", "\\W0.7;AB", "AB", 0, 0.7},
      {"two full dots", "\\t3;ABCD", "ABCD" + dot + dot, 20, 1},
      {"tracking and width", "\\T2;\\W0.5;ABCDE", "ABCDE" + dot + "\xA5", 20, 0.5},
      {"code without its end", "\\T1.5ABC", "\\T1.5ABC", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetRecordBuffers();
    // Starting from 1 shows whether a text without a \W code leaves the factor alone.
    QxRecordBuffers.entity.width_factor = 1;
    std::string buffer = c.in;
    // The dots are appended in place, so the buffer needs room beyond the text.
    buffer.resize(512, '\0');
    EXPECT_EQ(ParseTextControlCodes(buffer.data(), buffer.size()), 0);
    EXPECT_EQ(std::string(buffer.c_str()), c.out);
    EXPECT_EQ(QxRecordBuffers.entity.text_kind, c.kind);
    EXPECT_EQ(QxRecordBuffers.entity.width_factor, c.width);
  }
}

TEST(ParseTextControlCodes, StaysInsideItsBuffer) {
  ResetRecordBuffers();
  // A long text is cut to 255 bytes; a huge tracking fills no more than the buffer.
  std::string buffer = "\\T1e9;" + std::string(400, 'A');
  const size_t size = buffer.size() + 1;
  buffer.resize(size, '\0');
  ParseTextControlCodes(buffer.data(), size);
  // The size is 407: after the cut at 255 the dots fill up to 406 bytes, leaving one for the
  // terminator.
  EXPECT_LT(std::string(buffer.c_str()).size(), size);
  EXPECT_EQ(std::string(buffer.c_str()).substr(0, 255), std::string(255, 'A'));
  // A number longer than its 36-byte buffer.
  std::string long_number = "\\W" + std::string(100, '1') + ";AB";
  long_number.resize(512, '\0');
  ParseTextControlCodes(long_number.data(), long_number.size());
  EXPECT_EQ(std::string(long_number.c_str()), "AB");
}

}  // namespace
