// Starting programs from argument vectors, never through a shell.
#include "platform/sys/sys.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/fs/fs.h"
#include "platform/text/cp932.h"

extern char** environ;

namespace plat::sys {
namespace {

// Everything posix_spawnp needs, prepared before any fork: the Linux forms of the
// arguments and the working folder, default signal handling and an empty signal mask.
class SpawnRequest {
 public:
  SpawnRequest() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attr_);
  }
  ~SpawnRequest() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attr_);
  }
  SpawnRequest(const SpawnRequest&) = delete;
  SpawnRequest& operator=(const SpawnRequest&) = delete;

  // False (errno set) when an argument or the folder has no Linux form. `own_group` puts
  // the program into a process group of its own.
  bool Prepare(const std::vector<std::string>& argv, const ProcessOptions& options,
               bool own_group = false) {
    if (argv.empty() || argv[0].empty()) {
      errno = EINVAL;
      return false;
    }
    for (size_t i = 0; i < argv.size(); ++i) {
      // A program path is a file name like any other; a relative one only when it is
      // relative to the same folder here and in the child.
      bool program_path = i == 0 && argv[0].find('/') != std::string::npos &&
                          (argv[0][0] == '/' || options.working_folder.empty());
      std::string native;
      if (program_path) {
        if (!fs::ToNative(argv[0], &native)) return false;
      } else {
        text::Converted c = text::Cp932ToUtf8(argv[i]);
        if (!c.ok()) {
          errno = EILSEQ;
          return false;
        }
        native = std::move(c.text);
      }
      args_.push_back(std::move(native));
    }
    for (std::string& a : args_) pointers_.push_back(a.data());
    pointers_.push_back(nullptr);

    if (!options.working_folder.empty()) {
      if (!fs::ToNative(options.working_folder, &folder_)) return false;
      int rc = posix_spawn_file_actions_addchdir_np(&actions_, folder_.c_str());
      if (rc != 0) {
        errno = rc;
        return false;
      }
    }
    if (options.hidden) {
      int rc = posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
      if (rc != 0) {
        errno = rc;
        return false;
      }
      PrepareHiddenEnvironment();
    }
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setsigdefault(&attr_, &all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (own_group) {
      flags |= POSIX_SPAWN_SETPGROUP;
      posix_spawnattr_setpgroup(&attr_, 0);
    }
    posix_spawnattr_setflags(&attr_, flags);
    return true;
  }

  // 0, or the errno value of the failure (also of an exec or chdir failing in the child).
  int Spawn(pid_t* pid) {
    char** env = environment_.empty() ? environ : environment_.data();
    return posix_spawnp(pid, args_[0].c_str(), &actions_, &attr_, pointers_.data(), env);
  }

 private:
  static bool IsSet(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0] != '\0';
  }

  // Without a display a Qt program cannot show its window, and without an offscreen
  // platform it would not start at all.
  void PrepareHiddenEnvironment() {
    if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM")) return;
    for (char** e = environ; *e; ++e) {
      if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0) environment_.push_back(*e);
    }
    environment_.push_back(const_cast<char*>(kOffscreen));
    environment_.push_back(nullptr);
  }

  static constexpr const char* kOffscreen = "QT_QPA_PLATFORM=offscreen";
  std::vector<char*> environment_;  // empty: the caller's environment
  std::vector<std::string> args_;
  std::vector<char*> pointers_;
  std::string folder_;
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attr_;
};

// How long OpenWithDesktop watches the desktop's handler for a failure, and the exit code of
// the intermediate process that reports one (above every errno value).
constexpr std::chrono::milliseconds kDesktopHandlerWatch(2000);
constexpr int kWatchedProgramFailed = 250;

// Waits for `pid`; its status, or -1 (errno set).
int WaitFor(pid_t pid, int* status) {
  while (waitpid(pid, status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return 0;
}

// Starts the program from a short-lived intermediate process, so that it belongs to init,
// which reaps it; the intermediate one is reaped here. With a `watch`, the intermediate
// process first watches the program for that long: one that ends with a failure in that
// time (a desktop handler that found nothing to open its target with) is told as ENOENT;
// one still running has started its work and is left to init. 0, or -1 (errno set).
int StartThroughIntermediate(SpawnRequest& request, std::chrono::milliseconds watch) {
  pid_t middle = fork();
  if (middle < 0) return -1;
  if (middle == 0) {
    pid_t pid;
    if (int rc = request.Spawn(&pid); rc != 0) _exit(rc);  // an errno value, below 256
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + watch;
    while (Clock::now() < deadline) {
      int status = 0;
      const pid_t r = waitpid(pid, &status, WNOHANG);
      if (r == pid) _exit(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : kWatchedProgramFailed);
      if (r < 0 && errno != EINTR) _exit(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    _exit(0);
  }
  int status = 0;
  if (WaitFor(middle, &status) != 0) return -1;
  if (!WIFEXITED(status)) {
    errno = ECHILD;
    return -1;
  }
  if (int rc = WEXITSTATUS(status); rc != 0) {
    errno = rc == kWatchedProgramFailed ? ENOENT : rc;
    return -1;
  }
  return 0;
}

}  // namespace

int RunAndWait(const std::vector<std::string>& argv, const ProcessOptions& options,
               int* exit_code) {
  SpawnRequest request;
  if (!request.Prepare(argv, options)) return -1;
  pid_t pid;
  if (int rc = request.Spawn(&pid); rc != 0) {
    errno = rc;
    return -1;
  }
  int status = 0;
  if (WaitFor(pid, &status) != 0) return -1;
  if (exit_code) {
    *exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return 0;
}

int Start(const std::vector<std::string>& argv, const ProcessOptions& options) {
  SpawnRequest request;
  if (!request.Prepare(argv, options)) return -1;
  return StartThroughIntermediate(request, std::chrono::milliseconds(0));
}

ChildProcess::~ChildProcess() { Kill(); }

int ChildProcess::Start(const std::vector<std::string>& argv, const ProcessOptions& options) {
  if (pid_ > 0 || exit_code_ >= 0) {
    errno = EBUSY;
    return -1;
  }
  SpawnRequest request;
  if (!request.Prepare(argv, options, true)) return -1;
  pid_t pid;
  if (int rc = request.Spawn(&pid); rc != 0) {
    errno = rc;
    return -1;
  }
  pid_ = pid;
  return 0;
}

bool ChildProcess::Wait(std::chrono::milliseconds limit) {
  if (pid_ <= 0) return exit_code_ >= 0;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + limit;
  // Short sleeps first, so a quick program is seen ending at once; then at most 20 ms.
  std::chrono::milliseconds step(1);
  for (;;) {
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      pid_ = -1;
      return true;
    }
    if (r < 0 && errno != EINTR) {  // not our child any more: nothing to wait for
      pid_ = -1;
      return true;
    }
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return false;
    std::this_thread::sleep_for(std::min<Clock::duration>(step, deadline - now));
    if (step < std::chrono::milliseconds(20)) step *= 2;
  }
}

void ChildProcess::Kill() {
  if (pid_ <= 0) return;
  // The group has the program's number; the programs it started are in it too. The
  // program is reaped only after the last signal, so its number (and with it the group's)
  // cannot pass to another process meanwhile.
  kill(-pid_, SIGTERM);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(500);
  for (;;) {
    siginfo_t info{};
    int r = waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT);
    if ((r == 0 && info.si_pid == pid_) || (r < 0 && errno != EINTR)) break;
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(-pid_, SIGKILL);
  int status = 0;
  if (WaitFor(pid_, &status) == 0) {
    exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  pid_ = -1;
}

int OpenWithDesktop(std::string_view target) {
  std::string argument(target);
  if (!argument.empty() && argument[0] == '-') argument.insert(0, "./");
  SpawnRequest request;
  if (!request.Prepare({"xdg-open", argument}, {})) return -1;
  return StartThroughIntermediate(request, kDesktopHandlerWatch);
}

}  // namespace plat::sys
