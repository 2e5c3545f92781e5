// Block inserts and dimensions: INSERT and DIMENSION entities naming their blocks, or the
// blocks' members written in their place (exploded) where a consumer could not reproduce
// what the reference shows: mirrored texts of JWW drawings, dimension figures drawn under
// a scale, dimensions whose end marks are drawn anew in the view's dimension display mode.
//
// The accumulated insert transform (QxInsertTransform) must be 1, 1, 0 when a top-level
// reference is handed in; members take the layer of the reference (the layer buffer).
#pragma once

#include "store/block_record.h"
#include "store/entity_record.h"

// Block record `block` (1-based, within the header's block count). False when there is
// no such block or it cannot be read.
bool ReadBlockRecord(int block, QxBlockRecord* record);

// The block insert (type 6) in the entity buffer: an INSERT, or its members.
void WriteDxfInsert();
// The dimension reference (type 7, a DXF dimension) in the entity buffer: a DIMENSION
// naming its block, or the block's members.
void WriteDxfDimensionInsert();
// The members of the insert in the entity buffer, mapped by the insert's transform
// accumulated onto QxInsertTransform. `nested` is not used.
void ExplodeInsert(int nested);
// The members of the dimension block referenced by the record in the entity buffer, with
// the end marks drawn anew when the dimension display mode asks for it.
void ExplodeDimensionInsert();

// The Jw_cad dimension (type 20 or 21) in the dimension buffer: a DIMENSION naming its
// block "*D<number>" for the AutoCAD dialects when the template writes Jw_cad dimensions
// (and it is not inside a block definition), else a LINE and its text.
void WriteDxfJwDimension();
// The entity buffer as the dimension line of the Jw_cad dimension `d`: a LINE of linetype
// 1 in its colour, pen and layer (the buffer's other fields cleared).
void SetDimensionLineRecord(const QxDimRecord& d);
// The entity buffer as the measured text of `d` (of the dimension's type, so that the text
// output reads the dimension buffer's text) at its text point, angle, height and spacing.
void SetDimensionTextRecord(const QxDimRecord& d);
// The Jw_cad dimension in the dimension buffer as a LINE along its dimension line and its
// measured text, with the dimension's colour, pen and layer. `entity_rules`: the text as
// the ENTITIES write it (lineweight of the dimension, lower-centre base point, a Jw_cad
// mark); otherwise as members of an exploded insert write it (base point 1).
void WriteJwDimensionAsLineAndText(bool entity_rules);
