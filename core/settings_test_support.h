// Test fixture of the settings store: a fresh work folder (with the three header templates
// that make it usable) and program folder, every piece of state reset, and a fixed clock.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "core/colour_tables.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/settings_file.h"
#include "core/settings_jw_environment.h"
#include "core/startup_state.h"
#include "platform/sys/sys.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    for (const char* name : {"JW_D_HED.DAT", "JW_D_HE2.DAT", "JWW_HED.DAT"}) {
      ASSERT_TRUE(plat::testing::WriteFile(work_ / name, "header"));
    }
    SetFolder(QxFolders.WorkFolder, work_.path());
    SetFolder(QxFolders.ProgramFolder, program_.path());
    plat::sys::SetClockForTests([] {
      std::tm t{};
      t.tm_year = 2024 - 1900;
      t.tm_mon = 4;
      t.tm_mday = 6;
      t.tm_hour = 12;
      t.tm_isdst = -1;
      return std::mktime(&t);
    });
  }
  void TearDown() override {
    plat::sys::SetClockForTests(nullptr);
    ResetAll();
  }

  static void ResetAll() {
    ResetFolderState();
    ResetProgramSettings();
    ResetStartupState();
    ResetJwEnvironmentState();
    ResetJwPenState();
    ResetMessageLog();
    plat::testing::Ui().Reset();
  }
  static void SetFolder(char* folder, const std::string& path) {
    std::snprintf(folder, kMaxPath, "%s", path.c_str());
  }

  std::string SettingsPath() const { return work_ / kSettingsFileName; }

  // Writes Mirk.CFG from UTF-8 lines (converted to CP932), each ended by CR LF unless
  // last_line_end is false for the last one.
  void WriteSettingsFile(const std::vector<std::string>& lines, bool last_line_end = true) {
    std::string bytes;
    for (size_t i = 0; i < lines.size(); ++i) {
      bytes += plat::text::Cp932Literal(lines[i]);
      if (i + 1 < lines.size() || last_line_end) bytes += "\r\n";
    }
    ASSERT_TRUE(plat::testing::WriteFile(SettingsPath(), bytes));
  }

  // The lines of Mirk.CFG as UTF-8, split at CR LF.
  std::vector<std::string> FileLines() const {
    const std::string bytes = plat::testing::ReadFileOrEmpty(SettingsPath());
    const plat::text::Converted utf8 = plat::text::Cp932ToUtf8(bytes);
    EXPECT_TRUE(utf8.ok());
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = utf8.text.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(utf8.text.substr(start, end - start));
    }
    EXPECT_EQ(start, utf8.text.size()) << "the file must end with CR LF";
    return lines;
  }

  plat::testing::TempFolder work_;
  plat::testing::TempFolder program_;
};
