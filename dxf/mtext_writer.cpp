/*
 * Turns CP932 texts into MTEXT content in three independent steps: escaping the text's own braces
 * and backslashes, wrapping symbols in a font code, and narrowing single-byte runs. The last two
 * depend on the current DXF template and the entity buffer, so both must be set up before the
 * call. Escaping has to come before any codes are added, because it would escape their braces and
 * backslashes too.
 */
#include "dxf/mtext_writer.h"

#include <string_view>

#include "dxf/text_clean.h"
#include "dxf/writer_output.h"
#include "platform/text/cp932.h"
#include "settings/output/template_store.h"
#include "store/record_buffers.h"

namespace {

// The symbol wrapping stops adding characters once the new text is longer than this; the
// longest piece it adds (15 bytes) still leaves the text within 255 bytes.
constexpr size_t kSymbolTextLimit = 235;
// A width-coded text must stay below this.
constexpr size_t kWidthTextLimit = 256;

// These are CP932 codes with the lead byte in the high half, the form in which the two bytes are
// joined for comparison.
constexpr unsigned kLongVowel = 0x815B;    // "ー"
constexpr unsigned kVerticalBar = 0x8162;  // "｜"
constexpr unsigned kSquareMetre = 0x8775;  // "㎡"
constexpr const char* kSymbolFont = "MS Gothic";

bool AnyFontOption() {
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  return t.mtext_ms_gothic != 0 || t.texts_in_extfont2 != 0 || t.dtext_ms_gothic_by_height != 0 ||
         t.dtext_ms_gothic_by_width != 0;
}

// Only the units digit counts: kinds 10 and 20 are horizontal, 1 and 21 vertical.
bool IsVertical() {
  return QxRecordBuffers.entity.text_kind % 10 != 0;
}

bool IsPrintableAscii(unsigned char c) {
  return c >= 0x20 && c <= 0x7E;
}

// Length of the character at s[i]: 2 for a lead byte with a byte after it, else 1.
size_t CharacterLength(std::string_view s, size_t i) {
  // A lead byte at the very end counts as one byte, so callers never step past the text.
  return plat::text::IsLeadByte(s[i]) && i + 1 < s.size() ? 2 : 1;
}

}  // namespace

std::string EscapeMTextText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t n = CharacterLength(text, i);
    // Only single bytes are examined: "ソ" is 0x83 0x5C, and a backslash put before its second byte
    // would split it.
    if (n == 1) {
      // An escape of a character without a CP932 form is a code the consumer reads.
      const size_t escape = DxfEscapeLength(text.substr(i));
      if (escape != 0) {
        n = escape;
      } else if (text[i] == '{' || text[i] == '}' || text[i] == '\\') {
        // Only the extra backslash is added here; the character itself follows through the common
        // append below.
        out += '\\';
      }
    }
    out.append(text, i, n);
    i += n;
  }
  return out;
}

int IsMtextSymbolPair(unsigned char a, unsigned char b) {
  if (AnyFontOption()) return 0;
  const unsigned code = a << 8 | b;
  if ((code >= 0x8740 && code <= 0x879C) || (code >= 0x81B8 && code <= 0x81F7) ||
      (code >= 0x849F && code <= 0x84BE) || (code >= 0x8540 && code <= 0x85ED)) {
    return 1;
  }
  if (IsVertical() && ((a == '"' && b == '~') || code == kLongVowel)) return 1;
  return 0;
}

int MakeSymbolMtext(std::string* text) {
  std::string& s = *text;
  // An empty text also counts as ASCII and returns 0. A control character such as a tab does not.
  bool ascii = true;
  for (const char c : s) ascii = ascii && IsPrintableAscii(static_cast<unsigned char>(c));
  if (ascii) return 0;
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  const bool vertical = IsVertical();
  const bool bar_for_vowel = vertical && !AnyFontOption() && t.symbol_texts_as_mtext != 0;
  int result = 1;
  std::string out;
  size_t i = 0;
  while (i < s.size() && out.size() <= kSymbolTextLimit) {
    size_t n = CharacterLength(s, i);
    auto a = static_cast<unsigned char>(s[i]);
    auto b = static_cast<unsigned char>(i + 1 < s.size() ? s[i + 1] : 0);
    if (n == 2 && bar_for_vowel && (a << 8 | b) == kLongVowel) {
      // The bar goes into the source text, because a vertical text with symbols keeps that text
      // and drops the built one. The bytes a and b must follow, or the pair would still be tested
      // as a long vowel and counted as a symbol.
      s[i] = static_cast<char>(kVerticalBar >> 8);
      s[i + 1] = static_cast<char>(kVerticalBar & 0xFF);
      a = kVerticalBar >> 8;
      b = kVerticalBar & 0xFF;
    }
    // A single byte pairs with the byte after it ('"' and '~' of vertical texts).
    if (b != 0 && IsMtextSymbolPair(a, b) != 0) {
      n = 2;
      result = 2;
      if ((a << 8 | b) == kSquareMetre) {
        out += "m{\\H0.5x;\\A2;2}";
      } else {
        out += FormatDxf("{\\f%s;", kSymbolFont);
        out.append(s, i, 2);
        out += "}";
      }
    } else {
      out.append(s, i, n);
    }
    i += n;
  }
  if (!(vertical && result == 2)) s = out;
  return result;
}

int MakeWidthMtext(std::string* text) {
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  // texts_in_extfont2 is not tested here: it turns off symbol wrapping but not narrowing.
  if (t.correct_text_size == 0 || t.mtext_ms_gothic != 0 || t.dtext_ms_gothic_by_height != 0 ||
      t.dtext_ms_gothic_by_width != 0) {
    return 0;
  }
  const std::string& s = *text;
  // Codes already in the text count as single-byte characters and would be narrowed along with it.
  bool single = false, dual = false;
  for (size_t i = 0; i < s.size(); i += CharacterLength(s, i)) {
    (CharacterLength(s, i) == 2 ? dual : single) = true;
  }
  if (!single || !dual) return 0;
  // With 80 percent and a width factor of 0.5 this is 0.8 x 0.7 x 0.5 = 0.28, written as 0.280.
  const double w = t.text_width_percent / 100.0 * 0.7 * QxRecordBuffers.entity.width_factor;
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    if (CharacterLength(s, i) == 2) {
      out.append(s, i, 2);
      i += 2;
      continue;
    }
    size_t end = i;
    while (end < s.size() && CharacterLength(s, end) == 1) ++end;
    out += FormatDxf("{\\W%0.3f;", w);
    out.append(s, i, end - i);
    out += "}";
    i = end;
  }
  // Until here only the copy was built, so a result that is too long leaves the caller's text
  // untouched.
  if (out.size() >= kWidthTextLimit) return 0;
  *text = out;
  return 1;
}
