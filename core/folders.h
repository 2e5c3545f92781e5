// The three folders of the main program, each one process-wide text (CP932 path, '/'
// separators): the program folder (the central drawing file and shipped data), the work
// folder (settings, template store, work files) and the converter folder (the outside
// DWG converters' input and output folders).
#pragma once

#include <cstddef>
#include <string_view>

inline constexpr size_t kMaxPath = 260;

// A suite that runs without installation (the build's program folder, or a copy of it)
// holds the main program beside its staged data folder, which serves as its program folder.
inline constexpr const char* kMainProgramName = "kelvora";
inline constexpr const char* kStagedDataFolder = "share/";

struct FolderState {
  char WorkFolder[kMaxPath] = {};
  char ProgramFolder[kMaxPath] = {};
  char ConverterFolder[kMaxPath] = {};
  // The run's private folder (ending in '/') when it works apart from other runs: the
  // central file and the run's work files lie there. Empty: in the shared folders.
  char RunFolder[kMaxPath] = {};
  // Set for a run without installation: the folder that stands in for a missing or
  // unusable work folder, the user's own data folder (the program folder only when that
  // cannot be made), which is never recorded as the profile value WorkDir. Empty for an
  // installed program, whose program folder stands in and is recorded.
  char UserWorkFolder[kMaxPath] = {};
};
extern FolderState QxFolders;
void ResetFolderState();

// dst (260 bytes) := the path of `name` in the work folder.
void WorkFolderPath(char* dst, const char* name);
// dst (260 bytes) := the path of the run's own work file `name` (section files and the
// like): in the run folder when there is one, else in the work folder.
void RunFilePath(char* dst, const char* name);
// Fills an empty program folder from the install record first; returns dst.
char* ProgramFolderPath(char* dst, const char* name);
// When the program folder is empty, takes it from the uninstall entry.
void ReadInstallFolder();
// The folder of the central drawing file and the files that go with it (its lock, the
// thumbnail copy, the diagnostic log): the program folder, or the user's own folder of a
// run without installation, so that nothing of a user's is written into the package.
const char* DrawingFolder();
// dst (260 bytes) := the path of `name` in DrawingFolder (the program folder filled from
// the install record first); returns dst.
char* DrawingFolderPath(char* dst, const char* name);
// Sets the converter folder; returns 0 when the current folder was put back.
int EnsureProgramDataFolder();
// Whether `folder` (CP932, ending in '/') holds the main program beside a staged data
// folder, and whether it is such a staged data folder.
bool IsStagedSuiteFolder(std::string_view folder);
bool IsStagedDataFolder(std::string_view folder);
// For a run whose program folder is a staged data folder: UserWorkFolder := the user's data
// folder, made when missing and given the shipped files a work folder holds (the header
// templates, the stroke font) that it lacks; the program folder when the folder cannot be
// made. For any other run UserWorkFolder is cleared.
void SetUserWorkFolder();
// Rewrites a path for display in lists: "name.ext<blanks to 16> (folder)".
void PadFileName(char* path);
// Whether the program runs on a 64-bit system (plat::sys::Is64BitSystem).
int IsWow64();
// The system's version as major x 10 + minor.
int GetOsVersionNumber();
