#include "dxf/reader_tokenizer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Bytes of the file's end looked at for a last line without a line end.
constexpr long kTailBytes = 16;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

const char* SkipBlanks(const char* p) {
  while (IsBlank(*p)) ++p;
  return p;
}

// A code line: blanks, an optional '-', up to nine digits, blanks. Anything else is not
// a group code.
bool ParseGroupCode(const char* line, int32_t* code) {
  const char* p = SkipBlanks(line);
  bool negative = *p == '-';
  if (negative) ++p;
  int32_t value = 0;
  int digits = 0;
  while (*p >= '0' && *p <= '9') {
    if (++digits > 9) return false;
    value = value * 10 + (*p - '0');
    ++p;
  }
  while (IsBlank(*p) || *p == '\r' || *p == '\n') ++p;
  if (digits == 0 || *p != '\0') return false;
  *code = negative ? -value : value;
  return true;
}

}  // namespace

void MarkDxfDamaged(const char* what) {
  DxfReaderState& s = QxDxfReader;
  if (s.damaged) return;
  s.damaged = 1;
  s.fault_line = s.line_number;
  s.fault_what = what;
}

bool NextDxfLine() {
  DxfReaderState& s = QxDxfReader;
  if (s.damaged || s.end_marker_seen || !s.input) return false;
  if (ReadTextLine(kDxfLineSize) < 0) return false;
  ++s.line_number;
  s.at_code ^= 1;
  if (s.at_code) {
    if (!ParseGroupCode(DxfValue(), &s.group_code)) {
      s.group_code = 0;
      MarkDxfDamaged("group code is not a number");
      return false;
    }
  } else if (s.group_code == 0 && DxfValueIs("EOF")) {
    s.end_marker_seen = 1;
  }
  return true;
}

double DxfReal() {
  const char* p = SkipBlanks(DxfValue());
  if (*p == '+') ++p;
  double value = 0;
  const char* end = p + std::strlen(p);
  auto [ptr, ec] = std::from_chars(p, end, value);
  if (ptr == p || ec != std::errc() || !std::isfinite(value)) {
    MarkDxfDamaged("value is not a number");
    return 0;
  }
  return value;
}

int32_t DxfInt() {
  const char* p = SkipBlanks(DxfValue());
  if (*p == '+') ++p;
  long long value = 0;
  const char* end = p + std::strlen(p);
  auto [ptr, ec] = std::from_chars(p, end, value);
  if (ptr == p || ec != std::errc()) {
    MarkDxfDamaged("value is not a number");
    return 0;
  }
  if (value > INT32_MAX) return INT32_MAX;
  if (value < -INT32_MAX) return -INT32_MAX;
  return static_cast<int32_t>(value);
}

void SkipToNextGroup0() {
  const DxfReaderState& s = QxDxfReader;
  while (NextDxfLine()) {
    if (s.at_code && s.group_code == 0) return;
  }
}

DxfInputMark MarkDxfInput() {
  const DxfReaderState& s = QxDxfReader;
  DxfInputMark m;
  m.offset = s.input ? ftello(s.input.get()) : 0;
  m.at_code = s.at_code;
  m.group_code = s.group_code;
  m.line_number = s.line_number;
  m.end_marker_seen = s.end_marker_seen;
  return m;
}

void RewindDxfInput(const DxfInputMark& m) {
  DxfReaderState& s = QxDxfReader;
  if (!s.input || fseeko(s.input.get(), m.offset, SEEK_SET) != 0) {
    MarkDxfDamaged("input cannot be positioned");
    return;
  }
  s.at_code = m.at_code;
  s.group_code = m.group_code;
  s.line_number = m.line_number;
  s.end_marker_seen = m.end_marker_seen;
}

int64_t DxfBytesLeft() {
  const DxfReaderState& s = QxDxfReader;
  if (!s.input) return 0;
  int64_t at = ftello(s.input.get());
  return at < 0 || at > s.input_size ? 0 : s.input_size - at;
}

bool DxfEndsWithEndMarker() {
  const DxfReaderState& s = QxDxfReader;
  if (!s.input || !s.at_code || s.group_code != 0) return false;
  FILE* f = s.input.get();
  const int64_t start = s.input_size > kTailBytes ? s.input_size - kTailBytes : 0;
  if (fseeko(f, start, SEEK_SET) != 0) return false;
  char tail[kTailBytes + 1] = {};
  size_t n = fread(tail, 1, static_cast<size_t>(s.input_size - start), f);
  // End-of-file marks of old editors.
  while (n > 0 && (tail[n - 1] == 0x1A || tail[n - 1] == '\0')) --n;
  if (n < 4) return false;
  return std::memcmp(tail + n - 3, "EOF", 3) == 0 && (tail[n - 4] == '\n' || tail[n - 4] == '\r');
}
