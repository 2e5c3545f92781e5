/*
 * Plays scripted clicks and typing through the DXF read settings dialog and checks which values
 * reach ProgramSettings. A script is queued with Expect before DoModal runs it, and the teardown
 * fails on any problem the driver recorded.
 */
#include "settings/input/dxf_read_settings_dialog.h"

#include <gtest/gtest.h>

#include "core/settings.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/testing/testing.h"

namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;
using plat::headless::HeadlessDialogs;

constexpr int kEdit = 1182;
constexpr int kCheck = 1020;

class DxfReadSetDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramSettings();
    plat::testing::Ui().Reset();
  }
  void TearDown() override { EXPECT_TRUE(dialogs_.problems().empty()); }
  HeadlessDialogs dialogs_;
};

TEST_F(DxfReadSetDialogTest, PercentRangeOnOk) {
  struct Case {
    const char* typed;
    bool accepted;
  };
  // 25 and 500 are the inclusive ends, with one value just outside each, and "x" stands for text
  // that is no number.
  const Case cases[] = {{"24", false}, {"25", true}, {"500", true}, {"501", false}, {"x", false}};
  for (const Case& c : cases) {
    ResetProgramSettings();
    plat::testing::Ui().Reset();
    dialogs_.Expect(179, [&](DialogDriver& d) {
      EXPECT_EQ(d.dialog().ItemText(kEdit), "128");
      d.Type(kEdit, c.typed);
      d.Click(kCheck);
      d.Click(ui::kIdOk);
      EXPECT_EQ(d.open(), !c.accepted) << c.typed;
      // A refused OK leaves the dialog open, so the script has to close it; DoModal then returns
      // Cancel.
      if (d.open()) d.Escape();
    });
    const int result = CDxfReadSetDlg().DoModal();
    EXPECT_EQ(result, c.accepted ? ui::kIdOk : ui::kIdCancel) << c.typed;
    EXPECT_EQ(ProgramSettings.s6STB, c.accepted ? std::stoi(c.typed) : 128) << c.typed;
    EXPECT_EQ(ProgramSettings.s6RHD, c.accepted ? 1 : 0) << c.typed;
    // A refused value shows exactly one message, an accepted one none.
    EXPECT_EQ(plat::testing::Ui().shown().size(), c.accepted ? 0u : 1u) << c.typed;
  }
}

TEST_F(DxfReadSetDialogTest, RecommendedValueIsStoredOnlyByOk) {
  ProgramSettings.s6STB = 100;
  dialogs_.Expect(179, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().ItemText(kEdit), "100");
    d.Click(1119);
    EXPECT_EQ(d.dialog().ItemText(kEdit), "128");
    // The button fills only the edit field; the stored value must still be the old one until OK.
    EXPECT_EQ(ProgramSettings.s6STB, 100);
    d.Escape();
  });
  EXPECT_EQ(CDxfReadSetDlg().DoModal(), ui::kIdCancel);
  EXPECT_EQ(ProgramSettings.s6STB, 100);
  dialogs_.Expect(179, [](DialogDriver& d) {
    d.Click(1119);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(CDxfReadSetDlg().DoModal(), ui::kIdOk);
  EXPECT_EQ(ProgramSettings.s6STB, 128);
}

}  // namespace
