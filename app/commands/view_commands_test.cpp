// The window's command table on the headless frame: every command of the menus, the tool
// bar and the accelerators reaches its handler or is disabled by its update handler, and
// the display toggles keep their rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <sys/stat.h>

#include "app/commands/about_dialog.h"
#include "app/commands/maintenance.h"
#include "app/commands/view_commands.h"
#include "store/drawing_reader.h"
#include "app/start/window_test_support.h"
#include "core/folders.h"
#include "platform/headless/headless_frame.h"
#include "platform/sys/sys_test_env.h"
#include "resources/main_menus.h"

namespace {

using plat::headless::HeadlessFramePlatform;

class ViewCommandsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_EQ(RunWindowMode(Args({Sample()}), &frames_, false), 0);
    frame_ = frames_.frame();
    ASSERT_NE(frame_, nullptr);
  }
  HeadlessFramePlatform frames_;
  plat::headless::HeadlessFrame* frame_ = nullptr;
};

// Commands that start outside programs (the desktop's handler, the browser): their
// handlers exist but the test does not run them.
const std::set<int> kStartsOutsidePrograms = {32825, 32949, 32970, res::kCmdHelpIndex,
                                              res::kCmdHelpF1, 32891, res::kCmdExit};

TEST_F(ViewCommandsTest, EveryCommandReachesItsHandlerOrIsDisabled) {
  std::vector<int> ids = res::MenuCommandIds();
  for (int id : res::ToolBar128()) {
    if (id != 0) ids.push_back(id);
  }
  ids.push_back(res::kCmdPrint);
  ids.push_back(res::kCmdRedraw);
  ids.push_back(res::kCmdHelpF1);
  const std::vector<int>& pending = PendingViewCommands();
  size_t enabled = 0;
  for (int id : ids) {
    SCOPED_TRACE(id);
    const plat::ui::CommandUpdate u = frame_->Query(id);
    const bool is_pending = std::find(pending.begin(), pending.end(), id) != pending.end();
    // The paper-space placement is enabled only for a drawing with paper space, the Jw_cad
    // layer manager and the JWF read into the layers only for drawings read from Jw_cad.
    if (id != 32926) {
      EXPECT_EQ(u.enabled, !is_pending && id != 32911 && id != 32905);
    }
    if (!u.enabled) continue;
    ++enabled;
    plat::ui::CommandUpdate view_update;
    const bool views = UpdateViewCommand(id, &view_update);
    plat::ui::CommandUpdate frame_update;
    const bool frames = OpenMainWindow()->frame().OnUpdateCommand(id, &frame_update);
    EXPECT_TRUE(views || frames);
    if (kStartsOutsidePrograms.count(id) != 0) continue;
    frame_->Command(id);
  }
  EXPECT_GT(enabled, 40u);
  // The dialogs of the commands ran (cancelled, as no step was scripted).
  const std::vector<int>& ran = dialogs_.ran();
  for (int idd : {189, 225, 230, 100, 241, 203}) {
    EXPECT_NE(std::find(ran.begin(), ran.end(), idd), ran.end()) << idd;
  }
}

TEST_F(ViewCommandsTest, DisabledCommandDoesNothingFromAnyPlace) {
  // 32911 (the Jw_cad layer manager) is disabled for a DXF drawing: choosing it from the
  // tool bar or a context menu changes nothing and shows nothing.
  const size_t shown = plat::testing::Ui().shown().size();
  frame_->Command(32911);
  EXPECT_EQ(plat::testing::Ui().shown().size(), shown);
  EXPECT_TRUE(dialogs_.ran().empty());
}

TEST_F(ViewCommandsTest, ToggleGroupsExcludeEachOther) {
  struct Step {
    int command;
    std::vector<int> ticked;
    std::vector<int> unticked;
  };
  const Step steps[] = {
      {32841, {32841}, {32914}},
      {32914, {32914}, {32841}},
      {32955, {32955}, {32954, 32956, 32960}},
      {32960, {32960}, {32955, 32956}},
      {32954, {32954}, {32955, 32956, 32960}},
      {32789, {32789}, {32787, 32788, 32790}},
      {32787, {32787}, {32789}},
      {32785, {32785}, {32783, 32784, 32786}},
      {32897, {32897}, {32896, 32898}},
      {32779, {32779}, {}},
      {32779, {}, {32779}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.command);
    frame_->Command(s.command);
    for (int id : s.ticked) EXPECT_TRUE(frame_->Query(id).checked) << id;
    for (int id : s.unticked) EXPECT_FALSE(frame_->Query(id).checked) << id;
  }
  EXPECT_EQ(ProgramSettings.sVDDM, 2);  // the dimension end style is kept outside a batch
}

// The block and dimension colours item of the context menu is ticked while either special
// colour is on (it was never ticked).
TEST_F(ViewCommandsTest, BlockAndDimensionColourItemShowsTheSpecialColours) {
  struct Case {
    int blocks, dimensions;
    bool ticked;
  };
  for (const Case c : {Case{0, 0, false}, Case{1, 0, true}, Case{0, 1, true}, Case{1, 1, true}}) {
    ProgramSettings.s6SCB = c.blocks;
    ProgramSettings.s6SCD = c.dimensions;
    EXPECT_EQ(frame_->Query(32872).checked, c.ticked) << c.blocks << c.dimensions;
    EXPECT_TRUE(frame_->Query(32872).enabled);
  }
}

TEST_F(ViewCommandsTest, TextSizeStepsStopAtTheirBounds) {
  struct Case {
    int command;
    int presses;
    int steps_taken;
    double last;
  };
  for (const Case c : {Case{32817, 40, 35, 0.30}, Case{32816, 120, 100, 3.00}}) {
    SCOPED_TRACE(c.command);
    QxDrawingMode.QxTextSizeFactor = 1.0;
    int taken = 0;
    for (int i = 0; i < c.presses; ++i) {
      const double before = QxDrawingMode.QxTextSizeFactor;
      frame_->Command(c.command);
      if (QxDrawingMode.QxTextSizeFactor != before) ++taken;
    }
    EXPECT_EQ(taken, c.steps_taken);
    EXPECT_NEAR(QxDrawingMode.QxTextSizeFactor, c.last, 1e-9);
    EXPECT_EQ(QxViewInput.TextSizeChanged, 1);
  }
  EXPECT_STREQ(QxStatusText.StatusTextBuffer, "Character size=300%");
}

TEST_F(ViewCommandsTest, BlockNamesNeedBlocksAndJwOnlyTogglesAreRefusedForJwDrawings) {
  QxRecordBuffers.header.block_count = 0;
  frame_->Command(32902);
  EXPECT_FALSE(frame_->Query(32902).checked);
  ASSERT_FALSE(plat::testing::Ui().shown().empty());
  EXPECT_EQ(plat::testing::Ui().shown().back().text, "ブロックデータがありません");

  for (int32_t kind : {kSourceJwc, kSourceJww, kSourceDxf}) {
    SCOPED_TRACE(kind);
    QxRecordBuffers.header.source_kind = kind;
    const int32_t before = ProgramSettings.sVDDO;
    frame_->Command(32885);
    const bool refused = kind != kSourceDxf;
    EXPECT_EQ(ProgramSettings.sVDDO, refused ? before : 1 - before);
    if (refused) {
      EXPECT_EQ(plat::testing::Ui().shown().back().text, "JWC・JWWファイルでは利用できません");
    }
  }
}

// The BYLAYER switches live in the header of the central file.
TEST_F(ViewCommandsTest, ByLayerToggleFlipsTheSwitchInTheCentralFile) {
  auto file_switches = [&] {
    DrawingFile f;
    QxDrawingHeader h;
    EXPECT_EQ(f.Open(CentralPath(), "rb", &h), DrawingFile::kOk);
    return std::make_pair(h.bylayer_colour, h.bylayer_linetype);
  };
  const auto before = file_switches();
  frame_->Command(32810);
  EXPECT_EQ(file_switches(), std::make_pair(before.first != 0 ? 0 : 1, before.second));
  EXPECT_EQ(frame_->Query(32810).checked, before.first == 0);
  frame_->Command(32811);
  frame_->Command(32810);
  EXPECT_EQ(file_switches(), std::make_pair(before.first != 0 ? 1 : 0, before.second != 0 ? 0 : 1));
  EXPECT_EQ(frame_->Query(32811).checked, before.second == 0);
}

TEST_F(ViewCommandsTest, WindowPlacementIsKeptAsKdwmAsks) {
  struct Case {
    int kdwm;
    plat::ui::WindowRect expect;  // x, y, width, height in the settings afterwards
  };
  const plat::ui::WindowRect moved{70, 80, 640, 480};
  for (const Case c : {Case{1, {70, 80, 640, 480}}, Case{2, {5, 6, 640, 480}},
                       Case{3, {70, 80, 700, 500}}, Case{4, {5, 6, 700, 500}}}) {
    SCOPED_TRACE(c.kdwm);
    ProgramSettingsState& s = ProgramSettings;
    s.sKDWM = c.kdwm;
    s.sKDWX = 5;
    s.sKDWY = 6;
    s.sKDWW = 700;
    s.sKDWH = 500;
    SaveWindowPlacement(moved);
    EXPECT_EQ((plat::ui::WindowRect{s.sKDWX, s.sKDWY, s.sKDWW, s.sKDWH}), c.expect);
  }
}

TEST_F(ViewCommandsTest, SettingsFileResetNeedsTwoYesAnswers) {
  ProgramSettings.sVDRM = 2;
  WriteSettings(0);
  // No at once, or Yes and then No: nothing changes.
  for (const std::vector<int>& answers : {std::vector<int>{plat::ui::kIdNo},
                                          std::vector<int>{plat::ui::kIdYes, plat::ui::kIdNo}}) {
    SCOPED_TRACE(answers.size());
    for (int a : answers) plat::testing::Ui().PushAnswer(a);
    frame_->Command(32940);
    EXPECT_EQ(ProgramSettings.sVDRM, 2);
  }
  plat::testing::Ui().PushAnswer(plat::ui::kIdYes);
  plat::testing::Ui().PushAnswer(plat::ui::kIdYes);
  frame_->Command(32940);
  EXPECT_EQ(ProgramSettings.sVDRM, 1);
  EXPECT_EQ(plat::testing::Ui().shown().back().text, "Mirk.CFGを初期化しました");

  // Reading the file again answered No changes nothing.
  ProgramSettings.sVDRM = 2;
  plat::testing::Ui().PushAnswer(plat::ui::kIdNo);
  frame_->Command(32887);
  EXPECT_EQ(ProgramSettings.sVDRM, 2);
}

TEST_F(ViewCommandsTest, UsageTextListsTheCommandLine) {
  dialogs_.Expect(203, [](plat::headless::DialogDriver& d) { d.Click(plat::ui::kIdOk); });
  frame_->Command(32969);
  const std::string text = plat::text::DisplayText(QxTextDialogs.LongMessageText);
  EXPECT_EQ(text.rfind("■■■■コマンドラインを使ったOrdavinについて■■■■\r\n", 0), 0u);
  EXPECT_NE(text.find("　　4:D:DXF出力 J:JWW出力 P:PDF出力以外の未登録出力モード指定文字が使用された\r\n"),
            std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 31);
}

// "ヘルプを見る" did nothing at all when no program could open the help.
TEST_F(ViewCommandsTest, HelpThatNothingCanOpenIsTold) {
  plat::testing::TempFolder bin;
  ASSERT_TRUE(plat::testing::WriteFile(bin / "xdg-open", "#!/bin/sh\nexit 3\n"));
  ASSERT_EQ(chmod((bin / "xdg-open").c_str(), 0755), 0);
  plat::sys::ScopedEnv path("PATH", bin.path().c_str());
  plat::testing::Ui().Reset();
  frame_->Command(57667);
  ASSERT_EQ(plat::testing::Ui().shown().size(), 1u);
  EXPECT_EQ(plat::testing::Ui().shown()[0].text, std::string(QxFolders.ProgramFolder) + "Kelvora.html" + "を開けませんでした");
}

TEST(ThumbnailGridTest, SideIsTheSmallestSquareThatHoldsEveryLayer) {
  const std::pair<int32_t, int32_t> cases[] = {{1, 1}, {5, 3}, {16, 4}, {17, 5}, {361, 19},
                                               {362, 20}, {400, 20}, {401, 21}};
  for (const auto& [count, side] : cases) EXPECT_EQ(ThumbnailGridSide(count), side) << count;
}

TEST(ThumbnailGridTest, CellsFillRowsFromTheTopLeft) {
  ResetAllViewState();
  QxThumbnails.side = 3;
  QxThumbnails.cell_width = 10;
  QxThumbnails.cell_height = 5;
  CQxView view;
  const struct {
    int32_t cell;
    double x;
    double y;
  } cases[] = {{0, 0, 10}, {2, 20, 10}, {3, 0, 5}, {8, 20, 0}};
  for (const auto& c : cases) {
    view.ThumbnailCellOrigin(c.cell);
    EXPECT_EQ(QxThumbnails.cell_x, c.x) << c.cell;
    EXPECT_EQ(QxThumbnails.cell_y, c.y) << c.cell;
  }
}

// The operation guide replaces the shown drawing by the instruction drawing, fitted as a
// fresh drawing, with the program's version on the status line; without an instruction
// drawing it says so and the drawing stays.
TEST_F(ViewCommandsTest, OperationGuideShowsTheInstructionDrawing) {
  std::string sample;
  ASSERT_TRUE(plat::testing::ReadFile(CentralPath(), &sample));
  const size_t shown = plat::testing::Ui().shown().size();
  frame_->Command(32838);
  ASSERT_EQ(plat::testing::Ui().shown().size(), shown + 1);
  EXPECT_EQ(plat::testing::Ui().shown().back().text, "open error zq_copy_hlp_file_00");
  std::string after;
  ASSERT_TRUE(plat::testing::ReadFile(CentralPath(), &after));
  EXPECT_EQ(after, sample);

  // An instruction drawing of another drawing, stored by the maintenance mode.
  ASSERT_EQ(SaveInstructionDrawing(), 0);
  std::string guide;
  ASSERT_TRUE(plat::testing::ReadFile(program_ / kInstructionDrawingName, &guide));
  QxViewWindow.scale *= 4;  // zoomed in
  QxDrawingMode.QxDisplayMode = 1;
  frames_.frame()->device().Clear();
  frame_->Command(32838);
  ASSERT_TRUE(plat::testing::ReadFile(CentralPath(), &after));
  EXPECT_EQ(after, guide);
  EXPECT_EQ(QxDrawingMode.QxDisplayMode, 0);
  EXPECT_EQ(QxViewWindow.home_pending, 0);  // the walk fitted it
  const std::string drawn = frames_.frame()->device().Text();
  EXPECT_NE(drawn.find("LineTo"), std::string::npos);
  EXPECT_NE(drawn.find(kVersionBanner), std::string::npos);
}

}  // namespace
