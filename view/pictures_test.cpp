// Pictures through the walk on the recording device: a decoder of our own reads a picture
// file whose bytes are "WIDTHxHEIGHT" (SizeDecoder), so the fit and the failures are exact.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "view/unit_window_test_support.h"
#include "view/view_test_support.h"

namespace view_test {
namespace {

class PictureTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    plat::gdi::SetPictureDecoder(&decoder_);
    ProgramSettings.sKSWA = 0;  // no paper frame
    std::strcpy(ProgramSettings.sNWJF, plat::text::Cp932Literal("ＭＳ ゴシック").c_str());
    d_.layers = {Layer("0")};
  }
  void TearDown() override {
    plat::gdi::SetPictureDecoder(nullptr);
    ViewTest::TearDown();
  }

  // A picture record of `type` naming `path`: box (100, 100) 100 x 100, text height 5.
  QxEntityRecord Picture(int32_t type, const std::string& path) {
    QxEntityRecord e = Entity(type, 100, 100, 0, 5);
    e.x3 = 100;
    e.y3 = 100;
    e.text_offset = static_cast<int32_t>(d_.pool.size());
    e.text_len = static_cast<int16_t>(path.size());
    d_.pool += path;
    d_.text_count = 1;
    e.layer = 1;
    e.colour = 7;
    e.linetype = 1;
    return e;
  }

  // Walks on a 400 x 300 window showing world x as pixels and y' = 300 - y.
  void Walk() {
    ASSERT_EQ(d_.Write(), 0);
    Attach();
    WalkOnUnitWindow(view_, device_);
  }

  SizeDecoder decoder_;
  WalkDrawing d_;
  plat::testing::TempFolder pictures_;
};

TEST_F(PictureTest, PicturesFitTheirBoxAndKeepTheirSizeInTheRecord) {
  ASSERT_TRUE(plat::testing::WriteFile(pictures_ / "wide.jpg", "400x300"));
  ASSERT_TRUE(plat::testing::WriteFile(pictures_ / "tall.jpg", "300x400"));
  // "表.jpg": the trail byte of 表 is a backslash, not a folder.
  ASSERT_TRUE(plat::testing::WriteFile(pictures_ / "\xE8\xA1\xA8.jpg", "200x100"));
  std::strcpy(ProgramSettings.sNRWW, pictures_.path().c_str());
  struct Case {
    const char* what;
    int32_t type;
    std::string path;
    const char* drawn;
    double width, height;
  };
  const Case cases[] = {
      {"400 x 300 in a 100 x 100 box: 75 high, 12 down", kEntJpeg, pictures_ / "wide.jpg",
       "DrawImage 100 112 200 187 400 300", 400, 300},
      {"300 x 400: 75 wide, 12 right", kEntImage, pictures_ / "tall.jpg",
       "DrawImage 112 100 187 200 300 400", 300, 400},
      {"a bare name is looked for in the JWW reading folder", kEntJpeg, "\x95\x5C.jpg",
       "DrawImage 100 125 200 175 200 100", 200, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    d_.pool.clear();
    d_.entities = {Picture(c.type, c.path)};
    Walk();
    EXPECT_EQ(Calls("DrawImage"), std::vector<std::string>{c.drawn}) << device_.Text();
    EXPECT_TRUE(Calls("TextOut").empty());
    const QxEntityRecord stored = store_test::ReadBack<QxEntityRecord>(QxSection::kEnt, 0);
    EXPECT_EQ(stored.x4, c.width);
    EXPECT_EQ(stored.y4, c.height);
    EXPECT_EQ(stored.x1, 100);
  }
}

TEST_F(PictureTest, APictureThatCannotBeReadShowsItsPathAndACrossedFrame) {
  const std::string broken = pictures_ / "broken.jpg";
  ASSERT_TRUE(plat::testing::WriteFile(broken, "not a picture"));
  d_.entities = {Picture(kEntJpeg, broken)};
  Walk();
  EXPECT_TRUE(Calls("DrawImage").empty());
  // h = 2 x 5: the path at (110, 137.5) 10 high, the notice 15 higher.
  EXPECT_EQ(Calls("TextOut"),
            (std::vector<std::string>{"TextOut 110 153 \"" + broken + "\"",
                                      "TextOut 110 138 \"ファイルが見つかりません。\""}))
      << device_.Text();
  // The frame, then its diagonals with a dotted pen.
  EXPECT_EQ(Calls("LineTo"),
            (std::vector<std::string>{"LineTo 200 200", "LineTo 200 100", "LineTo 100 100",
                                      "LineTo 100 200", "LineTo 200 100", "LineTo 100 100"}));
  EXPECT_EQ(Calls("SetPen dot").size(), 1u) << device_.Text();
  // The record in the file is as it was: the replacement passed through the buffer only.
  const QxEntityRecord stored = store_test::ReadBack<QxEntityRecord>(QxSection::kEnt, 0);
  EXPECT_EQ(stored.type, kEntJpeg);
  EXPECT_EQ(stored.x1, 100);
  EXPECT_EQ(stored.y2, 5);
  EXPECT_EQ(stored.linetype, 1);
  EXPECT_EQ(stored.x4, 0);
}

TEST_F(PictureTest, MissingOrDistantPicturesAreLeftOut) {
  ASSERT_TRUE(plat::testing::WriteFile(pictures_ / "wide.jpg", "400x300"));
  QxEntityRecord far_away = Picture(kEntJpeg, pictures_ / "wide.jpg");
  far_away.x1 = 1000;  // right of the window
  d_.entities = {Picture(kEntJpeg, pictures_ / "missing.jpg"), far_away};
  Walk();
  EXPECT_TRUE(Calls("DrawImage").empty()) << device_.Text();
  EXPECT_TRUE(Calls("TextOut").empty()) << device_.Text();
  EXPECT_TRUE(Calls("LineTo").empty()) << device_.Text();
}

TEST_F(PictureTest, PdfPlacesJpegsAndLabelsOtherPictures) {
  ASSERT_TRUE(plat::testing::WriteFile(pictures_ / "wide.jpg", "400x300"));
  d_.entities = {Picture(kEntJpeg, pictures_ / "wide.jpg"),
                 Picture(kEntImage, "C:\\pics\\plan.bmp")};
  ASSERT_EQ(d_.Write(), 0);
  RecordingOutputs out;
  QxWalkOutputs.pdf = &out;
  QxCulling.QxOutputMode = kOutputModePdf;
  {
    CQxView writer;
    writer.RedrawAll(0);
  }
  QxCulling.QxOutputMode = kOutputModeScreen;
  ResetWalkOutputs();
  ASSERT_GE(out.calls.size(), 2u);
  EXPECT_EQ(out.calls[0], "PdfPlaceImage");
  EXPECT_EQ(QxPictureDraw.record_path, pictures_ / "wide.jpg");
  // Another picture is named by its file name and framed.
  EXPECT_EQ(out.calls[1], "PdfText 0 FFFFFF 5 0 100,95 plan.bmp") << out.calls[1];
  EXPECT_EQ(out.calls.size(), 6u);
}

}  // namespace
}  // namespace view_test
