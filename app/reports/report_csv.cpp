/*
 * Builds CSV text in memory and puts it on disk in one step. Callers join the results of CsvField
 * and FormatText into rows, and WriteReportFile commits its replacement file only after every byte
 * has been written.
 */
#include "app/reports/report_csv.h"

#include <cstdarg>
#include <cstdio>

#include "core/outside_programs.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"

std::string CsvField(std::string_view text) {
  // The field =a"b becomes "'=a""b" with its outer quotes.
  std::string field = "\"";
  // '"' is never the second byte of a CP932 character, so a byte-wise scan is safe.
  const size_t first = text.find_first_not_of("\t\r\n");
  if (first != std::string_view::npos && std::string_view("=+-@").find(text[first]) != std::string_view::npos) {
    field += '\'';
  }
  for (const char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  field += '"';
  return field;
}

std::string FormatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The measuring pass uses up args, so the writing pass needs its own copy. The extra byte takes
  // vsnprintf's NUL and is cut off again.
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text;
  if (n > 0) {
    text.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(static_cast<size_t>(n));
  }
  va_end(again);
  return text;
}

int WriteReportFile(const std::string& path, std::string_view text) {
  if (path.empty()) return -1;
  plat::fs::ReplacementFile file;
  if (!file.Open(path, "wb")) return -1;
  if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size()) return -1;
  return file.Commit() == 0 ? 0 : -1;
}

void ShowReportFile(const std::string& path) { OpenWithDesktopHandler(path); }
