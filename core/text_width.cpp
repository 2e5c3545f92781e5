// Full-width / half-width conversions and the printable copy with tab expansion.
#include "core/text_utils.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/settings.h"
#include "platform/text/cp932.h"
#include "platform/text/width.h"

namespace {

// The width conversions stop once more than this many bytes are written.
constexpr size_t kWidthStopAfter = 253;
// ExpandTabsPrintable stops once more than this many bytes are written.
constexpr size_t kPrintableStopAfter = 1022;

uint16_t CodeOf(unsigned char lead, unsigned char trail) {
  return static_cast<uint16_t>((lead << 8) | trail);
}

// Walks a NUL-terminated text character by character and writes what `convert` makes of
// each into `destination`, stopping after kWidthStopAfter bytes. `convert` gets the
// character (one or two bytes) and appends its replacement to `out`.
template <typename Convert>
void ConvertWidth(const char* source, char* destination, Convert convert) {
  std::string out;
  const auto* s = reinterpret_cast<const unsigned char*>(source);
  size_t i = 0;
  while (s[i] != 0 && out.size() <= kWidthStopAfter) {
    if (plat::text::IsLeadByte(s[i]) && s[i + 1] != 0) {
      convert(s[i], s[i + 1], out);
      i += 2;
    } else {
      convert(s[i], 0, out);
      ++i;
    }
  }
  std::memcpy(destination, out.data(), out.size());
  destination[out.size()] = '\0';
}

void AppendCode(std::string& out, uint16_t code) {
  out += static_cast<char>(code >> 8);
  out += static_cast<char>(code & 0xFF);
}

void AppendPair(std::string& out, unsigned char first, unsigned char second) {
  out += static_cast<char>(first);
  if (second != 0) out += static_cast<char>(second);
}

bool IsHiragana(uint16_t code) { return code >= 0x829F && code <= 0x82F1; }

// Full-width digits, Latin letters and the signs that ToHalfWidthAlnum converts.
bool IsAlnumOrSign(uint16_t c) {
  return (c >= 0x824F && c <= 0x8258) || (c >= 0x8260 && c <= 0x8279) ||
         (c >= 0x8281 && c <= 0x829A) || (c >= 0x8141 && c <= 0x814B) ||
         (c >= 0x814F && c <= 0x8151) || (c >= 0x8165 && c <= 0x816A) ||
         (c >= 0x816D && c <= 0x8172) || c == 0x817B || c == 0x817C || c == 0x8181 ||
         (c >= 0x8193 && c <= 0x8197);
}

}  // namespace

void ToHalfWidth(const char* source, char* destination) {
  ConvertWidth(source, destination, [](unsigned char lead, unsigned char trail, std::string& out) {
    if (trail == 0) {
      out += static_cast<char>(lead);
      return;
    }
    uint16_t code = CodeOf(lead, trail);
    unsigned char base = 0, mark = 0;
    if (IsHiragana(code)) {
      AppendPair(out, lead, trail);
    } else if (unsigned char half = plat::text::HalfWidthOf(code); half != 0) {
      out += static_cast<char>(half);
    } else if (plat::text::HalfWidthKana(code, &base, &mark)) {
      AppendPair(out, base, mark);
    } else {
      AppendPair(out, lead, trail);
    }
  });
}

void ToHalfWidthAlnum(const char* source, char* destination) {
  ConvertWidth(source, destination, [](unsigned char lead, unsigned char trail, std::string& out) {
    uint16_t code = CodeOf(lead, trail);
    unsigned char half = trail != 0 && IsAlnumOrSign(code) ? plat::text::HalfWidthOf(code) : 0;
    if (half != 0) {
      out += static_cast<char>(half);
    } else {
      AppendPair(out, lead, trail);
    }
  });
}

void ToFullWidth(const char* source, char* destination) {
  ConvertWidth(source, destination, [](unsigned char lead, unsigned char trail, std::string& out) {
    uint16_t full = trail == 0 ? plat::text::FullWidthOf(lead) : 0;
    if (full != 0) {
      AppendCode(out, full);
    } else {
      AppendPair(out, lead, trail);
    }
  });
}

void ExpandTabsPrintable(const char* source, char* destination, size_t destination_size) {
  if (destination_size == 0) return;
  // The source is copied first so that the expansion may work in place.
  const std::string text(source);
  const std::string blanks(
      static_cast<size_t>(std::clamp<int32_t>(ProgramSettings.sVTAB, 0, kMaxTabBlanks)), ' ');
  size_t written = 0;
  auto put = [&](const char* bytes, size_t n) {
    if (written + n > destination_size - 1) return false;
    std::memcpy(destination + written, bytes, n);
    written += n;
    return true;
  };
  for (size_t i = 0; i < text.size() && written <= kPrintableStopAfter; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    bool fits = true;
    if (plat::text::IsLeadByte(c) && i + 1 < text.size()) {
      fits = put(text.data() + i, 2);
      ++i;
    } else if (c == '\t') {
      fits = put(blanks.data(), blanks.size());
    } else if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xDF)) {
      fits = put(text.data() + i, 1);
    }
    if (!fits) break;
  }
  destination[written] = '\0';
}
