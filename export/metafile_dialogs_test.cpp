/*
 * Drives dialogs 238 and 219 through scripts and checks what they show and what they leave in the
 * global settings. A test queues its script with dialogs_.Expect before it calls DoModal. The
 * script then runs while the dialog is open, so the checks inside it see the live controls, and
 * the checks after DoModal see what was stored. Results travel through globals such as
 * ProgramSettings, QxMetafileOutput and QxOutputTarget, so a test sets its starting values before
 * the dialog opens.
 */
#include <string>

#include "export/metafile_test_support.h"

namespace metafile_test {
namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;

class MetafileDialogsTest : public MetafileTest {
 protected:
  void SetUp() override {
    MetafileTest::SetUp();
    // The dialogs build the output name from this source name; its lower-case extension is why the
    // tests expect a lower-case .emf.
    std::strcpy(QxRecordBuffers.header.source_path, (work_ / "plan.dxf").c_str());
  }
};

TEST_F(MetafileDialogsTest, SizeRowsFollowTheViewsAspect) {
  // 50 / (4 / 3) is 37.5 and shows as 38, so the row rounds the height to whole millimetres
  // instead of cutting it off.
  EXPECT_EQ(MetafileSizeRow(0, 4.0 / 3.0), "   50 ×   38 mm");
  EXPECT_EQ(MetafileSizeRow(19, 2.0), " 2000 × 1000 mm");
  CEmfWriteSetDlg emf(2.0);
  dialogs_.Expect(238, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().ItemCount(1446), 20);
    EXPECT_EQ(d.dialog().Selection(1446), 3);  // VMET's standard row
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(emf.DoModal(), ui::kIdCancel);
}

// Brightness is kept within 1-100, the size row sets the picture width, and both dialogs
// store alike.
TEST_F(MetafileDialogsTest, StoredValues) {
  struct Case {
    int idd;
    const char* brightness;
    int stored;
  } cases[] = {{238, "0", 1}, {238, "150", 100}, {238, "40", 40}, {219, "250", 100}, {219, "0", 1}};
  for (const Case& c : cases) {
    // No case expects 66, so a dialog that left the brightness alone would fail the check below.
    ProgramSettings.sVMEX = 66;
    // The clipboard dialog shows its brightness field only for a colour copy, so the 219 cases
    // need the colour flag on.
    QxMetafile.QxMetafileColor = 1;
    dialogs_.Expect(c.idd, [&c](DialogDriver& d) {
      d.Type(c.idd == 238 ? 1666 : 1451, c.brightness);
      // Row 12 of kMetafileSizes is 800, the width in mm expected after OK.
      d.Select(1446, 12);
      d.Click(ui::kIdOk);
    });
    int result = c.idd == 238 ? CEmfWriteSetDlg(1.5).DoModal() : CClipCopyDlg(1.5).DoModal();
    EXPECT_EQ(result, ui::kIdOk) << c.idd;
    EXPECT_EQ(ProgramSettings.sVMEX, c.stored) << c.idd << " " << c.brightness;
    EXPECT_EQ(ProgramSettings.sVMET, 12);
    EXPECT_EQ(QxMetafileOutput.QxMetafileWidthMm, 800);
  }
  EXPECT_EQ(dialogs_.problems(), std::vector<std::string>());
}

TEST_F(MetafileDialogsTest, NamingModesGoRoundAndTheRuleKeepsTheExtension) {
  ProgramSettings.s1FNM = 0;
  std::strcpy(ProgramSettings.s1FNB, "x_");
  dialogs_.Expect(238, [](DialogDriver& d) {
    // Kept to prove that a full round of the naming modes gives back the same output path.
    const std::string first = d.dialog().ItemText(1665);
    auto& dialog = static_cast<CEmfWriteSetDlg&>(d.dialog());
    d.Click(1662);
    EXPECT_EQ(ProgramSettings.s1FNM, 1);
    EXPECT_NE(d.dialog().ItemText(1665), first);
    EXPECT_NE(dialog.naming_line().find("前に x_ を付ける"), std::string::npos);
    EXPECT_EQ(dialog.help_lines()[1], "変換後のファイル名の前に x_ を付けます。");
    // The first click went from mode 0 to 1; four more end at 0 again, so five clicks make one
    // round.
    for (int i = 0; i < 4; ++i) d.Click(1662);
    EXPECT_EQ(ProgramSettings.s1FNM, 0);
    EXPECT_EQ(d.dialog().ItemText(1665), first);
    d.Click(1663);  // "？": the name rebuilt, still an EMF file
    const std::string rebuilt = d.dialog().ItemText(1665);
    EXPECT_EQ(rebuilt.substr(rebuilt.size() - 4), ".emf");  // in the case of the source
    d.Click(ui::kIdCancel);
  });
  CEmfWriteSetDlg(1.5).DoModal();
  EXPECT_EQ(dialogs_.problems(), std::vector<std::string>());
}

TEST_F(MetafileDialogsTest, BatchModeAndStrokeFontChecks) {
  QxMetafileDialogs.QxBatchDialogMode = 1;
  ProgramSettings.sVSTE = 0;
  ProgramSettings.sVSTL = 0;
  dialogs_.Expect(238, [](DialogDriver& d) {
    EXPECT_FALSE(d.dialog().IsItemVisible(ui::kIdOk));
    EXPECT_TRUE(d.dialog().IsItemVisible(3));
    // The two checks depend on each other: setting 1675 also sets 1671, and clearing 1671 also
    // clears 1675. The three clicks on them therefore end with both on, which is why VSTE and VSTL
    // are both expected to be 1.
    d.Click(1675);  // protected layers only: the stroke font too
    EXPECT_EQ(d.dialog().Check(1671), 1);
    d.Click(1671);  // no stroke font: neither
    EXPECT_EQ(d.dialog().Check(1675), 0);
    d.Click(1675);
    // Button 3 stands in for the hidden OK in a batch run: it stores the controls, ends the dialog
    // with kIdOk and clears the batch mode. The second dialog of this test relies on that cleared
    // mode.
    d.Click(3);
  });
  EXPECT_EQ(CEmfWriteSetDlg(1.5).DoModal(), ui::kIdOk);
  EXPECT_EQ(QxMetafileDialogs.QxBatchDialogMode, 0);
  EXPECT_EQ(ProgramSettings.sVSTE, 1);
  EXPECT_EQ(ProgramSettings.sVSTL, 1);
  // Outside the batch: OK shown; monochrome greys the brightness.
  dialogs_.Expect(238, [](DialogDriver& d) {
    EXPECT_TRUE(d.dialog().IsItemVisible(ui::kIdOk));
    EXPECT_FALSE(d.dialog().IsItemVisible(3));
    d.Click(1673);
    EXPECT_FALSE(d.dialog().IsItemEnabled(1666));
    d.Click(1672);
    EXPECT_TRUE(d.dialog().IsItemEnabled(1666));
    // Hovering has two effects: it returns the short tip and switches the help panel to the text
    // for that control.
    EXPECT_EQ(d.Hover(1667), "?");
    EXPECT_EQ(static_cast<CEmfWriteSetDlg&>(d.dialog()).help_lines()[0], "<<<< 縮尺補正 >>>>");
    d.Click(ui::kIdCancel);
  });
  CEmfWriteSetDlg(1.5).DoModal();
  EXPECT_EQ(dialogs_.problems(), std::vector<std::string>());
}

TEST_F(MetafileDialogsTest, ManualFileTakesAnEmfExtension) {
  // The answer has to be queued before the dialog runs, because the click on 1664 asks for the
  // file at once. It names a .wmf on purpose, to show that the extension is replaced.
  dialogs_.AnswerFileDialog({(work_ / "out/picture.wmf").c_str()});
  dialogs_.Expect(238, [](DialogDriver& d) {
    d.Click(1664);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(CEmfWriteSetDlg(1.5).DoModal(), ui::kIdOk);
  EXPECT_EQ(std::string(QxOutputTarget.QxOutputPath), work_ / "out/picture.emf");
  // Only the folder of the chosen file is remembered here, without the file name.
  EXPECT_EQ(std::string(ProgramSettings.sNWEM), work_ / "out");
  ASSERT_EQ(dialogs_.file_requests().size(), 1u);
  EXPECT_EQ(dialogs_.file_requests()[0].title, "保存するＥＭＦファイルを入力します");
}

TEST_F(MetafileDialogsTest, ClipboardDialogShowsWhatTheCopyKindUses) {
  struct Case {
    int colour;
    bool brightness_shown;
    bool solid_shown;
    const char* kind;
  } cases[] = {{1, true, false, "\r\nカラーコピー"}, {0, false, true, "\r\nモノクロコピー"}};
  for (const Case& c : cases) {
    // The dialog takes the copy kind from this global, just as CopyToClipboard sets it before
    // BeginMetafile opens the dialog.
    QxMetafile.QxMetafileColor = c.colour;
    // The click on 1021 leaves VMEF at 1 even after Cancel, so each round has to turn it off again
    // for the file controls to start hidden.
    ProgramSettings.sVMEF = 0;
    dialogs_.Expect(219, [&c](DialogDriver& d) {
      ui::Dialog& g = d.dialog();
      EXPECT_EQ(g.ItemText(1444), c.kind);
      EXPECT_EQ(g.IsItemVisible(1451), c.brightness_shown);
      EXPECT_EQ(g.IsItemVisible(1453), c.brightness_shown);
      EXPECT_EQ(g.IsItemVisible(1020), c.solid_shown);
      EXPECT_FALSE(g.IsItemVisible(1449));
      d.Click(1021);  // the file controls come at once, and VMEF with them
      EXPECT_TRUE(g.IsItemVisible(1449));
      EXPECT_TRUE(g.IsItemVisible(1119));
      EXPECT_EQ(ProgramSettings.sVMEF, 1);
      d.Type(1449, "/tmp/other.emf");
      d.Click(ui::kIdCancel);
    });
    EXPECT_EQ(CClipCopyDlg(1.5).DoModal(), ui::kIdCancel);
    // VMEF and the path change at once, Cancel or not.
    EXPECT_EQ(ProgramSettings.sVMEF, 1);
    EXPECT_EQ(std::string(QxOutputTarget.QxOutputPath), "/tmp/other.emf");
  }
  EXPECT_EQ(dialogs_.problems(), std::vector<std::string>());
}

}  // namespace
}  // namespace metafile_test
