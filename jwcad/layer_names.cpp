/*
 * Fits layer names, held as CP932 bytes, into a byte limit. ShortenLayerName first passes each
 * double-byte character through ToHalfWidthChar if the global output option asks for it, and then
 * cuts. TrimLayerName converts nothing; it cleans the end of the name before the cut and, at
 * exactly the limit, after it. Both leave the choice of the cut position to SafeCutLength. The
 * conversion table is built once, at the first lookup, from the UTF-8 rows below.
 */
#include "jwcad/layer_names.h"

#include <cstdint>
#include <unordered_map>

#include "platform/text/cp932.h"
#include "settings/output/output_option_record.h"

namespace {

// The half-width table of the layer map, written as pairs of full-width and half-width
// texts of equal length in characters. A voiced or semi-voiced katakana becomes two bytes.
struct HalfWidthRow {
  // The rows pair up by position, so a character missing on one side would shift all the pairs
  // after it.
  const char* full;
  const char* half;
};
constexpr HalfWidthRow kHalfWidthRows[] = {
    {"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {"ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ", "abcdefghijklmnopqrstuvwxyz"},
    {"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲン",
     "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝ"},
    {"！”＃＄％＆’（）＝～｜‘｛｝［］＋；＊：＜＞，．／？＠", "!\"#$%&'()=~|`{}[]+;*:<>,./?@"},
    {"「」、。・ー゛゜", "｢｣､｡･ｰﾞﾟ"},
    {"ぇぉゃゅょ", "ｪｫｬｭｮ"},
};
constexpr const char* kVoiced = "ガギグゲゴザジズゼゾダヂヅデドバビブベボ";
constexpr const char* kVoicedBase = "ｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾊﾋﾌﾍﾎ";
constexpr const char* kSemiVoiced = "パピプペポ";
constexpr const char* kSemiVoicedBase = "ﾊﾋﾌﾍﾎ";

uint16_t Code(unsigned char lead, unsigned char trail) {
  return static_cast<uint16_t>(lead << 8 | trail);
}

// Double-byte code -> its half-width bytes (one or two).
const std::unordered_map<uint16_t, std::string>& HalfWidthTable() {
  static const std::unordered_map<uint16_t, std::string> table = [] {
    std::unordered_map<uint16_t, std::string> t;
    auto add = [&t](const std::string& full, const std::string& half, const std::string& mark) {
      // `full` has two bytes per character and `half` one: at i = 2 the second character takes
      // half[1].
      for (size_t i = 0; i + 1 < full.size(); i += 2) {
        const auto lead = static_cast<unsigned char>(full[i]);
        const auto trail = static_cast<unsigned char>(full[i + 1]);
        t[Code(lead, trail)] = std::string(1, half[i / 2]) + mark;
      }
    };
    for (const HalfWidthRow& row : kHalfWidthRows) {
      add(plat::text::Cp932Literal(row.full), plat::text::Cp932Literal(row.half), "");
    }
    const std::string voiced_mark = plat::text::Cp932Literal("ﾞ");
    const std::string semi_voiced_mark = plat::text::Cp932Literal("ﾟ");
    add(plat::text::Cp932Literal(kVoiced), plat::text::Cp932Literal(kVoicedBase), voiced_mark);
    add(plat::text::Cp932Literal(kSemiVoiced), plat::text::Cp932Literal(kSemiVoicedBase),
        semi_voiced_mark);
    t[Code(0x81, 0x8F)] = "\x5C";  // ￥
    return t;
  }();
  return table;
}

// The name must not be empty, or `last` would wrap around. A trail byte is recognised before the
// ranges are tested, because its value may lie outside them: あ ends in 0xA0 and has to stay whole.
bool KeepsLastByte(std::string_view name) {
  const size_t last = name.size() - 1;
  if (plat::text::IsLeadByteAt(name, last)) return false;  // incomplete double-byte character
  if (last > 0 && plat::text::IsLeadByteAt(name, last - 1)) return true;  // a trail byte
  const auto c = static_cast<unsigned char>(name[last]);
  return (c >= 0x21 && c <= 0x7E) || (c >= 0xA1 && c <= 0xDF);
}

// Takes off one byte at most, so of two blanks at the end the first one stays.
void DropUnkeptLastByte(std::string* name) {
  if (!name->empty() && !KeepsLastByte(*name)) name->pop_back();
}

}  // namespace

int ToHalfWidthChar(char pair[3]) {
  const auto& table = HalfWidthTable();
  const auto it = table.find(Code(static_cast<unsigned char>(pair[0]),
                                  static_cast<unsigned char>(pair[1])));
  if (it == table.end()) return 0;
  const std::string& half = it->second;
  pair[0] = half[0];
  pair[1] = half.size() > 1 ? half[1] : '\0';
  pair[2] = '\0';
  return static_cast<int>(half.size());
}

std::string ShortenLayerName(int limit, std::string_view name) {
  std::string out;
  if (QxJwOutputOptions.LayerNamesHalfWidth != 0) {
    for (size_t i = 0; i < name.size(); ++i) {
      if (plat::text::IsLeadByte(name[i]) && i + 1 < name.size()) {
        char pair[3] = {name[i], name[i + 1], '\0'};
        const int n = ToHalfWidthChar(pair);
        out.append(n == 0 ? name.substr(i, 2) : std::string_view(pair, static_cast<size_t>(n)));
        // Steps over the trail byte, which could otherwise be taken for a lead byte or a single
        // character.
        ++i;
      } else {
        out += name[i];
      }
    }
  } else {
    out.assign(name);
  }
  // A negative limit would become a huge size_t and switch the cut off.
  if (limit < 0) limit = 0;
  // The cut comes after the conversion and counts half-width bytes. A voicing mark is a character
  // of its own here, so the cut can part it from its kana.
  out.resize(plat::text::SafeCutLength(out, static_cast<size_t>(limit)));
  return out;
}

std::string TrimLayerName(std::string_view name, int limit) {
  std::string out(name);
  DropUnkeptLastByte(&out);
  if (limit < 0) limit = 0;
  out.resize(plat::text::SafeCutLength(out, static_cast<size_t>(limit)));
  // The cut can bring a new byte to the end: 30 letters, a blank and "B" cut to 31 bytes end in
  // the blank, which goes here.
  if (out.size() == static_cast<size_t>(limit)) DropUnkeptLastByte(&out);
  return out;
}
