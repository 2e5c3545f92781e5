// Block definitions of a JWW file (the CDataList objects after the object list). Each holds
// a head, an int32 number (by which inserts name it), an int32 referenced flag, an int32
// time stamp, its name and an object list.
#pragma once

// Pass 1, the file after the introduction of the first definition: reads the definitions
// (number and name, the objects counted by their record readers in mode 2) into the block
// records of the reading state, and the picture count after them. The file position is
// restored afterwards.
void ScanJwwBlockDefinitions();
// Pass 2, the same position: converts the objects of each definition into the block
// content file and fixes each block record's first, last and count by what was written.
// False when the definitions are damaged (what was read stays).
bool ReadJwwBlockDefinitions();
// The block records into the BRO section file; false when it cannot be written.
bool WriteJwwBlockRecords();
