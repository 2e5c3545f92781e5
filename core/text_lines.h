// The shared text-line reader and the small file and folder operations used everywhere.
// Paths are CP932 texts of at most 260 bytes with '/' separators.
#pragma once

#include <cstdint>
#include <cstdio>

inline constexpr size_t kTextLineSize = 4096;

// Line-end conventions of ReadTextLine.
enum LineEndModes : int32_t {
  kLineEndCrLf = 1,       // CR, and the byte after it is dropped
  kLineEndCr = 2,         // CR
  kLineEndLf = 3,         // LF
  kLineEndCrHeader = 4,   // CR, in files with a 128-byte header the reader skipped
};

struct TextLineState {
  char TextLineBuffer[kTextLineSize] = {};
  FILE* CurrentTextFile = nullptr;  // opened and closed by the caller
  int32_t LineEndMode = kLineEndCrLf;
};
extern TextLineState QxTextLines;
void ResetTextLineState();

// 1 with the next line in TextLineBuffer, or -1 with "EOF" there.
int ReadTextLine(int max_length);
// As ReadTextLine in CR LF mode, but delivers an unterminated last line and stops at an
// empty line.
int ReadCrLfLine();

int FileExists(const char* path);           // 1 when it can be opened for reading
int PathExists(const char* path);           // 0 when a file or folder exists, else -1
uint32_t GetFileSizeByFind(const char* path_or_pattern);
uint32_t GetFileWriteTime(const char* path_or_pattern);
int ConfirmOverwrite(const char* path);     // 0 to go on, -1 when the user declined
int ConfirmCreateFolder(const char* folder);
int ChangeFolder(const char* folder);
int BrowseForFolder(char* folder, const char* title);
int DeleteAllFilesInFolder(const char* folder);
int CopyFileBytes(int silent, const char* source, const char* destination);
int CopyToBlankFreeName(const char* path, char* output);
void StripDirectory(char* path);
void SanitizeFileName(char* path);
void GetExtension(const char* path, char* output);
void StripTrailingBackslashes(char* path);
