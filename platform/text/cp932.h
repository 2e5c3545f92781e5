// The one door between CP932 (the code page of every text the drawings and their files
// carry) and Unicode. Nothing else in the suite calls iconv.
//
// Contract:
// - Conversions are strict. A byte sequence that is not CP932 (or not UTF-8) is an
//   `Invalid` error, one cut off at the end of the input is `Incomplete`, a character with
//   no form in the target code page is `Unmappable`. Nothing falls back silently; the
//   result carries the error and the input offset where it was found.
// - `Cp932Literal` is for the program's own Japanese literals (UTF-8 in the sources) on
//   their way into a file or a record. A literal without a CP932 form is a programming
//   error and aborts.
// - `DisplayText` is for the user-interface edge only: it never fails and shows a byte that
//   has no meaning as U+FFFD. Its result never goes into a file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat::text {

enum class CodecError { kNone, kInvalid, kIncomplete, kUnmappable };

struct Converted {
  std::string text;  // the converted text (complete only when error is kNone)
  CodecError error = CodecError::kNone;
  size_t offset = 0;  // input byte offset of the fault
  bool ok() const { return error == CodecError::kNone; }
};

struct Converted16 {
  std::u16string text;
  CodecError error = CodecError::kNone;
  size_t offset = 0;
  bool ok() const { return error == CodecError::kNone; }
};

// CP932 lead bytes are 0x81-0x9F and 0xE0-0xFC; trail bytes 0x40-0x7E and 0x80-0xFC.
constexpr bool IsLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
constexpr bool IsTrailByte(unsigned char c) {
  return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}
inline bool IsLeadByte(char c) { return IsLeadByte(static_cast<unsigned char>(c)); }

// True when byte `pos` of `s` is the lead byte of a double-byte character (walks from the
// start, since a trail byte can have any lead-byte value).
bool IsLeadByteAt(std::string_view s, size_t pos);
// Length of the longest prefix of `s` that is at most `max_bytes` long and does not end in
// the middle of a double-byte character.
size_t SafeCutLength(std::string_view s, size_t max_bytes);

Converted Cp932ToUtf8(std::string_view cp932);
Converted Utf8ToCp932(std::string_view utf8);
// As Utf8ToCp932, for names (of files, folders, keys): a text whose CP932 form reads back as
// other characters is kUnmappable too, at the first character that changes. Several
// characters share a CP932 form with another one and come back as that one (U+301C WAVE
// DASH as U+FF5E, U+2212 MINUS SIGN as U+FF0D, U+00A5 YEN SIGN as '\\', U+00A2, U+00A3,
// U+00AC, U+2016, U+2014...); such a name would lead to another file.
Converted Utf8ToCp932Exact(std::string_view utf8);
Converted16 Cp932ToUtf16(std::string_view cp932);
Converted Utf16ToCp932(std::u16string_view utf16);
Converted16 Utf8ToUtf16(std::string_view utf8);

// The program's own literal (UTF-8 source text) as CP932 bytes.
std::string Cp932Literal(std::string_view utf8);
// For showing a CP932 text to the user: never fails, unknown bytes become U+FFFD.
std::string DisplayText(std::string_view cp932);
// For taking a text the user typed (UTF-8) into CP932; characters without a CP932 form
// become '?'. Returns false when any character was replaced, so callers can say so.
bool FromUserText(std::string_view utf8, std::string* cp932);

}  // namespace plat::text
