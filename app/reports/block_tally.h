// The block tally: how often each block of a drawing is inserted and, for DXF drawings, the
// default values of the blocks' attribute definitions, as a report text for dialog 201 and
// as the CSV it saves. A JWW (or SFC) drawing is tallied from the central drawing file it
// was loaded into; a DXF (also one made from a DWG) straight from its text.
#pragma once

#include <string>
#include <vector>

// One block in block order.
struct TalliedBlock {
  int kind = 0;  // IsReservedBlockName: -1 system, 1 dimension, 0 general
  std::string name;
  int inserts = 0;
  int attribute_definitions = 0;
  // Default value per tag of BlockTally::tags (empty: none); DXF path only.
  std::vector<std::string> values;
};

struct BlockTally {
  std::vector<TalliedBlock> blocks;
  // Distinct attribute tags, in the order first met in the BLOCKS section (DXF path only).
  std::vector<std::string> tags;
  bool from_dxf = false;
  // What dialog 201 shows (CR LF lines) and the CSV it saves (CR LF lines), CP932.
  std::string report;
  std::string csv;
};

// Tallies the drawing in the central file (its header already loaded): 0, or -1 after a
// message when there are no blocks or the file cannot be read (`tally->report` then holds
// the text to show).
int TallyBlocksFromDrawingFile(BlockTally* tally);
// Tallies the DXF file `path` (CP932), whatever its line ends: 0, or -1 as above.
int TallyBlocksFromDxfText(const std::string& path, BlockTally* tally);
