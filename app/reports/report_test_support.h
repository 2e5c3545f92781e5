// Fixture of the report tests: the drawings of app/testdata/make_report_drawings.py made
// once per run, a loader into the central file, and Python's csv module as the reader of
// the CSV files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/convert/kelvora_test_support.h"
#include "app/convert/load_drawing.h"
#include "app/start/window_test_support.h"
#include "platform/testing/testing.h"

class ReportTest : public WindowTest {
 protected:
  static void SetUpTestSuite() {
    drawings_ = new plat::testing::TempFolder;
    made_ = kelvora_test::RunPython({plat::testing::SourcePath("app/testdata/make_report_drawings.py"),
                                     drawings_->path()}) == 0;
  }
  static void TearDownTestSuite() {
    delete drawings_;
    drawings_ = nullptr;
  }
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(made_) << "make_report_drawings.py failed";
  }

  static std::string Drawing(const std::string& name) { return *drawings_ / name; }

  // Loads `path` into the central file as an open command does; the loader's result.
  static int Load(const std::string& path) {
    char buffer[kMaxPath];
    std::snprintf(buffer, sizeof buffer, "%s", path.c_str());
    return LoadDrawing(0, buffer);
  }

  // The rows of the CSV file `path` as Python's csv module reads them (UTF-8 JSON lists),
  // after `skip` lines.
  std::vector<std::string> CsvRows(const std::string& path, int skip = 0) const {
    const std::string result = input_ / "rows.txt";
    std::vector<std::string> rows;
    if (kelvora_test::RunPython({plat::testing::SourcePath("app/testdata/read_csv.py"), path, result,
                                 std::to_string(skip)}) != 0) {
      return rows;
    }
    std::ifstream in(result);
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    return rows;
  }

  static std::vector<std::string> ShownTexts() {
    std::vector<std::string> texts;
    for (const auto& r : plat::testing::Ui().shown()) texts.push_back(r.text);
    return texts;
  }

  static plat::testing::TempFolder* drawings_;
  static bool made_;
};

inline plat::testing::TempFolder* ReportTest::drawings_ = nullptr;
inline bool ReportTest::made_ = false;
