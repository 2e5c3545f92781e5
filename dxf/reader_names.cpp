#include "dxf/reader_names.h"

#include <cstring>
#include <string_view>

#include "core/text_utils.h"
#include "dxf/reader_state.h"
#include "platform/text/cp932.h"

namespace {

unsigned char Fold(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

}  // namespace

int CompareNoCase(const char* a, const char* b) {
  const auto* p = reinterpret_cast<const unsigned char*>(a);
  const auto* q = reinterpret_cast<const unsigned char*>(b);
  for (;;) {
    // While both are equal so far, both stand on the same character boundary (folding
    // never changes a lead byte).
    if (plat::text::IsLeadByte(*p) && p[1] != 0) {
      if (*p != *q) return *p - *q;
      if (p[1] != q[1]) return p[1] - q[1];
      p += 2;
      q += 2;
      continue;
    }
    unsigned char x = Fold(*p), y = Fold(*q);
    if (x != y) return x - y;
    if (x == 0) return 0;
    ++p;
    ++q;
  }
}

std::string FoldedName(std::string_view name) {
  std::string folded(name);
  for (size_t i = 0; i < folded.size(); ++i) {
    // As in CompareNoCase: a lead byte with a byte after it starts a double-byte character,
    // whose trail byte is kept as it is.
    if (plat::text::IsLeadByte(folded[i]) && i + 1 < folded.size()) {
      ++i;
      continue;
    }
    folded[i] = static_cast<char>(Fold(static_cast<unsigned char>(folded[i])));
  }
  return folded;
}

void CopyNameCut(char* destination, size_t size, const char* source) {
  if (size == 0) return;
  std::string_view s(source);
  size_t n = plat::text::SafeCutLength(s, size - 1);
  std::memcpy(destination, source, n);
  std::memset(destination + n, 0, size - n);
}

void CopyTextCut(char* destination, size_t size, const char* source) {
  if (size == 0) return;
  std::string_view s(source);
  size_t n = plat::text::SafeCutLength(s, size - 1);
  std::memcpy(destination, source, n);
  destination[n] = '\0';
}

void ConvertDxfText(char* text, size_t size) {
  if (QxDxfReader.utf8_names == 0) return;
  for (const char* p = text; *p != '\0'; ++p) {
    if (static_cast<unsigned char>(*p) >= 0x80) {
      Utf8ToAnsiInPlace(text, size);
      return;
    }
  }
}
