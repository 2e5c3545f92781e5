/*
 * Checks that OK sets the three ByLayer fields in every layer of the central file and of the
 * thumbnail copy, and that Cancel or a missing file changes nothing. The fixture makes one
 * thumbnail layer differ from its central twin, so records copied from one file to the other would
 * show up.
 */
#include "settings/input/bylayer_all_dialog.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/headless/headless_dialogs.h"
#include "settings/input/layer_test_support.h"

namespace store_test {
namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;
using plat::headless::HeadlessDialogs;

class ByLayerAllDialogTest : public LayerFileTest {
 protected:
  void SetUp() override {
    LayerFileTest::SetUp();
    LoadLayers({"A", "B", "C"});
    // The thumbnail copy's layer 1 differs from the central file's.
    QxLayerRecord l = LayerOf(1, true);
    l.flags = 1;
    l.colour = 30;
    PutLayer(1, l, true);
  }
  void TearDown() override { EXPECT_TRUE(dialogs_.problems().empty()); }
  HeadlessDialogs dialogs_;
};

TEST_F(ByLayerAllDialogTest, OkSetsTheChoicesOfEveryLayerInBothFiles) {
  struct Case {
    std::vector<int> clicks;
    int16_t colour, linetype;
    int32_t text;
  };
  // The first row clicks nothing and so proves the starting choices 2, 2 and 0. In the second,
  // 1467 is colour choice 0, 1472 is line type choice 1 and 1470 ticks the text colour exclusion.
  const Case cases[] = {
      {{}, 2, 2, 0},
      {{1467, 1472, 1470}, 0, 1, 1},
      {{1468, 1471}, 1, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<QxLayerRecord> before;
    // Central and thumbnail records alternate: layer 2 of the thumbnail copy is at index 2 * 2 + 1
    // = 5.
    for (int i = 0; i < 3; ++i) before.push_back(LayerOf(i)), before.push_back(LayerOf(i, true));
    dialogs_.Expect(223, [&](DialogDriver& d) {
      // Checked for every row, as the dialog must open with its own defaults even after the
      // previous row has stored other values.
      EXPECT_EQ(d.dialog().Check(1469), 1);
      EXPECT_EQ(d.dialog().Check(1473), 1);
      EXPECT_EQ(d.dialog().Check(1470), 0);
      EXPECT_FALSE(d.dialog().IsItemVisible(1474));
      for (int id : c.clicks) d.Click(id);
      d.Click(ui::kIdOk);
    });
    EXPECT_EQ(CByLayerAllDlg().DoModal(), ui::kIdOk);
    for (int i = 0; i < 3; ++i) {
      for (bool sum : {false, true}) {
        QxLayerRecord r = LayerOf(i, sum);
        EXPECT_EQ(r.bylayer_colour, c.colour);
        EXPECT_EQ(r.bylayer_linetype, c.linetype);
        EXPECT_EQ(r.bylayer_text_colour, c.text);
        QxLayerRecord expected = before[size_t(i * 2 + (sum ? 1 : 0))];
        expected.bylayer_colour = c.colour;
        expected.bylayer_linetype = c.linetype;
        expected.bylayer_text_colour = c.text;
        // Comparing the bytes with the old record plus the three new fields catches a change to
        // anything else in it.
        EXPECT_EQ(Bytes(r), Bytes(expected)) << i << sum;
      }
    }
  }
  EXPECT_EQ(LayerOf(1, true).colour, 30);
  EXPECT_EQ(LayerOf(1).colour, 2);
}

TEST_F(ByLayerAllDialogTest, CancelAndMissingFilesChangeNothing) {
  const std::string central = CentralBytes();
  dialogs_.Expect(223, [](DialogDriver& d) {
    d.Click(1467);
    d.Escape();
  });
  EXPECT_EQ(CByLayerAllDlg().DoModal(), ui::kIdCancel);
  EXPECT_EQ(CentralBytes(), central);

  // Only the thumbnail copy is missing; the central file could be opened but must still not be
  // written.
  std::remove(SumPath().c_str());
  dialogs_.Expect(223, [](DialogDriver& d) {
    d.Click(ui::kIdOk);
    EXPECT_TRUE(d.open());  // the failure keeps it open
    d.Escape();
  });
  EXPECT_EQ(CByLayerAllDlg().DoModal(), ui::kIdCancel);
  EXPECT_EQ(CentralBytes(), central);
  EXPECT_EQ(plat::testing::Ui().shown().back().text, SumPath() + " をオープンできない(LAY_fp2)");
}

}  // namespace
}  // namespace store_test
