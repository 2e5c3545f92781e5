#include "core/text_lines.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "core/folders.h"
#include "core/messages.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/common_dialogs.h"

TextLineState QxTextLines;

namespace {

// Yes/No box without an icon, as the file and folder questions ask.
int AskPlainYesNo(const std::string& cp932) {
  return plat::ui::MessageBox(plat::text::DisplayText(cp932), plat::ui::Icon::kNone,
                              plat::ui::Buttons::kYesNo, plat::ui::kIdYes);
}

}  // namespace

void ResetTextLineState() {
  QxTextLines = TextLineState();
}

void PutTextLineEof(const char* bytes, size_t n) {
  PutTextLine(bytes, n);
  std::memcpy(QxTextLines.TextLineBuffer, "EOF", 4);
  QxTextLines.DirtyBytes = std::max<size_t>(n + 1, 4);
}

int ReadTextLine(int max_length) {
  int32_t mode = QxTextLines.LineEndMode;
  FILE* f = QxTextLines.CurrentTextFile;
  if (mode < kLineEndCrLf || mode > kLineEndCrHeader || f == nullptr) {
    PutTextLine("", 0);
    return 1;
  }
  if (max_length > static_cast<int>(kTextLineSize)) max_length = kTextLineSize;
  if (max_length < 1) max_length = 1;
  const size_t last = static_cast<size_t>(max_length) - 1;
  const int end_byte = mode == kLineEndLf ? '\n' : '\r';

  char line[kTextLineSize];
  size_t stored = 0;  // bytes kept; further bytes of a long line are dropped
  for (;;) {
    int c = getc_unlocked(f);
    if (c == EOF) {
      PutTextLineEof(line, stored);
      return -1;
    }
    if (c == end_byte) {
      if (mode == kLineEndCrLf) getc_unlocked(f);
      break;
    }
    if (stored < last) line[stored++] = static_cast<char>(c);
  }
  PutTextLine(line, stored);
  return 1;
}

int ReadCrLfLine() {
  FILE* f = QxTextLines.CurrentTextFile;
  char line[kTextLineSize];
  size_t stored = 0;
  bool any = false;
  if (f != nullptr) {
    for (;;) {
      int c = getc_unlocked(f);
      if (c == EOF) break;
      if (c == '\r') {
        getc_unlocked(f);
        break;
      }
      any = true;
      if (stored < kTextLineSize - 1) line[stored++] = static_cast<char>(c);
    }
  }
  if (!any) {
    PutTextLineEof(line, stored);
    return -1;
  }
  PutTextLine(line, stored);
  return 1;
}

int FileExists(const char* path) {
  if (!plat::fs::IsFile(path)) return 0;
  plat::fs::File f = plat::fs::File::Open(path, "rb");
  return f ? 1 : 0;
}

int PathExists(const char* path) { return plat::fs::Exists(path) ? 0 : -1; }

namespace {

// The first entry a directory search for `path_or_pattern` finds.
bool FindFirst(const char* path_or_pattern, plat::fs::Entry* entry) {
  plat::fs::PathParts parts = plat::fs::SplitPath(path_or_pattern);
  std::string pattern = parts.name + parts.ext;
  std::string folder = parts.drive + parts.folder;
  if (folder.empty()) folder = "./";
  if (pattern.empty()) return false;
  auto entries = plat::fs::List(folder, pattern);
  if (entries.empty()) return false;
  *entry = entries.front();
  return true;
}

}  // namespace

uint32_t GetFileSizeByFind(const char* path_or_pattern) {
  plat::fs::Entry e;
  return FindFirst(path_or_pattern, &e) ? static_cast<uint32_t>(e.size) : 0;
}

uint32_t GetFileWriteTime(const char* path_or_pattern) {
  plat::fs::Entry e;
  return FindFirst(path_or_pattern, &e) ? static_cast<uint32_t>(e.write_time) : 0;
}

int ConfirmOverwrite(const char* path) {
  if (!FileExists(path)) return 0;
  std::string question = plat::text::Cp932Literal("\n\nを上書きしますか？");
  return AskPlainYesNo(std::string(path) + question) == plat::ui::kIdYes ? 0 : -1;
}

int ConfirmCreateFolder(const char* folder, bool* declined) {
  if (declined) *declined = false;
  std::string previous = plat::fs::CurrentFolder();
  int result = 0;
  if (!plat::fs::ChangeFolder(folder)) {
    std::string question = plat::text::Cp932Literal("指定されたディレクトリ名\n\n") + folder +
                           plat::text::Cp932Literal("が\n\n見つかりません。新たに作成しますか？");
    if (AskPlainYesNo(question) == plat::ui::kIdYes) {
      if (plat::fs::MakeFolder(folder)) {
        ShowInfoBox("%sを作成しました。", folder);
      } else {
        ShowErrorBox("%sを作成できませんでした。", folder);
        result = -1;
      }
    } else {
      // Declined: the folder still does not exist, so the caller must not go on with it.
      result = -1;
      if (declined) *declined = true;
    }
  }
  if (!previous.empty()) plat::fs::ChangeFolder(previous);
  return result;
}

int ChangeFolder(const char* folder) {
  std::string previous = plat::fs::CurrentFolder();
  if (plat::fs::ChangeFolder(folder)) return 0;
  if (!previous.empty()) plat::fs::ChangeFolder(previous);
  return -1;
}

int BrowseForFolder(char* folder, const char* title) {
  std::string chosen(folder);
  if (!plat::ui::ChooseFolder(&chosen, plat::text::DisplayText(title))) return 0;
  if (chosen.empty() || chosen.size() >= kMaxPath) return 0;
  std::memcpy(folder, chosen.c_str(), chosen.size() + 1);
  return 1;
}

int DeleteAllFilesInFolder(const char* folder) {
  // Only the outside converters' input and output folders are ever emptied: a folder
  // named "temp$..." directly inside the run's folder (RunFilePath: the work folder, or the
  // run's private folder). Anything else is refused, so a wrong setting can never empty a
  // user's folder.
  plat::fs::PathParts parts = plat::fs::SplitPath(folder);
  std::string name = parts.name + parts.ext;
  std::string parent = parts.drive + parts.folder;
  if (name.empty()) {  // a trailing '/': look at the last component
    std::string f(folder);
    while (!f.empty() && f.back() == '/') f.pop_back();
    plat::fs::PathParts p2 = plat::fs::SplitPath(f);
    name = p2.name + p2.ext;
    parent = p2.drive + p2.folder;
  }
  char run[kMaxPath];
  RunFilePath(run, "");
  const std::string converter(run);
  if (converter.empty() || converter == "/" || parent != converter || name.rfind("temp$", 0) != 0) {
    return -1;
  }

  std::string previous = plat::fs::CurrentFolder();
  if (!plat::fs::ChangeFolder(folder)) return -1;
  auto entries = plat::fs::List("./", "*.*");
  int count = 0;
  for (const auto& e : entries) {
    if (e.name.size() <= 2) continue;
    // Sub-folders are not removed, but counted as the original search counted them.
    if (!e.is_folder) plat::fs::Remove(e.name);
    ++count;
  }
  if (!previous.empty()) plat::fs::ChangeFolder(previous);
  return count;
}

namespace {

// Copies `source` to `destination` byte for byte through a temporary file, so a failed copy
// never leaves a damaged destination. Returns 0, 1 (source unreadable) or 2 (destination).
int CopyWhole(const char* source, const char* destination) {
  plat::fs::File in = plat::fs::File::Open(source, "rb");
  if (!in) return 1;
  plat::fs::ReplacementFile out;
  if (!out.Open(destination, "wb")) return 2;
  char block[65536];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, in.get())) > 0) {
    if (std::fwrite(block, 1, n, out.get()) != n) return 2;
  }
  if (std::ferror(in.get())) return 1;
  return out.Commit() == 0 ? 0 : 2;
}

}  // namespace

int CopyFileBytes(int silent, const char* source, const char* destination) {
  int r = CopyWhole(source, destination);
  if (r == 0) return 0;
  if (!silent) {
    if (r == 1) {
      ShowInfoBox("コピー失敗(in_fp)%s", source);
    } else {
      ShowInfoBox("コピー失敗(out_fp)%s", destination);
    }
  }
  return -1;
}

int CopyToBlankFreeName(const char* path, char* output) {
  plat::fs::PathParts parts = plat::fs::SplitPath(path);
  bool had_blank = false;
  for (char& c : parts.name) {
    if (c == ' ') {
      c = '_';
      had_blank = true;
    }
  }
  std::string out = plat::fs::JoinPath(parts);
  size_t n = plat::text::SafeCutLength(out, kMaxPath - 1);
  std::memcpy(output, out.data(), n);
  output[n] = '\0';
  if (!had_blank) return 0;
  int r = CopyWhole(path, output);
  if (r == 1) {
    ShowInfoBox("コピー失敗1-1");
    return 0;
  }
  if (r == 2) {
    ShowInfoBox("コピー失敗1-2");
    return 0;
  }
  return 1;
}

void StripDirectory(char* path) {
  plat::fs::PathParts parts = plat::fs::SplitPath(path);
  std::string file = parts.name + parts.ext;
  if (file.size() > 2) std::memcpy(path, file.c_str(), file.size() + 1);
}

void SanitizeFileName(char* path) {
  plat::fs::PathParts parts = plat::fs::SplitPath(path);
  for (size_t i = 0; i < parts.name.size(); ++i) {
    if (plat::text::IsLeadByte(parts.name[i]) && i + 1 < parts.name.size()) {
      ++i;  // a double-byte character is never touched
    } else if (parts.name[i] == '.' || parts.name[i] == ' ') {
      parts.name[i] = '_';
    }
  }
  std::string out = plat::fs::JoinPath(parts);
  std::memcpy(path, out.c_str(), out.size() + 1);
}

void GetExtension(const char* path, char* output) {
  plat::fs::PathParts parts = plat::fs::SplitPath(path);
  std::memcpy(output, parts.ext.c_str(), parts.ext.size() + 1);
}

void StripTrailingBackslashes(char* path) {
  // Paths here use '/' as the separator; the rule is the same: drop every trailing
  // separator but never the first character.
  size_t n = std::strlen(path);
  while (n > 1 && path[n - 1] == '/') path[--n] = '\0';
}
