/*
 * Opens the stroke font and turns a glyph's bytes into scaled line strokes. OpenStrokeFont loads
 * the header and directories into the shared QxStrokeFont and checks every range against the file
 * size, so ReadStrokeGlyph can later seek to an entry without checking again. ReadStrokeGlyph
 * needs the font open; it finds the entry through DirectoryOf, reads the bytes, decodes them with
 * DecodeGlyphStrokes and scales the result. NextStrokeCode supplies the codes from CP932 text.
 */
#include "core/stroke_font.h"

#include <sys/types.h>

#include <cstdio>

#include "core/geometry.h"
#include "platform/text/cp932.h"

StrokeFontState QxStrokeFont;

void ResetStrokeFontState() {
  QxStrokeFont = StrokeFontState();
}

namespace {

// Common exit for a failed open: it closes the file and drops directories already loaded, so later
// glyph reads return -1. The path stays in place for the caller's message.
int Refuse(StrokeFontError error, int64_t offset) {
  StrokeFontState& s = QxStrokeFont;
  s.stroke_fp = plat::fs::File();
  s.directories.clear();
  s.error = error;
  s.error_offset = offset;
  return -1;
}

bool ReadAt(FILE* f, int64_t offset, void* dst, size_t size) {
  return fseeko(f, static_cast<off_t>(offset), SEEK_SET) == 0 &&
         std::fread(dst, 1, size, f) == size;
}

// Whether [offset, offset + length) lies inside a file of `size` bytes.
bool Inside(int64_t offset, int64_t length, int64_t size) {
  // Subtracting from size avoids the overflow that offset + length could cause. In a file of 1000
  // bytes, offset 900 fits with length 100 but not with 101.
  return offset >= 0 && offset <= size && length <= size - offset;
}

// The directory of the glyph's group, or null when the code has none. Entry 0 of the
// lead-byte table belongs to the single-byte group and is never compared.
const std::vector<StrokeFontEntry>* DirectoryOf(uint16_t code) {
  const StrokeFontState& s = QxStrokeFont;
  if (code <= 0xFF) return s.directories.empty() ? nullptr : &s.directories[0];
  const uint8_t lead = static_cast<uint8_t>(code >> 8);
  for (size_t g = 1; g < s.directories.size(); ++g) {
    if (s.header.group_lead[g] == lead) return &s.directories[g];
  }
  return nullptr;
}

}  // namespace

int OpenStrokeFont() {
  StrokeFontState& s = QxStrokeFont;
  CloseStrokeFont();
  s.error = StrokeFontError::kNone;
  s.error_offset = 0;
  WorkFolderPath(s.path, kStrokeFontFileName);

  s.stroke_fp = plat::fs::File::Open(s.path, "rb");
  if (!s.stroke_fp) return Refuse(StrokeFontError::kOpenFailed, 0);
  FILE* f = s.stroke_fp.get();
  if (fseeko(f, 0, SEEK_END) != 0) return Refuse(StrokeFontError::kReadFailed, 0);
  const int64_t file_size = ftello(f);
  if (file_size < 0) return Refuse(StrokeFontError::kReadFailed, 0);
  if (file_size < static_cast<int64_t>(sizeof(StrokeFontHeader))) {
    return Refuse(StrokeFontError::kShortHeader, file_size);
  }
  if (!ReadAt(f, 0, &s.header, sizeof s.header)) return Refuse(StrokeFontError::kReadFailed, 0);

  const StrokeFontHeader& h = s.header;
  if (h.group_count < 0 || h.group_count > kStrokeFontMaxGroups) {
    return Refuse(StrokeFontError::kGroupCount, offsetof(StrokeFontHeader, group_count));
  }
  s.directories.resize(static_cast<size_t>(h.group_count));
  for (int32_t g = 0; g < h.group_count; ++g) {
    const int64_t field = offsetof(StrokeFontHeader, group_offset) + 4 * g;
    const int64_t size = h.group_size[g];
    // An empty group keeps its empty slot, so directory indexes still match group_lead. Its offset
    // is not checked, because nothing is read there.
    if (size == 0) continue;
    const int64_t bytes = size * static_cast<int64_t>(sizeof(StrokeFontEntry));
    if (!Inside(h.group_offset[g], bytes, file_size)) {
      return Refuse(StrokeFontError::kDirectoryOutside, field);
    }
    std::vector<StrokeFontEntry>& dir = s.directories[g];
    dir.resize(static_cast<size_t>(size));
    if (!ReadAt(f, h.group_offset[g], dir.data(), static_cast<size_t>(bytes))) {
      return Refuse(StrokeFontError::kReadFailed, h.group_offset[g]);
    }
    for (size_t i = 0; i < dir.size(); ++i) {
      const StrokeFontEntry& e = dir[i];
      // Entries without strokes may hold any offset; ReadStrokeGlyph returns before using it.
      if (e.stroke_length != 0 && !Inside(e.stroke_offset, e.stroke_length, file_size)) {
        return Refuse(StrokeFontError::kStrokesOutside,
                      h.group_offset[g] + static_cast<int64_t>(i * sizeof(StrokeFontEntry)) +
                          offsetof(StrokeFontEntry, stroke_offset));
      }
    }
  }
  return 0;
}

void CloseStrokeFont() {
  QxStrokeFont.stroke_fp = plat::fs::File();
  QxStrokeFont.directories.clear();
}

uint16_t NextStrokeCode(std::string_view text, size_t* pos) {
  if (*pos >= text.size()) return 0;
  const unsigned char b = static_cast<unsigned char>(text[*pos]);
  ++*pos;
  if (!plat::text::IsLeadByte(b)) return b;
  uint16_t code = static_cast<uint16_t>(b << 8);
  if (*pos < text.size()) {
    code |= static_cast<unsigned char>(text[*pos]);
    ++*pos;
  }
  return code;
}

int StrokeCodeWidth(uint16_t code) {
  return code > 0xFF ? kGlyphCellUnits : kGlyphCellUnits / 2;
}

void DecodeGlyphStrokes(std::span<const uint8_t> bytes, std::vector<GlyphStroke>* strokes) {
  strokes->clear();
  int fx = 0, fy = 0, tx = 0, ty = 0;
  for (const uint8_t b : bytes) {
    // Bytes 5, 95, 40 move to (5, 5) and draw to (10, 5). Then 75 only sets the target x to 15,
    // and 150 sets y to 20 and draws the slanted stroke (10, 5) to (15, 20). Bytes from 162 up
    // match no branch and change nothing.
    bool draw = false;
    if (b < kStrokeDrawX) {
      fx = tx = b - kStrokeMoveX;
    } else if (b < kStrokeTargetX) {
      tx = b - kStrokeDrawX;
      draw = true;
    } else if (b < kStrokeMoveY) {
      tx = b - kStrokeTargetX;
    } else if (b < kStrokeDrawYFirst) {
      fy = ty = b - kStrokeMoveY;
    } else if (b < kStrokeIgnoredFirst) {
      ty = b - kStrokeDrawY;
      draw = true;
    }
    if (draw) {
      strokes->push_back({static_cast<double>(fx), static_cast<double>(fy), static_cast<double>(tx),
                          static_cast<double>(ty)});
      // The pen moves to the target, so the next stroke continues from there.
      fx = tx;
      fy = ty;
    }
  }
}

int ReadStrokeGlyph(uint16_t code, double height, double width_factor,
                    std::vector<GlyphStroke>* strokes) {
  strokes->clear();
  StrokeFontState& s = QxStrokeFont;
  if (!s.stroke_fp) return -1;
  const std::vector<StrokeFontEntry>* dir = DirectoryOf(code);
  if (dir == nullptr) return 0;
  for (const StrokeFontEntry& e : *dir) {
    if (e.code != code) continue;
    if (e.stroke_length == 0) return 0;
    // stroke_length is one byte, so 255 is the most a glyph can need.
    uint8_t bytes[255];
    // The range was checked when the file opened.
    if (!ReadAt(s.stroke_fp.get(), e.stroke_offset, bytes, e.stroke_length)) {
      // Unlike a refused open, this leaves the font open, so other glyphs can still be read.
      s.error = StrokeFontError::kReadFailed;
      s.error_offset = e.stroke_offset;
      return -1;
    }
    DecodeGlyphStrokes(std::span<const uint8_t>(bytes, e.stroke_length), strokes);
    // At height 64, u is 2; with width factor 0.5, x is then multiplied by 1 and y by 2.
    const double u = height / kGlyphCellUnits;
    for (GlyphStroke& k : *strokes) ScaleGlyphMetrics(u, 0.0, width_factor, k.x1, k.y1, k.x2, k.y2);
    return 0;
  }
  return 0;
}
