/*
 * Drives the paper size dialog without a screen and checks what it shows and what OK leaves in the
 * drawing. A test loads a drawing of one line, queues a script for dialog 165 with Expect and then
 * runs DoModal, during which the script works the controls and closes the dialog. The script must
 * therefore be queued before DoModal. After OK the checks look at the header, the moved line and
 * the redraw command; after Cancel the file and the header buffer must be as before.
 */
#include "settings/input/paper_size_dialog.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_dialogs.h"
#include "platform/text/cp932.h"
#include "store/temp_files.h"
#include "store/test_support.h"

namespace store_test {
namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;
using plat::headless::HeadlessDialogs;

// These repeat the control ids that the dialog's source keeps to itself, and must change along
// with them.
constexpr int kList = 1041;
constexpr int kEdit = 1042;
constexpr int kLandscape = 1404;
constexpr int kPortrait = 1405;

class PaperSizeDialogTest : public StoreTest {
 protected:
  // A drawing of one line from (100, 200) to (300, 400) at `scale`, on `paper` as stored in
  // its header, centred at (half_width, half_height).
  void LoadDrawing(const char* paper, int32_t portrait, double scale, double half_width,
                   double half_height) {
    Drawing d;
    d.scale = scale;
    d.entities = {Entity(kEntLine, 100, 200, 300, 400)};
    ASSERT_EQ(d.Assemble(), 0);
    QxDrawingHeader& h = QxRecordBuffers.header;
    // Clearing the field first removes the rest of a longer name and leaves the new one ended by
    // NULs. The header holds CP932, while the dialog works in UTF-8.
    std::memset(h.paper_name, 0, sizeof h.paper_name);
    std::string name = plat::text::Cp932Literal(paper);
    std::memcpy(h.paper_name, name.data(), name.size());
    h.portrait = portrait;
    h.half_width = half_width;
    h.half_height = half_height;
    // The header goes to the file too, because the move done by OK reads it from there back into
    // the buffer.
    HedRewrite();
    // Starts at 0 so that the 1 set by OK can be seen.
    QxDrawingMode.QxFitPending = 0;
  }
  // Runs after each test, so a problem noted by the headless dialogs fails the test even where no
  // other check would catch it.
  void TearDown() override { EXPECT_TRUE(dialogs_.problems().empty()); }

  HeadlessDialogs dialogs_;
};

TEST_F(PaperSizeDialogTest, OpensOnTheDrawingsPaper) {
  struct Case {
    const char* paper;
    int32_t portrait;
    int selection;
    int landscape_check;
  };
  // A3 is index 1 because the list runs from A4 upward, not in table order. " ∞ " is not in the
  // table: the edit still shows it, while the list falls back to index 2, A2.
  const Case cases[] = {
      {"A3", 0, 1, 1}, {"100ｍ", 1, 11, 0}, {" ∞ ", 0, 2, 1},
  };
  for (const Case& c : cases) {
    LoadDrawing(c.paper, c.portrait, 100, 0, 0);
    dialogs_.Expect(165, [&](DialogDriver& d) {
      ui::Dialog& dlg = d.dialog();
      EXPECT_EQ(dlg.WindowText(), "用紙サイズの設定");
      ASSERT_EQ(dlg.ItemCount(kList), 12);
      EXPECT_EQ(dlg.ItemString(kList, 0), "A4");
      EXPECT_EQ(dlg.ItemString(kList, 9), "10ｍ");
      EXPECT_EQ(dlg.ItemText(kEdit), c.paper);
      EXPECT_EQ(dlg.Selection(kList), c.selection);
      EXPECT_EQ(dlg.Check(kLandscape), c.landscape_check);
      EXPECT_EQ(dlg.Check(kPortrait), 1 - c.landscape_check);
      d.Escape();
    });
    EXPECT_EQ(CPaperSizeDlg().DoModal(), ui::kIdCancel);
  }
}

TEST_F(PaperSizeDialogTest, LandscapeA3AtScale100) {
  // The half sizes are those of A2 at this scale, 594 * 100 / 2 = 29700 and 420 * 100 / 2 = 21000,
  // so the drawing starts centred on its paper.
  LoadDrawing("A2", 0, 100, 29700, 21000);
  dialogs_.Expect(165, [](DialogDriver& d) {
    d.Select(kList, 1);
    EXPECT_EQ(d.dialog().ItemText(kEdit), "A3");
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(CPaperSizeDlg().DoModal(), ui::kIdOk);
  QxDrawingHeader h = HeaderOnDisk();
  EXPECT_STREQ(h.paper_name, "A3");
  EXPECT_EQ(h.paper_width, 420);
  EXPECT_EQ(h.paper_height, 297);
  EXPECT_EQ(h.portrait, 0);
  EXPECT_EQ(h.ext_min_x, 0);
  EXPECT_EQ(h.ext_min_y, 0);
  EXPECT_EQ(h.ext_max_x, 42000);
  EXPECT_EQ(h.ext_max_y, 29700);
  EXPECT_EQ(h.half_width, 21000);
  EXPECT_EQ(h.half_height, 14850);
  // The drawing keeps its place relative to the paper centre.
  EXPECT_EQ(h.place_dx, -8700);
  // New half sizes minus old ones: 21000 - 29700 = -8700 and 14850 - 21000 = -6150. The line must
  // move by the same amounts.
  EXPECT_EQ(h.place_dy, -6150);
  QxEntityRecord line = ReadBack<QxEntityRecord>(QxSection::kEnt, 0);
  EXPECT_EQ(line.x1, 100 - 8700);
  EXPECT_EQ(line.y1, 200 - 6150);
  EXPECT_EQ(line.x2, 300 - 8700);
  EXPECT_EQ(QxDrawingMode.QxFitPending, 1);
  EXPECT_EQ(dialogs_.commands(), (std::vector<int>{61447}));
}

// Turning the paper takes the neighbouring size; the metre papers stay when turned to
// landscape.
TEST_F(PaperSizeDialogTest, TurningThePaperTakesTheNeighbouringSize) {
  struct Case {
    const char* start;
    int32_t portrait;
    int click;
    const char* after;
  };
  // A smaller paper is one list index down, a larger one up. A4 at index 0 cannot go lower, and
  // 10ｍ at index 9 stays when turned to landscape but still goes down to 5A when turned to
  // portrait. In the last case the clicked side is already set, so nothing turns.
  const Case cases[] = {
      {"A3", 0, kPortrait, "A4"},    {"A4", 1, kLandscape, "A3"},
      {"A4", 0, kPortrait, "A4"},    {"10ｍ", 1, kLandscape, "10ｍ"},
      {"50ｍ", 1, kLandscape, "50ｍ"}, {"100ｍ", 1, kLandscape, "100ｍ"},
      {"10ｍ", 0, kPortrait, "5A"},  {"A3", 0, kLandscape, "A3"},
  };
  for (const Case& c : cases) {
    LoadDrawing(c.start, c.portrait, 1, 0, 0);
    dialogs_.Expect(165, [&](DialogDriver& d) {
      d.Click(c.click);
      EXPECT_EQ(d.dialog().ItemText(kEdit), c.after) << c.start;
      EXPECT_EQ(d.dialog().ItemString(kList, d.dialog().Selection(kList)), c.after);
      d.Escape();
    });
    CPaperSizeDlg().DoModal();
  }
  // There and back again.
  LoadDrawing("A3", 0, 1, 0, 0);
  // Index 1 goes to 0 and back to 1. From landscape A4 the same two clicks would end at A3, since
  // the first cannot go lower.
  dialogs_.Expect(165, [](DialogDriver& d) {
    d.Click(kPortrait);
    d.Click(kLandscape);
    EXPECT_EQ(d.dialog().ItemText(kEdit), "A3");
    d.Escape();
  });
  CPaperSizeDlg().DoModal();
}

// The paper sizes are those of the store's one paper table: portrait 4A is 2378 wide and
// 3364 high.
TEST_F(PaperSizeDialogTest, PortraitSwapsTheTableSize) {
  LoadDrawing("A3", 1, 1, 0, 0);
  dialogs_.Expect(165, [](DialogDriver& d) {
    // Index 7 is 4A. Picking from the list keeps the loaded portrait side, so OK swaps the table's
    // 3364 by 2378.
    d.Select(kList, 7);
    d.Click(ui::kIdOk);
  });
  ASSERT_EQ(CPaperSizeDlg().DoModal(), ui::kIdOk);
  QxDrawingHeader h = HeaderOnDisk();
  EXPECT_STREQ(h.paper_name, "4A");
  EXPECT_EQ(h.paper_width, 2378);
  EXPECT_EQ(h.paper_height, 3364);
  EXPECT_EQ(h.portrait, 1);
}

TEST_F(PaperSizeDialogTest, NameOutsideTheTableGivesA2WhateverTheOrientation) {
  LoadDrawing(" ∞ ", 1, 10, 0, 0);
  // The list shows A2 selected, but OK looks up the edit's text, which is still " ∞ ", and falls
  // back to A2 because that lookup fails.
  dialogs_.Expect(165, [](DialogDriver& d) { d.Click(ui::kIdOk); });
  ASSERT_EQ(CPaperSizeDlg().DoModal(), ui::kIdOk);
  QxDrawingHeader h = HeaderOnDisk();
  EXPECT_STREQ(h.paper_name, "A2");
  // The measures stay unswapped although the portrait flag is kept; at scale 10 they give the
  // extents 5940 and 4200.
  EXPECT_EQ(h.paper_width, 594);
  EXPECT_EQ(h.paper_height, 420);
  EXPECT_EQ(h.portrait, 1);
  EXPECT_EQ(h.ext_max_x, 5940);
  EXPECT_EQ(h.ext_max_y, 4200);
}

TEST_F(PaperSizeDialogTest, SamePaperRecentresOnlyWhenOffCentre) {
  struct Case {
    double half_width;
    double moved;
  };
  // A3 at scale 100 has its centre at 420 * 100 / 2 = 21000. A stored half width of 20000 is 1000
  // short, so the drawing moves by 1000; the half height 14850 already fits and gives no move.
  for (Case c : {Case{21000, 0}, Case{20000, 1000}}) {
    LoadDrawing("A3", 0, 100, c.half_width, 14850);
    dialogs_.Expect(165, [](DialogDriver& d) { d.Click(ui::kIdOk); });
    ASSERT_EQ(CPaperSizeDlg().DoModal(), ui::kIdOk);
    QxDrawingHeader h = HeaderOnDisk();
    EXPECT_EQ(h.place_dx, c.moved);
    EXPECT_EQ(h.place_dy, 0);
    EXPECT_EQ(h.half_width, 21000);
    EXPECT_EQ(ReadBack<QxEntityRecord>(QxSection::kEnt, 0).x1, 100 + c.moved);
    EXPECT_EQ(ReadBack<QxEntityRecord>(QxSection::kEnt, 0).y1, 200);
  }
}

TEST_F(PaperSizeDialogTest, CancelChangesNothing) {
  LoadDrawing("A3", 0, 100, 20000, 14850);
  // Choices stay in the dialog's own members until OK, so a selection and a turn followed by
  // Cancel must leave no trace here.
  const std::string before = CentralBytes();
  const QxDrawingHeader buffer = QxRecordBuffers.header;
  dialogs_.Expect(165, [](DialogDriver& d) {
    d.Select(kList, 5);
    d.Click(kPortrait);
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(CPaperSizeDlg().DoModal(), ui::kIdCancel);
  EXPECT_EQ(CentralBytes(), before);
  EXPECT_EQ(std::memcmp(&QxRecordBuffers.header, &buffer, sizeof buffer), 0);
  EXPECT_EQ(QxDrawingMode.QxFitPending, 0);
  EXPECT_TRUE(dialogs_.commands().empty());
}

}  // namespace
}  // namespace store_test
