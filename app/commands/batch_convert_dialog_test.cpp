// The batch dialog (170) and the easy-save dialog (192) run headless: lists, naming, the
// job list they write, and what they refuse.
#include "app/commands/batch_convert_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/commands/batch_conversion.h"
#include "app/commands/batch_job_list.h"
#include "app/commands/easy_save_dialog.h"
#include "app/convert/shell_state.h"
#include "core/batch_flags.h"
#include "export/pdf_writer.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"
#include "settings/output/output_option_record.h"
#include "settings/output/template_store.h"
#include "store/output_target.h"
#include "store/test_support.h"

namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;
using plat::headless::HeadlessDialogs;
using plat::testing::ReadFileOrEmpty;
using plat::testing::TempFolder;
using plat::testing::Ui;
using plat::testing::WriteFile;
using D = CBatchConvertDlg;

// Reads a list control in display order, so one comparison against a vector checks content, order
// and count together.
std::vector<std::string> Items(DialogDriver& d, int id) {
  std::vector<std::string> items;
  for (int i = 0; i < d.dialog().ItemCount(id); ++i) items.push_back(d.dialog().ItemString(id, i));
  return items;
}

// Gives each test the same start: settings that live in globals are reset, and a temporary input
// folder holds a fixed set of files. The easy-save tests below build on it as well.
class BatchDialogTest : public store_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // The resets run before any value is assigned below; run later, they would discard the input
    // kind and format chosen for the tests.
    ResetBatchFlags();
    ResetBatchConversion();
    ResetJwOutputOptions();
    ResetOutputTarget();
    ResetPdfWriter();
    ProgramSettingsState& s = ProgramSettings;
    // Non-zero turns the help panel on; with 0 the dialog's help() stays empty, which the help
    // test checks at its end.
    s.sKJNP = 1;
    std::snprintf(s.sNRDX, kMaxPath, "%s", in_.path().c_str());
    std::snprintf(s.sNRJS, kMaxPath, "%s", in_.path().c_str());
    std::strcpy(s.s1FNB, "_");
    // The names are out of order and mixed in case, so sorting and matching both show: "b.DXF"
    // must count as DXF, "c.dxfx" must not, "d.jww" appears only under the all kind, and "e.txt"
    // never.
    for (const char* name : {"b.DXF", "a.dxf", "c.dxfx", "d.jww", "e.txt", "C.dxf"}) {
      ASSERT_TRUE(WriteFile(in_ / name, "x"));
    }
    QxJwOutputOptions.QxBatchInputKind = kBatchInDxf;
    QxJwOutputOptions.QxBatchFormat = kBatchJwc;
    SaveGlobalOptionRecord();
  }
  HeadlessDialogs dialogs_;
  TempFolder in_;
};

TEST_F(BatchDialogTest, ListsMoveAndOkWritesTheJobList) {
  // The script has to be registered before DoModal, which runs it against the open dialog; the
  // checks inside therefore execute during the DoModal call further down.
  dialogs_.Expect(170, [&](DialogDriver& d) {
    EXPECT_EQ(Items(d, D::kCandidates), (std::vector<std::string>{"a.dxf", "b.DXF", "C.dxf"}));
    EXPECT_EQ(d.dialog().ItemText(D::kRuleText), "原則同一名にする");
    EXPECT_EQ(d.dialog().ItemText(D::kRuleExample), "Mirk.DXF→Mirk.JWC");
    // Taking index 1 first shows that the selected list keeps the order of choosing: b.DXF goes
    // over alone, then select-all appends the remaining a.dxf and C.dxf.
    d.DoubleClick(D::kCandidates, 1);  // b.DXF
    d.Click(D::kSelectAll);
    EXPECT_TRUE(Items(d, D::kCandidates).empty());
    EXPECT_EQ(Items(d, D::kSelected), (std::vector<std::string>{"b.DXF", "a.dxf", "C.dxf"}));
    d.DoubleClick(D::kSelected, 0);  // back to the end of the candidates
    // The selected list now reads a, C, b. Deselecting all must still give a, b, C, so the
    // candidates are put back in sorted order and not in the order they were moved.
    d.Click(D::kSelectAll);
    d.Click(D::kDeselectAll);
    EXPECT_EQ(Items(d, D::kCandidates), (std::vector<std::string>{"a.dxf", "b.DXF", "C.dxf"}))
        << "back in order";
    d.Click(D::kSelectAll);
    d.Click(D::kInAll);  // the all kind lists the four kinds and empties the selection
    EXPECT_EQ(Items(d, D::kCandidates), (std::vector<std::string>{"a.dxf", "b.DXF", "C.dxf", "d.jww"}));
    EXPECT_TRUE(Items(d, D::kSelected).empty());
    EXPECT_FALSE(d.dialog().IsItemEnabled(D::kZoomAll));
    // Changing the kind emptied the selection, so the DXF files have to be listed and chosen again
    // before OK has anything to write.
    d.Click(D::kInDxf);
    d.Click(D::kSelectAll);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(CBatchConvertDlg().DoModal(), ui::kIdOk);
  EXPECT_TRUE(dialogs_.problems().empty()) << dialogs_.problems().front();

  const std::string list = ReadFileOrEmpty(BatchJobListPath());
  // A 260-byte head and 520 bytes for each of the three jobs, 1820 in all. The head is the count
  // as four little-endian bytes followed by 256 zero bytes.
  ASSERT_EQ(list.size(), 260u + 3 * 520);
  EXPECT_EQ(list.substr(0, 4), std::string("\x03\0\0\0", 4));
  EXPECT_EQ(list.substr(4, 256), std::string(256, '\0'));
  const std::string folder = in_.path();
  // Base name and extension are kept apart because the target keeps the case of the first, as in
  // "C", but always gets a lower-case ".jwc", unlike the upper-case ".JWC" of the example text.
  const char* const names[] = {"a", "b", "C"};
  const char* const exts[] = {".dxf", ".DXF", ".dxf"};
  for (int e = 0; e < 3; ++e) {
    BatchJob job;
    ASSERT_TRUE(ReadBatchJob(BatchJobListPath(), e, &job));
    EXPECT_EQ(job.source, folder + names[e] + exts[e]);
    EXPECT_EQ(job.target, folder + names[e] + ".jwc");
    // The byte after the source text must be its terminator. For e = 1 the job starts at 260 + 520
    // = 780, and the check looks just past the path there.
    EXPECT_EQ(list[260 + 520 * e + job.source.size()], '\0');
  }
  EXPECT_EQ(QxJwOutputOptions.QxBatchFormat, kBatchJwc);
  // The folder for a joined PDF is stored without the trailing slash that the input folder
  // carries.
  EXPECT_EQ(std::string(QxPdfWriter.QxJoinedPdfFolder), folder.substr(0, folder.size() - 1));
}

// By date the entry text begins with the 15-byte stamp, which the job list leaves out.
TEST_F(BatchDialogTest, EntriesByDateCarryTheirStamp) {
  // Years count from 1900 and months from 0, so this is 5 March 2024, 09:07. mktime takes it as
  // local time, as EntryText does, so the expected text holds in any time zone; -1 leaves daylight
  // saving to the library.
  std::tm t = {};
  t.tm_year = 124;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 9;
  t.tm_min = 7;
  t.tm_isdst = -1;
  const std::time_t when = std::mktime(&t);
  EXPECT_EQ(CBatchConvertDlg::EntryText("plan.dxf", when, 1), "24/03/05 09:07 plan.dxf");
  EXPECT_EQ(CBatchConvertDlg::EntryText("plan.dxf", when, 0), "plan.dxf");

  ProgramSettings.s1FIK = 1;
  // Only b.DXF is dated back. The other two keep the time of their creation in SetUp, so b.DXF
  // must come first by date although it is second by name.
  const utimbuf times{when, when};
  ASSERT_EQ(utime((in_ / "b.DXF").c_str(), &times), 0);
  dialogs_.Expect(170, [&](DialogDriver& d) {
    ASSERT_EQ(d.dialog().ItemCount(D::kCandidates), 3);
    EXPECT_EQ(d.dialog().ItemString(D::kCandidates, 0), "24/03/05 09:07 b.DXF") << "the oldest first";
    d.DoubleClick(D::kCandidates, 0);
    d.Click(ui::kIdOk);
  });
  EXPECT_EQ(CBatchConvertDlg().DoModal(), ui::kIdOk);
  BatchJob job;
  ASSERT_TRUE(ReadBatchJob(BatchJobListPath(), 0, &job));
  EXPECT_EQ(job.source, in_ / "b.DXF");
}

// OK refuses, and the dialog stays: nothing chosen, one file for a joined PDF, a path the
// list cannot hold, a list that cannot be written.
TEST_F(BatchDialogTest, OkStaysOpenWithItsReason) {
  // A folder that fits a setting, and a file in it whose path does not fit the list.
  const std::string deep = in_ / (std::string(100, 'd') + "/" + std::string(225 - in_.path().size() - 101, 'e') + "/");
  // The folder path is 226 bytes whatever the temporary folder's length, as long as that is at
  // most 124; a longer one would wrap the unsigned subtraction. With the 38-byte file name the
  // path reaches 264, over the limit of 259.
  std::filesystem::create_directories(deep);
  ASSERT_TRUE(WriteFile(deep + "a_drawing_name_that_is_long_enough.dxf", "x"));
  dialogs_.Expect(170, [&](DialogDriver& d) {
    d.Click(ui::kIdOk);
    EXPECT_EQ(Ui().shown().back().text, "ファイル指定が１つもありません");
    // A joined PDF has one output name, so the naming rule gives way to the name field. Choosing
    // DXF further down brings the rule back.
    d.Click(D::kOutJoined);
    EXPECT_FALSE(d.dialog().IsItemVisible(D::kRuleText));
    EXPECT_TRUE(d.dialog().IsItemVisible(D::kJoinedName));
    EXPECT_EQ(d.dialog().ItemText(D::kJoinedName), "電子製本");
    d.DoubleClick(D::kCandidates, 0);
    d.Click(ui::kIdOk);
    EXPECT_EQ(Ui().shown().back().text, "連結するには２つ以上のファイル指定を指定してください");
    d.Click(D::kOutDxf);
    EXPECT_TRUE(d.dialog().IsItemVisible(D::kRuleText));
    EXPECT_TRUE(d.open());
    // A refused OK does not end the dialog, so the script has to cancel it, and DoModal returns
    // kIdCancel.
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(CBatchConvertDlg().DoModal(), ui::kIdCancel);
  EXPECT_FALSE(plat::fs::Exists(BatchJobListPath()));

  // A path over 259 bytes: refused by name, not cut.
  std::snprintf(ProgramSettings.sNRDX, kMaxPath, "%s", deep.c_str());
  dialogs_.Expect(170, [&](DialogDriver& d) {
    d.Click(D::kSelectAll);
    d.Click(ui::kIdOk);
    EXPECT_EQ(Ui().shown().back().text, "パスが長すぎるため一括変換できません(" + deep + "a_drawing_name_that_is_long_enough.dxf)");
    EXPECT_TRUE(d.open());
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(CBatchConvertDlg().DoModal(), ui::kIdCancel);
  EXPECT_FALSE(plat::fs::Exists(BatchJobListPath()));

  // The work folder cannot take the list.
  std::snprintf(ProgramSettings.sNRDX, kMaxPath, "%s", in_.path().c_str());
  // The folder "gone/" is never created, so opening the list for writing fails. The input folder
  // was set back to the short one first, since an overlong path would be refused before any write
  // was tried.
  std::snprintf(QxFolders.WorkFolder, kMaxPath, "%s", (in_ / "gone/").c_str());
  dialogs_.Expect(170, [&](DialogDriver& d) {
    d.Click(D::kSelectAll);
    d.Click(ui::kIdOk);
    EXPECT_EQ(Ui().shown().back().text, "ファイルを開けない(" + in_ / "gone/$QX_REN$.TMP" + ")write");
    EXPECT_TRUE(d.open());
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(CBatchConvertDlg().DoModal(), ui::kIdCancel);
  EXPECT_TRUE(dialogs_.problems().empty());
}

TEST_F(BatchDialogTest, HelpPanelFollowsTheMouseAndTheNamingRule) {
  dialogs_.Expect(170, [&](DialogDriver& d) {
    auto& dlg = static_cast<CBatchConvertDlg&>(d.dialog());
    EXPECT_EQ(dlg.help().at(0), "<< 同じ名前にする(1)･･Mirk.jwc→Mirk.dxf >>");
    EXPECT_EQ(dlg.help().at(3), "「_」を付加します。");
    // Hovering does two things: it returns the tooltip text, and as a side effect it redraws the
    // help panel for that control.
    EXPECT_EQ(d.Hover(D::kOutPdf), "?");
    EXPECT_EQ(dlg.help().at(0), "<<<< ＰＤＦファイルで保存する >>>>");
    d.Hover(D::kJwcJwfButton);
    EXPECT_EQ(dlg.help().at(3), "ＪＷＦファイルが設定されていません");
    d.Click(D::kRuleNext);
    // The rule number changes in the settings at the click itself, without waiting for OK.
    EXPECT_EQ(ProgramSettings.s1FNM, 1);
    EXPECT_EQ(d.dialog().ItemText(D::kRuleText), "前に _ を付ける");
    EXPECT_EQ(d.dialog().ItemText(D::kRuleExample), "Mirk.DXF→_Mirk.JWC");
    // The rule is at 1 here, so four more clicks pass 2, 3 and 4 and wrap to 0.
    for (int i = 0; i < 4; ++i) d.Click(D::kRuleNext);
    EXPECT_EQ(ProgramSettings.s1FNM, 0) << "from 4 back to 0";
    d.Click(ui::kIdCancel);
  });
  CBatchConvertDlg().DoModal();
  ProgramSettings.sKJNP = 0;
  dialogs_.Expect(170, [&](DialogDriver& d) {
    EXPECT_EQ(d.Hover(D::kOutPdf), "?");
    EXPECT_TRUE(static_cast<CBatchConvertDlg&>(d.dialog()).help().empty());
    d.Click(ui::kIdCancel);
  });
  CBatchConvertDlg().DoModal();
  EXPECT_TRUE(dialogs_.problems().empty());
}

TEST(BatchJobListTest, BytesOfTheListAndItsLimits) {
  std::string bytes, too_long;
  ASSERT_TRUE(EncodeBatchJobList({{"/a/x.dxf", "/b/x.JWC"}, {"/a/y.dxf", "/b/y.JWC"}}, &bytes, &too_long));
  ASSERT_EQ(bytes.size(), 260u + 2 * 520);
  // Nine bytes are compared so that the terminator is included. Each path has a 260-byte field:
  // the first job's source is at 260 and its target at 520, the second job's at 780 and 1040.
  EXPECT_EQ(bytes.substr(260, 9), std::string("/a/x.dxf\0", 9));
  EXPECT_EQ(bytes.substr(520, 9), std::string("/b/x.JWC\0", 9));
  EXPECT_EQ(bytes.substr(780, 8), "/a/y.dxf");
  EXPECT_EQ(bytes.substr(1040, 8), "/b/y.JWC");
  // 259 bytes plus a NUL fill a field exactly; 260 would leave no room for the NUL. The refused
  // path comes back in too_long, here the target.
  const std::string fits(259, 'p'), over(260, 'p');
  EXPECT_TRUE(EncodeBatchJobList({{fits, fits}}, &bytes, &too_long));
  EXPECT_FALSE(EncodeBatchJobList({{"/a", over}}, &bytes, &too_long));
  EXPECT_EQ(too_long, over);

  TempFolder folder;
  const std::string path = folder / "list";
  EXPECT_EQ(ReadBatchJobCount(path), -1);
  ASSERT_TRUE(WriteFile(path, std::string("\xFF\xFF\xFF\xFF", 4)));
  EXPECT_EQ(ReadBatchJobCount(path), 0) << "a negative count reads as none";
  ASSERT_TRUE(WriteFile(path, "ab"));
  EXPECT_EQ(ReadBatchJobCount(path), -1) << "too short for its count";
  BatchJob job;
  EXPECT_FALSE(ReadBatchJob(path, 0, &job));
  std::string unterminated(260 + 520, 'q');
  ASSERT_TRUE(WriteFile(path, unterminated));
  ASSERT_TRUE(ReadBatchJob(path, 0, &job));
  EXPECT_EQ(job.source.size(), 260u) << "a field without NUL is taken whole, never more";
  // Job 1 would start at byte 780, which is the end of this file, so the read fails whatever count
  // the head claims.
  EXPECT_FALSE(ReadBatchJob(path, 1, &job));
}

// --- The easy-save dialog.

class EasySaveTest : public BatchDialogTest {
 protected:
  // The base SetUp must run first, because it resets the settings and fills the folder named here.
  // No plan.jww is created; these tests only use its path.
  void SetUp() override {
    BatchDialogTest::SetUp();
    ResetShellState();
    ResetTemplateStore();
    std::snprintf(QxShell.QxSourcePath, kMaxPath, "%s", (in_ / "plan.jww").c_str());
    ProgramSettings.s6FNM = 0;
    std::snprintf(ProgramSettings.sNRCR, kMaxPath, "%s", in_.path().c_str());
  }
};

TEST_F(EasySaveTest, TargetsFollowTheStoreAndDwgWithoutConverterStaysOpen) {
  dialogs_.Expect(192, [&](DialogDriver& d) {
    ASSERT_EQ(d.dialog().ItemCount(CEasySaveDlg::kTargets), 6);
    EXPECT_EQ(d.dialog().ItemString(CEasySaveDlg::kTargets, 2), "AutoCAD:DWG保存(使用不可)");
    EXPECT_EQ(d.dialog().ItemText(CEasySaveDlg::kSourceName), in_ / "plan.jww");
    d.Select(CEasySaveDlg::kTargets, 1);
    EXPECT_EQ(d.dialog().ItemText(CEasySaveDlg::kFileName), "plan.dxf");
    EXPECT_EQ(d.dialog().ItemText(CEasySaveDlg::kFolder), in_.path());
    EXPECT_EQ(d.dialog().Check(CEasySaveDlg::kSameFolder), 1);
    auto& dlg = static_cast<CEasySaveDlg&>(d.dialog());
    EXPECT_EQ(dlg.help().at(0), "<<< AutoCAD:DXF保存(R13) >>>");
    d.Select(CEasySaveDlg::kTargets, 2);
    EXPECT_EQ(dlg.help().at(0), "<<<*** 現環境ではＤＷＧ保存できません ***>>>");
    d.Click(ui::kIdOk);
    EXPECT_TRUE(d.open()) << "DWG without a converter writes nothing and stays";
    // The message is searched for the phrase and not compared whole, so the text around it is free
    // to differ.
    EXPECT_NE(Ui().shown().back().text.find("現環境ではＤＷＧ保存できません"), std::string::npos);
    d.Click(ui::kIdCancel);
  });
  EXPECT_EQ(CEasySaveDlg().DoModal(), ui::kIdCancel);
  EXPECT_TRUE(dialogs_.problems().empty());
  // The stored current template stayed as it was (a new store starts at 4).
  OpenDxfTemplateFile();
  EXPECT_EQ(QxTemplateStore.CurrentTemplateHeader.current_dxf, 4);
}

TEST(EasySaveShownPathTest, LongPathsAreCutInTheMiddle) {
  const std::string path80 = "/" + std::string(74, 'a') + ".dxf" + "x";
  ASSERT_EQ(path80.size(), 80u);
  const std::string shown = CEasySaveDlg::ShownPath(path80);
  // Ten leading bytes, three 0xA5 bytes (the half-width middle dot in CP932) and the last 43 make
  // 56. That is the longest text shown uncut, as the next check confirms.
  EXPECT_EQ(shown, path80.substr(0, 10) + "\xA5\xA5\xA5" + path80.substr(80 - 43));
  EXPECT_EQ(CEasySaveDlg::ShownPath(std::string(56, 'b')), std::string(56, 'b'));
}

}  // namespace
