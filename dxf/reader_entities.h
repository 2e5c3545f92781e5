// The DXF entity readers. Each is called on the group-0 value line that names its entity
// and returns after the code line of the next group 0. Records go to the current entity
// file (QxDxfReader.entity_out): the entity file, or the block content file inside BLOCKS.
//
// Readers that give more than one record take a write flag (1 write, 0 only count, for
// the BLOCKS pre-scan) and return the number of records; both modes give the same number.
#pragma once

#include <cstdint>

void ReadLine();
void ReadXLine();
void ReadPoint();
void ReadSolid();      // SOLID and TRACE
void ReadCircleArc();  // CIRCLE and ARC
void ReadEllipse();
int ReadTextEntity();  // TEXT, ATTDEF and ATTRIB
int ReadMText(int write);
int ReadPolyline(int write);
int ReadLwPolyline(int write);
// An array insert (MINSERT) gives one record per copy; the ATTRIBs after it are copied
// to every cell too (DxfReaderState::insert_array). Both return their record count.
int ReadInsert(int write);
// Appends the entity buffer once more for each further copy of the last insert's array.
void WriteArrayCopies();
void ReadDimension();
int ReadSpline(int write);
int ReadLeader(int write);

// Block number (1-based) of a block name; 0 for an empty or unknown name. The block
// record found is left in the block buffer.
int32_t ResolveBlockNumber(const char* name);
