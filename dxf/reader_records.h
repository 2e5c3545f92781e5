// The record writer behind the DXF reader: whole records appended to, or read and
// rewritten in, the open section files. A failed write is remembered in QxDxfReader
// (write_failed) and refuses the read at its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "store/drawing_reader.h"

// Section files stay positioned at their end between operations, so that appending (by
// far the most frequent operation) needs no positioning: whoever reads or rewrites
// records in place calls EndSectionAccess afterwards.

// Gives an open stream `size` bytes of buffer, kept in `buffer` (made at the first call,
// then used again: the stream that had it before must be closed). A stream whose buffer
// cannot be set keeps stdio's own, which works as well, only slower.
void UseStreamBuffer(FILE* file, std::unique_ptr<char[]>* buffer, size_t size);

// Remembers that a section file could not be written (the first failure is kept).
void RememberSectionWriteFailure(QxSection section);

// Appends `size` bytes to a section file; false on failure (remembered).
bool AppendSectionRecord(FILE* file, QxSection section, const void* record, size_t size);
// Record `index` (0-based) of a section file, read or rewritten whole. A run of reads of
// consecutive records positions only once.
bool ReadSectionRecord(FILE* file, int64_t index, void* record, size_t size);
bool WriteSectionRecord(FILE* file, QxSection section, int64_t index, const void* record,
                        size_t size);
// Puts a section file back to its end after reads or rewrites.
void EndSectionAccess(FILE* file);

// Appends the entity buffer of QxRecordBuffers to the current entity file (the entity
// file, or the block content file while BLOCKS is read) and counts it there.
void AppendEntityBuffer();

// Records in the current entity file, which is the index the next append gets.
int32_t CurrentEntityRecords();
// Rewrites record `index` of the current entity file with the entity buffer.
void RewriteEntityBuffer(int32_t index);
