/*
 * Drives the palette dialog with queued gestures and checks its hit test, its painting and the
 * colour it hands back. Dialog cases go through the fixture's Run, which sets the global
 * QxPalette, queues the gestures, runs the dialog modally and reads the global again. Painted
 * output is compared as the text of a recording device, so pixel positions and colours stand
 * literally in the expectations. The palette state and the program settings are reset around each
 * test, because both influence what the dialog does.
 */
#include "settings/input/colour_palette_dialog.h"

#include <gtest/gtest.h>

#include "core/settings.h"
#include "platform/gdi/recording_device.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/testing/testing.h"

namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;
using plat::headless::HeadlessDialogs;

class ColourPaletteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramSettings();
    ResetPaletteState();
  }
  void TearDown() override {
    // A test also fails here when the headless dialogs have noted a problem, even if its own
    // expectations held.
    EXPECT_TRUE(dialogs_.problems().empty());
    ResetProgramSettings();
    ResetPaletteState();
  }
  // Runs the palette with `entry` and the gestures of `step`; returns PaletteColor after it.
  int Run(int entry, const HeadlessDialogs::Step& step) {
    // The entry colour has to be in place and the step queued before DoModal, which plays the
    // gestures and returns once the dialog has closed.
    QxPalette.PaletteColor = entry;
    dialogs_.Expect(220, step);
    CColorPaletteDlg dialog;
    dialog.DoModal();
    return QxPalette.PaletteColor;
  }
  HeadlessDialogs dialogs_;
};

// Columns stand 11 pixels apart from x = 10, so column c = (x - 10) / 11 holds colours 10c + 10 to
// 10c + 19: (21, 141) is column 1 and its top row gives 28. Even last digits lie in the upper
// block with 8 on top, odd ones in the lower block with 1 on top.
TEST_F(ColourPaletteTest, HitTestByPixel) {
  const struct {
    int x, y, colour;
  } cases[] = {
      {10, 127, 250}, {75, 138, 255},  {52, 130, 253},  {76, 127, 0},    // grey row
      {10, 130, 250}, // the grey row is tested first
      {80, 130, 70},  {20, 140, 10},   {21, 141, 28},   {10, 141, 18},   // band above 8: 10c+10
      {10, 185, 10},  {15, 195, 10},   {10, 174, 12},   {263, 141, 248}, // upper block
      {10, 200, 11},  {10, 244, 19},   {273, 254, 249},                  // lower block
      {10, 196, 0},   {30, 199, 0},    {274, 141, 0},   {9, 141, 0},
      {10, 255, 0},   {10, 126, 0},    {100, 128, 0},                    // nothing
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PaletteHitTest(c.x, c.y), c.colour) << c.x << "," << c.y;
  }
  // Every painted cell answers its own colour, at each of its corners.
  for (int colour = 10; colour <= 255; ++colour) {
    const plat::gdi::Rect r = PaletteCellRect(colour);
    ASSERT_EQ(r.right - r.left, 10) << colour;
    EXPECT_EQ(PaletteHitTest(r.left, r.top), colour) << colour;
    // Right and bottom edges are exclusive, so the last pixel of a cell lies one before each.
    EXPECT_EQ(PaletteHitTest(r.right - 1, r.bottom - 1), colour) << colour;
  }
}

TEST_F(ColourPaletteTest, PicksAndResults) {
  const struct {
    const char* name;
    int entry;
    HeadlessDialogs::Step step;
    int result;
  } cases[] = {
      {"a grid pick then OK", 7,
       [](DialogDriver& d) {
         d.LeftClickAt(21, 141);
         d.Click(ui::kIdOk);
       },
       28},
      {"Cancel after several picks gives the entry value", 12,
       [](DialogDriver& d) {
         d.LeftClickAt(21, 141);
         d.Click(kPaletteFirstRadio + 4);
         d.LeftClickAt(10, 200);
         d.Click(ui::kIdCancel);
       },
       12},
      {"Esc is Cancel", 40, [](DialogDriver& d) { d.Click(kPaletteFirstRadio); d.Escape(); }, 40},
      {"a click beside the grid picks nothing", 30,
       [](DialogDriver& d) {
         // y 198 falls between the two blocks and x 280 right of the last column, so the entry
         // colour 30 stays the pick.
         d.LeftClickAt(30, 198);
         d.LeftClickAt(280, 150);
         d.Click(ui::kIdOk);
       },
       30},
      {"a standard colour", 200, [](DialogDriver& d) { d.Click(kPaletteFirstRadio + 8); d.Click(ui::kIdOk); }, 9},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.entry, c.step), c.result) << c.name;
  }
}

TEST_F(ColourPaletteTest, EntryColourAndStandardButtons) {
  const int result = Run(12, [](DialogDriver& d) {
    ui::Dialog& dlg = d.dialog();
    EXPECT_EQ(dlg.ItemText(kPaletteColourEdit), "AutoCAD ColorNo = 12");
    // 12 is no standard colour, so no radio button may be set on entry.
    for (int k = 0; k < 9; ++k) EXPECT_EQ(dlg.Check(kPaletteFirstRadio + k), 0) << k;
    d.Click(kPaletteFirstRadio + 2);
    EXPECT_EQ(dlg.Check(kPaletteFirstRadio + 2), 1);
    plat::gdi::RecordingDevice device;
    d.Paint(kPaletteArea, device);
    EXPECT_NE(device.Text().find("TextOut 60 93 \"GREEN(3)\""), std::string::npos) << device.Text();
    // A grid pick of 9 or more clears the standard button.
    d.LeftClickAt(10, 141);
    EXPECT_EQ(dlg.Check(kPaletteFirstRadio + 2), 0);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(result, 18);

  Run(5, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().Check(kPaletteFirstRadio + 4), 1);
    d.Click(ui::kIdOk);
  });
  Run(0, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().ItemText(kPaletteColourEdit), "AutoCAD ColorNo = 0");
    // Without a pick the swatch stays unpainted, although the edit already shows the entry colour.
    plat::gdi::RecordingDevice device;
    d.Paint(kPaletteArea, device);
    EXPECT_EQ(device.Text().find("TextOut"), std::string::npos) << "no swatch before a pick";
    d.Click(ui::kIdOk);
  });
}

TEST_F(ColourPaletteTest, ColourTwoFiftyThreeBecomesEight) {
  // Empties the message record, so that the count of one below comes from this run alone.
  plat::testing::Ui().Reset();
  const int result = Run(20, [](DialogDriver& d) {
    // x = 45 is column (45 - 10) / 11 = 3 of the grey row, colour 253.
    d.LeftClickAt(10 + 11 * 3 + 2, 130);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(result, 8);
  ASSERT_EQ(plat::testing::Ui().shown().size(), 1u);
  EXPECT_EQ(plat::testing::Ui().shown()[0].text, "253は指定できません。\n8をセットします。");
}

TEST_F(ColourPaletteTest, NineColourModeHasNoGrid) {
  QxPalette.PaletteNineColorsOnly = 1;
  const int result = Run(3, [](DialogDriver& d) {
    plat::gdi::RecordingDevice device;
    d.Paint(kPaletteArea, device);
    // The swatch area and the grid background, nothing else.
    EXPECT_EQ(device.Text(), "FillRect 10 94 274 118 F0F0F0\nFillRect 8 125 275 285 F0F0F0\n");
    // In the full palette these points mean 18 and 253. Here they must neither clear the button of
    // colour 3 nor bring up the message about 253.
    d.LeftClickAt(10, 141);
    d.LeftClickAt(52, 130);
    EXPECT_EQ(d.dialog().Check(kPaletteFirstRadio + 2), 1);
    d.Click(kPaletteFirstRadio + 5);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(result, 6);
  EXPECT_TRUE(plat::testing::Ui().shown().empty());
}

TEST_F(ColourPaletteTest, SwatchOfColourSevenFollowsTheBackground) {
  const struct {
    int ksco;
    const char* fill;
    const char* text;
  } cases[] = {{0, "FillRect 10 94 274 118 FFFFFF", "SetTextColor 000000"},
               {1, "FillRect 10 94 274 118 000000", "SetTextColor FFFFFF"},
               {2, "FillRect 10 94 274 118 000000", "SetTextColor FFFFFF"}};
  for (const auto& c : cases) {
    ProgramSettings.sKSCO = c.ksco;
    Run(1, [&](DialogDriver& d) {
      // A pick has to come first, since the swatch is not painted on entry; index 6 picks colour
      // 7.
      d.Click(kPaletteFirstRadio + 6);
      plat::gdi::RecordingDevice device;
      d.Paint(kPaletteArea, device);
      const std::string text = device.Text();
      EXPECT_NE(text.find(c.fill), std::string::npos) << c.ksco << "\n" << text;
      EXPECT_NE(text.find(c.text), std::string::npos) << c.ksco << "\n" << text;
      EXPECT_NE(text.find("TextOut 60 96 \"BLACK or WHITE(7)\""), std::string::npos) << text;
      d.Click(ui::kIdOk);
    });
  }
}

}  // namespace
