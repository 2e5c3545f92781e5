// Makes the stroke font file "KST32B_Qov.dat" from the KST32B glyphs of an .lff file: each
// glyph's Unicode code point becomes its CP932 code through the one codec, its strokes
// become stroke bytes, and the file is laid out by BuildStrokeFontFile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/stroke_font/font_file_builder.h"
#include "tools/stroke_font/lff_font.h"

// The .lff files read are a few megabytes; anything far larger is not a glyph file.
inline constexpr int64_t kMaxLffFileBytes = 64 << 20;

// The CP932 code of a code point (one byte, or lead byte x 256 + trail byte); false when
// it has no CP932 form.
bool Cp932CodeOf(char32_t code_point, uint16_t* code);

// The stroke bytes of every glyph that has a CP932 code. Glyphs without one are left out
// quietly (the .lff carries Latin letters that CP932 lacks); glyphs that cannot be encoded
// are left out with a line in *warnings. When two code points share a code, the one that
// the code decodes to wins.
void StrokeGlyphsFromLff(const LffFont& font, StrokeGlyphs* glyphs,
                         std::vector<std::string>* warnings);

// Reads `lff_path` and writes the font file to `out_path` (Linux names) without leaving a
// half-written file behind. 0, or -1 with the reason in *error.
int MakeStrokeFontFile(const std::string& lff_path, const std::string& out_path,
                       std::vector<std::string>* warnings, std::string* error);
