// Whole-drawing transforms: they change every record of the central drawing file in place,
// each record rewritten at its own offset through the record buffers.
#pragma once

#include "store/entity_record.h"

// Adds (dx, dy) to every ENT record and to the dimension groups in DIM. Mode 0: records
// in paper space move by (dx / scale, dy / scale); mode 1: they stay. Block contents are
// never moved (they are relative to their inserts). Types 20 and 21 both move as
// dimensions. Returns 0, or -1 after the information "移動失敗" when the file cannot be
// opened or rewritten (or after the damaged-file error).
int MoveCentralFile(int mode, double dx, double dy);

// What MoveCentralFile does to one record, for a caller that moves records as it reads
// them: an ENT record (a dimension by its measured points), the head of a dimension group
// in DIM, and a member of that group. The offset is already the one of the record's space.
void MoveEntRecord(QxEntityRecord& e, double dx, double dy);
void MoveDimensionHead(QxDimRecord& d, double dx, double dy);
void MoveDimensionMember(QxEntityRecord& e, double dx, double dy);

// Multiplies the geometry of every ENT record of types 1-11 and of the block contents in
// BDA by `factor`. Insert scales, angles, block base points, dimensions and the header
// stay. Returns 0, or -1 when the file cannot be opened or rewritten.
int ScaleCentralFile(double factor);

// DXF and catalogue drawings: measures what the walk draws of the drawing (every kind,
// inserts expanded; store/drawing_extents.h), moves it to the origin, chooses paper and
// scale again and centres it on the paper. A drawing with nothing drawn is left unchanged.
void zoom_all();
