// The section writers of the DXF writer, in the order WriteDxfFile calls them. Each prints
// to the output of the current write (QxDxfWriter) and reads the central file through the
// writer's streams and the shared record buffers.
#pragma once

#include "store/store_state.h"

// The window written as the drawing's extents and limits (HEADER) and shown by the active
// viewport (TABLES): the header's, or the paper's where the header holds no box (start
// values or an inverted window were once written as they stood).
QxExtents DxfDrawingWindow();

// HEADER: dialect banner, code page, extents and limits, dimension variables, line-type
// scale, point display and, for the AutoCAD dialects, the handle seed and fixed variables.
void WriteDxfHeaderSection();
// CLASSES (2000 only): an empty section.
void WriteDxfClassesSection();
// TABLES: VPORT, the header template (LTYPE, STYLE ...), DIMSTYLE, BLOCK_RECORD, LAYER;
// leaves AuxLineLayerName set. Starts the handle counter at 1027 and, for 2000, writes
// CLASSES first.
void WriteDxfTablesSection();
// The DIMSTYLE table (AutoCAD dialects); part of TABLES.
void WriteDxfDimStyleTable();
// BLOCKS: model- and paper-space blocks, the marker block, the arrow blocks, the block
// definitions and the dimension blocks.
void WriteDxfBlocksSection();
// ENTITIES: the solids first, then every other record.
void WriteDxfEntitiesSection();
// OBJECTS (AutoCAD dialects): the fixed dictionaries and the standard multi-line style.
void WriteDxfObjectsSection();
// "0\nEOF\n".
void WriteDxfEof();
