// The shared text-line reader and the small file and folder operations used everywhere.
// Paths are CP932 texts of at most 260 bytes with '/' separators.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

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
  // Bytes of TextLineBuffer that may be non-zero: the last line and its NUL.
  size_t DirtyBytes = kTextLineSize;
};
extern TextLineState QxTextLines;
void ResetTextLineState();

// Bytes of TextLineBuffer that may be non-zero before the next line: those of the last
// line, unless a caller edited it in place into a longer text, which wrote over its NUL.
// (Whatever callers write lies within the longer of the last line and the text now in the
// buffer.) Clearing the whole 4096 bytes for every line of a large drawing would cost more
// than the reading.
inline size_t TextLineBytesToClear() {
  const char* buf = QxTextLines.TextLineBuffer;
  const size_t dirty = QxTextLines.DirtyBytes;
  if (dirty == 0 || buf[dirty - 1] == '\0') return dirty;
  return std::max(dirty, std::min(strnlen(buf, kTextLineSize) + 1, kTextLineSize));
}

// Puts `n` bytes (at most kTextLineSize - 1) into TextLineBuffer as the current line, the
// way ReadTextLine leaves a line: NUL from its end to the end of the buffer.
inline void PutTextLine(const char* bytes, size_t n) {
  char* buf = QxTextLines.TextLineBuffer;
  const size_t dirty = TextLineBytesToClear();
  if (dirty > n + 1) std::memset(buf + n + 1, 0, dirty - n - 1);
  std::memcpy(buf, bytes, n);
  buf[n] = '\0';
  QxTextLines.DirtyBytes = n + 1;
}

// PutTextLine for a line of fewer than 8 x Words bytes whose source can be read for that
// many bytes (those after the line do not matter): the line and the NULs after it are
// stored as whole words, without a call (a copy of variable length costs more than the
// line for such short ones).
template <size_t Words>
inline void PutWordsTextLine(const char* bytes, size_t n) {
  static_assert(std::endian::native == std::endian::little, "the first byte is the low one");
  constexpr size_t kBytes = 8 * Words;
  char* buf = QxTextLines.TextLineBuffer;
  const size_t dirty = TextLineBytesToClear();
  for (size_t w = 0; w < Words; ++w) {
    uint64_t word;
    std::memcpy(&word, bytes + 8 * w, 8);
    // The first k bytes of the word kept, the rest NUL.
    const size_t k = n > 8 * w ? n - 8 * w : 0;
    if (k < 8) word &= (1ULL << (8 * k)) - 1;
    std::memcpy(buf + 8 * w, &word, 8);
  }
  if (dirty > kBytes) std::memset(buf + kBytes, 0, dirty - kBytes);
  QxTextLines.DirtyBytes = n + 1;
}

// Most bytes of a line that PutShortTextLine takes, and PutMediumTextLine.
inline constexpr size_t kShortTextLine = 15;
inline constexpr size_t kMediumTextLine = 31;
// PutWordsTextLine of a line of at most kShortTextLine bytes (16 readable at `bytes`).
inline void PutShortTextLine(const char* bytes, size_t n) {
  PutWordsTextLine<2>(bytes, n);
}
// PutWordsTextLine of a line of at most kMediumTextLine bytes (32 readable at `bytes`):
// numbers of 17 significant digits and most names.
inline void PutMediumTextLine(const char* bytes, size_t n) {
  PutWordsTextLine<4>(bytes, n);
}

// The buffer as ReadTextLine leaves it at the end of the input: "EOF" written over the
// `n` bytes of a last line that had no line end.
void PutTextLineEof(const char* bytes, size_t n);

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
// 0 when the folder can be entered or was created on the user's Yes; -1 when it still does
// not exist (creation failed, or the user said No: then `*declined` is set when given).
int ConfirmCreateFolder(const char* folder, bool* declined = nullptr);
int ChangeFolder(const char* folder);
int BrowseForFolder(char* folder, const char* title);
int DeleteAllFilesInFolder(const char* folder);
int CopyFileBytes(int silent, const char* source, const char* destination);
int CopyToBlankFreeName(const char* path, char* output);
void StripDirectory(char* path);
void SanitizeFileName(char* path);
void GetExtension(const char* path, char* output);
void StripTrailingBackslashes(char* path);
