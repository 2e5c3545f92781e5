#include "app/convert/open_history.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "app/convert/shell_state.h"
#include "core/folders.h"
#include "core/text_lines.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/text/cp932.h"

HistoryState QxHistory;

void ResetHistoryState() {
  QxHistory = HistoryState();
}

namespace {

constexpr size_t kRecordFileSize = kHistoryEntries * kHistoryRecordSize;
// The time in front of every entry, "%m/%d %H:%M ".
constexpr size_t kTimeStampLength = 12;

using Record = std::array<char, kHistoryRecordSize>;
// Records follow one another in a vector as in the file.
static_assert(sizeof(Record) == kHistoryRecordSize);

std::string WorkPath(const char* name) {
  char path[kMaxPath];
  WorkFolderPath(path, name);
  return path;
}

// The record file is the run's own: another run at the same time keeps its own.
std::string RunPath(const char* name) {
  char path[kMaxPath];
  RunFilePath(path, name);
  return path;
}

// A text cut to `max` bytes without splitting a double-byte character.
std::string Cut(std::string_view text, size_t max) {
  return std::string(text.substr(0, plat::text::SafeCutLength(text, max)));
}

Record MakeRecord(std::string_view text) {
  Record r{};
  const std::string cut = Cut(text, kHistoryRecordSize - 1);
  std::memcpy(r.data(), cut.data(), cut.size());
  return r;
}

// Records 0 to n - 1 of an open record file, in one read; bytes beyond a short file read
// as zero.
std::vector<Record> ReadRecords(FILE* f, int n) {
  std::vector<Record> records(static_cast<size_t>(std::max(n, 0)));
  if (!records.empty() && std::fseek(f, 0, SEEK_SET) == 0) {
    const size_t got = std::fread(records.data(), 1, records.size() * kHistoryRecordSize, f);
    (void)got;
  }
  for (Record& r : records) r.back() = '\0';
  return records;
}

bool WriteRecord(FILE* f, int i, const Record& r) {
  return std::fseek(f, static_cast<long>(i * kHistoryRecordSize), SEEK_SET) == 0 &&
         std::fwrite(r.data(), 1, r.size(), f) == r.size();
}

// Creates the record file with 500 empty records, replacing any file of that name.
plat::fs::File CreateRecordFile(const std::string& path) {
  plat::fs::File f = plat::fs::File::Open(path, "w+b");
  if (!f) return f;
  const std::vector<char> zeros(kRecordFileSize, '\0');
  if (std::fwrite(zeros.data(), 1, zeros.size(), f.get()) != zeros.size()) return {};
  return f;
}

// Writes the text file with the count line only.
void WriteEmptyTextFile(const std::string& path) {
  plat::fs::ReplacementFile out;
  if (!out.Open(path)) return;
  std::fputs("0\r\n", out.get());
  out.Commit();
}

}  // namespace

void LoadFileHistory() {
  const std::string text_path = WorkPath(kHistoryTextFileName);
  if (!plat::fs::IsFile(text_path)) SaveFileHistory();

  plat::fs::File records = CreateRecordFile(RunPath(kHistoryRecordFileName));
  plat::fs::File text = plat::fs::File::Open(text_path, "rb");
  QxHistory.HistoryCount = 0;
  if (!records || !text) return;

  const int32_t saved_mode = QxTextLines.LineEndMode;
  FILE* const saved_file = QxTextLines.CurrentTextFile;
  QxTextLines.LineEndMode = kLineEndCrLf;
  QxTextLines.CurrentTextFile = text.get();
  int count = 0;
  std::vector<std::string> entries;  // newest first
  if (ReadTextLine(static_cast<int>(kTextLineSize)) == 1) {
    count = std::clamp(std::atoi(QxTextLines.TextLineBuffer), 0, kHistoryEntries);
  }
  for (int line = 0; line < count && ReadTextLine(static_cast<int>(kTextLineSize)) == 1; ++line) {
    if (IsWholeHistoryEntry(QxTextLines.TextLineBuffer)) {
      entries.emplace_back(QxTextLines.TextLineBuffer);
    }
  }
  QxTextLines.CurrentTextFile = saved_file;
  QxTextLines.LineEndMode = saved_mode;

  // A text file that ends before its count holds only the entries it has.
  const int n = static_cast<int>(entries.size());
  for (int k = 0; k < n; ++k) WriteRecord(records.get(), n - 1 - k, MakeRecord(entries[k]));
  QxHistory.HistoryCount = n;
}

void SaveFileHistory() {
  const std::string text_path = WorkPath(kHistoryTextFileName);
  if (!plat::fs::IsFile(text_path)) {
    WriteEmptyTextFile(text_path);
    return;
  }
  plat::fs::ReplacementFile out;
  if (!out.Open(text_path)) return;
  plat::fs::File records = plat::fs::File::Open(RunPath(kHistoryRecordFileName), "rb");
  const int n = records ? std::clamp(QxHistory.HistoryCount, 0, kHistoryEntries) : 0;
  std::fprintf(out.get(), "%d\r\n", QxHistory.HistoryCount);
  const std::vector<Record> held = n > 0 ? ReadRecords(records.get(), n) : std::vector<Record>();
  for (int c = n; c >= 1; --c) {
    const Record& r = held[static_cast<size_t>(c - 1)];
    std::fprintf(out.get(), "%s\r\n", r.data());
  }
  out.Commit();
}

void AddToOpenHistory() {
  char stamp[kTimeStampLength + 1] = {};
  const std::tm t = plat::sys::LocalTime(plat::sys::Now());
  std::strftime(stamp, sizeof stamp, "%m/%d %H:%M ", &t);
  const Record entry = MakeRecord(std::string(stamp) + QxShell.QxSourcePath);
  std::memcpy(QxHistory.HistoryRecord, entry.data(), kHistoryRecordSize);
  if (!IsWholeHistoryEntry(entry.data())) {
    HistoryLineToPath();
    return;  // a display form cut short is no entry
  }

  const std::string path = RunPath(kHistoryRecordFileName);
  plat::fs::File f =
      plat::fs::IsFile(path) ? plat::fs::File::Open(path, "r+b") : CreateRecordFile(path);
  if (!f) return;

  int32_t& n = QxHistory.HistoryCount;
  n = std::clamp(n, 0, kHistoryEntries);
  if (n == kHistoryEntries) {
    // Drop the oldest: every record one place down, in one read and one write; the last is
    // overwritten below.
    const std::vector<Record> held = ReadRecords(f.get(), kHistoryEntries);
    const size_t bytes = (held.size() - 1) * kHistoryRecordSize;
    if (std::fseek(f.get(), 0, SEEK_SET) == 0) {
      const size_t put = std::fwrite(held[1].data(), 1, bytes, f.get());
      (void)put;
    }
  } else {
    ++n;
  }

  WriteRecord(f.get(), n - 1, entry);
  f.Close();
  HistoryLineToPath();
}

void HistoryLineToPath() {
  QxShell.QxSourcePath[0] = '\0';
  const std::string_view entry(QxHistory.HistoryRecord,
                               strnlen(QxHistory.HistoryRecord, kHistoryRecordSize));
  if (!IsWholeHistoryEntry(entry)) return;
  const size_t mark = entry.find(" (", kTimeStampLength);
  std::string_view name = entry.substr(kTimeStampLength, mark - kTimeStampLength);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  std::string_view folder = entry.substr(mark + 2, entry.size() - mark - 3);

  const std::string path = Cut(std::string(folder) + std::string(name), kMaxPath - 1);
  std::memcpy(QxShell.QxSourcePath, path.c_str(), path.size() + 1);
}

bool IsWholeHistoryEntry(std::string_view entry) {
  if (entry.size() <= kTimeStampLength) return false;
  const size_t mark = entry.find(" (", kTimeStampLength);
  if (mark == std::string_view::npos || entry.back() != ')') return false;
  const std::string_view folder = entry.substr(mark + 2, entry.size() - mark - 3);
  return folder.empty() || folder.back() == '/';
}
