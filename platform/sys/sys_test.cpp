#include "platform/sys/sys.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/fs/fs.h"
#include "platform/sys/sys_test_env.h"
#include "platform/testing/testing.h"
#include "platform/text/cp932.h"

namespace plat::sys {
namespace {

using plat::testing::AwaitFile;
using plat::testing::ReadFileOrEmpty;
using plat::testing::TempFolder;
using plat::testing::WriteFile;
using plat::text::Cp932Literal;

// Libraries of rare work are loaded when first asked for; what is missing is told.
TEST(SharedLibrary, FunctionsAreFoundWhenAskedForAndMissingOnesTold) {
  using Version = const char* (*)();
  std::string error;
  const auto version =
      reinterpret_cast<Version>(SharedLibraryFunction("libz.so.1", "zlibVersion", &error));
  ASSERT_NE(version, nullptr) << error;
  EXPECT_EQ(version()[0], '1');
  EXPECT_EQ(SharedLibraryFunction("libz.so.1", "no_such_function", &error), nullptr);
  EXPECT_NE(error.find("no_such_function"), std::string::npos) << error;
  EXPECT_EQ(SharedLibraryFunction("libno-such-library.so.9", "f", &error), nullptr);
  EXPECT_NE(error.find("libno-such-library.so.9"), std::string::npos) << error;
}

TEST(Process, ExitCodesAndSignals) {
  struct Case {
    const char* script;
    int code;
  };
  const Case kCases[] = {{"exit 0", 0}, {"exit 3", 3}, {"exit 255", 255}, {"kill -TERM $$", 143}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.script);
    int code = -1;
    ASSERT_EQ(RunAndWait({"/bin/sh", "-c", c.script}, {}, &code), 0);
    EXPECT_EQ(code, c.code);
  }
}

// No shell sees the arguments: blanks, quotes, a semicolon and shell syntax arrive as they
// were given, each as one argument, CP932 turned into UTF-8.
TEST(Process, ArgumentsArriveUnchanged) {
  TempFolder t;
  const std::string script = "printf '%s\\0' \"$@\" > " + t / "args";
  const std::vector<std::string> args = {
      "two  blanks", "say \"hi\"; rm -rf x",  "$HOME `id` * ?", "", "it's",
      "a\\b",        Cp932Literal("表 ソ;能")};
  std::vector<std::string> argv = {"sh", "-c", script, "sh"};
  argv.insert(argv.end(), args.begin(), args.end());
  int code = -1;
  ASSERT_EQ(RunAndWait(argv, {}, &code), 0);
  EXPECT_EQ(code, 0);
  std::string expected;
  for (const std::string& a : args) {
    expected += text::Cp932ToUtf8(a).text;
    expected.push_back('\0');
  }
  EXPECT_EQ(ReadFileOrEmpty(t / "args"), expected);
}

TEST(Process, WorkingFolderIsHonoured) {
  TempFolder t;
  ASSERT_TRUE(fs::MakeFolder(t / Cp932Literal("作業")));
  ProcessOptions options;
  options.working_folder = t / Cp932Literal("作業");
  int code = -1;
  ASSERT_EQ(RunAndWait({"/bin/sh", "-c", "pwd > here"}, options, &code), 0);
  EXPECT_EQ(ReadFileOrEmpty(t / "作業/here"), t / "作業\n");
  const std::string before = fs::CurrentFolder();
  ASSERT_EQ(Start({"/bin/sh", "-c", "pwd > started"}, options), 0);
  EXPECT_EQ(AwaitFile(t / "作業/started"), t / "作業\n");
  EXPECT_EQ(fs::CurrentFolder(), before);
}

TEST(Process, ProgramsThatCannotStartGiveMinusOne) {
  TempFolder t;
  ScopedEnv path("PATH", "/usr/bin:/bin");
  ProcessOptions missing_folder;
  missing_folder.working_folder = t / "missing";
  struct Case {
    const char* what;
    std::vector<std::string> argv;
    ProcessOptions options;
    int err;
  };
  const Case kCases[] = {
      {"not on PATH", {"ordavin-no-such-program"}, {}, ENOENT},
      {"missing path", {t / "no-such-program"}, {}, ENOENT},
      {"working folder missing", {"/bin/true"}, missing_folder, ENOENT},
      {"empty argument vector", {}, {}, EINVAL},
      {"argument without UTF-8 form", {"/bin/true", "\x85\x40"}, {}, EILSEQ},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    int code = 1234;
    errno = 0;
    EXPECT_EQ(RunAndWait(c.argv, c.options, &code), -1);
    EXPECT_EQ(errno, c.err);
    EXPECT_EQ(code, 1234);
    errno = 0;
    EXPECT_EQ(Start(c.argv, c.options), -1);
    EXPECT_EQ(errno, c.err);
    ChildProcess child;
    errno = 0;
    EXPECT_EQ(child.Start(c.argv, c.options), -1);
    EXPECT_EQ(errno, c.err);
    EXPECT_FALSE(child.running());
  }
}

// The process-table state of `pid` ('Z' for a zombie), or 0 when it is gone.
char ProcessState(const std::string& pid) {
  const std::string stat = ReadFileOrEmpty("/proc/" + pid + "/stat");
  const size_t paren = stat.rfind(')');
  return paren == std::string::npos || paren + 2 >= stat.size() ? 0 : stat[paren + 2];
}

// Waits for `pid` to end (gone or a zombie) and returns its last state; the limit only
// ends the wait for a process that was never ended, however busy the machine is.
char AwaitProcessEnd(const std::string& pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  char state = ProcessState(pid);
  while (state != 0 && state != 'Z' && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    state = ProcessState(pid);
  }
  return state;
}

TEST(ChildProcess, WaitsWithALimitAndEndsTheWholeGroup) {
  TempFolder t;
  ChildProcess quick;
  ASSERT_EQ(quick.Start({"/bin/sh", "-c", "exit 7"}, {}), 0);
  EXPECT_TRUE(quick.Wait(std::chrono::minutes(2)));
  EXPECT_FALSE(quick.running());
  EXPECT_EQ(quick.exit_code(), 7);

  // A program that hangs, and what it started, outlast the limit and end with Kill; a
  // program that ignores SIGTERM is ended all the same.
  ChildProcess hang;
  ASSERT_EQ(hang.Start({"/bin/sh", "-c",
                        "trap '' TERM; sleep 30 & echo $! > " + t / "pid" + "; wait"},
                       {}),
            0);
  const std::string grandchild = AwaitFile(t / "pid");
  ASSERT_FALSE(grandchild.empty());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(hang.Wait(std::chrono::milliseconds(100)));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  EXPECT_TRUE(hang.running());
  hang.Kill();
  EXPECT_FALSE(hang.running());
  EXPECT_EQ(hang.exit_code(), 128 + SIGKILL);
  const std::string pid = grandchild.substr(0, grandchild.find('\n'));
  const char state = AwaitProcessEnd(pid);
  EXPECT_TRUE(state == 0 || state == 'Z') << state;

  // A program still running when its object goes away is ended then.
  {
    ChildProcess left;
    ASSERT_EQ(left.Start({"/bin/sh", "-c", "echo $$ > " + t / "left" + "; exec sleep 30"}, {}), 0);
    ASSERT_FALSE(AwaitFile(t / "left").empty());
  }
  std::string left = ReadFileOrEmpty(t / "left");
  EXPECT_EQ(ProcessState(left.substr(0, left.find('\n'))), 0);
}

// A hidden program reads nothing from our input, and without a display a Qt program is
// told to run offscreen.
TEST(ChildProcess, HiddenProgramsGetNoInputAndNoDisplay) {
  TempFolder t;
  const std::string script = "readlink /proc/self/fd/0 > " + t / "in" +
                             "; printf '%s' \"$QT_QPA_PLATFORM\" > " + t / "qt";
  struct Case {
    const char* display;
    bool hidden;
    const char* qt;
  };
  const Case cases[] = {{nullptr, true, "offscreen"}, {":0", true, ""}, {nullptr, false, ""}};
  ScopedEnv no_qt("QT_QPA_PLATFORM", nullptr);
  ScopedEnv no_wayland("WAYLAND_DISPLAY", nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display ? c.display : "no display");
    ScopedEnv display("DISPLAY", c.display);
    ProcessOptions options;
    options.hidden = c.hidden;
    ChildProcess child;
    ASSERT_EQ(child.Start({"/bin/sh", "-c", script}, options), 0);
    ASSERT_TRUE(child.Wait(std::chrono::minutes(2)));
    EXPECT_EQ(ReadFileOrEmpty(t / "qt"), c.qt);
    if (c.hidden) {
      EXPECT_EQ(ReadFileOrEmpty(t / "in"), "/dev/null\n");
    }
  }
}

// A shell script that waits until the file "go" beside `t` appears (at most about a
// minute), then writes "done" into the file "done": a program that outlasts the call that
// started it for as long as the test wants, whatever the machine's load.
std::string WaitsForGo(const TempFolder& t) {
  return "i=0; while [ ! -e " + t / "go" + " ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done; "
         "echo done > " + t / "done";
}

TEST(Process, StartReturnsAtOnceAndLeavesNoZombie) {
  TempFolder t;
  ASSERT_EQ(Start({"/bin/sh", "-c", WaitsForGo(t)}, {}), 0);
  // The program is still waiting for its go: Start did not wait for it.
  EXPECT_NE(access((t / "done").c_str(), F_OK), 0);
  // The intermediate process has been reaped and the program is not our child.
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  ASSERT_TRUE(WriteFile(t / "go", ""));
  EXPECT_EQ(AwaitFile(t / "done"), "done\n");
}

TEST(Process, OpenWithDesktopStartsTheHandlerWithOneArgument) {
  TempFolder t;
  ASSERT_TRUE(
      WriteFile(t / "xdg-open", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"${0%/*}/opened\"\n"));
  ASSERT_EQ(chmod((t / "xdg-open").c_str(), 0755), 0);
  {
    ScopedEnv path("PATH", t.path().c_str());
    ASSERT_EQ(OpenWithDesktop(Cp932Literal("-表 1;.pdf")), 0);
  }
  EXPECT_EQ(AwaitFile(t / "opened"), "1|./-表 1;.pdf");
  TempFolder empty;
  ScopedEnv path("PATH", empty.path().c_str());
  errno = 0;
  EXPECT_EQ(OpenWithDesktop("/tmp/a.pdf"), -1);
  EXPECT_EQ(errno, ENOENT);
}

// A handler that found nothing to open the target with (no browser) failed silently.
TEST(Process, OpenWithDesktopTellsAHandlerThatFails) {
  struct Case {
    const char* script;  // nullptr: a handler that stays until the test lets it end
    int result;
  };
  const Case cases[] = {
      {"#!/bin/sh\necho 'no method available' >&2\nexit 3\n", -1},
      {"#!/bin/sh\nexit 0\n", 0},
      // Still running after the watch (a browser that stays in the foreground): started.
      {nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script ? c.script : "stays");
    TempFolder t;
    ASSERT_TRUE(WriteFile(t / "xdg-open", c.script ? std::string(c.script) : "#!/bin/sh\n" + WaitsForGo(t)));
    ASSERT_EQ(chmod((t / "xdg-open").c_str(), 0755), 0);
    ScopedEnv path("PATH", (t.path() + ":/usr/bin:/bin").c_str());
    EXPECT_EQ(OpenWithDesktop("https://www.example.invalid/help.html"), c.result);
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);  // no zombie of ours
    if (!c.script) {
      // The call came back while the handler still waits for its go.
      EXPECT_NE(access((t / "done").c_str(), F_OK), 0);
      ASSERT_TRUE(WriteFile(t / "go", ""));
      EXPECT_EQ(AwaitFile(t / "done"), "done\n");
    }
  }
}

TEST(Clock, ReplaceableAndLocal) {
  SetClockForTests([] { return std::time_t{1234567890}; });
  EXPECT_EQ(Now(), 1234567890);
  SetClockForTests(nullptr);
  EXPECT_LE(std::abs(Now() - std::time(nullptr)), 5);
  struct Case {
    const char* tz;
    int mday, hour;
  };
  for (const Case& c : {Case{"UTC0", 13, 23}, Case{"JST-9", 14, 8}}) {
    SCOPED_TRACE(c.tz);
    ScopedEnv tz("TZ", c.tz);
    tzset();
    std::tm tm = LocalTime(1234567890);
    EXPECT_EQ(tm.tm_year, 109);
    EXPECT_EQ(tm.tm_mon, 1);
    EXPECT_EQ(tm.tm_mday, c.mday);
    EXPECT_EQ(tm.tm_hour, c.hour);
    EXPECT_EQ(tm.tm_min, 31);
    EXPECT_EQ(tm.tm_sec, 30);
  }
  tzset();
}

TEST(Places, FollowTheXdgVariables) {
  const std::string home = std::getenv("HOME");
  const std::string config = std::getenv("XDG_CONFIG_HOME");
  const std::string data = std::getenv("XDG_DATA_HOME");
  EXPECT_EQ(ConfigFolder(), config + "/Ordavin/");
  EXPECT_EQ(DataFolder(), data + "/Ordavin/");
  EXPECT_EQ(ApplicationsFolder(), data + "/applications/");
  EXPECT_EQ(HomeFolder(), home + "/");
  EXPECT_EQ(AutostartFolder(), config + "/autostart/");
  EXPECT_EQ(MergedMenusFolder(), config + "/menus/applications-merged/");
  EXPECT_EQ(DesktopDirectoriesFolder(), data + "/desktop-directories/");
  {
    ScopedEnv c("XDG_CONFIG_HOME", nullptr);
    ScopedEnv d("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(ConfigFolder(), home + "/.config/Ordavin/");
    EXPECT_EQ(DataFolder(), home + "/.local/share/Ordavin/");
    EXPECT_EQ(ApplicationsFolder(), home + "/.local/share/applications/");
    EXPECT_EQ(AutostartFolder(), home + "/.config/autostart/");
  }
  {
    ScopedEnv c("XDG_CONFIG_HOME", (home + "/設定/").c_str());
    EXPECT_EQ(ConfigFolder(), Cp932Literal(home + "/設定/Ordavin/"));
  }
  EXPECT_FALSE(fs::Exists(ConfigFolder() + "x"));  // asking creates nothing
}

TEST(Places, DesktopFolder) {
  TempFolder config;
  const std::string home = std::getenv("HOME");
  ScopedEnv c("XDG_CONFIG_HOME", config.path().c_str());
  ScopedEnv d("XDG_DESKTOP_DIR", nullptr);
  struct Case {
    const char* user_dirs;  // nullptr: no file
    std::string expected;
  };
  const Case kCases[] = {
      {nullptr, home + "/Desktop/"},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", home + "/Schreibtisch/"},
      {"XDG_DESKTOP_DIR=\"/srv/desk top\"\n", "/srv/desk top/"},
      {"XDG_DESKTOP_DIR=\"$HOME/デスク\\\"トップ\"\n", Cp932Literal(home + "/デスク\"トップ/")},
      {"XDG_DESKTOP_DIR=\"relative\"\nXDG_DESKTOP_DIR=\"/unterminated\n", home + "/Desktop/"},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.user_dirs ? k.user_dirs : "(none)");
    unlink((config / "user-dirs.dirs").c_str());
    if (k.user_dirs) {
      ASSERT_TRUE(WriteFile(config / "user-dirs.dirs", k.user_dirs));
    }
    EXPECT_EQ(DesktopFolder(), k.expected);
  }
  ScopedEnv e("XDG_DESKTOP_DIR", "/from/env");
  EXPECT_EQ(DesktopFolder(), "/from/env/");
}

TEST(Places, ExecutableFolderAndUserName) {
  const std::string folder = ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_TRUE(fs::IsFile(folder + "platform_sys_tests"));
  EXPECT_FALSE(UserName().empty());
}

}  // namespace
}  // namespace plat::sys
