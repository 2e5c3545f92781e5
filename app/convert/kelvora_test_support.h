// Runs the built kelvora program for the tests: each run in a sandbox of its own whose
// user folders (HOME, XDG_CONFIG_HOME, XDG_DATA_HOME) point into a temporary folder, with
// the program folder and the work folder recorded there in the registry stand-in, and with
// no display.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/testing/testing.h"
#include "settings/output/output_option_record.h"
#include "settings/output/template_store.h"

namespace kelvora_test {

struct RunResult {
  int exit_code = -1;
  std::string error_text;  // standard error, UTF-8
};

// Every file below `folder` (relative paths), for "nothing else was written" checks.
inline std::set<std::string> FilesBelow(const std::string& folder) {
  std::set<std::string> files;
  std::error_code ec;
  if (!std::filesystem::exists(folder, ec)) return files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec)) {
    if (e.is_regular_file()) files.insert(std::filesystem::relative(e.path(), folder).string());
  }
  return files;
}

class KelvoraSandbox {
 public:
  KelvoraSandbox() {
    for (const char* f : {"home", "config", "data", "program", "work", "cwd", "in", "out"}) {
      std::filesystem::create_directories(root_ / f);
    }
    setenv("HOME", (root_ / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    using plat::sys::Hive;
    plat::sys::RegistryWrite(Hive::kLocalMachine,
                             "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Ordavin",
                             "UninstallString", "\"" + (root_ / "program/warnel") + "\" /u");
    plat::sys::RegistryWrite(Hive::kCurrentUser, "Software\\Halvet\\Ordavin", "WorkDir",
                             root_ / "work/");
  }
  ~KelvoraSandbox() {
    const std::string sandbox = plat::testing::SandboxRoot();
    setenv("HOME", (sandbox + "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (sandbox + "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (sandbox + "data").c_str(), 1);
  }
  KelvoraSandbox(const KelvoraSandbox&) = delete;
  KelvoraSandbox& operator=(const KelvoraSandbox&) = delete;

  // root + relative path
  std::string operator/(const std::string& relative) const { return root_ / relative; }

  // Copies the shipped data the build staged (templates, reference headers, the stroke
  // font) into the program folder, as an installation has it.
  void StageShippedData() const {
    const std::string share = std::string(ORDAVIN_BINARY_DIR) + "/app/share";
    for (const auto& e : std::filesystem::directory_iterator(share)) {
      if (!e.is_regular_file()) continue;
      std::filesystem::copy_file(e.path(), root_ / ("program/" + e.path().filename().string()),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
  const plat::testing::TempFolder& root() const { return root_; }

  // Runs kelvora with `args` (CP932) from the folder "cwd/", standard error into a file.
  RunResult Run(const std::vector<std::string>& args) const {
    std::vector<std::string> argv = {std::string(ORDAVIN_BINARY_DIR) + "/app/kelvora"};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::string err_path = root_ / "stderr.txt";
    RunResult r;
    std::fflush(stderr);
    const int saved = dup(2);
    const int fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 2);
    close(fd);
    plat::sys::ProcessOptions options;
    options.working_folder = root_ / "cwd";
    const int rc = plat::sys::RunAndWait(argv, options, &r.exit_code);
    dup2(saved, 2);
    close(saved);
    if (rc != 0) r.exit_code = -1;
    r.error_text = plat::testing::ReadFileOrEmpty(err_path);
    return r;
  }

 private:
  plat::testing::TempFolder root_;
};

// The JWW header templates the build made, staged into the sandbox's program folder.
inline void StageJwwTemplates(const KelvoraSandbox& box) {
  for (const char* name : {"jww_hed230.dat", "jww_hed300.dat", "jww_hed351.dat",
                           "jww_hed420.dat", "jww_hed420ac.dat", "jww_dim236.dat"}) {
    const std::string staged =
        plat::testing::ReadFileOrEmpty(std::string(ORDAVIN_BINARY_DIR) + "/app/share/" + name);
    ASSERT_FALSE(staged.empty()) << name;
    ASSERT_TRUE(plat::testing::WriteFile(box / ("program/" + std::string(name)), staged));
  }
}

// Runs a program; its standard output into `out` (kept in the file `out_path`). The exit
// code, or -1 when it could not run.
inline int RunCapturing(const std::vector<std::string>& argv, const std::string& out_path,
                        std::string* out) {
  std::fflush(stdout);
  const int saved = dup(1);
  const int fd = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(fd, 1);
  close(fd);
  int code = -1;
  const int rc = plat::sys::RunAndWait(argv, {}, &code);
  dup2(saved, 1);
  close(saved);
  *out = plat::testing::ReadFileOrEmpty(out_path);
  return rc == 0 ? code : -1;
}

// Debian's Python, which has python3-ezdxf (the python3 first on PATH may not).
inline constexpr const char* kPython = "/usr/bin/python3";

inline int RunPython(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {kPython};
  argv.insert(argv.end(), args.begin(), args.end());
  int code = -1;
  if (plat::sys::RunAndWait(argv, {}, &code) != 0) return -1;
  return code;
}

// The verdict of app/testdata/check_dxf.py on `dxf` (ezdxf's strict loader and audit):
// "errors" and the entity counts by kind; empty when the script did not run.
inline std::map<std::string, std::string> JudgeDxf(const std::string& dxf,
                                                   const std::string& result) {
  const std::string script = plat::testing::SourcePath("app/testdata/check_dxf.py");
  std::map<std::string, std::string> verdict;
  if (RunPython({script, dxf, result}) != 0) return verdict;
  std::istringstream lines(plat::testing::ReadFileOrEmpty(result));
  std::string key, value;
  while (lines >> key >> value) verdict[key] = value;
  return verdict;
}

// The output options in the sandbox's template store (made by an earlier run): the JWW
// version choice and the companion JWF.
inline void SetOutputOptions(const KelvoraSandbox& box, int choice, bool jwf, bool dimensions) {
  const std::string path = box / ("program/" + std::string(kTemplateStoreName));
  std::string store = plat::testing::ReadFileOrEmpty(path);
  ASSERT_EQ(store.size(), kTemplateStoreSize);
  store[kOutputOptionRecordOffset + offsetof(OutputOptionRecord, JwwVersion)] =
      static_cast<char>(choice);
  store[kOutputOptionRecordOffset + offsetof(OutputOptionRecord, JwfLayerAttributes)] =
      static_cast<char>(jwf ? 1 : 0);
  store[kOutputOptionRecordOffset + offsetof(OutputOptionRecord, JwwDimensionObjects)] =
      static_cast<char>(dimensions ? 1 : 0);
  ASSERT_TRUE(plat::testing::WriteFile(path, store));
}

}  // namespace kelvora_test
