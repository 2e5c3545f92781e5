// Cp932ToUtf16Lossless and Utf16ToCp932Lossless: table-driven, the tables made once from
// the strict conversions of this folder.
#include "platform/text/cp932_lossless.h"

#include <array>
#include <cstdint>
#include <unordered_map>

#include "platform/text/cp932.h"

namespace plat::text {
namespace {

// A byte without a reversible character is carried as this value plus the byte, in the private use
// area: 0x82 becomes U+F782.
constexpr char16_t kByteEscape = 0xF700;

struct LosslessTables {
  // Single bytes and double-byte codes (lead << 8 | trail) that decode and encode back to
  // themselves: their character; 0 for none.
  std::array<char16_t, 256> single{};
  // Indexed directly by code, so 82 A0 is at 0x82A0.
  std::array<char16_t, 65536> pair{};
  std::unordered_map<char16_t, uint16_t> back;  // character -> its code (1 or 2 bytes)

  LosslessTables() {
    for (int b = 0; b < 256; ++b) {
      // A lead byte alone is no character, so its entry stays 0.
      if (IsLeadByte(static_cast<unsigned char>(b))) continue;
      const std::string in(1, static_cast<char>(b));
      Add(in, &single[b], static_cast<uint16_t>(b));
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsLeadByte(static_cast<unsigned char>(lead))) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (!IsTrailByte(static_cast<unsigned char>(trail))) continue;
        const std::string in{static_cast<char>(lead), static_cast<char>(trail)};
        Add(in, &pair[(lead << 8) | trail], static_cast<uint16_t>((lead << 8) | trail));
      }
    }
  }

  // Enters a code only if its character encodes back to the same bytes. When several codes decode
  // to one character, just the one the encoder picks is kept, so `back` never gets two codes for a
  // key.
  void Add(const std::string& in, char16_t* slot, uint16_t code) {
    const Converted16 u = Cp932ToUtf16(in);
    if (!u.ok() || u.text.size() != 1) return;
    const char16_t c = u.text[0];
    // These values are reserved for escaped bytes; a real character there would be ambiguous on
    // the way back.
    if (c >= kByteEscape && c <= kByteEscape + 0xFF) return;
    const Converted again = Utf16ToCp932(u.text);
    if (!again.ok() || again.text != in) return;
    *slot = c;
    back.emplace(c, code);
  }
};

const LosslessTables& Tables() {
  // Built on the first call, trying 60 lead bytes with 188 trail bytes each; later calls only read
  // it.
  static const LosslessTables tables;
  return tables;
}

}  // namespace

std::u16string Cp932ToUtf16Lossless(std::string_view bytes) {
  const LosslessTables& t = Tables();
  std::u16string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (IsLeadByte(b) && i + 1 < bytes.size()) {
      const unsigned char trail = static_cast<unsigned char>(bytes[i + 1]);
      const char16_t c = t.pair[(b << 8) | trail];
      // Without an entry, only the lead byte is escaped and the next byte is looked at afresh. It
      // may start a pair of its own, yet the original bytes still come back in order.
      if (c != 0) {
        out.push_back(c);
        ++i;
        continue;
      }
    }
    const char16_t c = IsLeadByte(b) ? 0 : t.single[b];
    // A 0 from the table means no entry, except for byte 0, which really is U+0000.
    out.push_back(c != 0 || b == 0 ? c : static_cast<char16_t>(kByteEscape + b));
  }
  return out;
}

bool Utf16ToCp932Lossless(std::u16string_view text, std::string* bytes) {
  const LosslessTables& t = Tables();
  bytes->clear();
  bytes->reserve(text.size());
  bool all = true;
  for (const char16_t c : text) {
    // Undoes the escape without the tables: U+F782 gives byte 82.
    if (c >= kByteEscape && c <= kByteEscape + 0xFF) {
      bytes->push_back(static_cast<char>(c - kByteEscape));
      continue;
    }
    if (c == 0) {
      bytes->push_back('\0');
      continue;
    }
    const auto it = t.back.find(c);
    if (it == t.back.end()) {
      // The rest is still converted. Each half of a surrogate pair is looked up separately, so a
      // pair gives two '?'.
      bytes->push_back('?');
      all = false;
    } else if (it->second > 0xFF) {
      // Codes above 0xFF are pairs, lead byte first: 0x82A0 is written as 82 A0.
      bytes->push_back(static_cast<char>(it->second >> 8));
      bytes->push_back(static_cast<char>(it->second & 0xFF));
    } else {
      bytes->push_back(static_cast<char>(it->second));
    }
  }
  return all;
}

}  // namespace plat::text
