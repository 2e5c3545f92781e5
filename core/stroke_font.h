// The stroke font: glyphs as line strokes, read from the file "KST32B_Qov.dat" in the work
// folder, so that a text gives the same lines on the screen, in metafiles, PDF, JWW and DXF.
// The program only reads the file; tools/stroke_font makes it at build time.
//
// The file (little-endian): a 668-byte StrokeFontHeader at offset 0 lists up to 100
// groups; group 0 holds the single-byte characters, every other group the double-byte
// characters of one CP932 lead byte. Each group has a directory of StrokeFontEntry records
// at an absolute offset, and each entry points at its glyph's stroke bytes.
//
// Glyph units: x grows to the right (0-29), y grows upward from the text's insertion line
// (y 0) to one text height above it (y 32); strokes may reach down to y -8. A text of
// height h therefore has u = h / 32 drawing units per glyph unit; a single-byte character
// advances 16 units, a double-byte one 32.
//
// Drawing a text at height h, angle a (degrees) and width factor wf, with u = h / 32:
//   for (size_t pos = 0; pos < text.size();) {
//     const uint16_t code = NextStrokeCode(text, &pos);
//     ReadStrokeGlyph(code, h, wf, &strokes);  // scaled, about the glyph origin, y up
//     each stroke: turned about (0, 0) by a when a is not 0 (as a line record, through
//       TransformEntityByInsert with base (0, 0) and scales 1), then moved by the
//       insertion point plus the character offset (ox, oy) turned to a (SetVectorAngle);
//     horizontal writing: ox += StrokeCodeWidth(code) * u * wf (times the spread factor).
//   }
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/folders.h"
#include "platform/fs/fs.h"

static_assert(std::endian::native == std::endian::little,
              "the stroke font file is little-endian and read with whole-record reads");

inline constexpr char kStrokeFontFileName[] = "KST32B_Qov.dat";

// Group slots of the header; a file naming more groups is refused.
inline constexpr int32_t kStrokeFontMaxGroups = 100;
// Glyph units per text height; also the advance of a double-byte character.
inline constexpr int kGlyphCellUnits = 32;

// The stroke bytes of a glyph, read one after the other with a pen position F and a target
// T, both (0, 0) at the start of each glyph:
//
// | byte    | meaning
// | 0-29    | move: Fx = Tx = b
// | 30-59   | Tx = b - 30, stroke F-T, then F = T
// | 60-89   | Tx = b - 60 (no stroke)
// | 90-121  | move: Fy = Ty = b - 90
// | 122-161 | Ty = b - 130, stroke F-T, then F = T
// | 162-255 | ignored
inline constexpr int kStrokeMoveX = 0;
inline constexpr int kStrokeDrawX = 30;
inline constexpr int kStrokeTargetX = 60;
inline constexpr int kStrokeMoveY = 90;
inline constexpr int kStrokeDrawYFirst = 122;
inline constexpr int kStrokeDrawY = 130;  // Ty = b - 130
inline constexpr int kStrokeIgnoredFirst = 162;
// What the bytes can express: x 0-29, a move to y 0-31, a stroke to y -8 to 31.
inline constexpr int kGlyphMaxX = 29;
inline constexpr int kGlyphMaxY = 31;
inline constexpr int kGlyphMinStrokeY = kStrokeDrawYFirst - kStrokeDrawY;

#pragma pack(push, 1)

// StrokeFontHeader, 668 bytes at offset 0.
//
// | offset | size | field        | meaning
// |      0 |   64 | reserved     | not read
// |     64 |    4 | group_count  | lead-byte groups in use (0-100)
// |     68 |  100 | group_lead   | the CP932 lead byte of each double-byte group; entry 0
// |        |      |              | belongs to the single-byte group and is not compared
// |    168 |  400 | group_offset | absolute file offset of each group's directory
// |    568 |  100 | group_size   | directory entries of each group (0-255)
struct StrokeFontHeader {
  char reserved[64];
  int32_t group_count;
  uint8_t group_lead[kStrokeFontMaxGroups];
  int32_t group_offset[kStrokeFontMaxGroups];
  uint8_t group_size[kStrokeFontMaxGroups];
};

// StrokeFontEntry, 12 bytes: one directory entry.
//
// | offset | size | field         | meaning
// |      0 |    2 | code          | a single byte, or lead byte x 256 + trail byte
// |      2 |    2 | reserved1     |
// |      4 |    4 | stroke_offset | absolute file offset of the glyph's stroke bytes
// |      8 |    1 | stroke_length | number of stroke bytes (0: no glyph)
// |      9 |    3 | reserved2     |
struct StrokeFontEntry {
  uint16_t code;
  uint8_t reserved1[2];
  int32_t stroke_offset;
  uint8_t stroke_length;
  uint8_t reserved2[3];
};

#pragma pack(pop)

static_assert(sizeof(StrokeFontHeader) == 668);
static_assert(offsetof(StrokeFontHeader, reserved) == 0);
static_assert(offsetof(StrokeFontHeader, group_count) == 64);
static_assert(offsetof(StrokeFontHeader, group_lead) == 68);
static_assert(offsetof(StrokeFontHeader, group_offset) == 168);
static_assert(offsetof(StrokeFontHeader, group_size) == 568);
static_assert(sizeof(StrokeFontEntry) == 12);
static_assert(offsetof(StrokeFontEntry, code) == 0);
static_assert(offsetof(StrokeFontEntry, stroke_offset) == 4);
static_assert(offsetof(StrokeFontEntry, stroke_length) == 8);

// Why OpenStrokeFont refused the file (or why a glyph read failed).
enum class StrokeFontError {
  kNone,
  kOpenFailed,        // the file cannot be opened
  kShortHeader,       // shorter than the 668-byte header
  kGroupCount,        // group_count below 0 or above 100
  kDirectoryOutside,  // a group's directory lies (partly) outside the file
  kStrokesOutside,    // an entry's stroke bytes lie (partly) outside the file
  kReadFailed,        // a read failed although the file is long enough
};

// One stroke, from (x1, y1) to (x2, y2).
struct GlyphStroke {
  double x1 = 0.0;
  double y1 = 0.0;
  double x2 = 0.0;
  double y2 = 0.0;
  friend bool operator==(const GlyphStroke&, const GlyphStroke&) = default;
};

// The open stroke font (`stroke_fp`): its header and directories are read and checked
// when it opens; the stroke bytes are read per glyph.
struct StrokeFontState {
  plat::fs::File stroke_fp;
  char path[kMaxPath] = {};  // the file's path, for the caller's message
  StrokeFontHeader header = {};
  std::vector<std::vector<StrokeFontEntry>> directories;  // one per group
  StrokeFontError error = StrokeFontError::kNone;
  int64_t error_offset = 0;  // file offset of the field at fault
};
extern StrokeFontState QxStrokeFont;
// Closes the file and forgets everything.
void ResetStrokeFontState();

// Opens "KST32B_Qov.dat" of the work folder ("rb"), reads its header and every directory,
// and checks each group count, offset and length against the file's size. Returns 0, or -1
// with the file closed and QxStrokeFont.error (and error_offset) saying why. Shows no
// message: the callers report "%s\nをオープンできない" with QxStrokeFont.path.
int OpenStrokeFont();
void CloseStrokeFont();

// The character code at text[*pos], moving *pos past it: a CP932 lead byte makes a code
// lead x 256 + the next byte (a lead byte at the end of the text gives lead x 256); any
// other byte is its own code. At or past the end of the text: 0, *pos unchanged.
uint16_t NextStrokeCode(std::string_view text, size_t* pos);
// Glyph units the character advances before width factor and height: 32 for a double-byte
// code (above 255), 16 for a single byte.
int StrokeCodeWidth(uint16_t code);

// Interprets stroke bytes into strokes in glyph units (x right, y up).
void DecodeGlyphStrokes(std::span<const uint8_t> bytes, std::vector<GlyphStroke>* strokes);

// The strokes of the glyph for `code` at a text height and width factor: glyph x times
// height / 32 x width_factor, glyph y times height / 32 (ScaleGlyphMetrics), about the
// glyph origin on the insertion line, y upward. A code without a group, directory entry or
// strokes gives no strokes. Returns 0, or -1 (no strokes) when the font is not open or the
// read failed.
int ReadStrokeGlyph(uint16_t code, double height, double width_factor,
                    std::vector<GlyphStroke>* strokes);
