/*
 * Converts text between CP932, UTF-8 and UTF-16, with UTF-8 as the hub: UTF-16 reaches CP932
 * through it and comes from it. UTF-8 input is checked by hand before iconv sees it, so malformed
 * input and characters without a CP932 form give different errors. The iconv handles are per
 * thread and reset at the start of each run. DisplayText and FromUserText call the strict
 * conversions repeatedly, stepping over each fault.
 */
#include "platform/text/cp932.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace plat::text {
namespace {

// One converter per direction, opened on first use and kept for the thread's life.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      std::fprintf(stderr, "iconv cannot convert %s to %s\n", from, to);
      std::abort();
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `in` to bytes of the target code. On EILSEQ reports `on_eilseq`.
  CodecError Run(const char* in, size_t in_len, std::string* out, size_t* fault,
                 CodecError on_eilseq) {
    // Puts the descriptor back in its initial state, since it is reused and the previous run may
    // have stopped at a fault.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    out->clear();
    char* src = const_cast<char*>(in);
    size_t left = in_len;
    char buf[4096];
    while (left > 0) {
      char* dst = buf;
      size_t room = sizeof buf;
      size_t r = iconv(cd_, &src, &left, &dst, &room);
      // Appended before the result is looked at, so `out` keeps what was converted ahead of a
      // fault; DisplayText relies on that.
      out->append(buf, dst - buf);
      if (r == static_cast<size_t>(-1)) {
        // E2BIG only means `buf` is full. It has just been emptied and src and left have advanced,
        // so the loop goes on from there.
        if (errno == E2BIG) continue;
        *fault = static_cast<size_t>(src - in);
        // EINVAL is iconv's sign for a sequence cut off at the end of the input.
        return errno == EINVAL ? CodecError::kIncomplete : on_eilseq;
      }
    }
    char* dst = buf;
    size_t room = sizeof buf;
    // A null input asks iconv to write out whatever is needed to return to the initial state.
    iconv(cd_, nullptr, nullptr, &dst, &room);
    out->append(buf, dst - buf);
    return CodecError::kNone;
  }

 private:
  iconv_t cd_;
};

Converter& From932ToUtf8() {
  // An iconv descriptor holds conversion state, so threads must not share one.
  thread_local Converter c("UTF-8", "CP932");
  return c;
}
Converter& FromUtf8To932() {
  thread_local Converter c("CP932", "UTF-8");
  return c;
}

// Checks that `s` is well-formed UTF-8; returns the offset of the first fault or npos, and
// tells whether the fault is a sequence cut off at the end.
size_t Utf8Fault(std::string_view s, bool* incomplete) {
  *incomplete = false;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = s[i];
    size_t n;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      // C0 and C1 are left out because they could only start overlong forms of ASCII, and F5
      // upwards because they lie beyond U+10FFFF. `n` counts the continuation bytes.
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      n = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3;
      cp = c & 0x07;
    } else {
      return i;
    }
    // E3 81 at the end has i = 0, n = 2, size 2, so it is incomplete. E3 41 is invalid instead, as
    // more input could not repair it.
    if (i + n >= s.size()) {
      // Fewer continuation bytes remain than the lead byte announces.
      for (size_t k = i + 1; k < s.size(); ++k) {
        if ((static_cast<unsigned char>(s[k]) & 0xC0) != 0x80) return i;
      }
      *incomplete = true;
      return i;
    }
    for (size_t k = 1; k <= n; ++k) {
      unsigned char t = s[i + k];
      if ((t & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (t & 0x3F);
    }
    // Refuses overlong forms (E0 80 80 gives 0, below 0x800), values past the Unicode range (F4 90
    // 80 80 gives 0x110000) and surrogates (ED A0 80 gives 0xD800).
    if ((n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      return i;
    }
    i += n + 1;
  }
  return std::string_view::npos;
}

// Expects a code point that is not a surrogate; Utf16ToCp932 joins pairs first. U+3042 takes the
// three-byte branch and becomes E3 81 82.
void AppendUtf8(char32_t cp, std::string* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Needs well-formed UTF-8, from CheckUtf8 or from iconv: the lead byte alone decides how many
// bytes are read, with no check against the end.
std::u16string Utf8ToUtf16Unchecked(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = s[i];
    char32_t cp;
    size_t n;
    if (c < 0x80) {
      cp = c;
      n = 0;
    } else if (c < 0xE0) {
      cp = c & 0x1F;
      n = 1;
    } else if (c < 0xF0) {
      cp = c & 0x0F;
      n = 2;
    } else {
      cp = c & 0x07;
      n = 3;
    }
    for (size_t k = 1; k <= n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += n + 1;
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten, 0x200, give
      // DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

}  // namespace

bool IsLeadByteAt(std::string_view s, size_t pos) {
  size_t i = 0;
  while (i < s.size() && i < pos) {
    i += (IsLeadByte(s[i]) && i + 1 < s.size()) ? 2 : 1;
  }
  // The walk jumps over `pos` when it is a trail byte. In 83 83, asking for 1 moves i from 0 to 2,
  // so the answer is false.
  return i == pos && pos < s.size() && IsLeadByte(s[pos]);
}

size_t SafeCutLength(std::string_view s, size_t max_bytes) {
  if (s.size() <= max_bytes) return s.size();
  size_t i = 0;
  while (i < max_bytes) {
    size_t step = IsLeadByte(s[i]) ? 2 : 1;
    // For 41 82 A0 and a limit of 2, i reaches 1 and the pair would end at 3, so the cut is at 1.
    if (i + step > max_bytes) break;
    i += step;
  }
  return i;
}

Converted Cp932ToUtf8(std::string_view cp932) {
  Converted r;
  r.error = From932ToUtf8().Run(cp932.data(), cp932.size(), &r.text, &r.offset,
                                CodecError::kInvalid);
  return r;
}

// Sets r's error and offset when `utf8` is not well-formed; true when it is.
template <typename Result>
bool CheckUtf8(std::string_view utf8, Result* r) {
  bool incomplete = false;
  size_t fault = Utf8Fault(utf8, &incomplete);
  if (fault == std::string_view::npos) return true;
  r->error = incomplete ? CodecError::kIncomplete : CodecError::kInvalid;
  r->offset = fault;
  return false;
}

Converted Utf8ToCp932(std::string_view utf8) {
  Converted r;
  // With malformed input ruled out here, EILSEQ from iconv can be reported as kUnmappable.
  if (!CheckUtf8(utf8, &r)) return r;
  r.error = FromUtf8To932().Run(utf8.data(), utf8.size(), &r.text, &r.offset,
                                CodecError::kUnmappable);
  return r;
}

Converted Utf8ToCp932Exact(std::string_view utf8) {
  Converted r = Utf8ToCp932(utf8);
  if (!r.ok()) return r;
  const Converted back = Cp932ToUtf8(r.text);
  if (back.ok() && back.text == utf8) return r;
  // The first character that came back different: its start in `utf8`.
  size_t i = 0;
  while (i < utf8.size() && i < back.text.size() && utf8[i] == back.text[i]) ++i;
  while (i > 0 && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) --i;
  // Backing up over continuation bytes puts the offset on the start of a character. The text is
  // left empty so the ambiguous name cannot be used.
  return {std::string(), CodecError::kUnmappable, i};
}

Converted16 Utf8ToUtf16(std::string_view utf8) {
  Converted16 r;
  if (!CheckUtf8(utf8, &r)) return r;
  r.text = Utf8ToUtf16Unchecked(utf8);
  return r;
}

Converted16 Cp932ToUtf16(std::string_view cp932) {
  Converted u = Cp932ToUtf8(cp932);
  Converted16 r;
  r.error = u.error;
  // The fault was found in the CP932 bytes, so the offset holds for this input too.
  r.offset = u.offset;
  if (u.ok()) r.text = Utf8ToUtf16Unchecked(u.text);
  return r;
}

Converted Utf16ToCp932(std::u16string_view utf16) {
  std::string utf8;
  // A unit needs at most three UTF-8 bytes; a surrogate pair needs four for its two units.
  utf8.reserve(utf16.size() * 3);
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t cp = utf16[i];
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      // Offsets count bytes, two for each UTF-16 unit.
      if (i + 1 >= utf16.size()) return {std::string(), CodecError::kIncomplete, i * 2};
      char32_t lo = utf16[i + 1];
      if (lo < 0xDC00 || lo > 0xDFFF) return {std::string(), CodecError::kInvalid, i * 2};
      cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
      ++i;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return {std::string(), CodecError::kInvalid, i * 2};
    }
    AppendUtf8(cp, &utf8);
  }
  return Utf8ToCp932(utf8);
}

std::string Cp932Literal(std::string_view utf8) {
  Converted r = Utf8ToCp932(utf8);
  if (!r.ok()) {
    // A string_view need not end in a zero byte, so the length is passed along.
    std::fprintf(stderr, "literal without a CP932 form: %.*s\n", static_cast<int>(utf8.size()),
                 utf8.data());
    std::abort();
  }
  return r.text;
}

std::string DisplayText(std::string_view cp932) {
  std::string out;
  size_t pos = 0;
  while (pos < cp932.size()) {
    Converted r = Cp932ToUtf8(cp932.substr(pos));
    out += r.text;
    if (r.ok()) break;
    // One mark stands for each skipped fault. `r.offset` counts from `pos`, and at least one byte
    // is skipped, so the loop ends.
    out += "\xEF\xBF\xBD";  // U+FFFD
    // Skip the faulty byte (and its partner when it announced a pair).
    size_t bad = pos + r.offset;
    // In 82 20 the space is no trail byte, so only 82 is skipped and the space is still shown.
    pos = bad + ((IsLeadByte(cp932[bad]) && bad + 1 < cp932.size() &&
                  IsTrailByte(static_cast<unsigned char>(cp932[bad + 1])))
                     ? 2
                     : 1);
  }
  return out;
}

bool FromUserText(std::string_view utf8, std::string* cp932) {
  cp932->clear();
  bool exact = true;
  size_t pos = 0;
  while (pos < utf8.size()) {
    Converted r = Utf8ToCp932(utf8.substr(pos));
    *cp932 += r.text;
    if (r.ok()) break;
    exact = false;
    cp932->push_back('?');
    size_t bad = pos + r.offset;
    size_t step = 1;
    unsigned char c = utf8[bad];
    if (c >= 0xC2 && c <= 0xDF) step = 2;
    else if (c >= 0xE0 && c <= 0xEF) step = 3;
    else if (c >= 0xF0 && c <= 0xF4) step = 4;
    // A sequence cut off at the end announces more bytes than remain, hence the limit.
    pos = std::min(utf8.size(), bad + step);
  }
  return exact;
}

}  // namespace plat::text
