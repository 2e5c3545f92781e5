// How wide a text comes out in the consumer's fonts, as a width factor basis.
#include <cstring>
#include <vector>

#include "dxf/text_clean.h"
#include "dxf/writer_text.h"
#include "dxf/writer_text_support.h"
#include "platform/text/cp932.h"

namespace {

// Widths of the ASCII characters 32 (blank) to 126 in the consumer's font.
constexpr int kAsciiWidths[95] = {
    293, 208, 289, 507, 515, 497, 511, 256, 314, 335, 515, 483, 261, 492, 173, 497, 412, 300, 560,
    500, 472, 515, 511, 476, 524, 472, 187, 257, 423, 476, 429, 402, 500, 486, 515, 503, 497, 511,
    493, 490, 520, 321, 490, 511, 500, 503, 500, 493, 511, 483, 510, 493, 504, 504, 663, 665, 525,
    469, 507, 337, 497, 331, 518, 483, 256, 451, 560, 497, 500, 499, 483, 483, 532, 169, 404, 504,
    236, 504, 507, 483, 524, 479, 515, 499, 500, 490, 518, 496, 511, 486, 515, 314, 183, 305, 536};
constexpr double kAsciiWidthScale = 2.4;
constexpr int kDoubleByteWeight = 1446;
constexpr int kNarrowKanaWeight = 528;  // half-width punctuation 0xA1-0xAF but 0xA6
constexpr int kKanaWeight = 723;        // 0xA6 and the half-width letters from 0xB0
constexpr double kWeightPerByte = 3.0 * 258.0;
constexpr double kExtFont2Ratio = 3.0;

}  // namespace

double GothicWidthRatio(const std::string& text) {
  const TextFontOptions o = CurrentTextFontOptions();
  if (!o.correction || o.any_gothic()) return 1.0;
  if (o.extfont2) return kExtFont2Ratio;
  // Measured without the MTEXT codes.
  std::vector<char> copy(text.begin(), text.end());
  copy.resize(text.size() + 2, '\0');
  CleanDxfText(copy.data());
  const std::string_view s(copy.data());
  double weight = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (plat::text::IsLeadByte(c) && i + 1 < s.size()) {
      weight += kDoubleByteWeight;
      ++i;
    } else if (c >= 32 && c <= 126) {
      weight += static_cast<int>(kAsciiWidths[c - 32] * kAsciiWidthScale);
    } else if (c >= 0xA1 && c <= 0xAF && c != 0xA6) {
      weight += kNarrowKanaWeight;
    } else if (c == 0xA6 || c >= 0xB0) {
      weight += kKanaWeight;
    }
  }
  if (weight <= 0) return 1.0;
  return kWeightPerByte * static_cast<double>(s.size()) / weight;
}
