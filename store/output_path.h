// Output file names: the path of a JWC, JWW, DXF, DWG, SFC, PDF or EMF file built from the
// source path, the output-folder settings and the naming mode (setting 1FNM).
#pragma once

#include <cstdint>

// How many serial names modes 3 and 4 try: "name$1" ... "name$9", "name$A" ... "name$Z".
inline constexpr int kSerialNameCount = 35;

// When `folder` (260 bytes) is empty, fills it with the folder of the header's source_path.
void DefaultToSourceFolder(char* folder);

// Builds the output path into `out` (260 bytes). `mode`: 0 same name, 1 prefix 1FNB,
// 2 suffix 1FNT, 3 serial "$1".."$Z", 4 six characters then serial. `ext` is the output
// extension without dot; `source` (260 bytes) is the source path, rewritten into the work
// folder when it has no folder. When the chosen folder cannot be written the folder NAPF
// is used, with the save-folder notice (QxShellHooks.SaveFolderNotice) unless NAPS is 1. The output
// never equals the source: a name that would, gets the serial number instead. Returns 1 when a file
// of that path already exists, 0 when not, and -1 (after an error message, `out` empty) when every
// serial name is taken or the path would be too long.
int OutputFilePath(int mode, const char* ext, char* source, char* out);

// Does nothing; the batch conversion and the solid-area tally call it when they end.
void EmptyNotifyHook(void* unused);
