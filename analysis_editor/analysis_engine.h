// The DXF analysis engine: a text DXF laid out as an AnalysisText (one line per item, the
// group codes and values joined by two marks, a legend and a management line), and the
// line routines the whole program shares.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "core/messages.h"

// How ReadEditorLine finds line ends.
enum LineEndKinds : int {
  kNotLineText = 0,
  kLineEndMsDos = 1,    // CR, and the byte after it
  kLineEndMac = 2,      // CR
  kLineEndUnix = 3,     // LF
  kLineEndMacHead = 4,  // CR, behind a 128-byte Macintosh file header
};

// The fields of the management line (line 5 of an AnalysisText), in its order.
struct ManagementRecordFields {
  int names = 0;        // 1 item names inserted
  int shortened = 0;    // 1 handles and subclass markers cut
  int selection = 0;    // 1 only chosen items
  char code_mark = ':';
  char data_mark = '_';
  int header_lines = 0;  // lines before the first item line
  int reserved_a = 7;
  int start_column = 8;  // 1-based column where reading of an item line begins
  int reserved_b = 8;
  char dollar_mark = '$';
  char separator_mark = '-';
  char continuation_mark = '^';
  int check_sum = 0;
  int end_code = 24;
  int form = 0;  // 0 own, 1 text, 2 C
};

// The management line's text for `m` ("Qov=..."), CP932.
std::string ManagementLine(const ManagementRecordFields& m);
// Parses the fields at their fixed positions; false when the line does not begin with
// "Qov=" or is too short to hold them.
bool ParseManagementLine(std::string_view line, ManagementRecordFields* m);
// The sum the check-sum field must hold.
int ManagementCheckSum(const ManagementRecordFields& m);

// Engine state, process-wide: one analysis or conversion at a time.
struct EditorEngineState {
  FILE* input = nullptr;   // read by ReadEditorLine (opened and closed by the caller)
  FILE* output = nullptr;  // written by WriteEditorLine
  int LineEndKind = kLineEndMsDos;
  std::string line;  // the line last read
  ManagementRecordFields ManagementRecord;
};
extern EditorEngineState EditorEngine;
void ResetEditorEngine();

// Longest line the reader takes. DXF lines are short (a value holds at most a few
// thousand bytes); a longer one stops the analysis with a message instead of being split.
inline constexpr size_t kMaxEditorLine = 1 << 20;

// -1 when the file cannot be opened or is empty; otherwise the LineEndKind (0 when it is
// not a line text), which also becomes the current kind.
int ClassifyTextFile(std::string_view path);
// Reads the next line of EditorEngine.input into EditorEngine.line, without its line end.
// 1 for a line (also a last line without a line end), -1 with "EOF" in the line at the end
// of the input, -2 when the line is longer than kMaxEditorLine (the line then holds its
// first kMaxEditorLine bytes).
int ReadEditorLine();
// Writes one line and the line end chosen by TMM (1 CR LF, 2 CR, 3 LF, else CR LF) to
// EditorEngine.output; false when the write failed.
bool WriteEditorLine(std::string_view line);

// The message box by type (0 information, 1 exclamation, 2 question, 3 stop), text cut to
// 255 bytes: the suite's typed message box.
inline constexpr auto* EditorMessage = &ShowMessageByType;

// Analyses `dxf_path` into the AnalysisText at `analysis_path` after the analysis settings
// dialog; 1 when the text was written, 0 when refused or cancelled (nothing is written
// then, and an existing text of that name stays as it was).
int AnalyzeDxfFile(bool display_here, std::string_view dxf_path, std::string_view analysis_path);
