// The view's open commands driven headless on the main window: the file dialogs with their
// option panels, the drawings they load (written by ezdxf), the history and work-folder
// dialogs, and the settings, history and status texts they leave.
#include "app/commands/open_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/commands/command_test_support.h"
#include "app/convert/history_work_dialogs.h"
#include "dxf/reader_state.h"
#include "platform/sys/sys.h"

namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;
using plat::text::Cp932Literal;

// The texts of the central file's ENT section, in record order.
std::vector<QxEntityRecord> CentralTexts() { return CentralRecords(kEntText); }

class OpenCommandsTest : public CommandTest {
 protected:
  void TearDown() override {
    EXPECT_TRUE(dialogs_.problems().empty());
    CommandTest::TearDown();
  }
};

TEST_F(OpenCommandsTest, DxfCommandLoadsTheChosenDrawingAndShowsItsSummary) {
  const std::string path = CommandDrawing();
  QxDrawingMode.QxTextSizeFactor = 1.5;
  dialogs_.AnswerFileDialog({path});
  frame_->Command(32772);

  ASSERT_EQ(dialogs_.file_requests().size(), 1u);
  EXPECT_EQ(dialogs_.file_requests()[0].filter, "DXFﾌｧｲﾙ(*.DXF)|*.DXF|全てのﾌｧｲﾙ(*.*)|*.*||");
  EXPECT_STREQ(QxOpenCommands.QxOpenedPath, path.c_str());
  EXPECT_EQ(QxRecordBuffers.header.source_kind, kSourceDxf);
  // The view is back at its start for the new drawing.
  EXPECT_EQ(QxDrawingMode.QxDisplayMode, 0);
  EXPECT_EQ(QxDrawingMode.QxTextSizeFactor, 1.0);
  EXPECT_EQ(QxWalk.QxPaintSuspended, 0);
  // The summary: the reader's version, the entity count, the origin note.
  std::string expected = QxDxfReader.DxfVersionText + " Step=" +
                         std::to_string(QxRecordBuffers.header.entity_count);
  if (QxRecordBuffers.header.dxf_origin == 0) {
    expected += Cp932Literal(" AutoCADから出力されたデータでは無い可能性があります");
  }
  EXPECT_EQ(QxOpenCommands.StatusText, expected);
  EXPECT_EQ(QxOpenCommands.StatusText.rfind("DXF Ver ", 0), 0u);
  EXPECT_EQ(QxRecordBuffers.header.entity_count, 7);
  // The history's text file names the drawing; the next DXF dialog starts in its folder.
  std::string history;
  ASSERT_TRUE(plat::testing::ReadFile(program_ / kHistoryTextFileName, &history));
  EXPECT_NE(history.find("drawing.dxf"), std::string::npos);
  dialogs_.AnswerFileDialog({});
  frame_->Command(32772);
  ASSERT_EQ(dialogs_.file_requests().size(), 2u);
  EXPECT_EQ(dialogs_.file_requests()[1].folder, input_.path());
  // Cancel leaves the drawing loaded.
  EXPECT_EQ(QxRecordBuffers.header.source_kind, kSourceDxf);
}

TEST_F(OpenCommandsTest, DxfAndDwgPanelsStoreTheirOptions) {
  struct Case {
    const char* what;
    int command;
    std::function<void()> before;
    std::function<void(DialogDriver&)> panel;
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      {"DWG, Cancel after switching the polyline widths off stores 6RPL 0", 32773,
       [] { ProgramSettings.sNEDW = 4; ProgramSettings.s6RPL = 1; },
       [](DialogDriver& d) { EXPECT_TRUE(d.Click(1204)); },
       [] { EXPECT_EQ(ProgramSettings.s6RPL, 0); }},
      {"10m is stored at once, before the dialog closes", 32772, [] {},
       [](DialogDriver& d) {
         EXPECT_TRUE(d.SelectText(1212, "10m"));
         EXPECT_EQ(ProgramSettings.s6DDS, 9);
         EXPECT_TRUE(d.Type(1184, "250"));
         EXPECT_EQ(ProgramSettings.s6DSC, 250.0);
       },
       [] { EXPECT_EQ(ProgramSettings.s6DDS, 9); }},
      {"A paper code outside 0-11 selects A4", 32773,
       [] { ProgramSettings.sNEDW = 4; ProgramSettings.s6DDS = 40; },
       [](DialogDriver& d) { EXPECT_EQ(d.dialog().Selection(1216), 0); }, [] {}},
      {"a text size out of range is refused and not stored", 32772,
       [] { ProgramSettings.s6STB = 128; ProgramSettings.s6SU2 = 3; },
       [](DialogDriver& d) {
         d.Type(1182, "600");
         d.Type(1183, "-20");
       },
       [] {
         EXPECT_EQ(ProgramSettings.s6STB, 128);
         // The check that failed skipped the ones after it.
         EXPECT_EQ(ProgramSettings.s6SU2, 3);
       }},
      {"decimal places that are not a number are stored as 0", 32772,
       [] { ProgramSettings.s6REK = 6; },
       [](DialogDriver& d) {
         EXPECT_EQ(d.dialog().ItemText(1214), "6");
         d.Type(1214, "x");
       },
       [] { EXPECT_EQ(ProgramSettings.s6REK, 0); }},
      {"the run-only options and the zero-length choice", 32773,
       [] { ProgramSettings.sNEDW = 4; ProgramSettings.s6DDO = 0; },
       [](DialogDriver& d) {
         EXPECT_EQ(d.dialog().Check(1026), 1);  // R13 checked at every start
         EXPECT_EQ(d.dialog().Check(1205), 0);  // inches off
         d.Click(1026);
         d.Click(1205);
         d.Click(1222);
       },
       [] {
         EXPECT_EQ(QxDwgConverters.QxReadViaR13, 0);
         EXPECT_EQ(QxShell.QxInchToMetre, 1);
         EXPECT_EQ(ProgramSettings.s6DDO, 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    dialogs_.AnswerFileDialog({}, c.panel);
    frame_->Command(c.command);
    c.check();
  }
  EXPECT_EQ(dialogs_.unused(), 0u);
}

TEST_F(OpenCommandsTest, LineTypeAndSmallCircleDialogsStoreOnlyOnOk) {
  const std::string before = ProgramSettings.s6LR[1];
  // "Jw_cad初期値" then Cancel: nothing changes.
  dialogs_.Expect(224, [](DialogDriver& d) {
    d.Click(1487);
    EXPECT_EQ(d.dialog().ItemText(1479), "DASHED1");
    d.Escape();
  });
  EXPECT_EQ(CReadLineTypeDlg().DoModal(), ui::kIdCancel);
  EXPECT_EQ(before, ProgramSettings.s6LR[1]);
  // From the panel: the line-type dialog's own check wins over the panel's.
  ProgramSettings.s6LNR = 0;
  dialogs_.AnswerFileDialog({}, [](DialogDriver& d) {
    d.Click(1490);
    EXPECT_EQ(d.dialog().Check(1489), 1);
    d.Click(1491);
  });
  dialogs_.Expect(224, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().Check(1020), 0);
    d.Click(1487);
    d.Click(1020);
    d.Click(ui::kIdOk);
  });
  dialogs_.Expect(245, [](DialogDriver& d) {
    d.Type(1766, "0");
    d.Click(ui::kIdOk);  // refused: stays open
    EXPECT_TRUE(d.open());
    d.Type(1766, "5000");
    d.Click(ui::kIdOk);
  });
  frame_->Command(32772);
  EXPECT_STREQ(ProgramSettings.s6LR[1], "DASHED1");
  EXPECT_STREQ(ProgramSettings.s6LR[8], "DOT");
  EXPECT_EQ(ProgramSettings.s6LNR, 1);
  EXPECT_EQ(ProgramSettings.s6DOS, 5000);
}

TEST_F(OpenCommandsTest, TextOffsetMovesTextsAndTheNoticeComesFromOtherOpens) {
  const std::string path = CommandDrawing();
  ProgramSettings.s6SU2 = -5;
  dialogs_.AnswerFileDialog({path}, [](DialogDriver& d) {
    EXPECT_EQ(d.dialog().ItemText(1183), "-5");
  });
  frame_->Command(32772);
  const std::vector<QxEntityRecord> shifted = CentralTexts();
  EXPECT_TRUE(Shown().empty());

  // The same drawing through the readable-files command: unshifted texts, and the notice.
  ProgramSettings.s6SU2 = 0;
  dialogs_.AnswerFileDialog({path});
  frame_->Command(32921);
  const std::vector<QxEntityRecord> plain = CentralTexts();
  ASSERT_EQ(shifted.size(), 4u);
  ASSERT_EQ(plain.size(), 4u);
  for (size_t i = 0; i < plain.size(); ++i) {
    SCOPED_TRACE(i);
    const double a = plain[i].angle * 0.0174532925199433;
    const double h = 0.05 * plain[i].y2;
    // Down relative to the text: +h sin a in x, -h cos a in y.
    EXPECT_NEAR(shifted[i].x1 - plain[i].x1, h * std::sin(a), 1e-9);
    EXPECT_NEAR(shifted[i].y1 - plain[i].y1, -h * std::cos(a), 1e-9);
  }
  EXPECT_STREQ(ProgramSettings.sNRAL, (input_.path()).c_str());
  EXPECT_EQ(QxOpenCommands.StatusText, "Step=7");

  ProgramSettings.s6SU2 = -5;
  dialogs_.AnswerFileDialog({path});
  frame_->Command(32921);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0],
            "文字の上下位置を 5% 下げる設定になっています。\n\n"
            "変更するには、単独のＤＸＦ読込みで設定変更します。");
}

TEST_F(OpenCommandsTest, DwgCommandWithoutConverterOnlyAsksAboutTheHelpPage) {
  ProgramSettings.sNEDW = 0;
  ProgramSettings.sNTFF = 0;
  QxOdaDetection.OdaConverterMode = kOdaNothing;
  frame_->Command(32773);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0],
            "ODAFileConverterをインストールしていないのでDWG読込できません。"
            "\r\n\rDWG読込を可能にするための解説ページを開きますか？");
  QxOdaDetection.OdaConverterMode = kOdaNewNoRuntime;
  frame_->Command(32773);
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_EQ(Shown()[1].rfind("nvcruntime140_1.dllがインストールしていないのでDWG読込できません。", 0),
            0u);
  EXPECT_TRUE(dialogs_.file_requests().empty());
  EXPECT_EQ(ProgramSettings.sNTFF, 0);  // answered No
}

TEST_F(OpenCommandsTest, JwPanelStoresItsOptionsByFormat) {
  const std::string jwf = input_ / "env.jwf";
  ASSERT_TRUE(plat::testing::WriteFile(jwf, "LAYNAM0 = a\r\n"));
  std::strcpy(ProgramSettings.sNRJG, "/keep/jwc.jwf");
  // JWW: choosing a JWF and cancelling still stores the JWW path and its folder.
  dialogs_.AnswerFileDialog({}, [&](DialogDriver& d) {
    EXPECT_TRUE(d.dialog().IsItemEnabled(1022));
    EXPECT_FALSE(d.dialog().IsItemEnabled(1399));  // no pen dialog built in this test
    d.Click(1398);
    d.Click(1024);
    d.Click(1023);
  });
  dialogs_.AnswerFileDialog({jwf});
  frame_->Command(32890);
  EXPECT_STREQ(ProgramSettings.sNRJH, jwf.c_str());
  EXPECT_STREQ(ProgramSettings.sNRJF, (input_.path()).c_str());
  EXPECT_STREQ(ProgramSettings.sNRJG, "/keep/jwc.jwf");
  EXPECT_EQ(QxJwRead.QxJwFixedBaseScale, 1);
  EXPECT_EQ(QxJwRead.QxJwSplitByGroup, 1);

  // JWC: the block-number check is greyed and its value stays; the one-shot options are off
  // again; auto JWF without a path is refused.
  ProgramSettings.sNRNB = 1;
  ProgramSettings.sNRJG[0] = '\0';
  dialogs_.AnswerFileDialog({}, [](DialogDriver& d) {
    EXPECT_FALSE(d.dialog().IsItemEnabled(1022));
    EXPECT_EQ(d.dialog().Check(1024), 0);
    EXPECT_EQ(d.dialog().Check(1025), 1);
    d.Click(1020);
    EXPECT_EQ(d.dialog().Check(1020), 0);
  });
  frame_->Command(32771);
  EXPECT_EQ(dialogs_.file_requests().back().filter,
            "JWCﾌｧｲﾙ(*.JWC)|*.JWC|全てのﾌｧｲﾙ(*.*)|*.*||");
  EXPECT_EQ(ProgramSettings.sNRNB, 1);
  EXPECT_EQ(ProgramSettings.sNRAG, 0);
  EXPECT_EQ(QxJwRead.QxJwFixedBaseScale, 0);
  EXPECT_EQ(QxJwRead.QxJwSplitByGroup, 0);
  EXPECT_TRUE(WasShown("まず、ＪＷＦファイルを指定してください。"));

  // A JWF path that no longer exists: the message names it, also when the check is cleared.
  std::strcpy(ProgramSettings.sNRJH, "/gone/old.jwf");
  ProgramSettings.sNRAH = 1;
  dialogs_.AnswerFileDialog({}, [](DialogDriver& d) { d.Click(1020); });
  frame_->Command(32890);
  EXPECT_TRUE(WasShown("指定されたＪＷＦファイルは存在しません。\n( /gone/old.jwf )"));
  EXPECT_EQ(ProgramSettings.sNRAH, 0);
}

class HistoryDialogTest : public OpenCommandsTest {
 protected:
  // The history text file with the given entries (count line first).
  void WriteHistory(const std::vector<std::string>& entries) {
    std::string text = std::to_string(entries.size()) + "\r\n";
    for (const std::string& e : entries) text += e + "\r\n";
    ASSERT_TRUE(plat::testing::WriteFile(program_ / kHistoryTextFileName, text));
  }
  static std::string Entry(const std::string& folder, const std::string& name) {
    std::string padded = name;
    while (padded.size() < 16) padded += ' ';
    return "12/17 10:00 " + padded + " (" + folder + ")";
  }
};

TEST_F(HistoryDialogTest, OpensOnlyAnExistingChosenDrawing) {
  const std::string path = CommandDrawing("h.dxf");
  WriteHistory({Entry(input_.path(), "gone.dxf"), Entry(input_.path(), "h.dxf"),
                Entry(input_.path(), "h.dxf")});
  // OK without a selection opens nothing and keeps the dialog open; a missing file is named
  // and not opened; a double click opens.
  dialogs_.Expect(130, [&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().ItemCount(1000), 3);
    d.Click(ui::kIdOk);
    EXPECT_TRUE(d.open());
    d.Select(1000, 0);
    d.Click(ui::kIdOk);
  });
  frame_->Command(32774);
  EXPECT_TRUE(WasShown("ファイルを開けません(" + input_.path() + "gone.dxf)"));
  EXPECT_STREQ(QxShell.QxLastOpenedPath, "");
  EXPECT_FALSE(CentralExists());

  dialogs_.Expect(130, [&](DialogDriver& d) { d.DoubleClick(1000, 2); });
  frame_->Command(32774);
  EXPECT_STREQ(QxShell.QxLastOpenedPath, path.c_str());
  EXPECT_EQ(QxRecordBuffers.header.source_kind, kSourceDxf);
  EXPECT_EQ(QxOpenCommands.StatusText.rfind("DXF Ver ", 0), 0u);
}

TEST_F(HistoryDialogTest, ListsTheCountedEntriesOfTheFile) {
  WriteHistory({Entry("/a/", "one.dxf"), Entry("/b/", "two.jww")});
  // A count line smaller than the lines that follow limits the list.
  std::string text;
  ASSERT_TRUE(plat::testing::ReadFile(program_ / kHistoryTextFileName, &text));
  text.replace(0, 1, "1");
  ASSERT_TRUE(plat::testing::WriteFile(program_ / kHistoryTextFileName, text));
  dialogs_.Expect(130, [](DialogDriver& d) {
    ASSERT_EQ(d.dialog().ItemCount(1000), 1);
    EXPECT_EQ(d.dialog().ItemString(1000, 0), Entry("/a/", "one.dxf"));
    d.Escape();
  });
  frame_->Command(32774);
}

TEST_F(OpenCommandsTest, WorkFolderDialogSwitchesOnlyToAnInstalledFolder) {
  plat::testing::TempFolder other;
  const std::string old_work = QxFolders.WorkFolder;
  // No settings file there: refused, dialog stays open; Cancel changes nothing.
  dialogs_.Expect(226, [&](DialogDriver& d) {
    d.Type(1499, other.path());
    d.Click(ui::kIdOk);
    EXPECT_TRUE(d.open());
    d.Escape();
  });
  frame_->Command(32937);
  EXPECT_EQ(Shown().size(), 1u);
  EXPECT_EQ(old_work, QxFolders.WorkFolder);

  // A relative folder is taken from the current folder and kept absolute.
  for (const char* name : {"Mirk.CFG", "JW_D_HED.DAT", "JW_D_HE2.DAT", "JWW_HED.DAT"}) {
    ASSERT_TRUE(plat::testing::WriteFile(other / name, name[0] == 'M' ? "" : "header"));
  }
  const std::string current = plat::fs::CurrentFolder();
  ASSERT_TRUE(plat::fs::ChangeFolder(other.path()));
  ProgramSettings.sPARI = 1;  // reaches the old folder's settings file
  dialogs_.Expect(226, [&](DialogDriver& d) {
    d.Type(1499, ".");
    d.Click(ui::kIdOk);
  });
  frame_->Command(32937);
  plat::fs::ChangeFolder(current);
  EXPECT_EQ(std::string(QxFolders.WorkFolder), other.path());
  std::string stored;
  ASSERT_TRUE(plat::sys::RegistryRead(plat::sys::Hive::kCurrentUser, "Software\\Halvet\\Ordavin",
                                      "WorkDir", &stored));
  EXPECT_EQ(stored + "/", other.path());
  std::string old_settings;
  ASSERT_TRUE(plat::testing::ReadFile(old_work + "Mirk.CFG", &old_settings));
  EXPECT_NE(old_settings.find("PARI"), std::string::npos);
  // The window writes the settings when it ends: into the test's own folder, not the one
  // removed when this test returns.
  std::snprintf(QxFolders.WorkFolder, kMaxPath, "%s", old_work.c_str());
}

}  // namespace
