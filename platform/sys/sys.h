// What the program asks of the operating system beyond files: processes, the desktop's
// handler, the clock, the places of the user's folders and a few system facts.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::sys {

// --- Processes. Always from an argument vector, never through a shell. Arguments are
// CP932 and converted to the Linux form at the call.
struct ProcessOptions {
  std::string working_folder;  // empty: the current folder
  // The program's own window is not wanted. Its standard input is then /dev/null and, when
  // no display is known (no DISPLAY nor WAYLAND_DISPLAY), a Qt program is asked to run
  // without one (QT_QPA_PLATFORM=offscreen, unless the environment already names a
  // platform). Otherwise the program runs as started normally.
  bool hidden = false;
};
// Starts argv[0] (searched on PATH when it has no '/'; a path is looked up case-blind like
// every file name) and waits for its end. Returns 0 and the exit code (128 + the signal
// when a signal ended it), or -1 (errno set) when it could not be started: no such
// program, a working folder that cannot be entered, an argument without a Linux form.
// The program gets default signal handling and no open stream of ours.
int RunAndWait(const std::vector<std::string>& argv, const ProcessOptions& options, int* exit_code);
// Starts the program and returns at once, leaving no zombie behind (the program is started
// from a short-lived intermediate process); 0, or -1 (errno set) when it could not be
// started.
int Start(const std::vector<std::string>& argv, const ProcessOptions& options);
// Opens a document, folder or URL with the desktop's handler (`xdg-open target`, started
// as by Start; a target beginning with '-' is passed as "./target" so that it cannot read
// as an option). 0, or -1 (errno set) when the handler cannot be started or, within its
// first two seconds, ends with a failure (nothing could open the target).
int OpenWithDesktop(std::string_view target);

// A program started from an argument vector (as RunAndWait starts it) that the caller
// waits for with a limit, polls, or ends. It runs in a process group of its own, so that
// ending it also ends the programs it started; one still running when the object goes
// away is ended then.
class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // 0, or -1 (errno set) when it could not be started (as RunAndWait). One start per object.
  int Start(const std::vector<std::string>& argv, const ProcessOptions& options);
  // Waits at most `limit` for the program's end; true once it has ended.
  bool Wait(std::chrono::milliseconds limit);
  bool running() const { return pid_ > 0; }
  // The exit code of the ended program (128 + the signal when a signal ended it); -1 before.
  int exit_code() const { return exit_code_; }
  // Ends the program and every process of its group (SIGTERM, SIGKILL after a short grace)
  // and reaps it; nothing when it is not running.
  void Kill();

 private:
  pid_t pid_ = -1;
  int exit_code_ = -1;
};

// --- Clock. Replaceable so that tests can fix the time.
std::time_t Now();
void SetClockForTests(std::function<std::time_t()> clock);  // nullptr restores the real one
std::tm LocalTime(std::time_t t);

// --- Places: CP932 paths with a trailing '/', read anew from the environment at each call;
// empty when the Linux path has no CP932 form. Nothing here creates a folder: whoever
// writes into one creates it. XDG variables that are empty or not absolute are ignored,
// as the XDG base-directory rules say; $HOME falls back to the password entry.
// $XDG_CONFIG_HOME/Ordavin/ (default ~/.config/Ordavin/).
std::string ConfigFolder();
// $XDG_DATA_HOME/Ordavin/ (default ~/.local/share/Ordavin/).
std::string DataFolder();
// Folder of the running executable (/proc/self/exe).
std::string ExecutableFolder();
// $XDG_DATA_HOME/applications/ (default ~/.local/share/applications/).
std::string ApplicationsFolder();
// $XDG_DESKTOP_DIR, else XDG_DESKTOP_DIR of $XDG_CONFIG_HOME/user-dirs.dirs ("$HOME/..."
// or an absolute path), else ~/Desktop/.
std::string DesktopFolder();
// The same for the documents folder: $XDG_DOCUMENTS_DIR, XDG_DOCUMENTS_DIR of
// user-dirs.dirs, else ~/Documents/.
std::string DocumentsFolder();
// The user's home folder ($HOME, else the password entry).
std::string HomeFolder();
// $XDG_CONFIG_HOME/autostart/ (default ~/.config/autostart/): programs started at login.
std::string AutostartFolder();
// $XDG_CONFIG_HOME/menus/applications-merged/: menu files that add sub-menus.
std::string MergedMenusFolder();
// $XDG_DATA_HOME/desktop-directories/: the names of sub-menus.
std::string DesktopDirectoriesFolder();
// The login name of the user (password entry, else $USER), CP932; empty when unknown.
std::string UserName();

// --- The registry stand-in: the text file ConfigFolder() + "registry", holding the string
// values the program keeps under its keys. `key` is the path below the hive, as the
// program names it ("Software\Halvet\Ordavin"; leading and trailing backslashes do not
// count), `name` the value's name ("WorkDir"; empty for a key's default value). Keys and
// names compare case-blind (ASCII letters), as on the drawings' home platform; a value
// written to an existing name keeps that name's spelling. Keys, names and values are CP932
// here and UTF-8 in the file.
//
// The file, UTF-8 text with LF line ends, human-readable and editable:
//   ; comment lines begin with ';'
//   [HKEY_CURRENT_USER\Software\Halvet\Ordavin]
//   "WorkDir"="/home/user/Ordavin/"
//   "Note"="a \"quoted\" word\nand a second line"
//   [HKEY_LOCAL_MACHINE\Software\Halvet\Ordavin]
//   "WorkDir"="/opt/Ordavin/"
// A section line names the hive and the key between '[' and the last ']'. A value line is
// a quoted name, '=' and a quoted value; inside the quotes \\ stands for a backslash, \"
// for a quote, \n, \r and \t for line feed, carriage return and tab, and \xHH (two hex
// digits) for any other control byte; every other byte stands for itself. Blanks around
// '=' and at the line ends are allowed. Reading keeps every line it understands: lines it
// does not understand are skipped, and written back unchanged when the file is rewritten;
// comment lines are not kept. A missing file holds no keys; a file larger than
// kMaxRegistryBytes is refused (reads and writes fail with EFBIG, the file is not touched).
// Every write rewrites the whole file through fs::ReplacementFile, creating the
// configuration folder when it is missing.
//
// All functions return false with errno set on failure: ENOENT for a key or value that does
// not exist, EILSEQ for a text without a UTF-8 (or, when read, an exact CP932) form (a value
// whose CP932 form reads back as other characters is not read: values are often paths),
// EINVAL for a key that is empty or holds control characters.
inline constexpr size_t kMaxRegistryBytes = 1 << 20;
enum class Hive { kCurrentUser, kLocalMachine };
bool RegistryRead(Hive hive, std::string_view key, std::string_view name, std::string* value);
bool RegistryWrite(Hive hive, std::string_view key, std::string_view name, std::string_view value);
bool RegistryDeleteValue(Hive hive, std::string_view key, std::string_view name);
// Deletes the key with all its sub-keys.
bool RegistryDeleteKey(Hive hive, std::string_view key);
// True when the key or one of its sub-keys holds a section in the file.
bool RegistryKeyExists(Hive hive, std::string_view key);

// --- Facts of the system that the program's decisions ask for. The drawings' home platform
// answers these from its version, its word width and the libraries it has installed; here
// they take the answers that keep those decisions meaningful:
// - a 64-bit system when this program is a 64-bit program (the 64-bit tests choose between
//   the old 32-bit converters and the current ones, which exist for 64-bit systems only);
// - the run-time library that current DWG converters need is always present (the Linux
//   converters bring what they need with their package);
// - the system counts as the current version of the home platform (platform 2, version
//   10.0), and its name is the Linux system's own ("Linux 6.1.0-13-amd64").
bool Is64BitSystem();
bool ConverterRuntimePresent();
// Tests fix the two answers above (-1: the real answer).
struct SystemFactsForTests {
  int is_64bit = -1;
  int converter_runtime = -1;
};
void SetSystemFactsForTests(SystemFactsForTests facts);
struct SystemVersion {
  int platform_id = 2;
  int major = 10;
  int minor = 0;
  std::string name;  // CP932
};
SystemVersion CurrentSystemVersion();

// True when windows can be shown: a display is named (DISPLAY or WAYLAND_DISPLAY), or a
// window platform is chosen outright (QT_QPA_PLATFORM, e.g. offscreen for tests).
bool DisplayKnown();

// --- Network state: whether an interface other than the loopback one is up with an
// address. Replaceable so that tests can fix the answer (nullptr restores the real one).
bool NetworkAlive();
void SetNetworkStateForTests(std::function<bool()> state);

// --- A function of a shared library that is loaded when it is first asked for, not at the
// program's start: the libraries of rare work (downloads, password keys) and the many they
// need in turn cost every start otherwise. The library stays loaded. Null when the library
// or the function is missing, with the loader's message in `error` (when given).
void* SharedLibraryFunction(const char* soname, const char* name, std::string* error = nullptr);

// --- Downloads over HTTPS only, with the peer's certificate and host name checked (plain
// HTTP and every other scheme are refused, also on a redirection). The resource is written
// under a temporary name in the target's folder and takes the target's name only when the
// whole of it arrived, so a broken transfer leaves no partial file; an existing file at the
// path is deleted first (as callers expect a stale copy to be gone). A response with an HTTP
// error status (400 and above) fails. A connection that cannot be made within 30 seconds,
// or a transfer that stalls for 60, fails.
struct DownloadRequest {
  std::string url;         // UTF-8 ASCII address
  std::string path;        // CP932 target path
  std::string ca_file;     // certificates to trust (PEM, Linux path); empty: the system's
  std::string user_agent;  // empty: none sent
  // When given: raised, it stops the transfer within about a second (it fails).
  const std::atomic<bool>* cancel = nullptr;
};
enum class DownloadResult {
  kDone,
  kCannotCreate,  // the target cannot be created (nothing was asked of the network)
  kFailed,        // refused address, connection, certificate, HTTP status, transfer, write
};
// `error` (when given) receives the transfer library's text of a failure, for the log.
DownloadResult Download(const DownloadRequest& request, std::string* error = nullptr);
// Loads and starts the transfer library on the calling thread, which the first download does
// otherwise. A caller that downloads on a thread of its own calls this first, so that the
// library's start does not run on that thread while the process ends, and the library's
// exit handlers are registered before any the caller registers to stop its transfers.
bool PrepareDownloads(std::string* error = nullptr);

}  // namespace plat::sys
