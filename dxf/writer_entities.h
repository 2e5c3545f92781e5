// The ENTITIES section and the dispatcher that hands one record to its emitter.
#pragma once

#include <cstdint>

// Writes the record in the entity buffer (its layer selected, in the layer buffer). `flag`
// 1: a member of one of the program's own blocks, written on layer "0" in the dimension
// line colour of the template; 0: its own colour.
void WriteDxfEntity(int flag);

// Turns the construction line (XLINE) in the entity buffer, a base point (x1, y1) and a
// direction (x2, y2), into the LINE that crosses the paper (paper width x scale by paper
// height x scale, its corner where the output shift put it) through the base point: a line
// closer to horizontal spans the paper's width, one closer to vertical its height. false, with the record left alone, for
// a record that holds no finite line.
bool MakeXlineAcrossPaper();

// SelectLayerForEntity when the entity's layer is not the last one selected, which it then
// remembers (LastLayerNumber).
void SelectLayerWhenChanged();

// When the record in the entity buffer is a Jw_cad dimension (type 20 or 21): copies it
// into the dimension buffer, whose layout it has, and its layer and colour into the entity
// buffer, where the layer and colour rules look for them.
void TakeDimensionRecord();

// 1 when ENT record `index` + 1 continues the line of record `index` (the record in the
// entity buffer): a LINE with the same linetype, layer and colour that starts exactly
// where this one ends. 0 when it does not, also for the last record. The entity buffer
// keeps record `index`.
int LineContinuesChain(int64_t index);
