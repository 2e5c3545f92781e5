/*
 * Finds caret codes and trailing fillers in CP932 text by stepping over whole characters from the
 * start. The stepping matters because the bytes of a caret and of the half-width dot can also be
 * the second byte of a double-byte character.
 */
#include "core/caret_codes.h"

#include <cstring>
#include <vector>

#include "platform/text/cp932.h"

size_t CharacterLength(std::string_view text, size_t i) {
  return plat::text::IsLeadByte(text[i]) && i + 1 < text.size() ? 2 : 1;
}

bool IsCaretCode(char code) {
  // strchr also matches the closing null, hence the separate test.
  return code != '\0' && std::strchr("obBcud123456789", code) != nullptr;
}

// Tests bytes only, so i must be the start of a character.
bool CaretCodeAt(std::string_view text, size_t i) {
  return text[i] == '^' && i + 1 < text.size() && IsCaretCode(text[i + 1]);
}

std::string WithoutCaretCodes(std::string_view text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const size_t n = CharacterLength(text, i);
    if (n == 1 && CaretCodeAt(text, i)) {
      i += 2;
      continue;
    }
    out.append(text, i, n);
    i += n;
  }
  return out;
}

size_t SpreadFillerBytes(std::string_view text) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < text.size(); i += CharacterLength(text, i)) starts.push_back(i);
  size_t bytes = 0;
  size_t k = starts.size();
  if (k > 0 && text.size() - starts[k - 1] == 1 &&
      static_cast<unsigned char>(text.back()) == 0xA5) {
    bytes = 1;
    --k;
  }
  while (k > 0 && text.compare(starts[k - 1], 2, "\x81\x45") == 0 &&
         starts[k - 1] + 2 == text.size() - bytes) {
    bytes += 2;
    --k;
  }
  return bytes;
}

// "ABCD" with a full-width and a half-width dot has 7 bytes; 3 are cut, 3 gaps remain, and the
// factor is 7/3.
double CutSpreadFillers(std::string* text) {
  const size_t n = text->size();
  const size_t c = SpreadFillerBytes(*text);
  text->resize(n - c);
  // A text of one character after its fillers has no gap to spread.
  return n > c + 1 ? static_cast<double>(n) / static_cast<double>(n - c - 1) : 1.0;
}
