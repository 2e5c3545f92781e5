// The solid-area tally (view command 32951 after dialog 240): every listed drawing is
// loaded in turn, the areas of its solids summed per colour, and one row per colour
// appended to the report "Qov求積.csv" in the tally folder (NRSO).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CQxView;

// The file list of dialog 240 ($QX_REN$.TMP in the work folder): int32 count n, 256
// reserved bytes, then n paths of 260 bytes (CP932, NUL-terminated) at 260 x k.
inline constexpr const char* kSolidAreaListName = "$QX_REN$.TMP";
inline constexpr size_t kSolidAreaListRecord = 260;
// Writes the list; 0, or -1 when it cannot be written or a path does not fit its record.
int WriteSolidAreaFileList(const std::vector<std::string>& paths);

// The 58 colours a tallied colour is named after (0x00BBGGRR): 0-47 the Jw_cad solid
// palette (names NJ00-NJ47), 48-56 AutoCAD colours 1-9 (NA01-NA09), 57 black (no name).
extern const uint32_t kSolidPaletteTable[58];

// One colour of one drawing.
struct SolidSlot {
  uint32_t colour = 0;  // 0x00BBGGRR
  double area = 0.0;    // drawing units squared (mm²)
  std::string layer;    // layer of the last solid of this colour, at most 30 bytes
};

// Sums the solids (type 8) of the drawing in the central file per colour, in the order the
// colours are first met; solids on hidden layers are left out when NRSL is 1. 0, or -1
// when the central file cannot be read.
int TallySolids(CQxView& view, std::vector<SolidSlot>* slots);
// The name of a slot's colour for a drawing of `source_kind` (NJxx for JWW drawings,
// "WHITE" or NAxx for others, else empty).
std::string SolidColourName(uint32_t colour, int32_t source_kind);
// One report row for drawing `file_name` (name and extension), CR LF ended.
std::string SolidAreaRow(const std::string& file_name, const SolidSlot& slot, int32_t source_kind);

// Runs the tally over the list file and tells the user where the report is.
void RunSolidAreaTally(CQxView& view);
