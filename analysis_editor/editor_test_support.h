// Shared pieces of the analysis editor's tests: settings to a known state, the analysis
// settings dialog answered, files as bytes, and ezdxf.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "analysis_editor/analysis_engine.h"
#include "analysis_editor/editor_settings.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/sys/sys.h"
#include "platform/testing/testing.h"

namespace taldrin_test {

// The defaults, with the legend's clock fixed.
inline void FreshSettings() {
  plat::sys::SetClockForTests([] { return std::time_t(1798000000); });
  SetDefaultEditorSettings();
  ResetEditorEngine();
}

// Analyses `dxf` into `text` with the settings as they are, the dialog answered with its
// execute button; the result of AnalyzeDxfFile.
inline int Analyze(const std::string& dxf, const std::string& text) {
  plat::headless::HeadlessDialogs dialogs;
  dialogs.Expect(129, [](plat::headless::DialogDriver& d) { d.Click(1); });
  const int result = AnalyzeDxfFile(true, dxf, text);
  if (result != 1) {
    for (const auto& m : plat::testing::Ui().shown()) std::fprintf(stderr, "shown: %s\n", m.text.c_str());
    for (const auto& p : dialogs.problems()) std::fprintf(stderr, "problem: %s\n", p.c_str());
  }
  return result;
}

inline std::vector<std::string> Lines(const std::string& bytes, const std::string& end = "\r\n") {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t e = bytes.find(end, pos);
    if (e == std::string::npos) e = bytes.size();
    out.push_back(bytes.substr(pos, e - pos));
    pos = e + end.size();
  }
  return out;
}

inline const char* kPython = "/usr/bin/python3";

inline std::string Script() {
  return plat::testing::SourcePath("analysis_editor/testdata/taldrin_dxf.py");
}

inline bool MakeDxf(const std::string& out, const std::string& version,
                    const std::string& encoding, const std::string& ends) {
  int code = -1;
  return plat::sys::RunAndWait({kPython, Script(), "make", out, version, encoding, ends}, {},
                               &code) == 0 &&
         code == 0;
}

// ezdxf's verdict on a DXF (see the script).
inline std::string CheckDxf(const std::string& dxf, const std::string& result) {
  int code = -1;
  if (plat::sys::RunAndWait({kPython, Script(), "check", dxf, result}, {}, &code) != 0 ||
      code != 0) {
    return "script failed";
  }
  return plat::testing::ReadFileOrEmpty(result);
}

}  // namespace taldrin_test
