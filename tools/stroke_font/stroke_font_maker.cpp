/*
 * Converts a glyph text file into a stroke font file: the text is read and parsed, code points
 * that have a CP932 code are resolved and encoded, and the result is laid out and written through
 * a replacement file. A glyph that cannot be resolved or encoded costs only a warning, while a
 * failure in reading, parsing, layout or writing ends the run with -1 and a reason. The output is
 * opened only once the whole image is in memory.
 */
#include "tools/stroke_font/stroke_font_maker.h"

#include <cerrno>
#include <cstdio>

#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "tools/stroke_font/glyph_encoder.h"

namespace {

std::string CodePointText(char32_t cp) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  return text;
}

// Whether the CP932 code decodes to the code point.
bool DecodesTo(uint16_t code, char32_t cp) {
  std::string bytes;
  if (code > 0xFF) bytes += static_cast<char>(code >> 8);
  bytes += static_cast<char>(code & 0xFF);
  const plat::text::Converted16 u = plat::text::Cp932ToUtf16(bytes);
  // One UTF-16 unit is required, so a code point above U+FFFF does not match.
  return u.ok() && u.text.size() == 1 && u.text[0] == cp;
}

bool ReadWhole(const std::string& native, std::string* text, std::string* error) {
  std::string path;
  if (!plat::fs::FromNative(native, &path)) {
    *error = native + ": the name has no CP932 form";
    return false;
  }
  plat::fs::File f = plat::fs::File::Open(path, "rb");
  if (!f) {
    *error = native + ": " + plat::fs::ErrorText(errno);
    return false;
  }
  text->clear();
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) {
    // Checked before the append, so the text in memory stays within the limit.
    if (static_cast<int64_t>(text->size() + n) > kMaxLffFileBytes) {
      *error = native + ": too large for a glyph file";
      return false;
    }
    text->append(buf, n);
  }
  // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
  if (std::ferror(f.get())) {
    *error = native + ": " + plat::fs::ErrorText(errno);
    return false;
  }
  return true;
}

}  // namespace

bool Cp932CodeOf(char32_t cp, uint16_t* code) {
  std::u16string u16;
  if (cp > 0xFFFF) {
    // Builds a surrogate pair: U+1F600 less 0x10000 is 0xF600, which gives 0xD83D and 0xDE00.
    u16 += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
    u16 += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
  } else {
    u16 += static_cast<char16_t>(cp);
  }
  const plat::text::Converted c = plat::text::Utf16ToCp932(u16);
  if (!c.ok() || c.text.empty() || c.text.size() > 2) return false;
  const auto b0 = static_cast<unsigned char>(c.text[0]);
  *code = c.text.size() == 1
              ? b0
              : static_cast<uint16_t>(b0 << 8 | static_cast<unsigned char>(c.text[1]));
  return true;
}

void StrokeGlyphsFromLff(const LffFont& font, StrokeGlyphs* glyphs,
                         std::vector<std::string>* warnings) {
  glyphs->clear();
  std::map<uint16_t, char32_t> owner;
  std::vector<LffPolyline> polylines;
  std::vector<uint8_t> bytes;
  std::string why;
  for (const auto& entry : font.glyphs) {
    const char32_t cp = entry.first;
    uint16_t code = 0;
    if (!Cp932CodeOf(cp, &code)) continue;
    const auto taken = owner.find(code);
    // Several code points may map to one code. The first keeps it, unless the code decodes to the
    // newcomer and not to the holder.
    if (taken != owner.end() && (DecodesTo(code, taken->second) || !DecodesTo(code, cp))) {
      continue;
    }
    if (!ResolveLffGlyph(font, cp, &polylines, &why) ||
        !EncodeGlyphStrokes(polylines, &bytes, &why)) {
      warnings->push_back("glyph " + CodePointText(cp) + " left out: " + why);
      continue;
    }
    // Recorded only after encoding succeeds, so a glyph that was left out does not keep the code
    // from a later code point.
    owner[code] = cp;
    (*glyphs)[code] = bytes;
  }
}

int MakeStrokeFontFile(const std::string& lff_path, const std::string& out_path,
                       std::vector<std::string>* warnings, std::string* error) {
  std::string text;
  if (!ReadWhole(lff_path, &text, error)) return -1;
  LffFont font;
  if (!ParseLff(text, &font, error)) {
    *error = lff_path + ": " + *error;
    return -1;
  }
  StrokeGlyphs glyphs;
  StrokeGlyphsFromLff(font, &glyphs, warnings);
  std::string file;
  if (!BuildStrokeFontFile(glyphs, &file, error)) return -1;

  std::string path;
  if (!plat::fs::FromNative(out_path, &path)) {
    *error = out_path + ": the name has no CP932 form";
    return -1;
  }
  plat::fs::ReplacementFile out;
  // The order matters: Commit runs only when the file was opened and every byte was accepted.
  if (!out.Open(path) || std::fwrite(file.data(), 1, file.size(), out.get()) != file.size() ||
      out.Commit() != 0) {
    *error = out_path + ": " + plat::fs::ErrorText(errno);
    return -1;
  }
  return 0;
}
