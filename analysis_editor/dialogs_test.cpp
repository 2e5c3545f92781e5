// Dialogs 129, 132 and 134 run headless: what they store, whichever way they close.
#include <gtest/gtest.h>

#include "analysis_editor/analysis_settings_dialog.h"
#include "analysis_editor/editor_test_support.h"
#include "analysis_editor/output_name_dialog.h"
#include "platform/gdi/recording_device.h"
#include "platform/text/cp932.h"
#include "platform/ui/dialog_units.h"

namespace {

using plat::headless::DialogDriver;
using plat::testing::ReadFileOrEmpty;
using plat::testing::TempFolder;
using taldrin_test::FreshSettings;

// Plays scripted users against the real dialog classes and checks what is left behind. A test
// queues a script for a dialog number with Expect, then DoModal runs it; the script works the
// controls by their numbers. Afterwards the result, the global EditorSettings and the text of
// Taldrin.CFG are compared. Settings are reset per test, not per dialog, so later runs within a
// test build on what earlier ones stored.
std::string SettingsFile() { return plat::testing::ReadFileOrEmpty(EditorFilePath("Taldrin.CFG")); }

// The dialogs member is created anew for each test, so no queued script carries over; the tests
// end by checking that problems() is empty.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override { FreshSettings(); }
  plat::headless::HeadlessDialogs dialogs;
};

TEST_F(DialogTest, AnalysisSettingsStoreAsTheyChangeAndOnClose) {
  // Cancel after unticking the names still keeps KHO 0 and writes it.
  dialogs.Expect(129, [](DialogDriver& d) {
    EXPECT_FALSE(d.dialog().IsItemVisible(1001));  // selection off: its controls hidden
    EXPECT_TRUE(d.dialog().IsItemVisible(1018));
    d.Click(1014);
    // KTM must still be 1 after Cancel, while the unticked names are kept: the two settings are
    // stored at different moments.
    d.Click(1022);  // the C form, not taken: Cancel follows
    d.Click(2);
  });
  EXPECT_EQ(CAnalysisSetDlg("/d/plan.dxf").DoModal(), plat::ui::kIdCancel);
  EXPECT_EQ(EditorSettings.KHO, 0);
  EXPECT_EQ(EditorSettings.KTM, 1);
  EXPECT_NE(SettingsFile().find("KHO=0 "), std::string::npos);

  // The marks, the form and the chosen items, taken with the execute button.
  dialogs.Expect(129, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().ItemText(1015), "/d/plan.dxf");
    d.Type(1006, "#");
    // KM2 is checked to be '_' afterwards, so the old mark survives the empty entry.
    d.Type(1007, "");  // an empty mark is not taken
    d.Click(1003);
    EXPECT_TRUE(d.dialog().IsItemVisible(1001));
    EXPECT_FALSE(d.dialog().IsItemVisible(1018));
    EXPECT_TRUE(d.SelectText(1002, "LWPOLYLINE  (ﾗｲﾄｳｴｲﾄﾎﾟﾘﾗｲﾝ)"));
    // Seven items were listed before this one; ARC and BLOCK make ten, the limit, and HATCH brings
    // the message instead of a row.
    EXPECT_EQ(d.dialog().ItemCount(1001), 8);
    EXPECT_TRUE(d.SelectText(1002, "ARC  (円弧)"));
    EXPECT_TRUE(d.SelectText(1002, "BLOCK  (ブロック)"));
    EXPECT_TRUE(d.SelectText(1002, "HATCH  (ハッチング)"));  // the eleventh
    EXPECT_EQ(d.dialog().ItemCount(1001), 10);
    // Removing row 0 leaves nine items, so KK[8] is the last one and KK[9] is empty. ARC then
    // stands first although it was added late, so the list is not in order of adding.
    d.DoubleClick(1001, 0);
    d.Click(1010);
    d.Click(1016);
    d.Click(1);
  });
  EXPECT_EQ(CAnalysisSetDlg("/d/plan.dxf").DoModal(), plat::ui::kIdOk);
  const EditorSettingsRecord& s = EditorSettings;
  EXPECT_EQ(s.KM1, '#');
  EXPECT_EQ(s.KM2, '_');
  EXPECT_EQ(s.KKS, 1);
  EXPECT_EQ(s.KTM, 0);
  EXPECT_EQ(s.KED, 1);
  EXPECT_EQ(plat::testing::Ui().shown().back().text, "これ以上追加できません");
  EXPECT_EQ(s.KK[0], "ARC  (" + plat::text::Cp932Literal("円弧") + ")");  // $ACADVER deleted
  EXPECT_EQ(s.KK[8], "TEXT  (" + plat::text::Cp932Literal("文字") + ")");
  EXPECT_EQ(s.KK[9], "");
  EXPECT_NE(SettingsFile().find("KK0=\"ARC  ("), std::string::npos);

  // Clearing the list (Yes), then execute with the selection on: the analysis stops.
  TempFolder dir;
  // A well-formed DXF, so that the empty selection is what stops the analysis.
  ASSERT_TRUE(plat::testing::WriteFile(dir / "a.dxf", "  0\nSECTION\n  0\nENDSEC\n  0\nEOF\n"));
  dialogs.Expect(129, [](DialogDriver& d) {
    // The answer must be queued before the click, because the question is asked while the click is
    // handled.
    plat::testing::Ui().PushAnswer(plat::ui::kIdYes);
    d.Click(1004);
    EXPECT_EQ(d.dialog().ItemCount(1001), 0);
    d.Click(1);
  });
  // The selection is still on from the run before. The result is 0 although nothing was analysed;
  // only the message shows the stop.
  EXPECT_EQ(AnalyzeDxfFile(true, dir / "a.dxf", dir / "a.TXT"), 0);
  EXPECT_EQ(plat::testing::Ui().shown().back().text,
            "選択項目が１つも指定できていないため中止します");
  EXPECT_TRUE(dialogs.problems().empty());
}

TEST_F(DialogTest, AnalysisSettingsHelpFollowsTheMouse) {
  dialogs.Expect(129, [](DialogDriver& d) {
    auto& dialog = static_cast<CAnalysisSetDlg&>(d.dialog());
    // Control rectangles are in dialog units and depend on the dialog's font, so they are
    // converted before the mouse is placed.
    const plat::ui::BaseUnits base = plat::ui::BaseUnitsOf(dialog.dialog_template().font);
    const plat::ui::PixelRect r = plat::ui::ToPixels(dialog.FindControl(1016)->rect, base);
    // Two pixels left of the control still bring up its help, so the area that reacts is wider
    // than the control.
    d.Mouse(plat::ui::MouseAction::kMove, plat::ui::MouseButton::kNone, r.x - 2, r.y + 2);
    EXPECT_EQ(dialog.help_lines()[0], "Taldrinが読込みを中断して終了");
    const plat::ui::PixelRect list = plat::ui::ToPixels(dialog.FindControl(1001)->rect, base);
    d.Mouse(plat::ui::MouseAction::kMove, plat::ui::MouseButton::kNone, list.x + 3, list.y + 3);
    EXPECT_EQ(dialog.help_lines()[0], "");  // the list's help only while 1003 is on
    plat::gdi::RecordingDevice device;
    d.Paint(CAnalysisSetDlg::kHelpArea, device);
    d.Click(2);
  });
  CAnalysisSetDlg("/d/plan.dxf").DoModal();
  EXPECT_TRUE(dialogs.problems().empty());
}

TEST_F(DialogTest, OutputNameProposesByRuleAndStoresOnClose) {
  TempFolder dir;
  EditorSettings.FSM = 2;
  dialogs.Expect(132, [&dir](DialogDriver& d) {
    // Rule 2 fills the name to six characters and adds '$' and a number: plan, plan$$, plan$$$1.
    // Rule 1 skips the filling and gives plan$1. The number is 1 because the folder is empty.
    EXPECT_EQ(d.dialog().ItemText(1002), dir / "plan$$$1.DXF");
    d.Click(1005);
    EXPECT_EQ(d.dialog().ItemText(1002), dir / "plan$1.DXF");
    d.Click(1009);
    d.Click(2);
  });
  // The source lies elsewhere; the proposals go beside the analysis.
  CDxfNameDlg cancelled(2, "/elsewhere/plan.dxf", dir.path());
  EXPECT_EQ(cancelled.DoModal(), plat::ui::kIdCancel);
  EXPECT_EQ(EditorSettings.TMM, 3);  // stored on Cancel too
  EXPECT_EQ(EditorSettings.FSM, 1);
  EXPECT_NE(SettingsFile().find("TMM=3 "), std::string::npos);

  dialogs.Expect(132, [](DialogDriver& d) {
    // The rule is chosen before typing, since choosing one rewrites the name field.
    d.Click(1004);
    d.Type(1002, "/chosen/by/hand.dxf");
    d.Click(1);
  });
  CDxfNameDlg typed(1, "/elsewhere/plan.dxf", dir.path());
  EXPECT_EQ(typed.DoModal(), plat::ui::kIdOk);
  EXPECT_EQ(typed.output_path(), "/chosen/by/hand.dxf");
  EXPECT_EQ(EditorSettings.FSM, 0);
  EXPECT_TRUE(dialogs.problems().empty());
}

TEST_F(DialogTest, EditPaletteChoices) {
  struct Case {
    int button;
    int command;
  };
  // Pairs each button with the command its choice must map to; 1023 closes with OK too but maps to
  // 0.
  for (const Case c : {Case{10, 57643}, Case{3, 57637}, Case{13, 32782}, Case{1023, 0}}) {
    dialogs.Expect(134, [&c](DialogDriver& d) { d.Click(c.button); });
    CEditPaletteDlg palette;
    EXPECT_EQ(palette.DoModal(), plat::ui::kIdOk);
    EXPECT_EQ(CEditPaletteDlg::CommandOf(palette.choice()), c.command);
  }
  dialogs.Expect(134, [](DialogDriver& d) {
    // A right click closes the palette without a button, which leaves the choice at -1.
    d.Mouse(plat::ui::MouseAction::kDown, plat::ui::MouseButton::kRight, 1, 1);
  });
  CEditPaletteDlg right;
  right.DoModal();
  EXPECT_EQ(right.choice(), -1);
  EXPECT_TRUE(dialogs.problems().empty());
}

}  // namespace
