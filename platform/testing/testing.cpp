/*
 * Makes a throwaway sandbox folder, points the environment into it, installs the headless user
 * interface and then runs the gtest cases. The helpers depend on that order: TempFolder builds its
 * paths from g_sandbox, which is empty until main fills it, so none may be created before main. A
 * listener resets the one shared interface as each test starts, so its state does not carry over.
 */
#include "platform/testing/testing.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/ui/ui.h"

namespace plat::testing {
namespace {

std::string g_sandbox;

class ResetUiEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { Ui().Reset(); }
};

}  // namespace

headless::HeadlessUi& Ui() {
  static headless::HeadlessUi ui(/*report_on_stderr=*/false);
  return ui;
}

const std::string& SandboxRoot() { return g_sandbox; }

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  if (getrlimit(RLIMIT_FSIZE, &saved_) != 0) return;
  // The default action of SIGXFSZ ends the process; once ignored, the write fails with an error
  // the test can check.
  old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved_;
  // Only the soft limit goes down: an unprivileged process could not raise a lowered hard limit
  // again.
  small.rlim_cur = bytes;
  ok_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
}

FileSizeLimit::~FileSizeLimit() {
  const int saved_errno = errno;
  setrlimit(RLIMIT_FSIZE, &saved_);
  std::signal(SIGXFSZ, old_handler_);
  errno = saved_errno;
}

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  path_ = g_sandbox + "t" + std::to_string(counter++) + "/";
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // A test may have taken away the folder's own permissions, without which its entries cannot be
  // removed.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

bool ReadFile(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *bytes = s.str();
  return true;
}

std::string ReadFileOrEmpty(const std::string& path) {
  std::string bytes;
  ReadFile(path, &bytes);
  return bytes;
}

std::string AwaitFile(const std::string& path, size_t min_size) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  std::string bytes;
  // A failed read leaves `bytes` as it was. The wait ends at `min_size` even if the writer is
  // still appending, so pass the full length when the whole content matters.
  while (!(ReadFile(path, &bytes) && bytes.size() >= min_size) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return bytes;
}

bool WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string SourcePath(std::string_view relative) {
  return std::string(ORDAVIN_SOURCE_DIR) + "/" + std::string(relative);
}

}  // namespace plat::testing

int main(int argc, char** argv) {
  using plat::testing::g_sandbox;
  char templ[] = "/tmp/ordavin-test-XXXXXX";
  // mkdtemp replaces the X's in place, so `templ` must be a writable array.
  if (!mkdtemp(templ)) return 2;
  g_sandbox = std::string(templ) + "/";
  std::filesystem::create_directories(g_sandbox + "home");
  setenv("HOME", (g_sandbox + "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (g_sandbox + "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (g_sandbox + "data").c_str(), 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // The last argument 0 keeps an LC_ALL that is already set.
  setenv("LC_ALL", "C.UTF-8", 0);

  ::testing::InitGoogleTest(&argc, argv);
  plat::ui::SetBackend(&plat::testing::Ui());
  ::testing::UnitTest::GetInstance()->listeners().Append(new plat::testing::ResetUiEachTest);
  int rc = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(templ, ec);
  return rc;
}
