/*
 * Turns the registry file's text into sections of lines and back. Parsing does not fail: a line
 * that is neither a section nor a value line is stored raw and written out again by the formatter,
 * while blank lines and comments are dropped. Both directions share one escape table, so what the
 * formatter quotes the parser reads back. Bytes from 0x80 up pass through unchecked, and names are
 * not compared here, so doubled sections and values stay separate entries in file order.
 */
#include "platform/sys/registry_text.h"

#include <algorithm>
#include <iterator>

namespace plat::sys {
namespace {

constexpr std::string_view kBlanks = " \t";

// The escapes inside quotes besides \xHH: the letter after the backslash and its byte.
struct Escape {
  char letter, byte;
};
constexpr Escape kEscapes[] = {{'\\', '\\'}, {'"', '"'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'}};

// Returns a view into s, empty when s holds nothing but blanks. A carriage return is not a blank
// here; ParseRegistryText removes it first.
std::string_view Trim(std::string_view s) {
  size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted text starting at s[*pos]; leaves *pos after the closing quote.
bool ParseQuoted(std::string_view s, size_t* pos, std::string* out) {
  // Work on a copy, so that *pos moves only on success. *out may hold part of the text after a
  // failure.
  size_t i = *pos;
  if (i >= s.size() || s[i] != '"') return false;
  out->clear();
  for (++i; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      *pos = i + 1;
      return true;
    }
    if (c != '\\') {
      out->push_back(c);
      continue;
    }
    if (++i >= s.size()) return false;
    if (s[i] == 'x') {
      // A digit beyond the end counts as -1, so a cut-off escape such as \x1 is refused without
      // reading past the text.
      int hi = i + 1 < s.size() ? HexDigit(s[i + 1]) : -1;
      int lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
      if (hi < 0 || lo < 0) return false;
      out->push_back(static_cast<char>(hi * 16 + lo));
      // Stops on the second digit; the loop's own step moves past it.
      i += 2;
      continue;
    }
    const auto* e = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                 [&](const Escape& x) { return x.letter == s[i]; });
    if (e == std::end(kEscapes)) return false;
    out->push_back(e->byte);
  }
  return false;  // no closing quote
}

// "name" = "value", the line already trimmed.
bool ParseValueLine(std::string_view line, RegistryLine* out) {
  size_t pos = 0;
  if (!ParseQuoted(line, &pos, &out->name)) return false;
  pos = line.find_first_not_of(kBlanks, pos);
  if (pos == std::string_view::npos || line[pos] != '=') return false;
  pos = line.find_first_not_of(kBlanks, pos + 1);
  // Anything after the closing quote spoils the line: in "Tail"="x" trailing junk the value ends
  // at position 10 of 24, so it is refused.
  return pos != std::string_view::npos && ParseQuoted(line, &pos, &out->value) &&
         pos == line.size();
}

void AppendQuoted(std::string_view text, std::string* out) {
  static const char kHex[] = "0123456789ABCDEF";
  out->push_back('"');
  for (char c : text) {
    // Where char is signed, UTF-8 bytes would be negative and pass the test for control bytes
    // below.
    auto u = static_cast<unsigned char>(c);
    const auto* e = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                 [&](const Escape& x) { return x.byte == c; });
    if (e != std::end(kEscapes)) {
      out->push_back('\\');
      out->push_back(e->letter);
    } else if (u < 0x20 || u == 0x7F) {
      // Two digits are written even for small bytes, as the parser demands: 0x01 gives \x01 and
      // 0x7F gives \x7F.
      out->append("\\x").push_back(kHex[u >> 4]);
      out->push_back(kHex[u & 15]);
    } else {
      out->push_back(c);
    }
  }
  out->push_back('"');
}

}  // namespace

RegistryDocument ParseRegistryText(std::string_view text) {
  RegistryDocument doc;
  // Also guarantees that sections.back() exists for a value line at the very top.
  doc.sections.emplace_back();  // the lines before the first section
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    std::string_view line = Trim(raw);
    if (line.empty() || line.front() == ';') continue;
    // "[]" must not open a section: an empty path marks the lines before the first section, and
    // the formatter would write no section line for it.
    if (line.front() == '[' && line.back() == ']' && line.size() > 2) {
      doc.sections.push_back({std::string(line.substr(1, line.size() - 2)), {}});
      continue;
    }
    RegistryLine entry;
    // Replaces the whole entry, since a failed parse may have left a name behind. The raw line is
    // not blank, so kept is never empty here, which is how the formatter recognises it.
    if (!ParseValueLine(line, &entry)) entry = {{}, {}, std::string(raw)};
    doc.sections.back().lines.push_back(std::move(entry));
  }
  return doc;
}

// The two heading lines are comments, which the parser drops, so they do not pile up over repeated
// rewrites.
std::string FormatRegistryText(const RegistryDocument& doc) {
  std::string out =
      "; Ordavin's registry values: [hive\\key] sections with \"name\"=\"value\" lines, UTF-8.\n"
      "; In quotes: \\\\ backslash, \\\" quote, \\n \\r \\t, \\xHH other control bytes.\n";
  for (const RegistrySection& section : doc.sections) {
    if (section.path.empty() && section.lines.empty()) continue;
    if (!section.path.empty()) out.append("\n[").append(section.path).append("]\n");
    for (const RegistryLine& line : section.lines) {
      if (!line.kept.empty()) {
        out.append(line.kept);
      } else {
        AppendQuoted(line.name, &out);
        out.push_back('=');
        AppendQuoted(line.value, &out);
      }
      out.push_back('\n');
    }
  }
  return out;
}

}  // namespace plat::sys
