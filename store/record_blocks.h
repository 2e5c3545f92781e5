// Walks over a run of records of the central file in blocks: one seek and one transfer per
// block (and one more to write it back) instead of a seek and a transfer per record, which
// on a read-write stream also costs stdio its buffer every time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "store/drawing_reader.h"

// Records per block of a walk: 1,024 ENT records are 224 KiB, whatever the drawing's size.
inline constexpr int64_t kRecordBlockSize = 1024;

// Hands records [first, first + count) of `section` to `edit(Record&, index)` in order,
// block by block; `Record` has the section's record size. With `write_back` every block is
// written back at its offset once its records were handed over; when `edit` returns false
// the walk stops, and the records handed over so far, the refusing one included, are
// written back. Returns 0, or -1 when a block could not be read or written or `edit`
// refused.
template <typename Record, typename Edit>
int WalkRecordBlocks(DrawingFile& file, QxSection section, int64_t first, int64_t count,
                     bool write_back, Edit&& edit) {
  if (sizeof(Record) != SectionRecordSize(section)) return -1;
  std::vector<Record> block(static_cast<size_t>(std::clamp<int64_t>(count, 0, kRecordBlockSize)));
  for (int64_t start = first; start < first + count; start += kRecordBlockSize) {
    const int64_t n = std::min(kRecordBlockSize, first + count - start);
    if (file.ReadRecords(section, start, n, block.data()) != 0) return -1;
    int64_t handed = 0;
    bool refused = false;
    while (handed < n && !refused) {
      refused = !edit(block[static_cast<size_t>(handed)], start + handed);
      ++handed;
    }
    if (write_back && file.WriteRecords(section, start, handed, block.data()) != 0) return -1;
    if (refused) return -1;
  }
  return 0;
}
