#include "jwcad/jw_text_strip.h"

#include "core/caret_codes.h"
#include "jwcad/text_code.h"
#include "platform/text/cp932.h"

namespace {

using plat::text::IsLeadByte;

// Copies `text`, dropping each code that `drop` recognises at a '^' (it returns how many
// bytes go, 0 for none). A double-byte character is copied whole and never tested; the
// character after a dropped code is copied untested.
template <typename Drop>
bool DropCodes(std::string* text, Drop drop) {
  const std::string& s = *text;
  std::string out;
  out.reserve(s.size());
  bool dropped = false;
  for (size_t i = 0; i < s.size();) {
    const size_t char_len = IsLeadByte(s[i]) && i + 1 < s.size() ? 2 : 1;
    const size_t n = char_len == 1 && s[i] == '^' ? drop(s, i) : 0;
    if (n == 0) {
      out.append(s, i, char_len);
      i += char_len;
      continue;
    }
    dropped = true;
    i += n;
    if (i < s.size()) {
      const size_t next = IsLeadByte(s[i]) && i + 1 < s.size() ? 2 : 1;
      out.append(s, i, next);
      i += next;
    }
  }
  if (dropped) *text = std::move(out);
  return dropped;
}

// Whether the text ends in a "^m" whose '^' is a character of its own.
bool EndsInCaretM(const std::string& s) {
  if (s.size() < 2 || s[s.size() - 2] != '^' || s.back() != 'm') return false;
  size_t i = 0;
  while (i < s.size() - 2) i += IsLeadByte(s[i]) && i + 1 < s.size() ? 2 : 1;
  return i == s.size() - 2;
}

}  // namespace

int StripJwTextCodes(std::string* text) {
  DropCodes(text, [](const std::string& s, size_t i) -> size_t {
    if (i + 2 >= s.size() || s[i + 1] != '$') return 0;
    // The code takes the character after it, both bytes of a double-byte one.
    return IsLeadByte(s[i + 2]) && i + 3 < s.size() ? 4 : 3;
  });
  if (EndsInCaretM(*text)) text->resize(text->size() - 2);
  bool star = false;
  DropCodes(text, [&star](const std::string& s, size_t i) -> size_t {
    if (i + 1 >= s.size()) return 0;
    if (s[i + 1] == '*') star = true;
    return s[i + 1] == '^' || s[i + 1] == '*' ? 2 : 0;
  });
  return star ? 1 : 0;
}

namespace {

// Whether Jw_cad's reading gives the text back as it is, as a text without codes.
bool ReadsBackAsIs(const std::string& text) {
  std::string copy = text;
  if (StripJwTextCodes(&copy) != 0 || copy != text) return false;
  return JwTextCode(&copy) == kJwTextPlain && copy == text;
}

}  // namespace

std::string LiteralJwText(const std::string& text) {
  if (ReadsBackAsIs(text)) return text;
  std::string out;
  // "^*" marks a text without codes; a first caret brings its own.
  const bool caret_first = text.size() >= 2 && text[0] == '^' && text[1] != '$';
  if (!caret_first) out = "^*";
  for (size_t i = 0; i < text.size();) {
    const size_t n = CharacterLength(text, i);
    if (n == 1 && text[i] == '^') {
      // A removed group keeps the byte after it as it is: "^*" that caret; before '$', a
      // "^$" with a blank, which the first removal takes.
      out += i + 1 < text.size() && text[i + 1] == '$' ? "^$ ^" : "^*^";
    } else {
      out.append(text, i, n);
    }
    i += n;
  }
  // A final "^m" would go; a "^*" after it goes instead.
  if (EndsInCaretM(out)) out += "^*";
  return out;
}
