// Test support shared by every folder's tests. The test main() points HOME,
// XDG_CONFIG_HOME and XDG_DATA_HOME at a fresh sandbox folder, unsets DISPLAY and installs
// a scripted headless user interface, so no test touches the user's files or needs a
// display.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/headless/headless_ui.h"

namespace plat::testing {

// The scripted user interface installed for the tests; reset before each test.
headless::HeadlessUi& Ui();

// The sandbox root of this test run (Linux path, trailing '/').
const std::string& SandboxRoot();

// A fresh, empty folder inside the sandbox, removed with everything in it on destruction.
// path() is the folder with a trailing '/' (ASCII, so it is the same in CP932 and UTF-8).
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  // path() + name
  std::string operator/(std::string_view name) const { return path_ + std::string(name); }

 private:
  std::string path_;
};

// Whole-file helpers on Linux paths; ReadFile returns false when the file cannot be read.
bool ReadFile(const std::string& path, std::string* bytes);
std::string ReadFileOrEmpty(const std::string& path);
bool WriteFile(const std::string& path, std::string_view bytes);

// Waits for a program the test started without waiting for it (a stand-in of a desktop
// handler, a launched program) to write the file at `path`: returns its bytes once they
// are at least `min_size` long. The write is the event waited for; the limit only ends the
// wait for a program that never writes (a busy machine may take long to start one), and
// then what the file holds is returned.
std::string AwaitFile(const std::string& path, size_t min_size = 1);

// While it lives, files of this process (all its threads) cannot grow past `bytes`: a write
// beyond fails with EFBIG (SIGXFSZ is ignored meanwhile). The destructor puts the limit and
// the signal back and keeps errno, so a test reads the failure's errno after it.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool ok() const { return ok_; }  // false when the limit could not be set

 private:
  struct rlimit saved_ = {};
  void (*old_handler_)(int) = SIG_DFL;
  bool ok_ = false;
};

// The source folder of the project (for fixtures under testdata/).
std::string SourcePath(std::string_view relative);

}  // namespace plat::testing
