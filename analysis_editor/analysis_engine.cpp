// AnalyzeDxfFile and the shared line routines.
#include "analysis_editor/analysis_engine.h"

#include <sys/stat.h>

#include <cstring>
#include <ctime>
#include <unordered_map>
#include <vector>

#include "analysis_editor/analysis_settings_dialog.h"
#include "analysis_editor/analysis_writer.h"
#include "analysis_editor/editor_settings.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/ui.h"

EditorEngineState EditorEngine;

void ResetEditorEngine() { EditorEngine = EditorEngineState(); }

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads exactly n decimal digits at pos, so "045" gives 45. A field that runs past the end, or
// holds a sign or a blank, gives -1.
int Digits(std::string_view s, size_t pos, size_t n) {
  if (pos + n > s.size()) return -1;
  int v = 0;
  for (size_t i = pos; i < pos + n; ++i) {
    if (!IsDigit(s[i])) return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

// Whether two CP932 paths name the same existing file.
bool SameFile(std::string_view a, std::string_view b) {
  // Compares device and inode instead of the path text, so links and different spellings of one
  // file match. A path that does not convert or does not exist yet counts as different, which lets
  // a new output name through.
  std::string na, nb;
  struct stat sa, sb;
  if (!plat::fs::ToNative(a, &na) || !plat::fs::ToNative(b, &nb)) return false;
  if (::stat(na.c_str(), &sa) != 0 || ::stat(nb.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

std::string ManagementLine(const ManagementRecordFields& m) {
  char buf[64];
  // The field widths put each value at the offset ParseManagementLine reads, from the flags at 4
  // to 6 up to the form at 28. Widths are minimums: a header_lines of 1000 would push every later
  // field one place to the right.
  std::snprintf(buf, sizeof buf, "Qov=%d%d%d%c%c%03d%02d%02d%02d%c%c%c%04d%03d%d", m.names,
                m.shortened, m.selection, m.code_mark, m.data_mark, m.header_lines, m.reserved_a,
                m.start_column, m.reserved_b, m.dollar_mark, m.separator_mark,
                m.continuation_mark, m.check_sum, m.end_code, m.form);
  return std::string(buf) + plat::text::Cp932Literal("(管理データ書き換え禁止)");
}

int ManagementCheckSum(const ManagementRecordFields& m) {
  // The marks, end_code and form stay outside the sum. Flags 1, 0, 0 with 47 header lines, 7,
  // start column 25 and 8 give 88, written as 0088.
  return m.names + m.shortened + m.selection + m.header_lines + m.reserved_a + m.start_column +
         m.reserved_b;
}

bool ParseManagementLine(std::string_view line, ManagementRecordFields* m) {
  // 29 bytes reach just past the form digit, so the fixed offsets below stay inside the line. True
  // tells only that the line has this shape, not that its digits or check sum are right.
  if (line.substr(0, 4) != "Qov=" || line.size() < 29) return false;
  // A field that does not hold digits reads as -1, which no check sum can cover.
  m->names = Digits(line, 4, 1);
  m->shortened = Digits(line, 5, 1);
  m->selection = Digits(line, 6, 1);
  m->code_mark = line[7];
  m->data_mark = line[8];
  m->header_lines = Digits(line, 9, 3);
  m->reserved_a = Digits(line, 12, 2);
  m->start_column = Digits(line, 14, 2);
  m->reserved_b = Digits(line, 16, 2);
  m->dollar_mark = line[18];
  m->separator_mark = line[19];
  m->continuation_mark = line[20];
  m->check_sum = Digits(line, 21, 4);
  m->end_code = Digits(line, 25, 3);
  m->form = Digits(line, 28, 1);
  return true;
}

int ClassifyTextFile(std::string_view path) {
  plat::fs::File f = OpenEditorFile(path);
  if (!f) return -1;
  unsigned char head[128];
  const size_t got = std::fread(head, 1, sizeof head, f.get());
  if (got == 0) return -1;
  const bool mac_header = got == 128 && std::memcmp(head + 65, "TEXTdos", 7) == 0;
  std::fseek(f.get(), mac_header ? 128 : 0, SEEK_SET);
  // The first line end decides; a byte that no text holds before it refuses the file. A
  // file without a line end in its first 4096 bytes is not a line text either.
  unsigned char buf[4096];
  const size_t n = std::fread(buf, 1, sizeof buf, f.get());
  int kind = kNotLineText;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = buf[i];
    if (c == '\n') {
      kind = kLineEndUnix;
      break;
    }
    if (c == '\r') {
      if (i + 1 < n && buf[i + 1] == '\n') {
        kind = kLineEndMsDos;
      } else {
        kind = mac_header ? kLineEndMacHead : kLineEndMac;
      }
      break;
    }
    // Bytes from 0x80 up pass because CP932 text uses them. A byte such as 2 ends the loop with
    // kind still kNotLineText.
    const bool text = (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\v' || c == '\f' ||
                      (c >= 0x80 && c <= 0xFC) || c == 26 || c == 0 || c == 19 || c == 1;
    if (!text) break;
  }
  // The two early returns of -1 leave the previous kind in place.
  EditorEngine.LineEndKind = kind;
  return kind;
}

int ReadEditorLine() {
  std::string& line = EditorEngine.line;
  line.clear();
  FILE* in = EditorEngine.input;
  const int kind = EditorEngine.LineEndKind;
  // Only the Unix kind ends at LF; the others stop at CR.
  const int end = kind == kLineEndUnix ? '\n' : '\r';
  int c;
  while ((c = getc_unlocked(in)) != EOF) {
    if (c == end) {
      if (kind == kLineEndMsDos) getc_unlocked(in);
      return 1;
    }
    // Tested before the append, so a line of exactly kMaxEditorLine bytes still passes when its
    // line end comes next.
    if (line.size() >= kMaxEditorLine) return -2;
    line.push_back(static_cast<char>(c));
  }
  if (!line.empty()) return 1;  // a last line without its line end is still a line
  line = "EOF";
  return -1;
}

bool WriteEditorLine(std::string_view line) {
  FILE* out = EditorEngine.output;
  // True means that stdio took the bytes; a full disk may show only at a flush or close.
  if (!line.empty() && fwrite_unlocked(line.data(), 1, line.size(), out) != line.size()) {
    return false;
  }
  switch (EditorSettings.TMM) {
    case 2:
      return putc_unlocked('\r', out) != EOF;
    case 3:
      return putc_unlocked('\n', out) != EOF;
    default:
      return putc_unlocked('\r', out) != EOF && putc_unlocked('\n', out) != EOF;
  }
}

int AnalyzeDxfFile(bool display_here, std::string_view dxf_path, std::string_view analysis_path) {
  (void)display_here;  // the result is always shown in Taldrin's own window
  ItemIndex index;
  if (!EditorFileExists(EditorFilePath("$J_KOU$.TMP"))) LoadItemDictionary();
  if (!ReadItemIndex(&index)) {
    EditorMessage(1, "%sをオープンできません。", "$J_KOU$.TMP");
    return 0;
  }
  const std::string dxf(dxf_path);
  // Both -1 and 0 refuse here, and this happens before the dialog, so no settings are asked for a
  // file that cannot be analysed.
  if (ClassifyTextFile(dxf) <= 0) {
    EditorMessage(2, "%sを読み取ることができません。", dxf.c_str());
    return 0;
  }
  if (IsBinaryDxf(dxf)) {
    EditorMessage(1, "%sは壊れているかＣＡＤデータでありません", dxf.c_str());
    return 0;
  }
  CAnalysisSetDlg dialog(dxf);
  if (dialog.DoModal() != plat::ui::kIdOk) return 0;
  // Must come before WriteAnalysisText: writing the text over its own source would destroy the DXF
  // still to be read.
  if (SameFile(dxf_path, analysis_path)) {
    EditorMessage(3, "%sを作成できませんでした", std::string(analysis_path).c_str());
    return 0;
  }
  // WriteAnalysisText reports success as 0, which is turned round to 1 here.
  return WriteAnalysisText(dxf, std::string(analysis_path), index) == 0 ? 1 : 0;
}
