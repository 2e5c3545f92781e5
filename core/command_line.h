// The main program's command line: the splitting of a command line that arrives as one
// text into its tokens, and the sniffing of the kind of drawing a token names. Programs
// that start the main program rely on both.
#pragma once

#include <cstddef>

// Longest token kept; a longer one is cut (never inside a double-byte character).
inline constexpr size_t kCommandTokenMax = 255;
inline constexpr int kCommandTokenCount = 5;

// Tokens 1 to 5 of a command line, NUL-terminated CP932 texts. Further tokens are counted
// by whoever splits the line but not kept.
struct CommandLineRequest {
  char tokens[kCommandTokenCount][kCommandTokenMax + 1] = {};
};

// Splits `command_line` (the text after the program's name) at blanks outside double
// quotes: a run of one to nine blanks separates two tokens; a token's enclosing double
// quotes are removed (a leading one, then a trailing one). Returns the number of all
// tokens; the first five are stored in `request`. An empty command line returns 0 and
// leaves `request` as it is; otherwise every token buffer is emptied first.
int SplitCommandLine(const char* command_line, CommandLineRequest* request);

// Kinds that SniffDrawingFileType returns.
enum SniffedDrawingKind : int {
  kSniffUnreadable = -1,  // the file cannot be opened for reading
  kSniffOther = 0,
  kSniffJww = 1,  // begins with "JwwData"
  kSniffJwc = 2,  // begins with "jw_cad(c)data"
  kSniffDxf = 3,  // extension .dxf, letter case ignored; wins over the content tests
};
// Opens the file, reads its first 20 bytes and tells its kind. A folder counts as a file
// that cannot be opened.
int SniffDrawingFileType(const char* path);
