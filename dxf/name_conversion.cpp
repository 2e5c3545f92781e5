#include "dxf/name_conversion.h"

#include <cstring>
#include <string>
#include <string_view>

#include "core/settings.h"
#include "dxf/writer_block_names.h"
#include "dxf/writer_output.h"
#include "dxf/writer_state.h"
#include "platform/text/cp932.h"
#include "platform/text/width.h"
#include "settings/output/template_store.h"
#include "store/record_buffers.h"

namespace {

constexpr size_t kMaxNameBytes = kDxfNameSize - 1;
constexpr size_t kAlnumMaxBytes = 254;
constexpr unsigned char kHalfLongVowel = 0xB0;

bool IsAsciiAlnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Calls f(offset, length) for each character: a lead byte and the byte after it, or one
// byte (also a lead byte with nothing after it).
template <typename F>
void ForEachCharacter(std::string_view s, F f) {
  size_t i = 0;
  while (i < s.size()) {
    const size_t n = plat::text::IsLeadByte(s[i]) && i + 1 < s.size() ? 2 : 1;
    f(i, n);
    i += n;
  }
}

// A name being built, bounded by the name buffer: the first character that does not fit
// ends it, so that no later, shorter character is taken in its place (a widened name can
// be twice as long as its source).
struct BoundedName {
  std::string text;
  bool full = false;
  void Put(std::string_view character) {
    if (full || text.size() + character.size() > kMaxNameBytes) {
      full = true;
      return;
    }
    text.append(character);
  }
};

// Keeps double-byte characters and single bytes that are ASCII letters or digits,
// half-width katakana 0xA6-0xDD, '$', '-' or '_'.
std::string SymbolFilter(std::string_view s) {
  BoundedName out;
  ForEachCharacter(s, [&](size_t i, size_t n) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (n == 2 || IsAsciiAlnum(c) || (c >= 0xA6 && c <= 0xDD) || c == '$' || c == '-' || c == '_') {
      out.Put(s.substr(i, n));
    }
  });
  return out.text;
}

// Half-width long-vowel marks become '-', then every half-width katakana or punctuation
// byte its full-width form. Voiced marks stay separate characters.
std::string KanaWidening(std::string_view s) {
  BoundedName out;
  ForEachCharacter(s, [&](size_t i, size_t n) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (n == 1 && c == kHalfLongVowel) {
      out.Put("-");
    } else if (n == 1 && c >= 0xA1 && c <= 0xDF) {
      const uint16_t full = plat::text::FullWidthOf(c);
      const char pair[2] = {static_cast<char>(full >> 8), static_cast<char>(full & 0xFF)};
      out.Put(std::string_view(pair, 2));
    } else {
      out.Put(s.substr(i, n));
    }
  });
  return out.text;
}

// Drops double-byte characters below "０" (0x824F) and between "ヶ" (0x8396) and "亜"
// (0x889F), except "°", "゛" and "ー".
std::string SymbolCut(std::string_view s) {
  BoundedName out;
  ForEachCharacter(s, [&](size_t i, size_t n) {
    if (n == 2) {
      const unsigned code =
          static_cast<unsigned char>(s[i]) << 8 | static_cast<unsigned char>(s[i + 1]);
      const bool kept_sign = code == 0x818B || code == 0x814A || code == 0x815B;
      const bool symbol = code < 0x824F || (code > 0x8396 && code < 0x889F);
      if (symbol && !kept_sign) return;
    }
    out.Put(s.substr(i, n));
  });
  return out.text;
}

// Keeps ASCII letters, digits, '$', '-' and '_' only, at most 254 bytes.
std::string AlphanumericFilter(std::string_view s) {
  std::string out;
  ForEachCharacter(s, [&](size_t i, size_t n) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (n == 1 && (IsAsciiAlnum(c) || c == '$' || c == '-' || c == '_') &&
        out.size() < kAlnumMaxBytes) {
      out.push_back(static_cast<char>(c));
    }
  });
  return out;
}

// Each single-byte blank becomes the full-width low line "＿", as the option's caption
// shows it.
std::string BlanksToLowLine(std::string_view s) {
  BoundedName out;
  ForEachCharacter(s, [&](size_t i, size_t n) {
    if (n == 1 && s[i] == ' ') {
      out.Put("\x81\x51");
    } else {
      out.Put(s.substr(i, n));
    }
  });
  return out.text;
}

void Store(char* name, const std::string& s) {
  const size_t n = plat::text::SafeCutLength(s, kMaxNameBytes);
  std::memcpy(name, s.data(), n);
  name[n] = '\0';
}

// The stored record of layer `index`; empty when it cannot be read.
QxLayerRecord StoredLayer(int index) {
  QxLayerRecord record = {};
  if (QxDxfWriter.LayerFile.Read(QxSection::kLay, index, &record) != 0) record = {};
  record.name[sizeof record.name - 1] = '\0';
  return record;
}

// The stored name from its group prefix on; a prefix length beyond the name counts as the
// whole name.
std::string_view LayerPart(const QxLayerRecord& r) {
  const std::string_view stored(r.name);
  const size_t p = r.group_prefix_len > 0 ? static_cast<size_t>(r.group_prefix_len) : 0;
  return p < stored.size() ? stored.substr(p) : std::string_view();
}

// The name without its Jw_cad layer number: "group-layer" from the stored name.
std::string CutLayerNumber(int index) {
  const QxLayerRecord r = StoredLayer(index);
  const std::string_view stored(r.name);
  const size_t p = r.group_prefix_len > 0 ? static_cast<size_t>(r.group_prefix_len) : 0;
  std::string group;
  if (p >= 3 && stored.size() > 1) {
    const size_t end = std::min(p - 2, stored.size());
    if (end > 1) group = std::string(stored.substr(1, end - 1));
  }
  std::string layer(LayerPart(r));
  const int n = index + 1;
  if (group.empty() && layer.empty()) {
    layer = FormatDxf("%X%X", n / 16, n % 16);
  } else if (layer.empty()) {
    layer = FormatDxf("%X", n % 16);
  }
  return group.empty() ? layer : group + "-" + layer;
}

}  // namespace

std::string SerialLayerName(int index) {
  const int n = index + 1;
  return FormatDxf("%X-%X", n % 16, n / 16);
}

void ConvertLayerNameForDxf(int index, char* name) {
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  if (t.layer_names_serial_only != 0) {
    Store(name, SerialLayerName(index));
    return;
  }
  std::string s(name, strnlen(name, kMaxNameBytes));
  // Half-width long-vowel marks, not second bytes that happen to have their value.
  ForEachCharacter(s, [&](size_t i, size_t n) {
    if (n == 1 && static_cast<unsigned char>(s[i]) == kHalfLongVowel) s[i] = '-';
  });
  if (t.layer_names_max31 != 0 && s.size() >= 30) {
    // 30 bytes when the 31st is a lead byte, else 29; never inside a double-byte character.
    const bool lead_at_31 = s.size() > 30 && plat::text::IsLeadByte(s[30]);
    s.resize(plat::text::SafeCutLength(s, lead_at_31 ? 30 : 29));
  }
  if (t.layer_names_ascii_only != 0) {
    s = AlphanumericFilter(s);
    Store(name, s.empty() ? SerialLayerName(index) : s);
    return;
  }
  const bool jw_source = QxRecordBuffers.header.source_kind == kSourceJwc ||
                         QxRecordBuffers.header.source_kind == kSourceJww;
  if (t.layer_names_cut_jw_group != 0) {
    s = t.layer_names_cut_jw_number != 0 ? std::string(LayerPart(StoredLayer(index)))
                                         : std::string();
  } else if (t.layer_names_cut_jw_number != 0 && jw_source) {
    s = CutLayerNumber(index);
  }
  if (t.layer_names_cut_symbols != 0 || DxfIsAutoCad()) s = SymbolFilter(s);
  if (t.layer_names_spaces_to_under != 0) s = BlanksToLowLine(s);
  if (t.layer_names_kana_to_full != 0) s = KanaWidening(s);
  if (t.layer_names_cut_symbols != 0) s = SymbolCut(s);
  Store(name, s.empty() ? SerialLayerName(index) : s);
}

int NormalizeNameForDxf13(char* name) {
  if (QxDxfWriter.DxfOutputVersion < kDxfR12) return 0;
  std::string s(name, strnlen(name, kMaxNameBytes));
  s = SymbolCut(KanaWidening(SymbolFilter(s)));
  Store(name, s);
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  if (t.block_names_max31 != 0 && QxRecordBuffers.header.source_kind == kSourceJww &&
      ProgramSettings.sNRNB == 0) {
    ShortenBlockName(name);
  }
  return 0;
}

int ClampDxfColor(int colour) {
  return colour < 8 ? colour : 256;
}

const char* ConvertDimensionStyleSetting() {
  char name[kDxfNameSize] = {};
  std::memcpy(name, ProgramSettings.s6DIM,
              strnlen(ProgramSettings.s6DIM, sizeof ProgramSettings.s6DIM - 1));
  NormalizeNameForDxf13(name);
  char* stored = ProgramSettings.s6DIM;
  const size_t n = plat::text::SafeCutLength(name, sizeof ProgramSettings.s6DIM - 1);
  std::memcpy(stored, name, n);
  stored[n] = '\0';
  if (stored[0] == '\0') std::strcpy(stored, "_DIM_");
  return stored;
}
