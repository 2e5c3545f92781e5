// CreateDxfFromAnalysis, CheckGroupCodeLine and MakeOutputDxfName.
#include "analysis_editor/dxf_from_analysis.h"

#include <cstring>

#include "analysis_editor/analysis_engine.h"
#include "analysis_editor/editor_settings.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/dialog_backend.h"
#include "platform/ui/ui.h"

namespace {

constexpr int kSaveCommand = 57603;
constexpr int kHeadLines = 8;

// Reads the first lines of the text and its management record; 0 or -1 after a message.
int ReadHead(const std::string& path, std::string* source_path) {
  if (ClassifyTextFile(path) <= 0) {
    EditorMessage(3, "%sが開けません", path.c_str());
    return -1;
  }
  plat::fs::File in = plat::fs::File::Open(path, "rb");
  if (!in) {
    EditorMessage(3, "%sが開けません", path.c_str());
    return -1;
  }
  EditorEngine.input = in.get();
  std::string line5, line7;
  int lines = 0;
  while (lines < kHeadLines && ReadEditorLine() == 1) {
    ++lines;
    if (lines == 5) line5 = EditorEngine.line;
    if (lines == 7) line7 = EditorEngine.line;
  }
  EditorEngine.input = nullptr;
  ManagementRecordFields& m = EditorEngine.ManagementRecord;
  if (lines < kHeadLines || !ParseManagementLine(line5, &m)) {
    EditorMessage(3, "%sは解析ファイルではありません", path.c_str());
    return -1;
  }
  if (m.check_sum < 0 || m.check_sum != ManagementCheckSum(m) || m.names < 0 ||
      m.shortened < 0 || m.selection < 0 || m.header_lines < 0 || m.reserved_a < 0 ||
      m.start_column < 1 || m.reserved_b < 0 || m.end_code < 0 || m.form < 0) {
    EditorMessage(3, "%s中の\n５行目管理データ(Qov=)が不正です", path.c_str());
    return -1;
  }
  *source_path = line7.size() > 19 ? line7.substr(19) : std::string();
  return 0;
}

// Whether two CP932 paths name one file (also when one of them does not exist yet, by
// their Linux names after the case-blind lookup).
bool SamePlace(std::string_view a, std::string_view b) {
  std::string na, nb;
  if (!plat::fs::ToNative(a, &na) || !plat::fs::ToNative(b, &nb)) return false;
  char ra[PATH_MAX], rb[PATH_MAX];
  const bool ha = ::realpath(na.c_str(), ra) != nullptr;
  const bool hb = ::realpath(nb.c_str(), rb) != nullptr;
  if (ha && hb) return std::strcmp(ra, rb) == 0;
  return na == nb;
}

}  // namespace

int CheckGroupCodeLine(std::string_view line) {
  const ManagementRecordFields& m = EditorEngine.ManagementRecord;
  const long length = static_cast<long>(line.size());
  const long n = length - 1;
  long p = m.start_column - 1;
  if ((!line.empty() && line[0] == m.continuation_mark && length < m.start_column + 20) ||
      (!line.empty() && line[0] == '/')) {
    return 0;
  }
  auto fault = [&line](long code) {
    EditorMessage(1, "%sグループコードエラー(%ld)\nＤＸＦファイルは作成しませんでした",
                  std::string(line).c_str(), code);
    return -1;
  };
  while (p < n) {
    // The group code: the characters up to the code mark. Of an item line with item names
    // the reading starts inside the name field, so the code is the last word before the
    // mark (a blank always stands between the name and the code).
    long q = p;
    while (q < n && line[q] != m.code_mark) ++q;
    const bool marked = q < n;
    std::string_view field = line.substr(p, q - p);
    p = q + 1;
    while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.remove_suffix(1);
    const size_t blank = field.find_last_of(" \t");
    const std::string_view word = blank == std::string_view::npos ? field : field.substr(blank + 1);
    if (word.empty() && !marked) break;  // the blanks behind the last value
    long code = 0;
    size_t i = 0;
    while (i < word.size() && word[i] >= '0' && word[i] <= '9' && code < 100000) {
      code = code * 10 + (word[i] - '0');
      ++i;
    }
    // A code that is not a number, lies outside 0-9999 or has no value behind it is damage:
    // nothing is written rather than a DXF that only looks complete.
    if (word.empty() || i != word.size() || code > 9999 || !marked) return fault(code);
    if (!WriteEditorLine(std::to_string(code))) return -1;
    // The value: up to the data mark followed by the end code.
    const long from_value = p;
    while (p + 1 <= n &&
           !(line[p] == m.data_mark && static_cast<unsigned char>(line[p + 1]) == m.end_code)) {
      ++p;
    }
    if (p + 1 > n) return fault(code);
    if (!WriteEditorLine(line.substr(from_value, p - from_value))) return -1;
    p += 2;
  }
  return 0;
}

std::string MakeOutputDxfName(int rule, std::string_view source_path) {
  plat::fs::PathParts parts = plat::fs::SplitPath(source_path);
  parts.ext = ".DXF";
  std::string name = parts.name;
  if (rule == 0) {
    if (name.empty() || name[0] != '_') name = "_" + name;
    parts.name = name;
    return plat::fs::JoinPath(parts);
  }
  if (rule == 2) {
    if (name.size() < 6) {
      name.append(6 - name.size(), '$');
    } else if (name.size() > 6) {
      name.resize(6);
      if (plat::text::IsLeadByteAt(name, 5)) name[5] = '_';
    } else if (plat::text::IsLeadByteAt(name, 5)) {
      name[5] = '_';
    }
  }
  std::string out;
  for (int number = 1; number <= 36; ++number) {
    const char suffix = number < 10 ? static_cast<char>('0' + number) : static_cast<char>(55 + number);
    parts.name = name + "$" + suffix;
    out = plat::fs::JoinPath(parts);
    if (!plat::fs::Exists(out)) break;
  }
  return out;
}

int CreateDxfFromAnalysis(int mode, std::string* analysis_path, std::string_view output_path) {
  // The text on disk must be the text in the window.
  plat::ui::SendMainWindowCommand(kSaveCommand);
  const std::string path = *analysis_path;
  std::string source;
  if (ReadHead(path, &source) != 0) return -1;
  const ManagementRecordFields& m = EditorEngine.ManagementRecord;
  if (mode == 0 && m.shortened == 1) {
    const int answer = plat::ui::MessageBox(
        plat::text::DisplayText(plat::text::Cp932Literal(
            "DXFﾌｧｲﾙを簡略解析しています。\n不都合が発生する可能性がありますが実行しますか？")),
        plat::ui::Icon::kQuestion, plat::ui::Buttons::kYesNo, plat::ui::kIdYes);
    if (answer != plat::ui::kIdYes) return -1;
  }
  if (m.selection == 1) {
    EditorMessage(3, "部分解析したデータのため実行できません。");
    return -1;
  }
  if (m.form == 1) {
    EditorMessage(3, "解析ファイルをテキスト形式で出力しているので実行できません");
    return -1;
  }
  if (m.form == 2) {
    EditorMessage(3, "解析ファイルをＣ言語形式で出力しているので実行できません");
    return -1;
  }
  if (m.form != 0) {
    EditorMessage(3, "%s中の\n５行目管理データ(Qov=)が不正です", path.c_str());
    return -1;
  }
  if (mode == 0) {
    *analysis_path = source;
    return 0;
  }

  const std::string output(output_path);
  // The source DXF and the analysis text are never written over.
  if ((!source.empty() && SamePlace(output, source)) || SamePlace(output, path)) {
    EditorMessage(3, "%sは変換元のファイルです。別の名前を指定してください", output.c_str());
    return -1;
  }
  plat::fs::File in = plat::fs::File::Open(path, "rb");
  if (!in) {
    EditorMessage(3, "%sが開けません", path.c_str());
    return -1;
  }
  plat::fs::ReplacementFile out;
  if (!out.Open(output)) {
    EditorMessage(3, "%sを作成できませんでした", output.c_str());
    return -1;
  }
  std::setvbuf(out.get(), nullptr, _IOFBF, 1 << 16);
  EditorEngine.input = in.get();
  EditorEngine.output = out.get();
  struct Detach {
    ~Detach() {
      EditorEngine.input = nullptr;
      EditorEngine.output = nullptr;
    }
  } detach;
  for (int i = 0; i < m.header_lines; ++i) {
    if (ReadEditorLine() != 1) {
      EditorMessage(3, "有効データがありません");
      return -1;
    }
  }
  int r;
  while ((r = ReadEditorLine()) != -1) {
    if (r == -2) {
      EditorMessage(1, "%sグループコードエラー(%ld)\nＤＸＦファイルは作成しませんでした",
                    path.c_str(), 0L);
      return -1;
    }
    const std::string& line = EditorEngine.line;
    if (!line.empty() && line[0] == m.separator_mark) continue;
    if (CheckGroupCodeLine(line) != 0) return -1;
  }
  if (!WriteEditorLine("0") || !WriteEditorLine("EOF") || std::ferror(in.get()) ||
      out.Commit() != 0) {
    EditorMessage(3, "%sを作成できませんでした", output.c_str());
    return -1;
  }
  return 0;
}
