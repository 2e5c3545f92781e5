/*
 * Checks path resolution and box fitting on plain values, without opening a picture file. Tables
 * of cases cover the results, and the refused fits follow on their own.
 */
#include "view/picture_layout.h"

#include <gtest/gtest.h>

namespace {

// The folder goes to ResolvePicturePath only, so the expected name in a row depends on the path
// alone.
TEST(PicturePath, BareNamesAreLookedForInTheReadingFolder) {
  const struct {
    const char* path;
    const char* folder;
    const char* resolved;
    const char* name;
  } cases[] = {
      {"pic.jpg", "/data/jww", "/data/jww/pic.jpg", "pic.jpg"},
      {"pic.jpg", "/data/jww/", "/data/jww/pic.jpg", "pic.jpg"},  // no second '/'
      {"/photos/pic.jpg", "/data/jww", "/photos/pic.jpg", "pic.jpg"},
      {"sub\\pic.jpg", "/data", "sub/pic.jpg", "pic.jpg"},  // a folder of the home platform
      // "表.jpg" and "ソ.jpg": the trail byte of each is a backslash, not a folder.
      {"\x95\x5C.jpg", "/data", "/data/\x95\x5C.jpg", "\x95\x5C.jpg"},
      {"a\\\x83\x5C.jpg", "/data", "a/\x83\x5C.jpg", "\x83\x5C.jpg"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResolvePicturePath(c.path, c.folder), c.resolved) << c.path;
    EXPECT_EQ(DrawingFileName(c.path), c.name) << c.path;
  }
}

// For 300 x 400 in 100 x 100, k is 1 / 0.75 = 1.33, so the width is cut to 75 and left moves by 25
// / 2 = 12. Equal ratios give k = 1, which takes the width branch and changes nothing.
TEST(PictureFit, KeepsTheAspectRatioAndCentres) {
  const struct {
    const char* what;
    PixelBox box;
    int32_t cx, cy;
    PixelBox drawn;
  } cases[] = {
      {"400 x 300 in 100 x 100: height 75, top down 12",
       {10, 20, 100, 100},
       400,
       300,
       {10, 32, 100, 75}},
      {"300 x 400 in 100 x 100: width 75, left right 12",
       {10, 20, 100, 100},
       300,
       400,
       {22, 20, 75, 100}},
      {"same ratio: the whole box", {0, 0, 80, 40}, 200, 100, {0, 0, 80, 40}},
      {"box height 0: the picture's height at the box width, above the top edge",
       {10, 200, 100, 0},
       400,
       300,
       {10, 125, 100, 75}},
  };
  for (const auto& c : cases) {
    PixelBox d;
    // A refused fit leaves the output unwritten, so the test stops here before comparing it.
    ASSERT_TRUE(FitPictureBox(c.box, c.cx, c.cy, &d)) << c.what;
    EXPECT_EQ(d.left, c.drawn.left) << c.what;
    EXPECT_EQ(d.top, c.drawn.top) << c.what;
    EXPECT_EQ(d.width, c.drawn.width) << c.what;
    EXPECT_EQ(d.height, c.drawn.height) << c.what;
  }
  PixelBox d;
  EXPECT_FALSE(FitPictureBox({0, 0, 0, 0}, 400, 300, &d));             // an empty box
  EXPECT_FALSE(FitPictureBox({0, 0, 10, 10}, 0, 300, &d));             // no picture
  // The height would be 2000000000 x 67108864, about 1.3e17, far above INT32_MAX.
  EXPECT_FALSE(FitPictureBox({0, 0, 2000000000, 0}, 1, 1 << 26, &d));  // beyond the device
}

}  // namespace
