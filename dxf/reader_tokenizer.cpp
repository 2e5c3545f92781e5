#include "dxf/reader_tokenizer.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/text_utils.h"

namespace {

// Bytes of the file's end looked at for a last line without a line end.
constexpr long kTailBytes = 16;
// Bytes of a line kept; the rest of a longer line is dropped.
constexpr size_t kLineKept = kDxfLineSize - 1;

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

// The code of a code line, remembered by its bytes: a file holds few kinds of code line,
// and a line of up to seven bytes lies whole (its NUL included) in the buffer's first
// word, so the word names the line and the code read from it.
bool CodeOfLine(const char* line, int32_t* code) {
  uint64_t word;
  std::memcpy(&word, line, sizeof word);
  if ((word >> 56) != 0) return ParseGroupCode(line, code);
  struct Known {
    uint64_t word;
    int32_t code;
  };
  static Known known[64];
  Known& k = known[(word * 0x9E3779B97F4A7C15ULL) >> 58];
  // An empty line (word 0) is no code, so it is never remembered.
  if (k.word == word && word != 0) {
    *code = k.code;
    return true;
  }
  if (!ParseGroupCode(line, code)) return false;
  k = {word, *code};
  return true;
}

// The input buffer refilled from the file with the bytes after those it holds; false at
// the end of the file (or when it cannot be read, as stdio's reads end there too).
bool RefillInput() {
  DxfReaderState& s = QxDxfReader;
  if (!s.input_buffer) s.input_buffer = std::make_unique_for_overwrite<char[]>(kDxfInputBuffer);
  s.input_buffer_offset += static_cast<int64_t>(s.input_end);
  s.input_at = s.input_end = 0;
  const int64_t room = s.input_limit - s.input_buffer_offset;
  if (room <= 0) {
    // A piece read on its own ends only where the pair loop asks for its next line.
    if (!s.in_pair_loop) s.piece_invalid = 1;
    return false;
  }
  const ssize_t got = pread(fileno(s.input.get()), s.input_buffer.get(),
                            static_cast<size_t>(std::min<int64_t>(room, kDxfInputBuffer)),
                            s.input_buffer_offset);
  if (got <= 0) return false;
  s.input_end = static_cast<size_t>(got);
  return true;
}

// Where `byte` first stands in the 16 bytes at `from`; 16 when it does not.
size_t FindByteIn16(const char* from, char byte) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHighs = 0x8080808080808080ULL;
  const uint64_t pattern = kOnes * static_cast<unsigned char>(byte);
  for (size_t half = 0; half < 16; half += 8) {
    uint64_t word;
    std::memcpy(&word, from + half, 8);
    const uint64_t x = word ^ pattern;
    // A high bit for each NUL byte of x; the first of them is never a false one.
    const uint64_t found = (x - kOnes) & ~x & kHighs;
    if (found != 0) return half + static_cast<size_t>(std::countr_zero(found)) / 8;
  }
  return 16;
}

// The byte after a line's CR in CR LF mode, whatever it is, is passed over.
void DropLineEndFollower() {
  DxfReaderState& s = QxDxfReader;
  if (s.input_at < s.input_end || RefillInput()) ++s.input_at;
}

// A line that runs past the end of the buffer: its bytes are gathered (the first
// kLineKept of them) while the buffer is refilled until its end.
bool TakeCrossingLine(char end_byte) {
  DxfReaderState& s = QxDxfReader;
  char line[kDxfLineSize];
  size_t stored = 0;
  for (;;) {
    const char* from = s.input_buffer.get() + s.input_at;
    const size_t held = s.input_end - s.input_at;
    const auto* end = static_cast<const char*>(std::memchr(from, end_byte, held));
    const size_t n = end != nullptr ? static_cast<size_t>(end - from) : held;
    const size_t kept = std::min(n, kLineKept - stored);
    std::memcpy(line + stored, from, kept);
    stored += kept;
    if (end != nullptr) {
      s.input_at += n + 1;
      if (QxTextLines.LineEndMode == kLineEndCrLf) DropLineEndFollower();
      PutTextLine(line, stored);
      return true;
    }
    if (!RefillInput()) {
      PutTextLineEof(line, stored);
      return false;
    }
  }
}

// The next line of the input into the line buffer, as ReadTextLine reads it: bytes up to
// the line end of the file's mode, the first kLineKept of them kept. False at the
// end of the input (the buffer then says "EOF", as ReadTextLine leaves it).
bool TakeLine() {
  DxfReaderState& s = QxDxfReader;
  const char end_byte = QxTextLines.LineEndMode == kLineEndLf ? '\n' : '\r';
  // Nearly every line of a DXF is short: its end is sought in the next 16 bytes as two
  // words (then in the 16 after them), and the line stored without a call. The byte after
  // them is there for CR LF's second.
  if (s.input_end - s.input_at > 16) {
    const char* from = s.input_buffer.get() + s.input_at;
    const size_t eol = QxTextLines.LineEndMode == kLineEndCrLf ? 2 : 1;
    size_t n = FindByteIn16(from, end_byte);
    if (n <= kShortTextLine) {
      PutShortTextLine(from, n);
      s.input_at += n + eol;
      return true;
    }
    if (s.input_end - s.input_at > 32 && (n = 16 + FindByteIn16(from + 16, end_byte)) < 32) {
      PutMediumTextLine(from, n);
      s.input_at += n + eol;
      return true;
    }
  }
  if (s.input_at < s.input_end || RefillInput()) {
    const char* from = s.input_buffer.get() + s.input_at;
    const auto* end =
        static_cast<const char*>(std::memchr(from, end_byte, s.input_end - s.input_at));
    if (end != nullptr) {
      const size_t n = static_cast<size_t>(end - from);
      PutTextLine(from, std::min(n, kLineKept));
      s.input_at += n + 1;
      if (QxTextLines.LineEndMode == kLineEndCrLf) DropLineEndFollower();
      return true;
    }
  }
  return TakeCrossingLine(end_byte);
}

}  // namespace

void StartDxfInput(int64_t offset) {
  DxfReaderState& s = QxDxfReader;
  s.input_buffer_offset = offset;
  s.input_at = s.input_end = 0;
}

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
  s.line_offset = s.input_buffer_offset + static_cast<int64_t>(s.input_at);
  if (!TakeLine()) return false;
  ++s.line_number;
  s.at_code ^= 1;
  if (s.at_code) {
    if (!CodeOfLine(DxfValue(), &s.group_code)) {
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
  // The number ends at the line's NUL, before the end of the buffer.
  const char* end = QxTextLines.TextLineBuffer + kTextLineSize;
  if (ReadPlainDecimal(p, end, &value) != nullptr) return value;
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
  const char* end = QxTextLines.TextLineBuffer + kTextLineSize;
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
  m.offset = s.input_buffer_offset + static_cast<int64_t>(s.input_at);
  m.at_code = s.at_code;
  m.group_code = s.group_code;
  m.line_number = s.line_number;
  m.end_marker_seen = s.end_marker_seen;
  return m;
}

void RewindDxfInput(const DxfInputMark& m) {
  DxfReaderState& s = QxDxfReader;
  if (!s.input || m.offset < 0) {
    MarkDxfDamaged("input cannot be positioned");
    return;
  }
  // A mark within the buffer is reached without reading again.
  if (m.offset >= s.input_buffer_offset &&
      m.offset <= s.input_buffer_offset + static_cast<int64_t>(s.input_end)) {
    s.input_at = static_cast<size_t>(m.offset - s.input_buffer_offset);
  } else {
    StartDxfInput(m.offset);
  }
  s.at_code = m.at_code;
  s.group_code = m.group_code;
  s.line_number = m.line_number;
  s.end_marker_seen = m.end_marker_seen;
}

int ScanBufferedGroups(std::span<const int32_t> codes, int32_t embedded_group) {
  const DxfReaderState& s = QxDxfReader;
  if (s.damaged || s.end_marker_seen || !s.input || s.at_code || !s.input_buffer) return -1;
  const char end_byte = QxTextLines.LineEndMode == kLineEndLf ? '\n' : '\r';
  const size_t follower = QxTextLines.LineEndMode == kLineEndCrLf ? 1 : 0;
  const char* p = s.input_buffer.get() + s.input_at;
  const char* const end = s.input_buffer.get() + s.input_end;
  bool embedded = false;
  for (;;) {
    // The code line: blanks, digits, blanks, up to its end within the buffer. Anything
    // else (a sign, a long line, a NUL) is left to the tokenizer.
    const char* q = p;
    while (q < end && IsBlank(*q)) ++q;
    int32_t code = 0;
    int digits = 0;
    while (q < end && *q >= '0' && *q <= '9' && digits < 9) {
      code = code * 10 + (*q++ - '0');
      ++digits;
    }
    while (q < end && (IsBlank(*q) || *q == '\r' || *q == '\n') && *q != end_byte) ++q;
    if (digits == 0 || q + follower >= end || *q != end_byte) return -1;
    // A line longer than the tokenizer keeps would be read cut short.
    if (static_cast<size_t>(q - p) > kLineKept) return -1;
    if (code == 0) return 0;
    if (code == embedded_group) embedded = true;
    if (!embedded && std::find(codes.begin(), codes.end(), code) != codes.end()) return 1;
    // The value line, whatever it holds.
    p = q + 1 + follower;
    const auto* eol = static_cast<const char*>(std::memchr(p, end_byte, static_cast<size_t>(end - p)));
    if (eol == nullptr || eol + follower >= end) return -1;
    p = eol + 1 + follower;
  }
}

int64_t DxfBytesLeft() {
  const DxfReaderState& s = QxDxfReader;
  if (!s.input) return 0;
  const int64_t at = s.input_buffer_offset + static_cast<int64_t>(s.input_at);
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
