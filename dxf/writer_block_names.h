// Which block names a DXF file gets, and how long JWW block names are shortened. The
// BLOCK_RECORD table, the BLOCKS section and the inserts all name a block through these,
// so a definition and its references always agree.
#pragma once

#include <cstdint>
#include <functional>

// Block names that are written as a rule.
inline constexpr int kBlockNotWritten = -1;
inline constexpr int kBlockOrdinary = 0;
inline constexpr int kBlockAuxiliary = 1;  // the program's own: contents on layer "0"

// Decides (and, for long JWW names, shortens) a block name in place: kBlockNotWritten for
// model- and paper-space names and "REVDATE", kBlockAuxiliary for "_ORDAVIN_", "DOT",
// "_ORIGIN" and names with "DOT" as their characters 2 to 4, else kBlockOrdinary.
int MapBlockNameForDxf(char* name);

// Cuts a name of more than 31 bytes to its start (27 bytes at most) followed by "_" and
// its last three bytes, never splitting a double-byte character on either side.
void ShortenBlockName(char* name);

// The block records of the central file in file order, each named as the DXF names it
// (NormalizeNameForDxf13, "QxBlo_<index>" when that leaves nothing, MapBlockNameForDxf):
// `written` gets the 0-based index and the name of every block that is written, with
// the record in the block buffer. Stops at a record that cannot be read.
void ForEachWrittenBlock(const std::function<void(int64_t index, const char* name)>& written);

// The dimension groups of the DIM section in file order, each named "*D<dim_number>":
// `written` gets the 0-based DIM index of the group's head and the name of every group
// that is written, with the head in the dimension buffer; its part records follow the
// head in the DIM section.
void ForEachDimensionGroup(const std::function<void(int64_t index, const char* name)>& written);
