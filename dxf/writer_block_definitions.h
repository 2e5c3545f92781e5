// The definitions of the BLOCKS section: the arrow blocks of Jw_cad dimensions, one
// definition per block record and one anonymous block per Jw_cad dimension.
#pragma once

#include <cstdint>

// "_DOT", "_OPEN" and "_CIRCLE", the end marks that Jw_cad dimensions insert.
void WriteDxfArrowBlocks();
// The definition of the block record in the block buffer under `name` (the name the
// BLOCK_RECORD table gives it), with its members in block mode.
void WriteDxfBlockDefinition(const char* name);
// The anonymous block `name` of the dimension whose head (in the dimension buffer) is
// record `head` of the DIM section: its extension lines, dimension line, text, end marks
// and definition points.
void WriteDxfDimensionBlock(int64_t head, const char* name);
