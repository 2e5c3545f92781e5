// Fixtures of the PDF writer's tests: the view's fixtures with the writer's state reset and
// the default settings, and the outside PDF tools (qpdf, poppler) run on a file.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/settings.h"
#include "export/pdf_writer.h"
#include "platform/sys/sys.h"
#include "platform/testing/testing.h"
#include "view/view_test_support.h"

namespace pdf_test {

class PdfTest : public view_test::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    SetDefaultSettings(1);
    std::strcpy(QxFolders.WorkFolder, work_.path().c_str());
    ResetPdfWriter();
  }
  void TearDown() override {
    ResetPdfWriter();
    ViewTest::TearDown();
  }
};

// Runs a tool with `args`; its standard output into `out` (when given). The exit code, or
// -1 when it could not run.
inline int RunTool(const std::vector<std::string>& args, std::string* out = nullptr) {
  plat::testing::TempFolder folder;
  const std::string path = folder / "out.txt";
  std::fflush(stdout);
  const int saved = dup(1);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(fd, 1);
  close(fd);
  int code = -1;
  const int rc = plat::sys::RunAndWait(args, {}, &code);
  dup2(saved, 1);
  close(saved);
  if (rc != 0) return -1;
  if (out != nullptr) *out = plat::testing::ReadFileOrEmpty(path);
  return code;
}

// qpdf's verdict: true when `qpdf --check` finds nothing wrong.
inline bool QpdfChecks(const std::string& pdf) {
  std::string out;
  return RunTool({"qpdf", "--check", pdf}, &out) == 0 &&
         out.find("No syntax or stream encoding errors") != std::string::npos;
}

// The value of a line "Key: value" of pdfinfo.
inline std::string PdfInfo(const std::string& pdf, const std::string& key) {
  std::string out;
  if (RunTool({"pdfinfo", pdf}, &out) != 0) return "<pdfinfo failed>";
  const size_t at = out.find(key + ":");
  if (at == std::string::npos) return "";
  size_t from = out.find_first_not_of(' ', at + key.size() + 1);
  return out.substr(from, out.find('\n', from) - from);
}

// The texts poppler finds on the pages (UTF-8).
inline std::string PdfText(const std::string& pdf) {
  std::string out;
  RunTool({"pdftotext", pdf, "-"}, &out);
  return out;
}

}  // namespace pdf_test
