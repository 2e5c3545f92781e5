// Lossless forms for texts that hold CP932 and other bytes side by side (an analysis of a
// UTF-8 DXF carries CP932 notes and UTF-8 values), so that an editor can show such a text
// and write it back byte for byte. Every CP932 character whose bytes come back unchanged
// is decoded; every other byte b stands as the private-use character U+F700 + b, which no
// CP932 character decodes to.
#pragma once

#include <string>
#include <string_view>

namespace plat::text {

std::u16string Cp932ToUtf16Lossless(std::string_view bytes);
// The way back: U+F700-U+F7FF become their byte, other characters their CP932 form.
// False when a character has none (it is written as '?').
bool Utf16ToCp932Lossless(std::u16string_view text, std::string* bytes);

}  // namespace plat::text
