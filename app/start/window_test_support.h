// Fixture of the window tests: a program folder (also the work folder) of its own with a
// settings file that asks no outside-converter questions, every piece of process state
// reset, and the scripted dialogs installed.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/start/main_window.h"
#include "app/convert/open_history.h"
#include "app/convert/shell_state.h"
#include "app/start/window_startup.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/settings_file.h"
#include "core/startup_state.h"
#include "core/text_dialogs.h"
#include "core/text_utils.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"
#include "platform/ui/dialog_backend.h"
#include "store/output_target.h"
#include "store/record_buffers.h"
#include "store/store_state.h"
#include "view/view_state.h"

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    for (const char* name : {"JW_D_HED.DAT", "JW_D_HE2.DAT", "JWW_HED.DAT"}) {
      ASSERT_TRUE(plat::testing::WriteFile(program_ / name, "header"));
    }
    std::strcpy(QxFolders.ProgramFolder, program_.path().c_str());
    std::strcpy(QxFolders.WorkFolder, program_.path().c_str());
    // A settings file whose converter detection asks nothing.
    SetDefaultSettings(0);
    ProgramSettings.sNTFF = 0;
    WriteSettings(1);
    plat::ui::SetDialogBackend(&dialogs_);
  }
  void TearDown() override {
    EndWindowMode();
    plat::ui::SetDialogBackend(nullptr);
    ResetAll();
  }

  static void ResetAll() {
    ResetWindowStartup();
    ResetProgramSettings();
    ResetFolderState();
    ResetShellState();
    ResetHistoryState();
    ResetStartupState();
    ResetRecordBuffers();
    ResetLoadSource();
    ResetDrawingMode();
    ResetOutputTarget();
    ResetMessageLog();
    ResetStatusTextState();
    ResetAllViewState();
    QxViewInputHooks = {};
  }

  // Settings as a later start reads them from the file.
  void RewriteSettings(int cpos, int cdin) {
    ReadSettings(1);
    ProgramSettings.sCDIN = int8_t(cdin);
    WriteSettings(cpos == 1 ? 0 : 1);
    ResetProgramSettings();
  }
  static int FileCpos() {
    ReadSettings(1);
    return ProgramSettings.sCPOS;
  }

  static CommandLineArguments Args(const std::vector<std::string>& tokens) {
    std::vector<const char*> argv = {"kelvora"};
    for (const std::string& t : tokens) argv.push_back(t.c_str());
    return ArgumentsFromArgv(int(argv.size()), argv.data());
  }

  // The sample drawing, copied into the test's own folder.
  std::string Sample() {
    const std::string path = input_ / "sample.dxf";
    std::string bytes;
    EXPECT_TRUE(plat::testing::ReadFile(plat::testing::SourcePath("samples/sample.dxf"), &bytes));
    EXPECT_TRUE(plat::testing::WriteFile(path, bytes));
    return path;
  }

  std::string CentralPath() const { return program_ / kDrawingFileName; }
  bool CentralExists() const { return Exists(CentralPath()); }
  static bool Exists(const std::string& path) {
    std::string bytes;
    return plat::testing::ReadFile(path, &bytes);
  }

  plat::testing::TempFolder program_;
  plat::testing::TempFolder input_;
  plat::headless::HeadlessDialogs dialogs_;
};
