// Full-width / half-width correspondence of CP932: the JIS X 0201 single-byte characters
// (printable ASCII 0x20-0x7E and half-width katakana 0xA1-0xDF) and their JIS X 0208
// double-byte forms. The tables are derived once from the codec, so they agree with it.
#pragma once

#include <cstdint>

namespace plat::text {

// Double-byte form (lead byte in the high byte) of a single byte 0x20-0x7E or 0xA1-0xDF;
// 0 for any other byte.
uint16_t FullWidthOf(unsigned char single);

// Single-byte form of a double-byte character, or 0 when it has none. Voiced and
// semi-voiced katakana are not single characters in half width; see HalfWidthKana.
unsigned char HalfWidthOf(uint16_t dbcs);

// For a full-width katakana that takes a voiced (0xDE) or semi-voiced (0xDF) mark in half
// width: writes the base letter and the mark and returns true.
bool HalfWidthKana(uint16_t dbcs, unsigned char* base, unsigned char* mark);

}  // namespace plat::text
