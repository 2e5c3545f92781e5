// Runs one program (argument vector, no shell) and prints "SECONDS PEAK_MB CPU_SECONDS": its
// wall time, the peak resident memory of that process as the kernel counts it, and the
// processor time it used (user and system, all its threads). The program is started with
// posix_spawn, so the count is not raised by a copy of this process. On a shared machine the
// processor time varies less than the wall time, which also holds the waits for the disk.
//
// Usage: bench_measure PROGRAM [ARGUMENTS...]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENTS...]\n", argv[0]);
    return 2;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid;
  const int rc = posix_spawnp(&pid, argv[1], &actions, nullptr, argv + 1, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    std::fprintf(stderr, "measure: cannot start %s\n", argv[1]);
    return 1;
  }
  int status = 0;
  rusage usage = {};
  if (wait4(pid, &status, 0, &usage) < 0) return 1;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "measure: %s ended with status %d\n", argv[1], status);
    return 1;
  }
  const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  std::printf("%.3f %.1f %.3f\n", seconds, static_cast<double>(usage.ru_maxrss) / 1024.0, cpu);
  return 0;
}
