// What the program asks of the operating system beyond files: processes, the desktop's
// handler, the clock, the places of the user's folders and a few system facts.
#pragma once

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
  bool hidden = false;         // the program's own window is not wanted (no effect here)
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
// as an option). 0, or -1 (errno set) when the handler cannot be started.
int OpenWithDesktop(std::string_view target);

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
// not exist, EILSEQ for a text without a UTF-8 (or, when read, a CP932) form, EINVAL for a
// key that is empty or holds control characters.
inline constexpr size_t kMaxRegistryBytes = 1 << 20;
enum class Hive { kCurrentUser, kLocalMachine };
bool RegistryRead(Hive hive, std::string_view key, std::string_view name, std::string* value);
bool RegistryWrite(Hive hive, std::string_view key, std::string_view name, std::string_view value);
bool RegistryDeleteValue(Hive hive, std::string_view key, std::string_view name);
// Deletes the key with all its sub-keys.
bool RegistryDeleteKey(Hive hive, std::string_view key);
// True when the key or one of its sub-keys holds a section in the file.
bool RegistryKeyExists(Hive hive, std::string_view key);

}  // namespace plat::sys
