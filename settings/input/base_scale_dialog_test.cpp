/*
 * Runs the base scale dialog without a screen and checks the paper and scale it leaves in the
 * header. Each test queues a script with Expect and then calls DoModal, during which the script
 * types and clicks. The fixture gives all tests the same start, an A2 drawing at 1:100 with group
 * scales from 10 to 160.
 */
#include "settings/input/base_scale_dialog.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/headless/headless_dialogs.h"
#include "platform/text/cp932.h"
#include "store/jw_read_options.h"
#include "store/paper.h"
#include "store/test_support.h"

namespace store_test {
namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;
using plat::headless::HeadlessDialogs;

constexpr int kFirstRadio = 1767;
constexpr int kBaseScaleEdit = 1799;

class BaseScaleDialogTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    ResetJwReadOptions();
    // Group g gets 10 * (g + 1), a different scale for each row, so a mixed-up row shows in the
    // text.
    for (int g = 0; g < kJwReadGroups; ++g) QxJwRead.JwwGroupScales[g] = 10.0 * (g + 1);
    std::strcpy(QxJwRead.JwwGroupNames[1], plat::text::Cp932Literal("平面図").c_str());
    SetPaperByCode(2);  // A2
    QxRecordBuffers.header.scale = 100;
  }
  void TearDown() override { EXPECT_TRUE(dialogs_.problems().empty()); }
  // The length is bounded by 16, so a name that fills its field without a closing zero is still
  // read correctly.
  std::string PaperName() const {
    const QxDrawingHeader& h = QxRecordBuffers.header;
    return plat::text::DisplayText(std::string_view(h.paper_name, strnlen(h.paper_name, 16)));
  }
  // Runs the dialog, types `base` as the base scale and presses OK.
  int Choose(const char* base) {
    // The script has to be queued before DoModal, which returns only once the dialog has ended.
    dialogs_.Expect(248, [base](DialogDriver& d) {
      d.Type(kBaseScaleEdit, base);
      d.Click(ui::kIdOk);
    });
    return CBaseScaleDlg().DoModal();
  }
  HeadlessDialogs dialogs_;
};

TEST_F(BaseScaleDialogTest, ListsTheGroupsAndTakesAGroupsScale) {
  dialogs_.Expect(248, [](DialogDriver& d) {
    ui::Dialog& dlg = d.dialog();
    EXPECT_EQ(dlg.WindowText(), "尺度の選択");
    // Group 0 has no name here, so the line ends with the blank that follows the scale.
    EXPECT_EQ(dlg.ItemText(kFirstRadio + 1), "S=1/10.00 ");
    EXPECT_EQ(dlg.ItemText(kFirstRadio + 3), "S=1/20.00 平面図");
    EXPECT_EQ(dlg.ItemText(kFirstRadio + 2 * 15 + 1), "S=1/160.00 ");
    EXPECT_EQ(dlg.ItemText(kBaseScaleEdit), "100");
    // No radio is marked at the start, although group 9 has the header's scale of 100.
    for (int r = 0; r < 16; ++r) EXPECT_EQ(dlg.Check(kFirstRadio + 2 * r), 0);
    d.Click(kFirstRadio + 2 * 4);  // group 4, scale 50
    EXPECT_EQ(dlg.ItemText(kBaseScaleEdit), "50");
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(CBaseScaleDlg().DoModal(), ui::kIdOk);
  // A2 (594 mm) at 1:100 read at 1:50 needs 1188 mm: A0.
  EXPECT_EQ(QxRecordBuffers.header.scale, 50);
  EXPECT_EQ(PaperName(), "A0");
  EXPECT_EQ(QxRecordBuffers.header.paper_width, 1189);
  EXPECT_EQ(QxRecordBuffers.header.paper_height, 841);
}

TEST_F(BaseScaleDialogTest, ThePaperHoldsTheDrawingAtTheBaseScale) {
  struct Case {
    const char* base;
    int split;
    const char* paper;
  };
  // Without a split the needed width is 594 * 100 / base: 297 at 200, 118800 at 0.5, and 59.4 at
  // 1000, where the smallest paper is taken.
  const Case cases[] = {
      {"50", 1, "5A"},       // 594 x 100 x 4 / 50 = 4752
      {"100", 0, "A2"},      // the same scale keeps the paper
      {"200", 0, "A4"},      // exactly 297
      {"0.5", 0, "100ｍ"},   // beyond every paper
      {"1000", 0, "A4"},
  };
  for (const Case& c : cases) {
    // The OK of the case before changed both paper and scale, and the needed width is worked out
    // from both, so each case sets them again.
    SetPaperByCode(2);
    QxRecordBuffers.header.scale = 100;
    QxJwRead.QxJwSplitByGroup = c.split;
    ASSERT_EQ(Choose(c.base), ui::kIdOk) << c.base;
    EXPECT_EQ(PaperName(), c.paper) << c.base;
    EXPECT_EQ(QxRecordBuffers.header.scale, std::stod(c.base));
  }
}

TEST_F(BaseScaleDialogTest, CancelAndScalesThatAreNoScaleChangeNothing) {
  dialogs_.Expect(248, [](DialogDriver& d) {
    // The click changes only the dialog's own base_scale_; the header is written in OnOK, which
    // Escape does not reach.
    d.Click(kFirstRadio);
    d.Escape();
  });
  EXPECT_EQ(CBaseScaleDlg().DoModal(), ui::kIdCancel);
  // A base scale of 0 or below is refused where it is typed; the dialog stays open.
  for (const char* bad : {"0", "-50", "x"}) {
    dialogs_.Expect(248, [bad](DialogDriver& d) {
      d.Type(kBaseScaleEdit, bad);
      d.Click(ui::kIdOk);
      EXPECT_TRUE(d.open());
      d.Escape();
    });
    EXPECT_EQ(CBaseScaleDlg().DoModal(), ui::kIdCancel);
  }
  EXPECT_EQ(QxRecordBuffers.header.scale, 100);
  EXPECT_EQ(PaperName(), "A2");
  // One message for each of the three refused entries, and none for the dialog that was just
  // cancelled.
  EXPECT_EQ(Shown().size(), 3u);
}

}  // namespace
}  // namespace store_test
