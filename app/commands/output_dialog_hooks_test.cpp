// The output settings dialogs plugged into their callers: the save commands run them (OK
// writes a file that an outside judge or our own reader takes, Cancel writes nothing), the
// folder and naming buttons of the DXF/DWG and EMF dialogs reach dialogs 132 and 198 with
// their own rows, and the batch's settings step goes on only when the dialog started it.
#include "app/commands/output_dialog_hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands/batch_conversion.h"
#include "app/commands/batch_convert_dialog.h"
#include "app/commands/batch_job_list.h"
#include "app/commands/command_test_support.h"
#include "app/output_settings/dxf_write_settings_dialog.h"
#include "app/output_settings/jwc_write_dialog.h"
#include "app/commands/save_commands.h"
#include "core/batch_flags.h"
#include "export/metafile_dialogs.h"
#include "jwcad/jwc_reader.h"
#include "jwcad/jww_reader.h"
#include "jwcad/jww_templates.h"
#include "platform/sys/sys.h"
#include "settings/output/output_naming_dialogs.h"
#include "settings/output/output_option_record.h"
#include "store/output_target.h"

namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;

class OutputDialogHooksTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    InstallOutputDialogHooks();
    // The JWW writer takes its header from the shipped templates.
    for (int choice = 0; choice < 5; ++choice) {
      ASSERT_TRUE(plat::testing::WriteFile(program_ / JwwTemplateFileName(choice),
                                           MakeJwwHeaderTemplate(JwwVersionOfChoice(choice), choice == 4)));
    }
    ASSERT_TRUE(plat::testing::WriteFile(program_ / kJwwDimensionTailFile, MakeJwwDimensionTail()));
    OpenCommandDrawing();
  }
  void TearDown() override {
    QxSaveDialogs = {};
    QxDxfWriteDialogHooks = {};
    QxMetafileDialogHooks = {};
    QxBatchDialogHooks = {};
    ResetBatchConversion();
    CommandTest::TearDown();
  }
};

// Each save command runs its dialog: Cancel leaves no file, OK writes one that is judged.
TEST_F(OutputDialogHooksTest, SaveCommandsRunTheirDialogs) {
  ProgramSettings.sPARI = 0;  // the PDF dialog at once, without the range pick
  struct Case {
    int command;
    int idd;
    const char* kind;
  };
  const Case cases[] = {{32814, 169, "jwc"}, {32893, 202, "jww"}, {32834, 167, "dxf"}, {32913, 214, "pdf"}};
  std::vector<std::string> written;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    std::string shown_path;
    dialogs_.Expect(c.idd, [&](DialogDriver& d) {
      shown_path = QxOutputTarget.QxOutputPath;
      d.Click(ui::kIdCancel);
    });
    frame_->Command(c.command);
    ASSERT_FALSE(shown_path.empty());
    EXPECT_FALSE(plat::fs::Exists(shown_path)) << "Cancel writes nothing";
    dialogs_.Expect(c.idd, [&](DialogDriver& d) { d.Click(ui::kIdOk); });
    frame_->Command(c.command);
    EXPECT_TRUE(plat::fs::IsFile(shown_path));
    EXPECT_EQ(plat::fs::SplitPath(shown_path).ext, std::string(".") + c.kind);
    written.push_back(shown_path);
  }
  ASSERT_EQ(written.size(), 4u);
  const auto verdict = kelvora_test::JudgeDxf(written[2], input_ / "verdict.txt");
  EXPECT_EQ(verdict.count("errors") ? verdict.at("errors") : "missing", "0");
  if (plat::fs::IsFile("/usr/bin/qpdf")) {
    int code = -1;
    ASSERT_EQ(plat::sys::RunAndWait({"/usr/bin/qpdf", "--check", written[3]}, {}, &code), 0);
    EXPECT_EQ(code, 0);
  }
  // Our own readers last: each replaces the loaded drawing.
  EXPECT_EQ(set_jww(written[1].c_str()), 0);
  EXPECT_EQ(ReadJwcFile(written[0].c_str()), 0);
}

// The folder buttons open dialog 132 with the row of their own format only; "？" opens 198.
TEST_F(OutputDialogHooksTest, FolderAndNamingButtonsReachTheirDialogs) {
  auto expect_folder_row = [&](int shown_check) {
    dialogs_.Expect(132, [shown_check](DialogDriver& f) {
      for (int check : {kFolderJwcCheck, kFolderDxfCheck, kFolderJwwCheck, kFolderPdfCheck, kFolderEmfCheck}) {
        EXPECT_EQ(f.dialog().IsItemVisible(check), check == shown_check) << check;
      }
      f.Click(ui::kIdCancel);
    });
  };
  auto expect_naming = [&] { dialogs_.Expect(198, [](DialogDriver& n) { n.Click(ui::kIdCancel); }); };

  // The DXF/DWG dialog (167).
  dialogs_.Expect(167, [&](DialogDriver& d) {
    expect_folder_row(kFolderDxfCheck);
    d.Click(dxfdlg::kFolder);
    expect_naming();
    d.Click(dxfdlg::kNamingHelp);
    d.Click(ui::kIdCancel);
  });
  frame_->Command(32834);

  // The EMF dialog (238): its folder, naming-help buttons are 1661 and 1663.
  dialogs_.Expect(238, [&](DialogDriver& d) {
    expect_folder_row(kFolderEmfCheck);
    d.Click(1661);
    expect_naming();
    d.Click(1663);
    d.Click(ui::kIdCancel);
  });
  CEmfWriteSetDlg emf(4.0 / 3.0);
  emf.DoModal();

  // The batch dialog's folder scope is the folder dialog's row choice.
  expect_folder_row(kFolderJwcCheck);
  EXPECT_EQ(QxBatchDialogHooks.OutputFolderDialog(kFolderRowsJwc), ui::kIdCancel);
  expect_naming();
  EXPECT_EQ(QxBatchDialogHooks.NamingRuleDialog(), ui::kIdCancel);
}

// The batch's settings step: each dialog as the step, started or cancelled; the flag is
// down afterwards either way, so the next save opens its dialog normally.
TEST_F(OutputDialogHooksTest, BatchSettingsStepGoesOnOnlyWhenStarted) {
  struct Case {
    int idd;
    int start;       // the control that starts the batch
    bool ask;        // the start asks "一括変換は全て上書き保存します…"
  };
  const Case cases[] = {{169, kJwcBatchStart, true}, {202, ui::kIdOk, false}, {167, dxfdlg::kBatchStart, false},
                        {214, ui::kIdOk, false},     {238, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.idd);
    bool batch_mode = false;
    dialogs_.Expect(c.idd, [&](DialogDriver& d) {
      batch_mode = QxBatchFlags.QxBatchSettingsMode == 1;
      d.Click(ui::kIdCancel);
    });
    EXPECT_EQ(QxBatch.OutputSettingsDialog(c.idd), ui::kIdCancel);
    EXPECT_TRUE(batch_mode);
    EXPECT_EQ(QxBatchFlags.QxBatchSettingsMode, 0);
    EXPECT_EQ(QxMetafileDialogs.QxBatchDialogMode, 0);
    dialogs_.Expect(c.idd, [&](DialogDriver& d) {
      if (c.ask) plat::testing::Ui().PushAnswer(ui::kIdYes);
      d.Click(c.start);
    });
    EXPECT_EQ(QxBatch.OutputSettingsDialog(c.idd), ui::kIdOk);
    EXPECT_EQ(QxBatchFlags.QxBatchSettingsMode, 0);
  }
}

// A whole batch whose settings dialog is cancelled converts nothing; started, it converts.
TEST_F(OutputDialogHooksTest, CancelledSettingsStepStopsTheBatch) {
  const std::string source = QxRecordBuffers.header.source_path;
  plat::testing::TempFolder out;
  const std::string target = out / "drawing.jwc";
  std::string bytes, too_long;
  ASSERT_TRUE(EncodeBatchJobList({{source, target}}, &bytes, &too_long)) << too_long;
  auto run = [&] {
    ASSERT_EQ(WriteBatchJobFile(BatchJobListPath(), bytes), 0);
    QxJwOutputOptions.QxBatchFormat = kBatchJwc;
    QxJwOutputOptions.QxBatchInputKind = kBatchInDxf;
    QxBatchFlags.QxBatchRunning = 1;
    QxBatchFlags.QxBatchQuietRead = 1;
    RunBatchConversion(OpenMainWindow()->view());
    QxBatchFlags.QxBatchRunning = 0;
    QxBatchFlags.QxBatchQuietRead = 0;
  };
  dialogs_.Expect(169, [](DialogDriver& d) { d.Click(ui::kIdCancel); });
  run();
  EXPECT_FALSE(plat::fs::Exists(target));
  dialogs_.Expect(169, [](DialogDriver& d) {
    plat::testing::Ui().PushAnswer(ui::kIdYes);
    d.Click(kJwcBatchStart);
  });
  run();
  ASSERT_TRUE(plat::fs::IsFile(target));
  EXPECT_EQ(ReadJwcFile(target.c_str()), 0);
}

}  // namespace
