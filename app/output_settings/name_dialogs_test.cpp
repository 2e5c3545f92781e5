/*
 * Checks the two dialogs that edit names written into the DXF header templates, and when each one
 * stores them. The line type names (206) reach ProgramSettings whichever way the dialog closes,
 * while the text style names (239) do so only after OK and a Yes. In both, the templates are
 * rewritten only on a confirmed OK, which the tests see by reading the header files from the work
 * folder. Answers to the questions are queued before DoModal, in the order the steps will cause
 * them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dxf/header_templates.h"
#include "platform/headless/headless_dialogs.h"
#include "app/output_settings/dxf_line_type_dialog.h"
#include "app/output_settings/text_style_names_dialog.h"
#include "app/output_settings/test_support.h"

namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;

class NameDialogsTest : public output_dialogs_test::OutputDialogTest {
 protected:
  // A file that is not there reads as empty, so the same call shows both whether a template was
  // written and what it holds.
  std::string HeaderFile(const char* name) const { return plat::testing::ReadFileOrEmpty(work_ / name); }
};

TEST_F(NameDialogsTest, LineTypeNamesAreCapitalsAndKeptHoweverTheDialogCloses) {
  struct Case {
    const char* what;
    int answer;  // to the rewrite question after OK; 0: Cancel instead of OK
    bool rewritten;
  };
  const Case cases[] = {{"ok yes", ui::kIdYes, true}, {"cancel", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both passes share the settings and the work folder: the first leaves HASEN_B and two written
    // templates, which would decide the second pass if they were not put back.
    std::strcpy(ProgramSettings.s6LN[2], "DASHED");
    std::remove((work_ / "ZQ_HED.DAT").c_str());
    std::remove((work_ / "ZQ_HED_ST.DAT").c_str());
    // Only the OK pass raises the rewrite question, so Cancel queues no answer.
    if (c.answer != 0) plat::testing::Ui().PushAnswer(c.answer);
    const bool ok = c.answer != 0;
    dialogs_.Expect(206, [ok](DialogDriver& d) {
      EXPECT_EQ(d.dialog().ItemText(1011), "DASHED");
      d.Type(1011, "hasen_b");
      EXPECT_EQ(d.dialog().ItemText(1011), "HASEN_B") << "typed letters become capitals";
      d.Click(ok ? ui::kIdOk : ui::kIdCancel);
    });
    EXPECT_EQ(CDxfLineTypeDlg().DoModal(), ok ? ui::kIdOk : ui::kIdCancel);
    EXPECT_STREQ(ProgramSettings.s6LN[2], "HASEN_B");
    const std::string hed = HeaderFile("ZQ_HED.DAT");
    EXPECT_EQ(hed.find("HASEN_B") != std::string::npos, c.rewritten);
    EXPECT_EQ(!HeaderFile("ZQ_HED_ST.DAT").empty(), c.rewritten);
  }
}

TEST_F(NameDialogsTest, LineTypeQuestionAnsweredNoKeepsTheDialogOpenAndResetGivesDefaults) {
  // A marker that is no default name shows which slots the reset replaces: eight are expected to
  // change and the ninth to end as X.
  for (int i = 0; i < 9; ++i) std::strcpy(ProgramSettings.s6LN[i], "X");
  plat::testing::Ui().PushAnswer(ui::kIdNo);
  dialogs_.Expect(206, [](DialogDriver& d) {
    d.Type(1286, "line");
    d.Click(ui::kIdOk);
    EXPECT_TRUE(d.open()) << "No keeps the dialog open";
    EXPECT_EQ(d.dialog().ItemText(1286), "LINE");
    d.Click(kLineTypeNamesReset);
    d.Type(1017, "");  // an emptied name keeps the one it had
    d.Click(ui::kIdCancel);
  });
  CDxfLineTypeDlg().DoModal();
  const char* want[9] = {"CONTINUOUS", "DOT", "DASHED", "DASHED2", "CENTER",
                         "CENTER2", "PHANTOM", "PHANTOM2", "X"};
  for (int i = 0; i < 9; ++i) EXPECT_STREQ(ProgramSettings.s6LN[i], want[i]) << i;
  EXPECT_TRUE(HeaderFile("ZQ_HED.DAT").empty()) << "Cancel does not rewrite the templates";
}

TEST_F(NameDialogsTest, TextStyleNamesAreStoredOnlyByOkAndResetGivesQovDim) {
  // Cancel after edits and a reset: nothing stored.
  plat::testing::Ui().PushAnswer(ui::kIdYes);
  dialogs_.Expect(239, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().ItemText(kStyleStandardEdit), "STANDARD");
    EXPECT_EQ(d.dialog().ItemText(kStyleDimensionEdit), "DIM");
    d.Type(kStyleVerticalEdit, "V1");
    d.Click(kStyleNamesReset);
    EXPECT_EQ(d.dialog().ItemText(kStyleVerticalEdit), "TATEGAKI");
    EXPECT_EQ(d.dialog().ItemText(kStyleDimensionEdit), "QOV_DIM");
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(CTextStyleDlg().DoModal(), ui::kIdCancel);
  EXPECT_STREQ(ProgramSettings.s6SDI, "DIM");

  // No to the save question keeps the dialog open; Yes stores and rewrites.
  plat::testing::Ui().PushAnswer(ui::kIdNo);
  plat::testing::Ui().PushAnswer(ui::kIdYes);
  plat::testing::Ui().PushAnswer(ui::kIdYes);
  dialogs_.Expect(239, [](DialogDriver& d) {
    d.Type(kStyleGothicEdit, "GOTH");
    d.Click(ui::kIdOk);
    EXPECT_TRUE(d.open());
    EXPECT_EQ(d.dialog().ItemText(kStyleGothicEdit), "GOTH");
    d.Click(kStyleNamesReset);
    // The reset has just replaced the name typed before it, so it is typed again to be the one
    // stored.
    d.Type(kStyleGothicEdit, "GOTH");
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(CTextStyleDlg().DoModal(), ui::kIdOk);
  EXPECT_STREQ(ProgramSettings.s6SGT, "GOTH");
  EXPECT_STREQ(ProgramSettings.s6SDI, "QOV_DIM");
  EXPECT_STREQ(ProgramSettings.s6STA, "TATEGAKI");
  EXPECT_NE(HeaderFile("ZQ_HED2K.DAT").find("GOTH"), std::string::npos);
}

}  // namespace
