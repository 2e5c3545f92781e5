// The picture insertion: the shrink to the view, the picture read through the installed
// decoder, the message naming a file that cannot be read, and Cancel.
#include "app/commands/picture_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/commands/command_test_support.h"
#include "platform/gdi/picture_file.h"

namespace {

namespace ui = plat::ui;

TEST(FitPictureToView, ShrinksToTheViewAndThenToItsHeight) {
  struct Case {
    double w, h;
    bool shrunk;
    double fit_w, fit_h;
  };
  // A view of 400 x 100 pixels.
  const Case cases[] = {
      {300, 80, false, 300, 80},       // smaller: its own size
      {400, 100, false, 400, 100},     // exactly the view
      {800, 100, true, 400, 50},       // twice as wide, as high: to the width
      {800, 300, true, 800.0 / 3, 100},  // to the width, then to the height once more
      {200, 400, true, 50, 100},       // too high: to the height
  };
  for (const Case& c : cases) {
    double w = c.w, h = c.h;
    EXPECT_EQ(FitPictureToView(400, 100, &w, &h), c.shrunk) << c.w << "x" << c.h;
    EXPECT_NEAR(w, c.fit_w, 1e-9);
    EXPECT_NEAR(h, c.fit_h, 1e-9);
  }
}

// Reads "PIC <width> <height>" files as pictures of that size.
class SizeOnlyDecoder : public plat::gdi::PictureDecoder {
 public:
  bool Decode(std::span<const uint8_t> bytes, plat::gdi::Image* image) override {
    const std::string text(bytes.begin(), bytes.end());
    int w = 0, h = 0;
    if (std::sscanf(text.c_str(), "PIC %d %d", &w, &h) != 2 || w <= 0 || h <= 0) return false;
    image->width = w;
    image->height = h;
    image->rgba.assign(size_t(w) * size_t(h) * 4, 0xFF);
    return true;
  }
};

class PictureCommandTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    ResetPictureDrawState();
    plat::gdi::SetPictureDecoder(&decoder_);
  }
  void TearDown() override {
    plat::gdi::SetPictureDecoder(nullptr);
    EXPECT_TRUE(dialogs_.problems().empty());
    CommandTest::TearDown();
  }
  SizeOnlyDecoder decoder_;
};

TEST_F(PictureCommandTest, PlacesAReadablePictureAndNamesOneThatIsNot) {
  OpenCommandDrawing();
  // Cancel: nothing changes.
  dialogs_.AnswerFileDialog({});
  frame_->Command(32935);
  EXPECT_EQ(QxPictureDraw.PictureState, 0);
  ASSERT_EQ(dialogs_.file_requests().size(), 2u);
  EXPECT_EQ(dialogs_.file_requests()[1].filter,
            "画像ファイル*.JPG;*.GIF;*.BMP;*.EMF;|*.JPG;*.GIF;*.BMP;*.EMF;||");
  EXPECT_EQ(dialogs_.file_requests()[1].title, "画像ファイルを指定します");

  const std::string bad = input_ / "bad.jpg";
  ASSERT_TRUE(plat::testing::WriteFile(bad, "not a picture"));
  dialogs_.AnswerFileDialog({bad});
  frame_->Command(32935);
  EXPECT_TRUE(WasShown(bad + "\nを読み込みできません"));
  EXPECT_EQ(QxPictureDraw.PictureState, 0);
  EXPECT_TRUE(QxPictureDraw.placed_path.empty());

  // A picture smaller than the view keeps its size, without a message.
  plat::testing::Ui().Reset();
  const std::string good = input_ / "good.bmp";
  ASSERT_TRUE(plat::testing::WriteFile(good, "PIC 40 30"));
  dialogs_.AnswerFileDialog({good});
  frame_->Command(32935);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(QxPictureDraw.PictureState, 4);
  EXPECT_EQ(QxPictureDraw.placed_path, good);
  EXPECT_EQ(QxPictureDraw.PictureRect.width, 40);
  EXPECT_EQ(QxPictureDraw.PictureRect.height, 30);
  EXPECT_DOUBLE_EQ(QxViewInput.PictureAspect, 0.75);

  // One larger than the view is shrunk, with the sizes before and after.
  frame_->Resize(400, 300);
  const std::string big = input_ / "big.bmp";
  ASSERT_TRUE(plat::testing::WriteFile(big, "PIC 800 300"));
  dialogs_.AnswerFileDialog({big});
  frame_->Command(32935);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0],
            "画像データサイズが大きいため縮小表示します。\n本来の大きさ800×300\n表示の大きさ400×150\n");
  EXPECT_EQ(QxPictureDraw.PictureRect.width, 400);
}

}  // namespace
