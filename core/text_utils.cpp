// Character tests, encodings for output formats and the small text formatters.
#include "core/text_utils.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "core/settings.h"
#include "platform/sys/sys.h"
#include "platform/text/cp932.h"

StatusTextState QxStatusText;

void ResetStatusTextState() { QxStatusText = StatusTextState(); }

namespace {

// TextToUtf16Hex refuses texts of this many UTF-16 code units or more (terminator counted).
constexpr size_t kMaxUtf16Units = 2048;
// The status text is formatted into a buffer of this size first.
constexpr size_t kStatusFormatSize = 1024;
// A caption slot holds at most this many bytes before its NUL.
constexpr size_t kCaptionMax = sizeof(ProgramSettingsState::s6SI0) - 1;

bool IsBlankOrDigitSign(unsigned char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == ',' || c == '-' || c == ' ';
}

// The ten caption slots of the text-size history, by index.
char* CaptionSlot(int index) {
  char* const slots[10] = {ProgramSettings.s6SI0, ProgramSettings.s6SI1, ProgramSettings.s6SI2,
                           ProgramSettings.s6SI3, ProgramSettings.s6SI4, ProgramSettings.s6SI5,
                           ProgramSettings.s6SI6, ProgramSettings.s6SI7, ProgramSettings.s6SI8,
                           ProgramSettings.s6SI9};
  return slots[index];
}

}  // namespace

int ClassifyMbcsText(const char* text) {
  bool single = false, dual = false;
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  for (size_t i = 0; s[i] != 0; ++i) {
    if (plat::text::IsLeadByte(s[i]) && s[i + 1] != 0) {
      dual = true;
      ++i;
    } else {
      single = true;
    }
  }
  if (dual) return single ? 2 : 1;
  return 0;
}

int IsMbcsPair(unsigned char first, unsigned char second) {
  return plat::text::IsLeadByte(first) && plat::text::IsTrailByte(second) ? 1 : 0;
}

int HasNonPrintableAscii(const char* text) {
  const size_t n = std::strlen(text);
  for (size_t i = 0; i + 1 < n; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c >= 0x7F) return 1;
  }
  return 0;
}

int ReplaceControlBytes(char* text, size_t length) {
  int replaced = 0;
  for (size_t i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      text[i] = '_';
      ++replaced;
    }
  }
  return replaced;
}

int IsNumericText(const char* text) {
  for (const char* p = text; *p != 0; ++p) {
    if (!IsBlankOrDigitSign(static_cast<unsigned char>(*p))) return 0;
  }
  return 1;
}

int CountSpaces(const char* text) {
  int n = 0;
  for (const char* p = text; *p != 0; ++p) n += *p == ' ';
  return n;
}

int HexDigitValue(char character) {
  if (character >= 'A' && character <= 'F') return character - 'A' + 10;
  if (character >= 'a' && character <= 'f') return character - 'a' + 10;
  if (character >= '0' && character <= '9') return character - '0';
  return 0;
}

int TextToUtf16Hex(char* buffer, size_t buffer_size) {
  const size_t length = strnlen(buffer, buffer_size);
  if (length == buffer_size) return 0;  // no terminator inside the buffer
  const plat::text::Converted16 wide =
      plat::text::Cp932ToUtf16(std::string_view(buffer, length));
  if (!wide.ok()) return 0;
  const size_t units = wide.text.size() + 1;  // the terminator counts
  const size_t needed = 5 + 4 * (units - 1);
  if (units >= kMaxUtf16Units || needed > buffer_size) {
    ShowInfoBox("文字列が長すぎるlen=%d", static_cast<int>(units));
    return 0;
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "FFFE";
  for (char16_t u : wide.text) {
    for (unsigned byte : {u & 0xFFu, (u >> 8) & 0xFFu}) {
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  std::memcpy(buffer, out.c_str(), out.size() + 1);
  return static_cast<int>(out.size());
}

namespace {

// The CP932 form of a UTF-16 text, each character without one given as "\U+XXXX" (basic
// plane, when `escapes`) or "?".
std::string Cp932WithEscapes(const std::u16string& w, bool escapes) {
  std::string out;
  for (size_t i = 0; i < w.size(); ++i) {
    const bool pair = w[i] >= 0xD800 && w[i] <= 0xDBFF && i + 1 < w.size();
    const std::u16string_view one(w.data() + i, pair ? 2 : 1);
    if (pair) ++i;
    const plat::text::Converted c = plat::text::Utf16ToCp932(one);
    if (c.ok()) {
      out += c.text;
    } else if (escapes && !pair) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\U+%04X", static_cast<unsigned>(one[0]));
      out += escape;
    } else {
      out += '?';
    }
  }
  return out;
}

}  // namespace

void Utf8ToAnsiInPlace(char* buffer, size_t buffer_size) {
  if (buffer_size == 0) return;
  const std::string_view text(buffer, strnlen(buffer, buffer_size));
  const plat::text::Converted16 wide = plat::text::Utf8ToUtf16(text);
  if (!wide.ok()) return;  // not UTF-8: the text stays as it was
  const plat::text::Converted whole = plat::text::Utf16ToCp932(wide.text);
  std::string out = whole.ok() ? whole.text : Cp932WithEscapes(wide.text, true);
  // "?" is never longer than the UTF-8 it stands for, so without escapes the text fits.
  if (out.size() + 1 > buffer_size) out = Cp932WithEscapes(wide.text, false);
  if (out.size() + 1 > buffer_size) return;
  std::memcpy(buffer, out.c_str(), out.size() + 1);
}

void FormatTimeStamp(char* output) {
  const std::tm t = plat::sys::LocalTime(plat::sys::Now());
  // Two digits each; the year within its century.
  auto two = [](int value) { return static_cast<unsigned>(value) % 100u; };
  std::snprintf(output, kTimeStampSize, "%02u/%02u/%02u_%02u:%02u:%02u", two(t.tm_year),
                two(t.tm_mon + 1), two(t.tm_mday), two(t.tm_hour), two(t.tm_min),
                two(t.tm_sec));
}

const char* FormatStatusText(const char* format, ...) {
  std::string text;
  va_list args;
  va_start(args, format);
  const bool ok = FormatCp932(&text, kStatusFormatSize, format, args);
  va_end(args);
  if (!ok || text.empty() || text.size() > kStatusTextMax) {
    text = plat::text::Cp932Literal("表示設定変更");
  }
  std::memcpy(QxStatusText.StatusTextBuffer, text.c_str(), text.size() + 1);
  return QxStatusText.StatusTextBuffer;
}

const char* FormatZoomCaption(double zoom_factor, const char* source_path) {
  // A percentage that went through a division (29 / 100 x 100 = 28.999...) keeps its
  // whole value: the truncation ignores what lies this close below the next integer.
  constexpr double kPercentSlack = 1e-6;
  const double factor_percent = zoom_factor * 100.0;
  // Tested before the truncation so that NaN and huge factors never reach the cast.
  const int shown = factor_percent >= 1.0 && factor_percent < 1000.0
                        ? static_cast<int>(factor_percent + kPercentSlack)
                        : 100;
  const char* slash = std::strrchr(source_path, '/');  // '/' is never a trail byte
  const char* file_name = slash != nullptr ? slash + 1 : source_path;

  char percent[8];  // "999% " at the most
  std::snprintf(percent, sizeof percent, "%3d%% ", shown);
  std::string text = std::string(percent) + file_name;
  text.resize(plat::text::SafeCutLength(text, kCaptionMax));

  // The index comes from the settings file: anything outside 0-9 starts the ring afresh.
  int32_t& index = ProgramSettings.s6SIN;
  index = index >= 1 && index <= 9 ? index - 1 : 9;
  char* slot = CaptionSlot(index);
  std::memcpy(slot, text.c_str(), text.size() + 1);
  return slot;
}

int CopyAndTrimBlanks(char* destination, size_t destination_size, const char* source) {
  if (destination_size == 0 || destination[0] == '\0') return 0;
  const size_t former_length = strnlen(destination, destination_size);
  const size_t length = plat::text::SafeCutLength(source, destination_size - 1);
  std::memmove(destination, source, length);
  destination[length] = '\0';
  // Blanks end the copy only within the former length; position 0 is always kept.
  for (size_t i = std::min(former_length, length); i-- > 1;) {
    if (destination[i] != ' ') break;
    destination[i] = '\0';
  }
  return 1;
}
