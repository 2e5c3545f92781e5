// Starting programs from argument vectors, never through a shell.
#include "platform/sys/sys.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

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

  // False (errno set) when an argument or the folder has no Linux form.
  bool Prepare(const std::vector<std::string>& argv, const ProcessOptions& options) {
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
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setsigdefault(&attr_, &all);
    posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    return true;
  }

  // 0, or the errno value of the failure (also of an exec or chdir failing in the child).
  int Spawn(pid_t* pid) {
    return posix_spawnp(pid, args_[0].c_str(), &actions_, &attr_, pointers_.data(), environ);
  }

 private:
  std::vector<std::string> args_;
  std::vector<char*> pointers_;
  std::string folder_;
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attr_;
};

// Waits for `pid`; its status, or -1 (errno set).
int WaitFor(pid_t pid, int* status) {
  while (waitpid(pid, status, 0) < 0) {
    if (errno != EINTR) return -1;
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
  // The intermediate process starts the program and ends at once; the program then
  // belongs to init, which reaps it, and we reap the intermediate one here.
  pid_t middle = fork();
  if (middle < 0) return -1;
  if (middle == 0) {
    pid_t pid;
    _exit(request.Spawn(&pid));  // 0 or an errno value, all below 256
  }
  int status = 0;
  if (WaitFor(middle, &status) != 0) return -1;
  if (!WIFEXITED(status)) {
    errno = ECHILD;
    return -1;
  }
  if (int rc = WEXITSTATUS(status); rc != 0) {
    errno = rc;
    return -1;
  }
  return 0;
}

int OpenWithDesktop(std::string_view target) {
  std::string argument(target);
  if (!argument.empty() && argument[0] == '-') argument.insert(0, "./");
  return Start({"xdg-open", argument}, {});
}

}  // namespace plat::sys
