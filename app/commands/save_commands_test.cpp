// The save commands on the main window: the refusals, the output name, the seam through
// which the output dialogs plug in (Cancel changes nothing), the writers run at once when
// no dialog is plugged in, and the PDF range pick.
#include "app/commands/save_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "app/commands/command_test_support.h"
#include "app/convert/converter_standins_test_support.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/sys/sys_test_env.h"
#include "settings/output/template_store.h"
#include "store/output_target.h"

namespace {

namespace ui = plat::ui;
using plat::headless::DialogDriver;

// What the plugged-in dialog saw, and what it answers.
struct HookLog {
  int calls = 0;
  int dwg_mode = -1;
  int paint_suspended = -1;
  int template_dwg_mode = -1;
  std::string output;
  int answer = ui::kIdCancel;
};
HookLog g_hook;

int RecordHook() {
  ++g_hook.calls;
  g_hook.paint_suspended = QxWalk.QxPaintSuspended;
  g_hook.template_dwg_mode = QxTemplateStore.DwgOutputMode;
  g_hook.output = QxOutputTarget.QxOutputPath;
  return g_hook.answer;
}
int RecordDxfHook(int dwg_mode) {
  g_hook.dwg_mode = dwg_mode;
  return RecordHook();
}

class SaveCommandsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    g_hook = {};
    QxSaveDialogs = {};
    OpenCommandDrawing();
  }
  void TearDown() override {
    QxSaveDialogs = {};
    EXPECT_TRUE(dialogs_.problems().empty());
    CommandTest::TearDown();
  }
};

TEST_F(SaveCommandsTest, RefusesWhatTheViewCannotSave) {
  QxSaveDialogs = {RecordHook, RecordHook, RecordDxfHook, RecordHook};
  ProgramSettings.sNEDW = 4;  // a converter set by hand: the DWG command gets to its checks
  struct Case {
    int command;
    int block_names;
    int display_mode;
    const char* refusal;  // null: the output runs
  };
  const Case cases[] = {
      {32814, 1, 0, "ブロック名表示モードではＪＷＣ保存できません。"},
      {32893, 1, 0, "ブロック名表示モードではＪＷＷ保存できません。"},
      {32834, 1, 0, "ブロック名表示モードではＤＸＦ保存できません。"},
      {32919, 1, 0, "ブロック名表示モードではＤＸＦ保存できません。"},
      {32913, 1, 0, "ブロック名表示モードではＰＤＦ保存できません。"},
      {32814, 0, 1, "サムネイル表示モードではＪＷＣ保存できません。"},
      {32834, 0, 1, "サムネイル表示モードではＤＸＦ保存できません。"},
      {32919, 0, 1, "サムネイル表示モードではＤＸＦ保存できません。"},
      {32913, 0, 1, "サムネイル表示モードではＰＤＦ保存できません。"},
      {32893, 0, 1, nullptr},  // the JWW writer returns to the standard display itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    plat::testing::Ui().Reset();
    g_hook.calls = 0;
    QxWalk.QxShowBlockNames = c.block_names;
    QxDrawingMode.QxDisplayMode = c.display_mode;
    frame_->Command(c.command);
    if (c.refusal != nullptr) {
      ASSERT_EQ(Shown().size(), 1u);
      EXPECT_EQ(Shown()[0], c.refusal);
      EXPECT_EQ(g_hook.calls, 0);
    } else {
      EXPECT_EQ(g_hook.calls, 1);
    }
  }
}

// The easy save in the block-name display or the layer thumbnails wrote what the display
// showed (the thumbnail sheet's labels and cells) instead of the drawing.
TEST_F(SaveCommandsTest, EasySaveRefusesWhatTheViewCannotSave) {
  struct Case {
    int block_names;
    int display_mode;
    const char* refusal;  // null: the easy-save dialog opens
  };
  const Case cases[] = {
      {1, 0, "ブロック名表示モードでは保存できません。"},
      {0, 1, "サムネイル表示モードでは保存できません。"},
      {1, 1, "ブロック名表示モードでは保存できません。"},
      {0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.block_names << " " << c.display_mode);
    plat::testing::Ui().Reset();
    const size_t ran = dialogs_.ran().size();
    QxWalk.QxShowBlockNames = c.block_names;
    QxDrawingMode.QxDisplayMode = c.display_mode;
    if (c.refusal != nullptr) {
      frame_->Command(32882);
      ASSERT_EQ(Shown().size(), 1u);
      EXPECT_EQ(Shown()[0], c.refusal);
      EXPECT_EQ(dialogs_.ran().size(), ran);
    } else {
      dialogs_.Expect(192, [](DialogDriver& d) { d.Click(ui::kIdCancel); });
      frame_->Command(32882);
      EXPECT_TRUE(Shown().empty());
      ASSERT_EQ(dialogs_.ran().size(), ran + 1);
      EXPECT_EQ(dialogs_.ran().back(), 192);
    }
  }
}

// The JWW save from the layer thumbnails wrote the thumbnail sheet: it now writes the
// drawing, as from the standard display, and leaves the view in the standard display.
TEST_F(SaveCommandsTest, JwwSaveFromTheThumbnailsWritesTheDrawing) {
  // The header templates the build ships.
  for (const char* name : {"jww_hed230.dat", "jww_hed300.dat", "jww_hed351.dat", "jww_hed420.dat",
                           "jww_hed420ac.dat", "jww_dim236.dat"}) {
    const std::string shipped =
        plat::testing::ReadFileOrEmpty(std::string(ORDAVIN_BINARY_DIR) + "/app/share/" + name);
    ASSERT_FALSE(shipped.empty()) << name;
    ASSERT_TRUE(plat::testing::WriteFile(program_ / name, shipped));
  }
  frame_->Command(32893);
  const std::string out = QxOutputTarget.QxOutputPath;
  const std::string standard = plat::testing::ReadFileOrEmpty(out);
  ASSERT_GT(standard.size(), 100u);
  ASSERT_TRUE(plat::fs::Remove(out));
  frame_->Command(32781);
  ASSERT_EQ(QxDrawingMode.QxDisplayMode, 1);
  frame_->Command(32893);
  EXPECT_EQ(QxOutputTarget.QxOutputPath, out);
  EXPECT_TRUE(plat::testing::ReadFileOrEmpty(out) == standard);
  EXPECT_EQ(QxDrawingMode.QxDisplayMode, 0);
}

// The PDF launcher (32963) wrote the block names the display showed over the drawing.
TEST_F(SaveCommandsTest, PdfLauncherWritesTheDrawingWithoutTheBlockNames) {
  plat::testing::TempFolder bin;
  ASSERT_TRUE(converter_standins::Install(bin / "xdg-open", "#!/bin/sh\nexit 0\n"));
  plat::sys::ScopedEnv path{"PATH", (bin.path() + ":/usr/bin:/bin").c_str()};
  plat::sys::SetClockForTests([] { return std::time_t{1700000000}; });  // the PDF's dates
  std::string pdfs[2];
  for (int shown : {0, 1}) {
    QxWalk.QxShowBlockNames = shown;
    dialogs_.AnswerFileDialog({input_ / "drawing.dxf"});
    frame_->Command(32963);
    pdfs[shown] = plat::testing::ReadFileOrEmpty(QxOutputTarget.QxOutputPath);
    EXPECT_EQ(QxWalk.QxShowBlockNames, shown) << "the display keeps its choice";
  }
  plat::sys::SetClockForTests(nullptr);
  ASSERT_FALSE(pdfs[0].empty());
  EXPECT_TRUE(pdfs[1] == pdfs[0]);
}

TEST_F(SaveCommandsTest, DialogsPlugInAndCancelChangesNothing) {
  QxSaveDialogs.RunDxf = RecordDxfHook;
  QxDrawingMode.QxFreshDrawing = 0;
  QxDrawingMode.QxFitPending = 0;
  frame_->Command(32834);
  EXPECT_EQ(g_hook.calls, 1);
  EXPECT_EQ(g_hook.dwg_mode, 0);
  EXPECT_EQ(g_hook.paint_suspended, 1);
  // Named beside the source, never the source itself.
  EXPECT_EQ(g_hook.output, QxOutputTarget.QxOutputPath);
  EXPECT_EQ(g_hook.output.rfind(input_.path(), 0), 0u);
  EXPECT_NE(g_hook.output, input_ / "drawing.dxf");
  EXPECT_EQ(QxDrawingMode.QxFreshDrawing, 0);
  EXPECT_EQ(QxDrawingMode.QxFitPending, 0);
  EXPECT_EQ(QxWalk.QxPaintSuspended, 0);

  // Confirmed, from the DWG command: the DXF dialog in DWG mode, and the refit after it.
  ProgramSettings.sNEDW = 4;
  g_hook.answer = ui::kIdOk;
  frame_->Command(32919);
  EXPECT_EQ(g_hook.calls, 2);
  EXPECT_EQ(g_hook.dwg_mode, 1);
  EXPECT_EQ(g_hook.template_dwg_mode, 1);
  EXPECT_EQ(QxTemplateStore.DwgOutputMode, 0);
  EXPECT_EQ(QxDrawingMode.QxFreshDrawing, 1);
  EXPECT_EQ(QxDrawingMode.QxFitPending, 1);
}

TEST_F(SaveCommandsTest, WithoutADialogTheWriterRunsAtOnce) {
  frame_->Command(32834);
  const std::string out = QxOutputTarget.QxOutputPath;
  EXPECT_EQ(out.rfind(input_.path(), 0), 0u);
  const auto verdict = kelvora_test::JudgeDxf(out, input_ / "verdict.txt");
  EXPECT_EQ(verdict.count("errors") ? verdict.at("errors") : "missing", "0");
  EXPECT_EQ(QxDrawingMode.QxFitPending, 1);
}

TEST_F(SaveCommandsTest, PdfRangePickComesBeforeTheDialog) {
  QxSaveDialogs.RunPdf = RecordHook;
  ProgramSettings.sPARI = 1;
  frame_->Command(32913);
  EXPECT_EQ(g_hook.calls, 0);
  EXPECT_EQ(QxViewInput.PdfRangePick, 1);
  EXPECT_EQ(QxViewInput.PlacementMode, 1);
  frame_->Mouse(ui::MouseAction::kDown, ui::MouseButton::kLeft, 40, 30, true);
  frame_->Mouse(ui::MouseAction::kUp, ui::MouseButton::kLeft, 40, 30, true);
  EXPECT_EQ(g_hook.calls, 1);
  EXPECT_EQ(QxViewInput.PdfRangePick, 0);
  EXPECT_EQ(QxViewInput.PlacementMode, 0);

  ProgramSettings.sPARI = 0;
  frame_->Command(32913);
  EXPECT_EQ(g_hook.calls, 2);
}

// The ENTITIES section of a written DXF (every coordinate of the drawing).
std::string EntitiesOf(const std::string& dxf) {
  const std::string text = plat::testing::ReadFileOrEmpty(dxf);
  const size_t from = text.find("ENTITIES");
  const size_t to = text.find("ENDSEC", from);
  return from == std::string::npos || to == std::string::npos ? std::string() : text.substr(from, to - from);
}

// The click that set the PDF range left the drawing moved until the program ended: outside
// its paper on the screen, and every coordinate of a DXF saved later shifted.
TEST_F(SaveCommandsTest, PdfRangeMovesTheDrawingForThePdfAlone) {
  frame_->Command(32834);
  const std::string dxf = QxOutputTarget.QxOutputPath;
  const std::string before = EntitiesOf(dxf);
  ASSERT_NE(before.find("LINE"), std::string::npos);
  const std::vector<QxEntityRecord> lines = CentralRecords(kEntLine);
  ASSERT_FALSE(lines.empty());
  const ViewWindowState standard = QxViewWindow;
  ASSERT_TRUE(plat::fs::Remove(dxf));

  ProgramSettings.sPARI = 1;
  frame_->Command(32913);
  frame_->Mouse(ui::MouseAction::kDown, ui::MouseButton::kLeft, 40, 30, true);
  frame_->Mouse(ui::MouseAction::kUp, ui::MouseButton::kLeft, 40, 30, true);
  const std::string pdf = QxOutputTarget.QxOutputPath;
  ASSERT_EQ(pdf.substr(pdf.size() - 4), ".pdf");
  EXPECT_TRUE(plat::fs::IsFile(pdf));

  // The view is back on the standard display, the drawing where it was.
  EXPECT_EQ(QxViewWindow.origin_x, standard.origin_x);
  EXPECT_EQ(QxViewWindow.origin_y, standard.origin_y);
  EXPECT_EQ(QxViewWindow.scale, standard.scale);
  const std::vector<QxEntityRecord> after = CentralRecords(kEntLine);
  ASSERT_EQ(after.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_NEAR(after[i].x1, lines[i].x1, 1e-6);
    EXPECT_NEAR(after[i].y1, lines[i].y1, 1e-6);
  }
  plat::testing::Ui().Reset();
  frame_->Command(32834);
  EXPECT_EQ(QxOutputTarget.QxOutputPath, dxf);
  EXPECT_EQ(EntitiesOf(dxf), before);
}

}  // namespace
