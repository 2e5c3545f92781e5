/*
 * Classifies a CP932 text in two steps: a forward scan looks for a control code, then the last
 * bytes are tested for an ending, which outranks whatever the scan found. Only a squeezed ending
 * changes the text.
 */
#include "jwcad/text_code.h"

#include <cstring>

#include "platform/text/cp932.h"

namespace {

bool IsCodeLetter(char c) {
  return std::strchr("^*obBcud", c) != nullptr || (c >= '1' && c <= '9');
}

// Byte `pos` of `text` is a single-byte character (neither half of a double-byte one).
bool IsSingleByteAt(const std::string& text, size_t pos) {
  if (plat::text::IsLeadByteAt(text, pos)) return false;
  return pos == 0 || !plat::text::IsLeadByteAt(text, pos - 1);
}

}  // namespace

int JwTextCode(std::string* text, int* squeeze_digit) {
  if (squeeze_digit != nullptr) *squeeze_digit = 0;
  std::string& t = *text;
  int code = kJwTextPlain;
  for (size_t i = 0; i + 1 < t.size(); ++i) {
    if (plat::text::IsLeadByte(t[i])) {
      ++i;  // a double-byte character; its second byte may be '^'
      continue;
    }
    if (t[i] == '^' && IsCodeLetter(t[i + 1])) {
      code = kJwTextWithCodes;
      break;
    }
  }
  const size_t n = t.size();
  // Endings need something before them, so a lone two-byte "・" stays plain.
  if (n <= 2) return code;
  if (static_cast<unsigned char>(t[n - 2]) == 0x81 && t[n - 1] == 0x45 &&
      plat::text::IsLeadByteAt(t, n - 2)) {
    return kJwTextDotEnd;  // "・"
  }
  if (static_cast<unsigned char>(t[n - 1]) == 0xA5 && IsSingleByteAt(t, n - 1)) {
    return kJwTextDotEnd;  // "･"
  }
  // "A^o^9" was marked kJwTextWithCodes by the scan; here it yields digit 9, is cut to "A^o" and
  // returns kJwTextSqueezedEnd.
  if (t[n - 2] == '^' && t[n - 1] >= '1' && t[n - 1] <= '9' && IsSingleByteAt(t, n - 2)) {
    if (squeeze_digit != nullptr) *squeeze_digit = t[n - 1] - '0';
    t.resize(n - 2);
    return kJwTextSqueezedEnd;
  }
  return code;
}
