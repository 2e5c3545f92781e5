// Fixture of the view-command tests: the main window up on the headless frame without a
// drawing, the command state reset, the drawing of make_command_drawing.py at hand, and the
// message boxes shown since the window came up.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/convert/dwg_converters.h"
#include "app/convert/kelvora_test_support.h"
#include "app/commands/open_commands.h"
#include "app/commands/open_dialogs.h"
#include "app/start/window_test_support.h"
#include "core/oda_detection.h"
#include "jwcad/ref_variables.h"
#include "platform/headless/headless_frame.h"
#include "store/drawing_reader.h"
#include "store/jw_read_options.h"

// The records of `type` in a section of the central file, in record order.
inline std::vector<QxEntityRecord> CentralRecords(int32_t type,
                                                  QxSection section = QxSection::kEnt) {
  std::vector<QxEntityRecord> records;
  DrawingFile f;
  QxDrawingHeader h;
  if (f.Open(DrawingFilePath(), "rb", &h) != DrawingFile::kOk) return records;
  QxEntityRecord e;
  for (int64_t i = 0; i < f.records(section); ++i) {
    if (f.Read(section, i, &e) == 0 && e.type == type) records.push_back(e);
  }
  return records;
}

class CommandTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ResetOpenCommandState();
    ResetJwReadOptions();
    ResetDwgConverterState();
    ResetOdaDetectionState();
    ResetRefVariableState();
    QxOpenDialogHooks = {};
    ASSERT_EQ(RunWindowMode(Args({}), &frames_, false), 0);
    frame_ = frames_.frame();
    ASSERT_NE(frame_, nullptr);
    plat::testing::Ui().Reset();
  }
  void TearDown() override {
    for (const std::string& p : dialogs_.problems()) ADD_FAILURE() << p;
    WindowTest::TearDown();
  }

  // The test drawing (make_command_drawing.py) in the input folder.
  std::string CommandDrawing(const char* name = "drawing.dxf") {
    const std::string path = input_ / name;
    EXPECT_EQ(kelvora_test::RunPython(
                  {plat::testing::SourcePath("app/testdata/make_command_drawing.py"), path}),
              0);
    return path;
  }
  // The test drawing loaded as the readable-files command loads it.
  void OpenCommandDrawing() {
    const std::string path = CommandDrawing();
    dialogs_.AnswerFileDialog({path});
    frame_->Command(32921);
    ASSERT_EQ(QxRecordBuffers.header.source_kind, kSourceDxf);
    plat::testing::Ui().Reset();
  }

  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const plat::ui::MessageBoxRequest& r : plat::testing::Ui().shown()) {
      texts.push_back(r.text);
    }
    return texts;
  }
  // True when a box showed `text` (the walk also reports a missing central file while no
  // drawing is loaded yet).
  bool WasShown(const std::string& text) const {
    const std::vector<std::string> shown = Shown();
    return std::find(shown.begin(), shown.end(), text) != shown.end();
  }

  plat::headless::HeadlessFramePlatform frames_;
  plat::headless::HeadlessFrame* frame_ = nullptr;
};
