// Finding the objects of a JWW file: the start of the object list, the tag before each
// object, and the resynchronisation that looks for the next object after a damaged tag.
#pragma once

#include <cstdint>

// Scans from QxJwwReader.search_start for the first class introduction (0xFF 0xFF, four
// bytes, "CData") and takes the object count before it (a 16-bit word, or 0xFFFF and a
// 32-bit count). A JWW file without a class introduction has no objects when its count
// word, right after the header, is 0. Sets list_start and object_count_plus_one; false
// when no object list can be found.
bool FindJwwObjectList();

// Reads the tag at the current position and returns its code (JwwTagCode, or 1-8 for the
// classes), leaving the file after the tag (after the class introduction when there is
// one). An unrecognised tag asks once per read whether to resynchronise; with yes the
// object found after it is returned and the reading goes on at that object.
int ReadJwwObjectTag();

// The class of the object whose tag word would start at `offset`, judged by whether a
// plausible object start follows it; 0 when none fits. Block definitions are not looked
// for.
int GuessJwwObjectAt(int64_t offset);
// Whether an object (or the end of the file, or the end of the object list) can start at
// `offset`.
bool LooksLikeJwwObjectStart(int64_t offset);
