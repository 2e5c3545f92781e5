// What the program asks of the operating system beyond files: processes, the desktop's
// handler, the clock, the places of the user's folders and a few system facts.
#pragma once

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
// Starts argv[0] (searched on PATH when it has no '/') and waits for its end. Returns 0 and
// the exit code, or -1 (errno set) when it could not be started.
int RunAndWait(const std::vector<std::string>& argv, const ProcessOptions& options,
               int* exit_code);
// Starts the program and returns at once; -1 (errno set) when it could not be started.
int Start(const std::vector<std::string>& argv, const ProcessOptions& options);
// Opens a document, folder or URL with the desktop's handler (xdg-open); -1 on failure.
int OpenWithDesktop(std::string_view target);

// --- Clock. Replaceable so that tests can fix the time.
std::time_t Now();
void SetClockForTests(std::function<std::time_t()> clock);  // nullptr restores the real one
std::tm LocalTime(std::time_t t);

// --- Places (UTF-8 Linux paths converted to CP932 where the program uses them).
// $XDG_CONFIG_HOME/Ordavin/ (default ~/.config/Ordavin/), with a trailing '/'.
std::string ConfigFolder();
// $XDG_DATA_HOME/Ordavin/ (default ~/.local/share/Ordavin/), with a trailing '/'.
std::string DataFolder();
// Folder of the running executable, with a trailing '/'.
std::string ExecutableFolder();
// $XDG_DATA_HOME/applications/ and the desktop folder, with trailing '/'.
std::string ApplicationsFolder();
std::string DesktopFolder();
std::string UserName();

// --- The registry stand-in: a text file ConfigFolder()/registry holding keys and values
// under the names the program gives them ("HKCU\Software\Halvet\Ordavin", "WorkDir").
enum class Hive { kCurrentUser, kLocalMachine };
bool RegistryRead(Hive hive, std::string_view key, std::string_view name, std::string* value);
bool RegistryWrite(Hive hive, std::string_view key, std::string_view name,
                   std::string_view value);
bool RegistryDeleteValue(Hive hive, std::string_view key, std::string_view name);
bool RegistryDeleteKey(Hive hive, std::string_view key);
bool RegistryKeyExists(Hive hive, std::string_view key);

}  // namespace plat::sys
