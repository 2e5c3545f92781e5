// The window branch of the start-up on the headless frame platform: the order of the
// steps, the central file kept or deleted by CPOS and CDIN, the launch-application mode,
// the framework's failure, and the normal end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/convert/converter_standins_test_support.h"
#include "app/convert/dwg_converters.h"
#include "app/start/launcher_link.h"
#include "app/commands/maintenance.h"
#include "app/start/window_test_support.h"
#include "core/launch_record.h"
#include "core/oda_detection.h"
#include "store/drawing_file.h"
#include "platform/sys/sys_test_env.h"
#include "platform/headless/headless_frame.h"
#include "resources/main_menus.h"

namespace {

using plat::headless::HeadlessFramePlatform;
using Steps = std::vector<std::string>;

TEST_F(WindowTest, PlainStartRunsTheStepsInOrderAndEndsNormally) {
  HeadlessFramePlatform frames;
  EXPECT_EQ(RunWindowMode(Args({}), &frames), 0);
  EXPECT_EQ(QxWindowStartup.steps,
            (Steps{"profile", "template", "create-window", "folders", "settings", "converters",
                   "history", "version-check", "reset-view", "first-redraw", "converter-question",
                   "run"}));
  // The run counter went up once and the file says the run ended normally.
  EXPECT_EQ(FileCpos(), 0);
  EXPECT_EQ(ProgramSettings.sCRCN, 1);
  EXPECT_EQ(QxLoadSource.QxStartFileState, 0);
}

TEST_F(WindowTest, StartWithADrawingLoadsItAndDrawsItAtOnce) {
  HeadlessFramePlatform frames;
  const std::string sample = Sample();
  ASSERT_EQ(RunWindowMode(Args({sample}), &frames, false), 0);
  EXPECT_EQ(QxWindowStartup.steps,
            (Steps{"profile", "template", "create-window", "folders", "settings", "converters",
                   "history", "version-check", "load", "reset-view", "first-redraw",
                   "converter-question"}));
  EXPECT_EQ(QxLoadSource.QxStartFileState, 1);
  EXPECT_EQ(std::string(QxShell.QxLastOpenedPath), sample);
  EXPECT_EQ(std::string(QxWindowStartup.QxStartScreenPath), sample);
  // The first redraw ran without waiting for a mouse move: the drawing's lines are on the
  // view's device, and the run is marked in progress in the file.
  EXPECT_EQ(QxViewFrame.QxRedrawOnMouseMove, 0);
  EXPECT_NE(frames.frame()->device().Text().find("LineTo"), std::string::npos);
  EXPECT_EQ(FileCpos(), 1);
  EXPECT_TRUE(CentralExists());
  EndWindowMode();
  EXPECT_EQ(FileCpos(), 0);
  EXPECT_TRUE(CentralExists());
}

// A fresh start (no converter, no update site) asked about the converter before the drawing
// was loaded, and again at every start after No, and showed "ダウンロードに失敗しました" twice.
TEST_F(WindowTest, FreshStartShowsTheDrawingFirstAndAsksAboutTheConverterOnce) {
  plat::testing::TempFolder nowhere;
  plat::sys::ScopedEnv path("PATH", nowhere.path().c_str());
  ReadSettings(1);
  ProgramSettings.sNTFF = 1;  // as a new settings file has it
  WriteSettings(1);
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    ResetProgramSettings();
    ResetDwgConverterState();
    ResetOdaDetectionState();
    QxOdaDetection.OdaSearchFolders = {nowhere.path()};
    plat::testing::Ui().Reset();
    plat::testing::Ui().PushAnswer(plat::ui::kIdNo);
    HeadlessFramePlatform frames;
    ASSERT_EQ(RunWindowMode(Args({Sample()}), &frames, false), 0);
    const Steps& steps = QxWindowStartup.steps;
    const auto question = std::find(steps.begin(), steps.end(), "converter-question");
    std::vector<std::string> shown;
    for (const auto& r : plat::testing::Ui().shown()) shown.push_back(r.text);
    if (start == 0) {
      // Once, after the drawing is on the screen.
      ASSERT_NE(question, steps.end());
      EXPECT_LT(std::find(steps.begin(), steps.end(), "first-redraw"), question);
      EXPECT_EQ(shown, std::vector<std::string>{"DWGデータを扱うためにはODAFileConverterが必要です。"
                                                "\r\n\r\n入手方法のURLを開きますか？"});
    } else {
      EXPECT_EQ(question, steps.end());
      EXPECT_TRUE(shown.empty());
    }
    EXPECT_EQ(frames.frame()->Title(), "sample.dxf - Ordavin");
    EndWindowMode();
  }
}

// The central file of the previous run is shown again unless CDIN asks not to or the
// previous run did not end normally; a start with a drawing never deletes it.
TEST_F(WindowTest, CentralFileIsKeptOrDeletedByCposAndCdin) {
  struct Case {
    int previous_cpos;
    int cdin;
    bool with_drawing;
    bool kept;
  };
  const Case cases[] = {
      {0, 0, false, true},  {0, 1, false, false}, {1, 0, false, false},
      {1, 1, false, false}, {1, 1, true, true},   {0, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cpos " << c.previous_cpos << " cdin " << c.cdin
                                    << (c.with_drawing ? " with drawing" : ""));
    {
      HeadlessFramePlatform frames;
      ASSERT_EQ(RunWindowMode(Args({Sample()}), &frames), 0);
    }
    ASSERT_TRUE(CentralExists());
    RewriteSettings(c.previous_cpos, c.cdin);
    HeadlessFramePlatform frames;
    ResetWindowStartup();
    const std::vector<std::string> tokens =
        c.with_drawing ? std::vector<std::string>{Sample()} : std::vector<std::string>{};
    ASSERT_EQ(RunWindowMode(Args(tokens), &frames, false), 0);
    EXPECT_EQ(CentralExists(), c.kept || c.with_drawing);
    const Steps& steps = QxWindowStartup.steps;
    const bool deleted =
        std::find(steps.begin(), steps.end(), "delete-central-file") != steps.end();
    EXPECT_EQ(deleted, !c.kept);
    EndWindowMode();
  }
}

// A start without a drawing shows the instruction drawing when there is no previous drawing
// or CDIN asks not to show it; a drawing named at the start is always the one shown.
TEST_F(WindowTest, StartWithoutADrawingShowsTheInstructionDrawing) {
  // The instruction drawing: the sample's central file, its source renamed to tell it apart.
  {
    HeadlessFramePlatform frames;
    ASSERT_EQ(RunWindowMode(Args({Sample()}), &frames, false), 0);
    EndWindowMode();
  }
  const std::string guide = program_ / kInstructionDrawingName;
  std::string bytes;
  ASSERT_TRUE(plat::testing::ReadFile(CentralPath(), &bytes));
  ASSERT_TRUE(plat::testing::WriteFile(guide, bytes));
  {
    DrawingFile file;
    QxDrawingHeader h;
    ASSERT_EQ(file.Open(guide, "r+b", &h), DrawingFile::kOk);
    std::snprintf(h.source_path, sizeof h.source_path, "Mirk_Hlp.JWC");
    ASSERT_EQ(file.WriteHeader(h), 0);
    ASSERT_EQ(file.Close(), 0);
  }
  auto central_source = [this] {
    DrawingFile file;
    QxDrawingHeader h;
    if (file.Open(CentralPath(), "rb", &h) != DrawingFile::kOk) return std::string("(none)");
    return std::string(h.source_path);
  };
  struct Case {
    bool previous;
    int cdin;
    bool with_drawing;
    bool guide_shown;
  };
  const Case cases[] = {
      {false, 0, false, true}, {true, 0, false, false}, {true, 1, false, true},
      {false, 1, true, false}, {false, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "previous " << c.previous << " cdin " << c.cdin
                                    << (c.with_drawing ? " with drawing" : ""));
    {
      HeadlessFramePlatform frames;
      ResetWindowStartup();
      ASSERT_EQ(RunWindowMode(Args({Sample()}), &frames), 0);
    }
    if (!c.previous) plat::fs::Remove(CentralPath());
    RewriteSettings(0, c.cdin);
    HeadlessFramePlatform frames;
    ResetWindowStartup();
    const std::vector<std::string> tokens =
        c.with_drawing ? std::vector<std::string>{Sample()} : std::vector<std::string>{};
    ASSERT_EQ(RunWindowMode(Args(tokens), &frames, false), 0);
    EXPECT_EQ(central_source() == "Mirk_Hlp.JWC", c.guide_shown) << central_source();
    // The drawing shown is on the view's device.
    EXPECT_NE(frames.frame()->device().Text().find("LineTo"), std::string::npos);
    EndWindowMode();
  }
}

TEST_F(WindowTest, LaunchApplicationModeWritesHandsOnAndEndsNormally) {
  // The launch application: a script that records its arguments.
  const std::string record = input_ / "args.txt";
  const std::string script = input_ / "launch.sh";
  // The record appears whole (renamed into place), so a reader never sees it half-written.
  ASSERT_TRUE(plat::testing::WriteFile(
      script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > " + record + ".part && mv " + record + ".part " +
                  record + "\n"));
  ASSERT_EQ(chmod(script.c_str(), 0700), 0);
  struct Case {
    int napk;
    bool written;
  };
  for (const Case c : {Case{0, true}, Case{3, false}}) {
    SCOPED_TRACE(c.napk);
    ReadSettings(1);
    std::snprintf(ProgramSettings.sNAPP, kMaxPath, "%s", script.c_str());
    ProgramSettings.sNAPM = 1;
    ProgramSettings.sNAPK = c.napk;
    WriteSettings(1);
    ResetProgramSettings();
    std::remove(record.c_str());

    HeadlessFramePlatform frames;
    const std::string sample = Sample();
    EXPECT_EQ(RunWindowMode(Args({sample}), &frames), 0);
    const Steps& steps = QxWindowStartup.steps;
    EXPECT_NE(std::find(steps.begin(), steps.end(), "launch-application"), steps.end());
    EXPECT_EQ(std::find(steps.begin(), steps.end(), "run"), steps.end());
    const std::string output = QxOutputTarget.QxOutputPath;
    EXPECT_EQ(!output.empty() && Exists(output), c.written);
    // The program got the output path as one argument, and the next plain start keeps
    // the central file: the run ended as a normal one does.
    // The program does not wait for it: its record is the event waited for.
    EXPECT_EQ(plat::testing::AwaitFile(record), output + "\n");
    EXPECT_EQ(FileCpos(), 0);
    ResetProgramSettings();
  }
}

TEST_F(WindowTest, FrameworkFailureEndsWithoutTheStartUp) {
  HeadlessFramePlatform frames;
  frames.set_fail(true);
  EXPECT_EQ(RunWindowMode(Args({}), &frames), 1);
  EXPECT_EQ(QxWindowStartup.steps, (Steps{"profile", "template", "create-window"}));
  ReadSettings(1);
  EXPECT_EQ(ProgramSettings.sCRCN, 0);
}

TEST_F(WindowTest, MissingDrawingIsReportedAndNoWindowRuns) {
  HeadlessFramePlatform frames;
  EXPECT_EQ(RunWindowMode(Args({input_ / "missing.dxf"}), &frames), 1);
  ASSERT_FALSE(plat::testing::Ui().shown().empty());
  EXPECT_NE(plat::testing::Ui().shown().back().text.find("missing.dxf"), std::string::npos);
  EXPECT_EQ(frames.frame(), nullptr);
}

// In the launch-application mode a drawing that failed to load was still "handed on": the
// central file (the previous drawing) was written under the previous drawing's name and
// the launch application started on it.
TEST_F(WindowTest, LaunchApplicationModeHandsNothingOnAfterAFailedLoad) {
  const std::string script = input_ / "launch.sh";
  ASSERT_TRUE(plat::testing::WriteFile(script, "#!/bin/sh\nexit 0\n"));
  ASSERT_EQ(chmod(script.c_str(), 0700), 0);
  const std::string damaged = input_ / "damaged.jww";
  ASSERT_TRUE(plat::testing::WriteFile(damaged, std::string("JwwData.") + std::string(40, '\xff')));
  ReadSettings(1);
  std::snprintf(ProgramSettings.sNAPP, kMaxPath, "%s", script.c_str());
  ProgramSettings.sNAPM = 1;
  ProgramSettings.sNAPK = 0;
  WriteSettings(1);
  ResetProgramSettings();

  HeadlessFramePlatform frames;
  EXPECT_EQ(RunWindowMode(Args({damaged}), &frames), 0);
  const Steps& steps = QxWindowStartup.steps;
  EXPECT_NE(std::find(steps.begin(), steps.end(), "load"), steps.end());
  EXPECT_EQ(std::find(steps.begin(), steps.end(), "launch-application"), steps.end());
  EXPECT_EQ(std::string(QxOutputTarget.QxOutputPath), "");
  // The loader said why.
  EXPECT_FALSE(plat::testing::Ui().shown().empty());
  EXPECT_EQ(FileCpos(), 0);
}

TEST_F(WindowTest, FrameTakesSavedPlacementToolBarPanesAndTimer) {
  ReadSettings(1);
  ProgramSettings.sKDWM = 1;
  ProgramSettings.sKDWX = 30;
  ProgramSettings.sKDWY = 40;
  ProgramSettings.sKDWW = 900;
  ProgramSettings.sKDWH = 700;
  WriteSettings(1);
  ResetProgramSettings();
  HeadlessFramePlatform frames;
  ASSERT_EQ(RunWindowMode(Args({Sample()}), &frames, false), 0);
  plat::headless::HeadlessFrame* f = frames.frame();
  EXPECT_EQ(f->FrameRect(), (plat::ui::WindowRect{30, 40, 900, 700}));
  EXPECT_EQ(f->ToolBarIds().size(), 41u);
  EXPECT_EQ(f->ToolBarIds(), res::ToolBar128());
  EXPECT_EQ(f->timers().at(kStatusTimerId), 1000);
  EXPECT_EQ(f->description().panes.size(), 4u);
  f->Timer(kStatusTimerId);
  EXPECT_EQ(f->PaneText(kPanePaper), "A2");
  EXPECT_EQ(f->PaneText(kPaneScale), "S=1/20");
  EXPECT_EQ(f->Title(), "sample.dxf - Ordavin");
  // A scale below 1 is shown as its inverse over 1.
  QxRecordBuffers.header.scale = 0.5;
  f->Timer(kStatusTimerId);
  EXPECT_EQ(f->PaneText(kPaneScale), "S=2/1");

  // The user moves the window; the end keeps the placement in the settings file.
  QxRecordBuffers.header.scale = 20;
  EndWindowMode();
  ResetProgramSettings();
  ReadSettings(1);
  EXPECT_EQ(ProgramSettings.sKDWW, 900);
  EXPECT_EQ(ProgramSettings.sKDWX, 30);
}

}  // namespace

namespace handoff {

// The launcher's folder for the hook below (the test's program folder).
std::string g_launcher_folder;
int TakeFromTestFolder() { return TakeLauncherHandoff(g_launcher_folder, g_launcher_folder); }

}  // namespace handoff

// A drawing handed over by the launcher opens in the window as one named on the command
// line does; a handed-over drawing that is gone is reported and the window still runs; the
// hidden save-as-PDF choice also leaves the PDF beside the drawing for the desktop's viewer.
TEST_F(WindowTest, DrawingHandedOverByTheLauncherOpensInTheWindow) {
  struct Case {
    const char* what;
    bool drawing_exists;
    int32_t save_pdf;
  };
  const Case cases[] = {
      {"handed-over drawing", true, 0},
      {"handed-over drawing that is gone", false, 0},
      {"handed-over drawing with the PDF choice", true, 1},
  };
  plat::testing::TempFolder bin;
  ASSERT_TRUE(converter_standins::Install(bin / "xdg-open", "#!/bin/sh\nexit 0\n"));
  plat::sys::ScopedEnv path{"PATH", (bin.path() + ":/usr/bin:/bin").c_str()};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string drawing = Sample();
    std::remove((input_ / "sample.pdf").c_str());
    if (!c.drawing_exists) {
      std::remove(drawing.c_str());
      drawing = input_ / "gone.dxf";
    }
    LaunchRecord record;
    SetLaunchText(record.signature, kLaunchSignature);
    record.status = static_cast<int32_t>(LaunchStatus::OpenRequested);
    record.save_pdf = c.save_pdf;
    SetLaunchText(record.drawing_path, drawing);
    std::string folder = program_.path();
    folder.pop_back();
    SetLaunchText(record.start_folder, folder);
    ASSERT_EQ(WriteLaunchRecordFile(program_ / kLaunchRecordName, record), 0);
    handoff::g_launcher_folder = program_.path();
    QxShellHooks.ReadLauncherHandoff = handoff::TakeFromTestFolder;

    HeadlessFramePlatform frames;
    const int code = RunWindowMode(Args({}), &frames, false);
    QxShellHooks.ReadLauncherHandoff = nullptr;
    ASSERT_EQ(code, 0);
    const bool loads = std::count(QxWindowStartup.steps.begin(), QxWindowStartup.steps.end(),
                                  std::string("load")) == 1;
    EXPECT_EQ(loads, c.drawing_exists);
    LaunchRecord after;
    size_t size = 0;
    ASSERT_EQ(ReadLaunchRecordFile(program_ / kLaunchRecordName, &after, &size), 0);
    EXPECT_EQ(after.status, static_cast<int32_t>(LaunchStatus::Taken));
    if (c.drawing_exists) {
      EXPECT_EQ(std::string(QxShell.QxLastOpenedPath), drawing);
      EXPECT_NE(frames.frame()->device().Text().find("LineTo"), std::string::npos);
    } else {
      EXPECT_EQ(std::string(QxShell.QxLastOpenedPath), "");
      ASSERT_FALSE(plat::testing::Ui().shown().empty());
      EXPECT_NE(plat::testing::Ui().shown().back().text.find("gone.dxf"), std::string::npos);
    }
    const std::string pdf = plat::testing::ReadFileOrEmpty(input_ / "sample.pdf");
    EXPECT_EQ(pdf.rfind("%PDF", 0) == 0, c.save_pdf == 1);
    EndWindowMode();
    ResetAll();
  }
}
