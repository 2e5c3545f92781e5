// The bytes of a JWC file taken apart and checked: every count, size and pointer against the
// file, before anything of it reaches the central file. The JWC reader converts what this
// gives; the reference header reads its blocks the same way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "jwcad/jwc_format.h"

// A scale beyond 1:10,000,000 (the paper code's own ceiling) is taken for damage.
inline constexpr double kJwcMaxScale = 1e7;

// A whole JWC file is read into memory; files beyond this are refused (a drawing of the
// DOS generation of Jw_cad is a few hundred kilobytes at most).
inline constexpr int64_t kMaxJwcFileBytes = int64_t{256} << 20;

enum class JwcKind : int {
  kNone = 0,
  kDrawing = 1,       // "jw_cad(c)data"
  kFloatDrawing = 2,  // ... with float32 group scales (byte 22 'f')
  kSymbol = 10,       // "jw_cad(c)sym"
};

// The kind by the first bytes of a file (at least 200 of them when it is a JWC file).
JwcKind JwcKindOf(std::string_view head);

// The fields of a text block (blocks 1-3): its text up to the first zero byte, split at ','.
std::vector<std::string> SplitJwcTextBlock(std::string_view block);
// Field `number` (1-based) as a number; `fallback` when it is missing or not a number.
// Numbers are read in the C locale.
int64_t JwcFieldInt(const std::vector<std::string>& fields, int number, int64_t fallback = 0);
double JwcFieldReal(const std::vector<std::string>& fields, int number, double fallback = 0);

// A text of the text area with the record it belongs to.
struct JwcText {
  JwcTextRecord record = {};
  std::string chars;  // CP932, at most kJwcTextKept bytes, cut on a character boundary
};
// Bytes of a text that are used.
inline constexpr size_t kJwcTextKept = 255;

struct JwcFileContents {
  JwcKind kind = JwcKind::kNone;
  std::string memo1, memo2;  // drawing files; at most 32 bytes each
  // Block 1 (drawing files) or the count text (symbol files).
  std::vector<std::string> block1;
  double scale = 0;            // field 10 (drawing) or the last value (symbol)
  int64_t current_slot = 0;    // field 11
  int64_t paper_code = 0;      // field 12
  int64_t units_across = kJwcDefaultUnitsAcross;  // field 31
  int64_t text_area_size = 0;  // bytes of the text characters
  int16_t text_types[kJwcTextTypeRows][kJwcTextTypeCount] = {};
  double group_scales[16] = {};  // as stored (int16 or float32); damaged ones 0
  uint8_t states[kJwcLayerStatesSize] = {};
  std::vector<JwcLineRecord> lines;
  std::vector<JwcArcRecord> arcs;
  std::vector<JwcText> texts;
  std::vector<JwcPointRecord> points;
  std::string layer_names[256];  // at most 8 bytes each
  std::string group_names[16];   // at most 16 bytes each
};

// What is wrong with a damaged file: a short English description and the file offset.
struct JwcFault {
  std::string what;
  int64_t offset = 0;
};

// Takes a JWC file apart. False with `fault` when the file is no JWC file (what is empty)
// or is damaged (a count, size or pointer does not fit the file).
bool ParseJwcFile(std::string_view bytes, JwcFileContents* out, JwcFault* fault);
