#include "dxf/mtext_codes.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/text/cp932.h"
#include "store/record_buffers.h"

namespace {

// Number texts of \T and \W codes are read into a buffer of this size.
constexpr size_t kCodeNumberSize = 36;
// The text is cut to this many bytes once the sub- and superscripts are folded.
constexpr size_t kFoldedTextMax = 255;
// The sub- or superscript code "{\H0.5x;\A" with the digit and the character after it.
constexpr char kScriptCode[] = "{\\H0.5x;\\A";
constexpr size_t kScriptCodeLength = 12;
// Text kinds (tens) set in the entity record.
constexpr int16_t kTextKindCodes = 10;
constexpr int16_t kTextKindSpread = 20;

bool IsLead(const char* p) {
  return plat::text::IsLeadByte(*p) && p[1] != '\0';
}

// Removes a leading "\<letter>number;" code (either letter case) and gives its number and
// length. False (text unchanged) when the text does not begin with one.
bool TakeLeadingCode(char* text, char letter, double* number, size_t* length) {
  if (text[0] != '\\' || (text[1] != letter && text[1] != letter - 'A' + 'a')) return false;
  const char* semicolon = std::strchr(text + 2, ';');
  if (semicolon == nullptr) return false;
  char digits[kCodeNumberSize] = {};
  const size_t n = static_cast<size_t>(semicolon - (text + 2));
  std::memcpy(digits, text + 2, n < kCodeNumberSize ? n : kCodeNumberSize - 1);
  double v = 0;
  const char* p = digits;
  if (*p == '+') ++p;
  std::from_chars(p, digits + std::strlen(digits), v);
  *number = std::isfinite(v) ? v : 0;
  *length = static_cast<size_t>(semicolon - text) + 1;
  std::memmove(text, text + *length, std::strlen(text + *length) + 1);
  return true;
}

// Replaces every "{\H0.5x;\A?c" by "^d" (digit 0) or "^u" (digit 2) or nothing and removes
// the next '}'. True when one was found.
bool FoldScripts(char* text) {
  bool found = false;
  char* p = text;
  while (*p != '\0') {
    if (IsLead(p)) {
      p += 2;
      continue;
    }
    if (std::strncmp(p, kScriptCode, sizeof kScriptCode - 1) != 0 || p[10] == '\0' ||
        p[11] == '\0') {
      ++p;
      continue;
    }
    found = true;
    const char digit = p[10];
    const char* rest = p + kScriptCodeLength;
    size_t put = 0;
    if (digit == '0' || digit == '2') {
      p[0] = '^';
      p[1] = digit == '0' ? 'd' : 'u';
      put = 2;
    }
    std::memmove(p + put, rest, std::strlen(rest) + 1);
    p += put;
    for (char* q = p; *q != '\0'; q += IsLead(q) ? 2 : 1) {
      if (*q == '}') {
        std::memmove(q, q + 1, std::strlen(q + 1) + 1);
        break;
      }
    }
  }
  return found;
}

}  // namespace

int ParseTextControlCodes(char* text, size_t size) {
  QxEntityRecord& e = QxRecordBuffers.entity;
  double tracking = 0;
  size_t code_length = 0;
  TakeLeadingCode(text, 'T', &tracking, &code_length);
  const size_t length_after_tracking = std::strlen(text);

  if (FoldScripts(text)) e.text_kind = kTextKindCodes;
  const size_t cut = plat::text::SafeCutLength(text, kFoldedTextMax);
  text[cut] = '\0';

  double width = 0;
  size_t width_length = 0;
  if (TakeLeadingCode(text, 'W', &width, &width_length)) e.width_factor = width;

  if (tracking == 0) return 0;
  const double spread = (tracking - 1) * (static_cast<double>(length_after_tracking) -
                                          static_cast<double>(width_length)) +
                        0.5;
  // Anything beyond the buffer is cut anyway; the clamp keeps the conversion defined.
  const long long n =
      static_cast<long long>(std::fmax(-static_cast<double>(size), std::fmin(spread, size)));
  size_t end = std::strlen(text);
  if (n > 1) {
    for (long long i = 0; i < n / 4 && end + 2 < size; ++i) {
      text[end++] = '\x81';
      text[end++] = '\x45';  // ・
    }
  }
  if (n % 4 != 0 && end + 1 < size) text[end++] = '\xA5';
  text[end] = '\0';
  e.text_kind = kTextKindSpread;
  return 0;
}
