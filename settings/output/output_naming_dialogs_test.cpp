// The output folder dialog (132) and the naming dialog (198), driven headless.
#include "settings/output/output_naming_dialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/settings.h"
#include "platform/fs/fs.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/testing/testing.h"

namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;
using plat::headless::HeadlessDialogs;
using plat::testing::Ui;

// Drives both dialogs through scripted steps and checks the controls during the run and
// ProgramSettings after it. RunFolders and RunNaming register a step for the dialog number, then
// run the dialog modally and return its result. Each step has to close its dialog with OK or
// Cancel. Settings and naming state are globals, so SetUp resets them before a test, while runs
// inside one test build on what earlier runs stored. TearDown fails a test that met a driver
// problem or left an expectation unused.
class OutputNamingDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramSettings();
    SetDefaultSettings(0);
    // Puts the cursors back to 39 and 35 and the row choice to 0; otherwise arrow presses in one
    // test would shift the starting places of the next.
    ResetOutputNaming();
  }
  void TearDown() override {
    for (const std::string& p : dialogs_.problems()) ADD_FAILURE() << p;
    EXPECT_EQ(dialogs_.unused(), 0u);
  }
  int RunFolders(int rows, const HeadlessDialogs::Step& step) {
    // Has to precede the construction of the dialog, whose constructor lays out the template from
    // this value. It must be set for every run, because closing the dialog resets it to 0.
    QxOutputNaming.QxOutputFolderRows = rows;
    dialogs_.Expect(132, step);
    COutputFolderDlg dialog;
    return dialog.DoModal();
  }
  int RunNaming(const HeadlessDialogs::Step& step) {
    dialogs_.Expect(198, step);
    COutputNameRuleDlg dialog;
    return dialog.DoModal();
  }

  HeadlessDialogs dialogs_;
  plat::testing::TempFolder dir_;
};

TEST_F(OutputNamingDialogsTest, FolderRowsFollowTheCallersChoiceAndTheChecks) {
  const int groups[] = {kFolderJwcGroup, kFolderJwwGroup, kFolderDxfGroup,
                        kFolderPdfGroup, kFolderEmfGroup, kFolderSfcGroup};
  struct Case {
    int rows;
    const char* shown;  // per group above: 1 shown
  };
  // Value 0 shows all rows but SFC, 5 and 6 both mean PDF, and 3 matches no case in RowSelected,
  // so no group is visible.
  const Case cases[] = {{0, "111110"}, {1, "001000"}, {2, "100000"}, {4, "010000"},
                        {5, "000100"}, {6, "000100"}, {7, "000010"}, {3, "000000"}};
  // A mode of 1 loads as an unchecked "same folder" box, which is what makes the JWW edit and
  // browse button visible below.
  ProgramSettings.s7GNM = 1;  // the JWW row writes into a chosen folder
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    RunFolders(c.rows, [&](DialogDriver& d) {
      std::string shown;
      for (int g : groups) shown += d.dialog().IsItemVisible(g) ? '1' : '0';
      EXPECT_EQ(shown, c.shown);
      if (c.rows == 0) {
        // Only a row whose check is off shows its folder.
        EXPECT_FALSE(d.dialog().IsItemVisible(kFolderJwcEdit));
        EXPECT_TRUE(d.dialog().IsItemVisible(kFolderJwwEdit));
        EXPECT_TRUE(d.dialog().IsItemVisible(kFolderJwwBrowse));
        EXPECT_EQ(d.dialog().Check(kFolderJwwCheck), 0);
        // The JWC row starts checked with its folder hidden. The first click unchecks it and
        // reveals the edit and button; the second hides them again.
        d.Click(kFolderJwcCheck);
        EXPECT_TRUE(d.dialog().IsItemVisible(kFolderJwcEdit));
        EXPECT_TRUE(d.dialog().IsItemVisible(kFolderJwcBrowse));
        d.Click(kFolderJwcCheck);
        EXPECT_FALSE(d.dialog().IsItemVisible(kFolderJwcBrowse));
        EXPECT_EQ(d.dialog().State(kFolderJwcEdit)->limit, 255u);
      }
      // Cancel keeps the settings as they were, so the cases do not influence one another.
      d.Click(ui::kIdCancel);
    });
    // The reset is done in OnDestroy, so it happens after a Cancel too.
    EXPECT_EQ(QxOutputNaming.QxOutputFolderRows, 0);
  }
}

// OnOK writes back all six rows, shown or not. Hidden rows survive because OnInitDialog loaded
// their values first, and these EMF and SFC values would expose a row that was skipped while
// loading.
TEST_F(OutputNamingDialogsTest, FolderOkStoresEveryRowAndKeepsTheHiddenOnes) {
  std::strcpy(ProgramSettings.sNWEM, "/emf/out");
  ProgramSettings.sPFNE = 1;
  std::strcpy(ProgramSettings.sNWSF, "/sfc");
  ProgramSettings.s9FNM = 1;
  // From the PDF dialog: only the PDF row, which goes to a typed folder.
  EXPECT_EQ(RunFolders(kFolderRowsPdf, [&](DialogDriver& d) {
              d.Click(kFolderPdfCheck);
              d.Type(kFolderPdfEdit, dir_.path());
              d.Click(ui::kIdOk);
            }),
            ui::kIdOk);
  EXPECT_EQ(ProgramSettings.sPFNM, 1);
  EXPECT_EQ(std::string(ProgramSettings.sNWPD), dir_.path());
  EXPECT_STREQ(ProgramSettings.sNWEM, "/emf/out");
  EXPECT_EQ(ProgramSettings.sPFNE, 1);
  EXPECT_STREQ(ProgramSettings.sNWSF, "/sfc");
  EXPECT_EQ(ProgramSettings.s9FNM, 1);
  EXPECT_EQ(ProgramSettings.s7FNM, 0);

  // The DXF/DWG row sets both formats.
  RunFolders(kFolderRowsDxf, [&](DialogDriver& d) {
    d.Click(kFolderDxfCheck);
    d.Type(kFolderDxfEdit, "/cad/dxf");
    d.Click(ui::kIdOk);
  });
  // One check and one edit feed two modes and two folders, so DXF and DWG end up equal.
  EXPECT_EQ(ProgramSettings.s6FNM, 1);
  EXPECT_EQ(ProgramSettings.s8FNM, 1);
  EXPECT_STREQ(ProgramSettings.sNWDX, "/cad/dxf");
  EXPECT_STREQ(ProgramSettings.sNWDW, "/cad/dxf");

  // Cancel stores nothing typed.
  RunFolders(kFolderRowsDxf, [&](DialogDriver& d) {
    // Unchecked already, since the OK of the previous run stored mode 1.
    EXPECT_EQ(d.dialog().Check(kFolderDxfCheck), 0);
    d.Type(kFolderDxfEdit, "/elsewhere");
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(ProgramSettings.s6FNM, 1);
  EXPECT_STREQ(ProgramSettings.sNWDX, "/cad/dxf");
}

TEST_F(OutputNamingDialogsTest, BrowsingStoresAtOnceEvenOnCancel) {
  std::strcpy(ProgramSettings.sNWDX, "/old/");
  // The row's check is loaded from the DXF mode alone; with 1 here the browse button is visible
  // from the start.
  ProgramSettings.s6FNM = 1;
  dialogs_.AnswerFolder(dir_.path());
  RunFolders(kFolderRowsDxf, [&](DialogDriver& d) {
    d.Click(kFolderDxfBrowse);
    EXPECT_EQ(d.dialog().ItemText(kFolderDxfEdit), dir_.path());
    d.Click(ui::kIdCancel);
  });
  // The pick went to both folders through StoreFolder before Cancel was clicked, replacing
  // "/old/".
  EXPECT_EQ(std::string(ProgramSettings.sNWDX), dir_.path());
  EXPECT_EQ(std::string(ProgramSettings.sNWDW), dir_.path());
  // A chooser closed without a folder changes nothing.
  dialogs_.AnswerFolder(std::nullopt);
  RunFolders(kFolderRowsDxf, [&](DialogDriver& d) {
    d.Click(kFolderDxfBrowse);
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(std::string(ProgramSettings.sNWDX), dir_.path());
}

TEST_F(OutputNamingDialogsTest, LeavingAFolderEditOffersToCreateIt) {
  ProgramSettings.s7FNM = 1;
  std::strcpy(ProgramSettings.sNWJC, "/before");
  const std::string made = dir_ / "made";
  const std::string refused = dir_ / "refused";
  // Several levels are missing above the last one, so creating the folder fails even after a Yes.
  const std::string impossible = dir_ / "no/such/level";
  RunFolders(kFolderRowsJwc, [&](DialogDriver& d) {
    // Created on Yes.
    d.FocusIn(kFolderJwcEdit);
    d.Type(kFolderJwcEdit, made);
    Ui().PushAnswer(ui::kIdYes);
    d.FocusOut(kFolderJwcEdit);
    EXPECT_TRUE(plat::fs::IsFolder(made));
    EXPECT_EQ(d.dialog().ItemText(kFolderJwcEdit), made);
    // Refused: the typed text stays.
    d.FocusIn(kFolderJwcEdit);
    d.Type(kFolderJwcEdit, refused);
    Ui().PushAnswer(ui::kIdNo);
    // Declining leaves both the edit and the stored folder alone; ProgramSettings still holds
    // "/before" at this point.
    d.FocusOut(kFolderJwcEdit);
    EXPECT_EQ(d.dialog().ItemText(kFolderJwcEdit), refused);
    EXPECT_FALSE(plat::fs::IsFolder(refused));
    // Wanted but impossible: back to the text the edit had when it got the focus, and
    // that is stored at once.
    d.FocusIn(kFolderJwcEdit);
    d.Type(kFolderJwcEdit, impossible);
    Ui().PushAnswer(ui::kIdYes);
    d.FocusOut(kFolderJwcEdit);
    EXPECT_EQ(d.dialog().ItemText(kFolderJwcEdit), refused);
    // An empty edit asks nothing.
    d.FocusIn(kFolderJwcEdit);
    d.Type(kFolderJwcEdit, "");
    d.FocusOut(kFolderJwcEdit);
    d.Click(ui::kIdCancel);
  });
  // The value comes from the restore after the failure, which stores at once; the closing Cancel
  // does not take it back.
  EXPECT_EQ(std::string(ProgramSettings.sNWJC), refused);
  // The failure message is still the last one shown, which proves that leaving the empty edit
  // raised no further question.
  EXPECT_EQ(Ui().shown().back().text, impossible + "を作成できませんでした。");
}

TEST_F(OutputNamingDialogsTest, NamingArrowsWalkTheFortyOneCharacters) {
  struct Case {
    const char* start;
    int button;
    int presses;
    const char* shown;
  };
  // The cases cover both wraps ("@" at 40 to "1" at 0 and back), the gap between "T" at 29 and "W"
  // at 30, and full circles of 41 presses that return to their start.
  const Case cases[] = {
      {"@", kNamingPrefixNext, 1, "1"},  {"1", kNamingPrefixBack, 1, "@"},
      {"T", kNamingPrefixNext, 1, "W"},  {"W", kNamingSuffixBack, 1, "T"},
      {"_", kNamingPrefixNext, 41, "_"}, {"$", kNamingSuffixBack, 41, "$"},
      {"0", kNamingSuffixNext, 1, "A"},  {"&", kNamingSuffixNext, 2, "_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.button << " x" << c.presses);
    // Both fields get the start character, so a case works for either side. Opening the dialog
    // finds it in the table, which makes the cursor left by the previous case irrelevant.
    std::strcpy(ProgramSettings.s1FNB, c.start);
    std::strcpy(ProgramSettings.s1FNT, c.start);
    const int edit = (c.button == kNamingPrefixNext || c.button == kNamingPrefixBack)
                         ? kNamingPrefixEdit
                         : kNamingSuffixEdit;
    EXPECT_EQ(RunNaming([&](DialogDriver& d) {
                EXPECT_EQ(d.dialog().ItemText(edit), c.start);
                for (int i = 0; i < c.presses; ++i) d.Click(c.button);
                EXPECT_EQ(d.dialog().ItemText(edit), c.shown);
                d.Click(ui::kIdOk);
              }),
              ui::kIdOk);
    EXPECT_STREQ(edit == kNamingPrefixEdit ? ProgramSettings.s1FNB : ProgramSettings.s1FNT,
                 c.shown);
  }
}

TEST_F(OutputNamingDialogsTest, NamingCancelKeepsTheCharactersButTheCursorsMove) {
  RunNaming([](DialogDriver& d) {
    // A failed ASSERT leaves just this lambda, not the whole test.
    ASSERT_EQ(d.dialog().ItemCount(kNamingExplanation), 43);
    EXPECT_EQ(d.dialog().ItemString(kNamingExplanation, 1),
              "/////////////////////　保存するファイル名の決め方　///////////////////////");
    EXPECT_EQ(d.dialog().ItemText(kNamingPrefixEdit), "_");
    EXPECT_EQ(d.dialog().ItemText(kNamingSuffixEdit), "$");
    d.Click(kNamingPrefixNext);
    d.Click(kNamingSuffixNext);
    EXPECT_EQ(d.dialog().ItemText(kNamingPrefixEdit), "@");
    EXPECT_EQ(d.dialog().ItemText(kNamingSuffixEdit), "%");
    d.Click(ui::kIdCancel);
  });
  EXPECT_STREQ(ProgramSettings.s1FNB, "_");
  EXPECT_STREQ(ProgramSettings.s1FNT, "$");
  // One press moved the prefix cursor from 39 to 40 and Cancel left it there, although the stored
  // character is still "_".
  EXPECT_EQ(QxOutputNaming.prefix_cursor, 40);

  // A character outside the table is shown as it is; the arrows go on from the cursor
  // where it was left.
  std::strcpy(ProgramSettings.s1FNB, "~");
  RunNaming([](DialogDriver& d) {
    EXPECT_EQ(d.dialog().ItemText(kNamingPrefixEdit), "~");
    EXPECT_EQ(d.dialog().ItemText(kNamingSuffixEdit), "$");  // found again
    // "~" is not found, so the cursor is still 40 and the next step wraps to 0, "1". The suffix
    // "$" was found and reset its cursor from 36 to 35, so its next step gives "%" again.
    d.Click(kNamingPrefixNext);
    EXPECT_EQ(d.dialog().ItemText(kNamingPrefixEdit), "1");
    d.Click(kNamingSuffixNext);
    EXPECT_EQ(d.dialog().ItemText(kNamingSuffixEdit), "%");
    d.Click(ui::kIdCancel);
  });
}

}  // namespace
