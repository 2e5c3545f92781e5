// The information file of the installer (Warnel.INF beside it) and the registry values
// the installer writes and reads.
//
// The information file is a profile file: [Warnel] (Title, Folder, TSR, Open and the file
// entries 1, 2, 3 ...), [Group] (shortcuts) and [Reg] (keys the uninstaller deletes).
// Sections and keys compare case-blind; the first of two equal keys counts; values lose
// the blanks around them and one pair of surrounding double quotes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Registry keys and values shared with the main program.
inline constexpr const char* kProfileKey = "Software\\Halvet\\Ordavin";
inline constexpr const char* kUninstallRoot =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// Value buffers of the information file: 260 bytes, Title and Folder 100.
inline constexpr size_t kInfValueMax = 259;
inline constexpr size_t kInfTitleMax = 99;
// An information file larger than this is not read (it is a short text).
inline constexpr size_t kMaxInfBytes = 1 << 20;

// Reads the information file into QxInstaller.Inf; false when it cannot be read.
bool LoadInfFile(std::string_view path);
// The value of `key` in `section` (empty when missing), cut to `max` bytes.
std::string InfValue(std::string_view section, std::string_view key, size_t max = kInfValueMax);

// A file entry resolved against the installer and installation folders.
struct InfFileEntry {
  std::string text;         // the entry as written
  std::string source;       // below the installer folder; empty: delete the destination
  std::string destination;  // the full path below the installation folder
  std::string relative;     // the destination below the installation folder
};
enum class InfEntryKind {
  kFile,        // a usable entry (also an empty one: empty destination)
  kSystemPlace, // "w!name" or "x!name": the Windows or system folder, which Linux lacks
  kOutside,     // a destination or source that leaves its folder (absolute, "..")
};
// Resolves file entry n of [Warnel]; -1 is the installer itself, 0 the information file.
InfEntryKind ReadInfFileEntry(int n, InfFileEntry* entry);

struct InfGroupEntry {
  std::string name;       // empty for an entry without a comma
  std::string target;     // the full path below the installation folder
  std::string arguments;  // the text after a second comma
};
// Resolves [Group] entry n; false when the target leaves the installation folder.
bool ReadInfGroupEntry(int n, InfGroupEntry* entry);

// Entries 1, 2, ... of a section up to the first missing or empty one; for [Group] also up
// to the first without a comma.
int CountInfEntries(std::string_view section);

// The folder named by a registry value holding a command: without its surrounding quotes
// (or cut at its first blank when it has none) and cut after the last '/'.
std::string FolderFromCommandValue(std::string_view value);

// A folder path with one '/' at its end; "." and ".." levels resolved and repeated '/'
// joined, so that what is checked is what is used.
std::string AddTrailingSeparator(std::string_view folder);

// True for folders nobody may install into or remove: the root, the system trees (/etc,
// /usr ... and everything below them), the shared parents (/opt, /home, /tmp ...), the
// user's home folder and its desktop, configuration and data folders themselves. Compared
// case-blind (names are looked up so), also after following links.
bool IsSystemRootFolder(std::string_view folder);
// Folders where only the administrator may install: below /opt and /usr/local.
bool IsSystemWideFolder(std::string_view folder);
// True when `folder` is, or lies inside, a suite that runs without installation (a folder
// holding the main program beside its staged data folder: the build's program folder or a
// copy of it); followed through links. Such a folder is neither installed into nor removed.
bool IsInsideStagedSuite(std::string_view folder);
// True for folders the wizard may not install into: the installer's own folder, one inside
// it, and any folder of a staged suite (IsInsideStagedSuite).
bool IsInstallerOrStagedFolder(std::string_view folder);

// Creates the missing levels of `folder`; `created` (when given) receives the folders made,
// outermost first. False (errno set) when a level cannot be made.
bool CreateFolderPath(std::string_view folder, std::vector<std::string>* created);
// Free bytes for the user where `folder` is or would be made.
uint64_t DriveFreeBytes(std::string_view folder);

// Reads the information file beside the installer and proposes the installation folder;
// 1, or 0 after the error box.
int LoadSetupInfo();

// The installer's message boxes, captioned with Title. `format` is a UTF-8 literal, the
// arguments CP932. An empty, overlong or unformattable text shows "Eroor in MessageBox".
void InstallerMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
void InstallerError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A question with Yes/No (or OK/Cancel with `ok_cancel`); returns the button's id.
int InstallerQuestion(bool ok_cancel, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
