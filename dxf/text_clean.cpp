#include "dxf/text_clean.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/settings.h"
#include "core/text_utils.h"
#include "platform/text/cp932.h"

namespace {

// CP932 bytes the codes turn into.
constexpr char kPhi[] = "\x83\xD3";        // φ
constexpr char kPlusMinus[] = "\x81\x7D";  // ±
constexpr char kSquare[] = "\x81\xA0";     // □
constexpr char kDegreeMark = '\xDF';       // half-width mark that stands for the degree sign

bool IsLead(const char* p) {
  return plat::text::IsLeadByte(*p) && p[1] != '\0';
}

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Value of `count` hex digits at p, or -1 when they are not all hex digits.
long HexValue(const char* p, int count) {
  long v = 0;
  for (int i = 0; i < count; ++i) {
    if (!IsHex(p[i])) return -1;
    v = v * 16 + HexDigitValue(p[i]);
  }
  return v;
}

// Step 1: a blank after a trailing middle dot, so that it is not taken for a code.
void AppendBlankAfterMiddleDot(char* text) {
  const size_t n = std::strlen(text);
  const auto last = [&](size_t back) { return static_cast<unsigned char>(text[n - back]); };
  if ((n >= 1 && last(1) == 0xA5) || (n >= 2 && last(2) == 0x81 && last(1) == 0x45)) {
    text[n] = ' ';
    text[n + 1] = '\0';
  }
}

// The end of a code's value that starts at p: after the ';' that closes it. A code whose
// ';' is missing ends before the next backslash, brace or the end of the text, which no
// code's value holds, so that it never takes the text behind it; with `blank_ends` also
// before the next blank (a font name without its ';' leaves the words after it).
const char* SkipCodeValue(const char* p, bool blank_ends = false) {
  const char* blank = nullptr;
  while (*p != '\0' && *p != ';' && *p != '\\' && *p != '{' && *p != '}') {
    if (*p == ' ' && blank == nullptr) blank = p;
    p += IsLead(p) ? 2 : 1;
  }
  if (*p == ';') return p + 1;
  return blank_ends && blank != nullptr ? blank : p;
}

// The end of a number code's value (colour, height, width, tracking, slant, alignment):
// its number, a relative 'x' after it and its ';'. Without the ';' the code ends after its
// number: "{\C1red words}" keeps its words (they went with the code).
const char* SkipNumberValue(const char* p) {
  while ((*p >= '0' && *p <= '9') || *p == '.' || *p == '-' || *p == '+') ++p;
  if (*p == 'x' || *p == 'X') ++p;
  return *p == ';' ? p + 1 : p;
}

// Step 2: paragraph codes \px... and \pi...; up to and including the next ';'.
void RemoveParagraphCodes(char* text) {
  if (text[0] != '\\' || (text[1] != 'p' && text[1] != 'P')) return;
  char* w = text;
  const char* r = text;
  while (*r != '\0') {
    if (IsLead(r)) {
      *w++ = *r++;
      *w++ = *r++;
      continue;
    }
    if (r[0] == '\\' && (r[1] == 'p' || r[1] == 'P') && std::strchr("xXiI", r[2]) != nullptr &&
        r[2] != '\0') {
      r = SkipCodeValue(r + 2);
      continue;
    }
    *w++ = *r++;
  }
  *w = '\0';
}

// Removes the ';' that closes a stack from the text that starts at `from`: the first one.
// (Cutting the text's last character instead, as when the stack always ends the text, lost
// the last letter of every text that goes on after its stack.)
void CutStackEnd(char* from) {
  for (char* p = from; *p != '\0'; p += IsLead(p) ? 2 : 1) {
    if (*p == ';') {
      std::memmove(p, p + 1, std::strlen(p + 1) + 1);
      return;
    }
  }
}

// Writes a \U+ code's character; false when it has no CP932 form (the code then stays).
bool WriteUnicode(long code, char** w) {
  switch (code) {
    case 0x2205:
      std::memcpy(*w, kPhi, 2), *w += 2;
      return true;
    case 0x00B0:
    case 0x818B:
      *(*w)++ = kDegreeMark;
      return true;
    case 0x00B1:
    case 0x817D:
      std::memcpy(*w, kPlusMinus, 2), *w += 2;
      return true;
    case 0x25A1:
      std::memcpy(*w, kSquare, 2), *w += 2;
      return true;
    default:
      break;
  }
  if (code == 0) return false;
  const std::u16string unit(1, static_cast<char16_t>(code));
  const plat::text::Converted c = plat::text::Utf16ToCp932(unit);
  if (!c.ok() || c.text.empty() || c.text.size() > 2) return false;
  std::memcpy(*w, c.text.data(), c.text.size());
  *w += c.text.size();
  return true;
}

// Writes a \M+1 code's CP932 character; false when the code is not one (the code then stays).
bool WriteMbcs(long code, char** w) {
  const auto lead = static_cast<unsigned char>(code >> 8);
  const auto trail = static_cast<unsigned char>(code & 0xFF);
  if (lead == 0) {
    if (trail == 0) return false;
    *(*w)++ = static_cast<char>(trail);
    return true;
  }
  if (!plat::text::IsLeadByte(lead) || !plat::text::IsTrailByte(trail)) return false;
  *(*w)++ = static_cast<char>(lead);
  *(*w)++ = static_cast<char>(trail);
  return true;
}

// Steps 2 and 3 of the cleaning: the codes removed and the special characters written.
int RemoveDxfTextCodes(char* text, DxfTextKind kind) {
  const bool mtext = kind == DxfTextKind::kMText;
  if (mtext) RemoveParagraphCodes(text);

  int result = 0;
  bool stacked = false;
  char* w = text;
  const char* r = text;
  while (*r != '\0') {
    const char c = r[0];
    const char n = r[1];
    if (IsLead(r)) {
      *w++ = *r++;
      *w++ = *r++;
    } else if (!mtext && c == '\\' && !(n == 'U' || n == 'M')) {
      // A single-line text's backslash is its own character (escapes are \U+ and \M+).
      *w++ = *r++;
    } else if (!mtext && (c == '{' || c == '}')) {
      *w++ = *r++;
    } else if (stacked && c == '^' && n == ' ') {
      *w++ = '\\', *w++ = 'q', r += 2;
    } else if (c == '\\' && n == 'S') {
      *w++ = '\\', *w++ = 'q', r += 2;
      CutStackEnd(const_cast<char*>(r));
      stacked = true;
    } else if (c == '{' || c == '}') {
      // Braces group codes; the text's own braces are escaped (below).
      ++r;
    } else if (c == '\\' && (n == 'F' || n == 'f')) {
      r = SkipCodeValue(r + 2, true);
    } else if (c == '\\' && n != '\0' && std::strchr("CcHTQWA", n) != nullptr) {
      if (n == 'A' && (r[2] == '1' || r[2] == '2')) result = r[2] - '0';
      r = SkipNumberValue(r + 2);
    } else if (c == '\\' && n != '\0' && std::strchr("OoLlKk", n) != nullptr) {
      // Over-, under- and strike-through switches.
      r += 2;
    } else if (c == '\\' && (n == '{' || n == '}')) {
      // A brace of the text itself.
      *w++ = n, r += 2;
    } else if (c == '\\' && n == '\\') {
      *w++ = '\\', r += 2;
    } else if (c == '\\' && n == '~') {
      *w++ = ' ', r += 2;
    } else if (c == '%' && n == '%' && r[2] != '\0') {
      switch (r[2]) {
        case 'c':
        case 'C':
          std::memcpy(w, kPhi, 2), w += 2;
          break;
        case 'd':
        case 'D':
          *w++ = kDegreeMark;
          break;
        case '%':
          *w++ = '%';
          break;
        case 'p':
        case 'P':
          std::memcpy(w, kPlusMinus, 2), w += 2;
          break;
        default:  // o, u and unknown codes are removed
          break;
      }
      // An unknown code followed by a double-byte character loses that whole character.
      r += IsLead(r + 2) ? 4 : 3;
    } else if (n == 'U' && DxfEscapeLength(r) == kUnicodeEscapeLength &&
               WriteUnicode(HexValue(r + 3, 4), &w)) {
      r += kUnicodeEscapeLength;
    } else if (n == 'M' && DxfEscapeLength(r) == kMbcsEscapeLength &&
               WriteMbcs(HexValue(r + 4, 4), &w)) {
      r += kMbcsEscapeLength;
    } else {
      *w++ = *r++;
    }
  }
  *w = '\0';

  if (stacked) {
    for (char* p = text; *p != '\0'; p += IsLead(p) ? 2 : 1) {
      if (p[0] == '^' && p[1] == 'q') p[0] = '\\';
    }
  }
  return result;
}

}  // namespace

int CleanDxfText(char* text, DxfTextKind kind) {
  if (ProgramSettings.s6DKI == 1) AppendBlankAfterMiddleDot(text);
  return RemoveDxfTextCodes(text, kind);
}

size_t PlainMTextLength(std::string_view value) {
  std::string copy(value);
  RemoveDxfTextCodes(copy.data(), DxfTextKind::kMText);
  return std::strlen(copy.c_str());
}

size_t DxfEscapeLength(std::string_view s) {
  const auto hex = [&](size_t from) {
    return s.size() >= from + 4 && std::all_of(s.begin() + from, s.begin() + from + 4, IsHex);
  };
  if (s.size() < 3 || s[0] != '\\' || s[2] != '+') return 0;
  if (s[1] == 'U' && hex(3)) return kUnicodeEscapeLength;
  if (s[1] == 'M' && s.size() > 3 && s[3] == '1' && hex(4)) return kMbcsEscapeLength;
  return 0;
}

void DecodeDxfCarets(char* text, DxfTextKind kind) {
  const bool mtext = kind == DxfTextKind::kMText;
  bool in_stack = false;  // "^ " divides a stack's parts there
  char* w = text;
  const char* r = text;
  while (*r != '\0') {
    if (IsLead(r)) {
      *w++ = *r++;
      *w++ = *r++;
    } else if (mtext && r[0] == '\\' && r[1] != '\0' && !IsLead(r + 1)) {
      // A code or an escaped character, taken whole ("\\^" is no caret form).
      in_stack = in_stack || r[1] == 'S';
      *w++ = *r++;
      *w++ = *r++;
    } else if (r[0] != '^' || r[1] == '\0' || (in_stack && r[1] == ' ')) {
      in_stack = in_stack && r[0] != ';';
      *w++ = *r++;
    } else if (r[1] == ' ') {
      *w++ = '^', r += 2;
    } else if (r[1] >= '@' && r[1] <= '_') {
      const char control = static_cast<char>(r[1] - '@');
      r += 2;
      const bool line_feed_follows = r[0] == '^' && r[1] == 'J';
      if (control == '\t') {
        *w++ = '\t';
      } else if (control == '\n' || (control == '\r' && !line_feed_follows)) {
        // A line break: a new MTEXT line; a single-line text keeps its words apart.
        if (mtext) {
          *w++ = '\\', *w++ = 'P';
        } else {
          *w++ = ' ';
        }
      }
      // Any other control character has nothing to show.
    } else {
      // A caret of the text itself ("^u" and the like of other programs).
      *w++ = *r++;
    }
  }
  *w = '\0';
}

void RemoveMTextLayoutCodes(char* text) {
  char* w = text;
  const char* r = text;
  while (*r != '\0') {
    if (IsLead(r)) {
      *w++ = *r++;
      *w++ = *r++;
    } else if (r[0] == '\\' && r[1] == 'p') {
      r = SkipCodeValue(r + 2);
    } else if (r[0] == '\\' && r[1] == 'N') {
      *w++ = '\\', *w++ = 'P', r += 2;
    } else if (r[0] == '\\' && r[1] != '\0' && !IsLead(r + 1)) {
      // Any other code or escaped character is the cleaning's: kept whole, so that an
      // escaped backslash is not taken for the start of a code.
      *w++ = *r++;
      *w++ = *r++;
    } else {
      *w++ = *r++;
    }
  }
  *w = '\0';
}
