// The reading and display settings as the window reaches them: the basic settings command
// with its placement rules, the JWF read into the layers, the pens before a read from the
// DXF/DWG write settings, and the log output behind its configured password.
#include "app/commands/settings_commands.h"

#include <gtest/gtest.h>

#include "app/commands/maintenance.h"
#include "app/output_settings/dxf_write_settings_dialog.h"
#include "app/commands/view_commands.h"
#include "app/start/window_test_support.h"
#include "jwcad/jw_environment.h"
#include "jwcad/layer_map.h"
#include "platform/headless/headless_frame.h"
#include "platform/sys/sys.h"
#include "settings/input/basic_settings_dialog.h"
#include "store/drawing_reader.h"
#include "store/jw_read_options.h"

namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;
using plat::headless::HeadlessFramePlatform;

// Tab ids count up from kBasicTabFirst. A control on a page is addressed through PageControl, by
// its page as well as its id.
constexpr int kOtherTab = kBasicTabFirst + 2;
constexpr int kLogCheck = PageControl(kOtherPage, 1025);

class SettingsCommandsTest : public WindowTest {
 protected:
  // The hooks go in after the resets because one of them, AskLogPassword, is kept in
  // QxBasicSettings itself. The window is opened last, on the sample drawing, and stays open for
  // the test to drive through frame_.
  void SetUp() override {
    WindowTest::SetUp();
    ResetBasicSettingsState();
    ResetMaintenanceState();
    ResetJwReadOptions();
    InstallSettingsDialogHooks();
    ASSERT_EQ(RunWindowMode(Args({Sample()}), &frames_, false), 0);
    frame_ = frames_.frame();
    ASSERT_NE(frame_, nullptr);
  }
  // The password value lives in the registry, outside the state the resets cover, so it is deleted
  // here too and cannot reach the next test.
  void TearDown() override {
    plat::sys::RegistryDeleteValue(plat::sys::Hive::kLocalMachine, kPasswordKey, kLogSettingPasswordValue);
    ResetBasicSettingsState();
    WindowTest::TearDown();
  }
  // Reads the layer back from the central file rather than from memory, so a test sees what was
  // really written. The record starts zeroed: after a failed read the caller gets an empty name
  // and colour 0 beside the failed expectation.
  QxLayerRecord CentralLayer(int index) {
    DrawingFile f;
    QxDrawingHeader h;
    QxLayerRecord r = {};
    EXPECT_EQ(f.Open(CentralPath(), "rb", &h), DrawingFile::kOk);
    EXPECT_EQ(f.Read(QxSection::kLay, index, &r), 0);
    return r;
  }
  HeadlessFramePlatform frames_;
  plat::headless::HeadlessFrame* frame_ = nullptr;
};

TEST_F(SettingsCommandsTest, LogOutputStaysOnOnlyWithTheConfiguredPassword) {
  struct Case {
    const char* name;
    const char* configured;  // nullptr: no password set up
    const char* typed;
    int log;
  };
  // The accepted case stands last. sKDLG is not reset between cases, so a case placed after it
  // would start with the log already on.
  const Case cases[] = {
      {"no password configured refuses any text", nullptr, "logsetting", 0},
      {"a wrong password", "logsetting", "other", 0},
      {"the configured password, in any letter case", "logsetting", "LogSetting", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.configured != nullptr) {
      plat::sys::RegistryWrite(plat::sys::Hive::kLocalMachine, kPasswordKey, kLogSettingPasswordValue,
                               MakePasswordRecord(c.configured, "salt-3", 1000));
    }
    // Both dialogs are scripted before the command, because 204 opens while 138 is still running
    // and the command returns only when both are done.
    dialogs_.Expect(138, [](DialogDriver& d) {
      d.Click(kOtherTab);
      d.Click(kLogCheck);
      d.Click(ui::kIdOk);
    });
    dialogs_.Expect(204, [&c](DialogDriver& d) {
      // The choice is 1 only while the password is being asked for; after the command it must be 0
      // again, whatever was typed.
      EXPECT_EQ(QxMaintenance.AdminPasswordChoice, 1);
      d.Type(kAdminPasswordEdit, c.typed);
      d.Click(ui::kIdOk);
    });
    frame_->Command(32807);
    EXPECT_EQ(ProgramSettings.sKDLG, c.log);
    EXPECT_EQ(QxMaintenance.AdminPasswordChoice, 0);
    plat::sys::RegistryDeleteValue(plat::sys::Hive::kLocalMachine, kPasswordKey, kLogSettingPasswordValue);
  }
  EXPECT_TRUE(dialogs_.problems().empty());
}

TEST_F(SettingsCommandsTest, BasicSettingsTakeTheWindowPlacementOnlyForTheMaintainersValue) {
  const ui::WindowRect r = frame_->FrameRect();
  // 5 serves as the mark of an untouched setting, so the frame must not happen to stand there.
  ASSERT_NE(r.x, 5);
  for (int kdwm : {1, 2222}) {
    SCOPED_TRACE(kdwm);
    ProgramSettings.sKDWM = kdwm;
    ProgramSettings.sKDWX = 5;
    // Cancel is enough: the placement is taken before the dialog opens and is not undone by it.
    // With 1 the mark 5 stays, with 2222 sKDWX becomes the frame's x.
    dialogs_.Expect(138, [](DialogDriver& d) { d.Click(ui::kIdCancel); });
    frame_->Command(32807);
    EXPECT_EQ(ProgramSettings.sKDWX, kdwm == 2222 ? r.x : 5);
  }
  // These checks rely on 2222 being the last value of the loop, which leaves its message as the
  // latest one shown. The text is built from r.y, the frame's own y, as the command does.
  EXPECT_EQ(ProgramSettings.sKDWW, r.width);
  char shown[80];
  std::snprintf(shown, sizeof shown, "■05■mode=2222 x=%4d y=%4d w=%4d h=%4d", r.x, r.y, r.width, r.height);
  EXPECT_EQ(plat::testing::Ui().shown().back().text, shown);
}

TEST_F(SettingsCommandsTest, PlacementResetKeepsTheWindowFromStoringItsPlacement) {
  ProgramSettings.sKDWM = 1;
  // The answer to the reset's question is queued ahead, since the question comes up inside the
  // scripted click on 1119.
  plat::testing::Ui().PushAnswer(ui::kIdYes);
  dialogs_.Expect(138, [](DialogDriver& d) {
    d.Click(PageControl(kDisplayPage, 1119));
    d.Click(ui::kIdOk);
  });
  frame_->Command(32807);
  EXPECT_EQ(ProgramSettings.sKDWX, 50);
  // The first store after a reset only uses up the pending flag: sKDWX stays 50 although the
  // window is at 300. The second store finds the flag at 0 and writes 300.
  SaveWindowPlacement({300, 300, 640, 480});
  EXPECT_EQ(ProgramSettings.sKDWX, 50);
  EXPECT_EQ(QxBasicSettings.PlacementResetPending, 0);
  // Only once: a later close stores the placement again.
  SaveWindowPlacement({300, 300, 640, 480});
  EXPECT_EQ(ProgramSettings.sKDWX, 300);
}

TEST_F(SettingsCommandsTest, RightClickOnALayerThumbnailEditsThatLayer) {
  frame_->Command(32781);
  ASSERT_EQ(QxDrawingMode.QxDisplayMode, 1);
  CQxView& view = OpenMainWindow()->view();
  int x = -1, y = -1;
  int64_t position = -1;
  // Searches the view in steps of 4 pixels for a point on a thumbnail; a negative position means
  // no cell there. Both loops stop on the first hit, so x and y keep the point that was found, and
  // the click below uses it.
  for (int py = 0; py < 600 && position < 0; py += 4) {
    for (int px = 0; px < 800 && position < 0; px += 4) {
      position = view.ThumbnailCellAtPoint(px, py);
      x = px;
      y = py;
    }
  }
  ASSERT_GE(position, 0);
  DrawingFile f;
  QxDrawingHeader h;
  ASSERT_EQ(f.Open(CentralPath(), "rb", &h), DrawingFile::kOk);
  // The cell's position is the file offset of its layer record. Taking off the offset of record 0
  // and dividing by the record size gives the index: two record sizes past the first is layer 2.
  const int64_t index = (position - f.RecordOffset(QxSection::kLay, 0)) / int64_t{kLayerRecordSize};
  // Closed before the click, as the dialog's OK changes this same file.
  f.Close();
  const std::string name = CentralLayer(int(index)).name;
  dialogs_.Expect(171, [&](DialogDriver& d) {
    EXPECT_EQ(d.dialog().ItemText(1010), plat::text::DisplayText(name));
    d.Type(1010, "RENAMED");
    d.Click(ui::kIdOk);
  });
  frame_->Mouse(ui::MouseAction::kDown, ui::MouseButton::kRight, x, y);
  frame_->Mouse(ui::MouseAction::kUp, ui::MouseButton::kRight, x, y);
  EXPECT_STREQ(CentralLayer(int(index)).name, "RENAMED");
  EXPECT_TRUE(dialogs_.problems().empty());
}

TEST_F(SettingsCommandsTest, PensBeforeReadFromTheWriteSettingsUseTheJwwRoute) {
  // Starts on the other route, so the test shows both halves: pen 7 is enabled because the hook
  // switches to JWW, and the 0 is back after the dialog, even on Cancel.
  QxJwRead.QxJwOpenIsJww = 0;
  dialogs_.Expect(174, [](DialogDriver& d) {
    EXPECT_TRUE(d.dialog().IsItemEnabled(1131));  // pen 7 offered
    d.Click(ui::kIdCancel);
  });
  QxDxfWriteDialogHooks.PensBeforeRead(nullptr);
  EXPECT_EQ(QxJwRead.QxJwOpenIsJww, 0);
  EXPECT_TRUE(dialogs_.problems().empty());
}

TEST_F(SettingsCommandsTest, JwfReadIntoTheLayers) {
  CQxView& view = OpenMainWindow()->view();
  // Not for a drawing read from DXF: said, and no file asked for.
  OnReadJwfIntoLayers(view);
  EXPECT_EQ(plat::testing::Ui().shown().back().text, "現在のファイル形式(ＤＸＦ)ではご利用できません");
  EXPECT_TRUE(dialogs_.file_requests().empty());

  // Only the header in memory is changed, which is what the command checks; the drawing itself is
  // still the sample read from DXF.
  QxRecordBuffers.header.source_kind = kSourceJww;
  EXPECT_TRUE(frame_->Query(32905).enabled);
  // Cancelled: nothing changes.
  dialogs_.AnswerFileDialog({});
  frame_->Command(32905);
  EXPECT_EQ(QxDrawingMode.QxDisplayMode, 0);

  BuildJwLayerMap(0);
  // The slot this drawing's layer 0 takes in the JW layer map. It must not be negative, as its
  // upper part picks the line of the JWF below.
  const int slot = QxJwLayerMap.JwLayerSlotMap[0];
  ASSERT_GE(slot, 0);
  ProgramSettings.ColorMapJwwToDxf[3] = 33;
  // The line names the group, slot / 16, as one hex digit, and gives all sixteen layers of it pen
  // 3, so slot % 16 does not matter. Slot 35 gives "LAYCOL_2 =" followed by sixteen 3s. The map
  // set above turns 3 into 33, the colour expected in the file.
  std::string line = "LAYCOL_" + std::string(1, "0123456789ABCDEF"[slot / 16]) + " =";
  for (int k = 0; k < 16; ++k) line += " 3";
  const std::string jwf = input_ / "layers.jwf";
  ASSERT_TRUE(plat::testing::WriteFile(jwf, line + "\r\n"));
  dialogs_.AnswerFileDialog({jwf});
  frame_->Command(32905);
  EXPECT_EQ(CentralLayer(0).colour, 33);
  EXPECT_EQ(QxDrawingMode.QxDisplayMode, 1);  // the layer thumbnails are shown
  // The command raises this flag before building the thumbnails; 0 shows that the build has used
  // it up.
  EXPECT_EQ(QxViewFrame.QxThumbnailRebuild, 0);
  EXPECT_TRUE(dialogs_.problems().empty());
}

}  // namespace
