/*
 * Round-trip tests: Sample() draws through an EmfDevice and closes it to bytes, PlayEmf replays
 * them on a RecordingDevice, and the recorded text is searched for the original calls. The second
 * test damages the same bytes, by cutting them short or by raising a point count, and expects
 * playback to fail.
 */
#include "platform/gdi/emf_player.h"

#include <gtest/gtest.h>

#include "platform/gdi/emf_device.h"
#include "platform/gdi/recording_device.h"

namespace plat::gdi {
namespace {

std::vector<uint8_t> Sample() {
  EmfDevice d(kMetafileReference, Rect{0, 0, 5000, 4000});
  d.SetPen({PenStyle::kDash, 1, Rgb(0, 128, 0)});
  d.MoveTo(1, 2);
  d.LineTo(30, 40);
  d.Arc({10, 10, 50, 50}, {50, 30}, {30, 10});
  const Point points[] = {{0, 0}, {70000, 5}, {3, 9}};  // 32-bit points
  d.Polyline(points);
  d.FillPolygon(std::vector<Point>{{1, 1}, {9, 1}, {5, 5}}, Rgb(1, 2, 3));
  d.SetFont({"IPAGothic", 20, 10, 900, 900, 400, false, 1});
  d.SetTextColor(Rgb(255, 0, 0));
  d.TextOut(5, 6, "AB");
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_TRUE(d.Close(&out, &error)) << error;
  return out;
}

TEST(EmfPlayerTest, PlaysTheWritersRecordsBack) {
  RecordingDevice r;
  std::string error;
  ASSERT_TRUE(PlayEmf(Sample(), r, &error)) << error;
  const std::string text = r.Text();
  // Each piece is looked for on its own, so extra state calls from the writer don't matter.
  // Colours print as one hex number with red lowest: Rgb(1, 2, 3) gives 030201.
  for (const char* call : {"SetPen dash 1 008000\n", "MoveTo 1 2\nLineTo 30 40\n",
                           "Arc 10 10 50 50 50 30 30 10\n", "Polyline 0 0 70000 5 3 9\n",
                           "SetBrush solid 030201\nPolygon 1 1 9 1 5 5\n", "SetFont \"IPAGothic\" 20 10 900 900 400 0 1\n",
                           "SetTextColor 0000FF\n", "TextOut 5 6 \"AB\"\n"}) {
    EXPECT_NE(text.find(call), std::string::npos) << call << "\n" << text;
  }
  EmfSummary summary;
  ASSERT_TRUE(ReadEmfSummary(Sample(), &summary, &error));
  EXPECT_EQ(summary.frame, (Rect{0, 0, 5000, 4000}));
  EXPECT_EQ(summary.device, (Size{1024, 768}));
}

// A damaged metafile is refused at the damaged record without reading past its end.
TEST(EmfPlayerTest, RefusesDamagedMetafiles) {
  const std::vector<uint8_t> good = Sample();
  // 0 and 50 stop inside the header and 120 soon after its 108 bytes. Minus 1 cuts the 20-byte end
  // record; minus 30 removes it and 10 bytes before it.
  for (size_t cut : {size_t{0}, size_t{50}, size_t{120}, good.size() - 30, good.size() - 1}) {
    std::vector<uint8_t> bad(good.begin(), good.begin() + static_cast<long>(cut));
    RecordingDevice r;
    std::string error;
    EXPECT_FALSE(PlayEmf(bad, r, &error)) << cut;
    EXPECT_FALSE(error.empty()) << cut;
  }
  std::vector<uint8_t> huge_count = good;
  // The first record after the header whose count would reach past the file.
  for (size_t at = 108; at + 8 < huge_count.size();) {
    const uint32_t type = huge_count[at] | huge_count[at + 1] << 8;
    const uint32_t size = huge_count[at + 4] | huge_count[at + 5] << 8;
    if (type == 4 || type == 87) {  // a polyline: its point count
      // The low three bytes make the count at least 0xFFFFFF, or 16777215 points, far more than
      // the record holds.
      huge_count[at + 24] = 0xFF;
      huge_count[at + 25] = 0xFF;
      huge_count[at + 26] = 0xFF;
      break;
    }
    at += size;
  }
  RecordingDevice r;
  std::string error;
  EXPECT_FALSE(PlayEmf(huge_count, r, &error));
}

}  // namespace
}  // namespace plat::gdi
