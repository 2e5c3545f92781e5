/*
 * Drives the font name dialog through a scripted headless backend and checks what it offers, what
 * it leaves in the list file and what it stores in the settings. A test sets the installed
 * families, registers a script for dialog 230 and then opens the dialog, whose initialisation
 * loads the list file or creates it. The list file, the count of enumerated fonts and the settings
 * outlast a single opening, so later openings in a test depend on earlier ones.
 */
#include "core/font_choice.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/folders.h"
#include "core/font_name_dialog.h"
#include "core/settings.h"
#include "platform/fs/fs.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"

namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;
using plat::headless::HeadlessDialogs;
using plat::testing::Ui;
using plat::text::Cp932Literal;

// Has to equal the combo box id in the dialog's own source, where the constant is file-local.
constexpr int kFaceCombo = 1533;

class FontChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFontListState();
    ResetFolderState();
    ResetProgramSettings();
    std::snprintf(QxFolders.WorkFolder, kMaxPath, "%s", work_.path().c_str());
  }
  void TearDown() override {
    // Fails the test when the scripted backend has recorded a problem during it.
    EXPECT_TRUE(dialogs_.problems().empty());
    ResetFolderState();
    ResetProgramSettings();
  }
  std::string ListFile() const { return work_ / kFontListFileName; }
  // The names the font name dialog offers, read from its combo box.
  std::vector<std::string> OfferedNames() {
    std::vector<std::string> names;
    // The script must be registered before DoModal, which runs it. It leaves by Escape, so reading
    // the names does not change the stored font.
    dialogs_.Expect(230, [&](DialogDriver& d) {
      for (int i = 0; i < d.dialog().ItemCount(kFaceCombo); ++i) {
        names.push_back(d.dialog().ItemString(kFaceCombo, i));
      }
      d.Escape();
    });
    CFontNameDlg().DoModal();
    return names;
  }

  plat::testing::TempFolder work_;
  HeadlessDialogs dialogs_;
};

TEST_F(FontChoiceTest, FirstUseListsTheInstalledFamiliesOnce) {
  // The fourth name starts with a character outside CP932. A record has 32 bytes including the
  // terminating NUL, so 32 letters are refused and 31 still fit.
  dialogs_.font_families = {"IPAGothic", "@IPAGothic", "IPA明朝", "𠮷フォント",
                            std::string(32, 'L'), std::string(31, 'S')};
  const std::vector<std::string> expected = {"IPAGothic", "IPA明朝", std::string(31, 'S')};
  EXPECT_EQ(OfferedNames(), expected) << "no vertical forms, none without a CP932 form or "
                                         "too long for a record";
  EXPECT_EQ(plat::testing::ReadFileOrEmpty(ListFile()).size(), 3 * kFontRecordSize);
  EXPECT_EQ(QxFontList.FontListAppended, 3);

  dialogs_.font_families = {"Other"};
  // The list file now exists, so it is read as it stands and the new family is not seen.
  EXPECT_EQ(OfferedNames(), expected) << "the second opening does not enumerate again";
}

TEST_F(FontChoiceTest, EnumerationAppendsAtMostAHundredInARun) {
  dialogs_.font_families.clear();
  for (int i = 0; i < 120; ++i) dialogs_.font_families.push_back("F" + std::to_string(i));
  EXPECT_EQ(OfferedNames().size(), 100u);
  EXPECT_EQ(OfferedNames().back(), "F99");
  // The count is kept for the run: a list file made again later gets nothing more.
  ASSERT_TRUE(plat::fs::Remove(ListFile()));
  // The count already stands at 100, so enumeration stops before the first family and the
  // recreated file is empty.
  EXPECT_TRUE(OfferedNames().empty());
}

TEST_F(FontChoiceTest, FixedTableIsWhatTheDialogOffersAfterAnOutputDialog) {
  dialogs_.font_families = {"IPAGothic"};
  WriteFontTable();
  std::string bytes = plat::testing::ReadFileOrEmpty(ListFile());
  ASSERT_EQ(bytes.size(), 16 * kFontRecordSize);
  std::string first = Cp932Literal("ＭＳ ゴシック");
  // The name takes 13 bytes in CP932, leaving 19 NUL bytes in its record.
  EXPECT_EQ(bytes.substr(0, kFontRecordSize),
            first + std::string(kFontRecordSize - first.size(), '\0'));
  std::vector<std::string> names = OfferedNames();
  ASSERT_EQ(names.size(), 16u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(names[i], kFixedFontNames[i]);
  // Writing the fixed table uses none of the enumeration allowance, and the existing file keeps
  // the dialog from enumerating.
  EXPECT_EQ(QxFontList.FontListAppended, 0);
}

TEST_F(FontChoiceTest, ListFileThatCannotBeMadeIsReported) {
  // The folder is never created, so the list file can be neither found nor written. The list then
  // stays empty instead of falling back to the fixed names, while the current font still shows.
  std::snprintf(QxFolders.WorkFolder, kMaxPath, "%s", (work_ / "missing/").c_str());
  std::strcpy(ProgramSettings.sNWJF, Cp932Literal("ＭＳ 明朝").c_str());
  dialogs_.Expect(230, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().ItemCount(kFaceCombo), 0);
    EXPECT_EQ(d.dialog().ItemText(kFaceCombo), "ＭＳ 明朝");
    d.Escape();
  });
  CFontNameDlg().DoModal();
  ASSERT_EQ(Ui().shown().size(), 1u);
  EXPECT_EQ(Ui().shown()[0].text, work_ / "missing/$QX_FON$.TMP をオープンできない");
  EXPECT_EQ(Ui().shown()[0].icon, ui::Icon::kError);
}

TEST_F(FontChoiceTest, OkStoresTheNameAndCancelLeavesIt) {
  dialogs_.font_families = {"IPAGothic", "IPAMincho"};
  std::strcpy(ProgramSettings.sNWJF, Cp932Literal("ＭＳ ゴシック").c_str());
  dialogs_.Expect(230, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().ItemText(kFaceCombo), "ＭＳ ゴシック");
    d.Select(kFaceCombo, 1);
    // Cancelling after a selection must leave the setting alone, as it is written only on OK.
    d.Escape();
  });
  EXPECT_EQ(CFontNameDlg().DoModal(), ui::kIdCancel);
  EXPECT_EQ(std::string(ProgramSettings.sNWJF), Cp932Literal("ＭＳ ゴシック"));

  dialogs_.Expect(230, [](DialogDriver& d) {
    d.Select(kFaceCombo, 1);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(CFontNameDlg().DoModal(), ui::kIdOk);
  EXPECT_STREQ(ProgramSettings.sNWJF, "IPAMincho");

  dialogs_.Expect(230, [](DialogDriver& d) {
    // A typed name that is not in the list is accepted as it is.
    d.Type(kFaceCombo, "どこにもない書体");
    d.Enter();
  });
  EXPECT_EQ(CFontNameDlg().DoModal(), ui::kIdOk);
  EXPECT_EQ(std::string(ProgramSettings.sNWJF), Cp932Literal("どこにもない書体"));
}

}  // namespace
