// Small operations over NUL-terminated CP932 texts and plain numbers: width conversions,
// character-class tests, encodings for output formats, number parsing and re-formatting,
// time stamps and status texts, and bit flags.
//
// Unless said otherwise an operation walks the text byte by byte and takes a lead byte and
// the byte after it as one double-byte character; a lead byte with nothing after it is
// taken as a single byte. No operation splits a double-byte character. Numbers are
// formatted and parsed in the C locale whatever the user's locale is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/messages.h"  // ORDAVIN_PRINTF

// --- Width conversions. Source and destination are different buffers; the destination is
// emptied first. Output stops as soon as more than 253 bytes are written, so the
// destination must hold kWidthTextSize bytes.
inline constexpr size_t kWidthTextSize = 256;

// Double-byte characters with a half-width form become it (voiced and semi-voiced katakana
// become the base letter and the mark 0xDE / 0xDF); hiragana are kept.
void ToHalfWidth(const char* source, char* destination);
// Only full-width digits, Latin letters and common signs become single bytes.
void ToHalfWidthAlnum(const char* source, char* destination);
// Printable ASCII and half-width katakana become their double-byte forms.
void ToFullWidth(const char* source, char* destination);

// Copies double-byte characters and printable single bytes, turns each tab into `VTAB`
// blanks (clamped to 0-kMaxTabBlanks) and drops other bytes. Output stops once more than
// 1022 bytes are written or when the next character (a tab's blanks whole) would not fit
// into destination_size - 1 bytes. Source and destination may be the same buffer.
inline constexpr int kMaxTabBlanks = 32;
void ExpandTabsPrintable(const char* source, char* destination, size_t destination_size);

// --- Character tests.
// 0 only single-byte characters (or empty), 1 only double-byte characters, 2 both.
int ClassifyMbcsText(const char* text);
// 1 when `first` is a lead byte and `second` a trail byte.
int IsMbcsPair(unsigned char first, unsigned char second);
// 1 when any byte but the last is a control byte, 0x7F or 0x80 and above.
int HasNonPrintableAscii(const char* text);
// 0 when a byte other than digits, '.', ',', '-' and blank occurs; 1 otherwise (also empty).
int IsNumericText(const char* text);
int CountSpaces(const char* text);
// 10-15 for 'A'-'F' / 'a'-'f', 0-9 for digits, 0 for anything else.
int HexDigitValue(char character);

// --- Encodings.
// Replaces the text in place by "FFFE" and four upper-case hex digits per UTF-16 code unit
// (low byte first). Returns the new length, or 0 with the buffer unchanged when the text
// needs 2048 code units or more or its result would not fit into buffer_size bytes (both
// with the message "文字列が長すぎるlen=%d"), or when it is not a CP932 text ending inside
// the buffer.
int TextToUtf16Hex(char* buffer, size_t buffer_size);
// Replaces a UTF-8 text by its CP932 form. A text that is not UTF-8 stays as it was. A
// character without a CP932 form becomes the DXF escape "\U+XXXX" of its code point (or
// "?" beyond the basic plane, or when the escape would not fit `buffer_size`), so that the
// text keeps its other characters and a DXF written from it shows the character again.
void Utf8ToAnsiInPlace(char* buffer, size_t buffer_size);

// --- Numbers.
// The value printed with `decimals` (0-16; any other code: 6) decimals and read back.
double RoundToDecimals(int decimals, double value);
// |value| x 10^decimals rounded to a whole number, half to even, from the exact binary
// value: the digits printf's and to_chars' "%.<decimals>f" print, without the point.
// False (and *units untouched) when the value is not finite or not below 2^53, decimals
// lies outside 0-17 or the result does not fit 64 bits; the callers then print.
bool RoundedDecimalUnits(double value, int decimals, uint64_t* units);
// 10^n for n 0-19.
uint64_t PowerOfTen(int n);
// Room PrintFixedDecimals may write at its target (sign, 20 digits, point, and a copy of
// 24 bytes for the decimals, 17 at most).
inline constexpr size_t kFixedDecimalsRoom = 48;
// Fixed notation of `v` with `precision` decimals into `to` (sign included), as to_chars
// and printf print it, from the rounded units of RoundedDecimalUnits: several times faster
// than to_chars. The end of what was printed, or null for the values RoundedDecimalUnits
// does not take, which to_chars prints instead. It writes up to kFixedDecimalsRoom bytes
// at `to`, beyond its end too.
char* PrintFixedDecimals(char* to, double v, int precision);
// The number at the start of [first, last) as std::from_chars reads it, for the plain
// decimals that one division gives exactly ("-1234.5678": a '-', digits, maybe a point and
// digits; at most 19 digits; no exponent). Returns the end of the number, or null for
// anything else (and for the rare quotients that fall on a tie), which from_chars must read.
const char* ReadPlainDecimal(const char* first, const char* last, double* value);
// The scale of a scale-list text: "S=1/100" gives 100, "S=2/1" gives 0.5; a result of 0,
// below 0.00001 or above 100000 gives 1.0.
double ParseScaleText(const char* text);
// Rewrites the first number of a text (converted to half width first) multiplied by
// multiplier / divisor. The text stays as it was when it holds no digit, when the result is
// not finite or when the new text would not fit into text_size bytes.
void ScaleNumberInText(char* text, size_t text_size, double multiplier, double divisor);
// The value with `decimals` (0-6; others: 0) decimals and a comma between every three
// digits of its integer part: 1234567.5 with 1 decimal gives "1,234,567.5".
std::string FormatWithThousands(double value, int decimals);

// --- Texts.
// Replaces each control byte (below 0x20, and 0x7F) among the first `length` bytes by '_'.
// A control byte is never part of a double-byte character, so no character is split.
// Returns how many were replaced.
int ReplaceControlBytes(char* text, size_t length);
// The local time as "yy/mm/dd_hh:mm:ss"; output must hold kTimeStampSize bytes.
inline constexpr size_t kTimeStampSize = 18;
void FormatTimeStamp(char* output);

// Formats a status-line text (format: the program's own UTF-8 literal; arguments CP932)
// into StatusTextBuffer and returns it. A text that cannot be formatted, is empty or is
// longer than kStatusTextMax bytes becomes "表示設定変更".
inline constexpr size_t kStatusTextMax = 100;
const char* FormatStatusText(const char* format, ...) ORDAVIN_PRINTF(1, 2);

// Adds a text-size caption "%3d%% %s%s" (percent, file name and extension of source_path)
// to the history kept in the settings 6SI0-6SI9: steps 6SIN down by one (0 back to 9) and
// writes the caption, cut to 63 bytes, into that slot, which it returns. The percent is
// zoom_factor x 100 truncated; one outside 1-999 is shown as 100.
const char* FormatZoomCaption(double zoom_factor, const char* source_path);

// When the destination is empty returns 0 and changes nothing. Otherwise copies the source
// into the destination (cut to destination_size - 1 bytes) and replaces the blanks that end
// the copy by NULs, within the destination's former length and never at position 0;
// returns 1.
int CopyAndTrimBlanks(char* destination, size_t destination_size, const char* source);

// Process-wide state of the status-line text.
struct StatusTextState {
  char StatusTextBuffer[kStatusTextMax + 1] = {};
};
extern StatusTextState QxStatusText;
void ResetStatusTextState();

// --- Bit flags on 32-bit words; bit numbers are taken modulo 32. Layer flags and the
// entity record's flag byte are read and written only through the first three.
constexpr int TestFlagBit(uint32_t word, int bit) {
  return word != 0 && (word & (1u << (static_cast<unsigned>(bit) & 31u))) != 0 ? 1 : 0;
}
constexpr uint32_t SetFlagBit(uint32_t word, int bit) {
  return word | (1u << (static_cast<unsigned>(bit) & 31u));
}
constexpr uint32_t ClearFlagBit(uint32_t word, int bit) {
  return word & ~(1u << (static_cast<unsigned>(bit) & 31u));
}
// 1 when the low bytes of a and b have a set bit in common.
constexpr int TestByteMask(uint32_t a, uint32_t b) { return (a & b & 0xFFu) != 0 ? 1 : 0; }
