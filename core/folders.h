// The three folders of the main program, each one process-wide text (CP932 path, '/'
// separators): the program folder (the central drawing file and shipped data), the work
// folder (settings, template store, work files) and the converter folder (the outside
// DWG converters' input and output folders).
#pragma once

#include <cstddef>

inline constexpr size_t kMaxPath = 260;

struct FolderState {
  char WorkFolder[kMaxPath] = {};
  char ProgramFolder[kMaxPath] = {};
  char ConverterFolder[kMaxPath] = {};
  // The run's private folder (ending in '/') when it works apart from other runs: the
  // central file and the run's work files lie there. Empty: in the shared folders.
  char RunFolder[kMaxPath] = {};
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
// Sets the converter folder; returns 0 when the current folder was put back.
int EnsureProgramDataFolder();
// Rewrites a path for display in lists: "name.ext<blanks to 16> (folder)".
void PadFileName(char* path);
// Whether the program runs on a 64-bit system (plat::sys::Is64BitSystem).
int IsWow64();
// The system's version as major x 10 + minor.
int GetOsVersionNumber();
