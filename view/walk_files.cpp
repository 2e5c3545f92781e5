/*
 * Serves the drawing walk with records and string-pool texts, and turns the first failed read into
 * one message and a stop flag. ReadWalkRecord looks for block records and members in two window
 * caches, falls back on a direct read, and places ENT and DIM records that came through dat_fp.
 * Once QxWalk.read_failed is set, ReadWalkRecord and ReadWalkText return false without reading.
 */
#include "view/walk_files.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/messages.h"
#include "store/store_state.h"
#include "view/view_state.h"
#include "view/walk_output.h"

void ReportWalkDamage(const char* what, int64_t offset) {
  if (QxWalk.read_failed) return;
  // Set before the box is shown, so a report made while it is open returns at once.
  QxWalk.read_failed = 1;
  const char* name = QxDrawingMode.QxDisplayMode == 1 ? kThumbnailFileName : kDrawingFileName;
  ShowErrorBox("%s は壊れています(%s: offset %lld)", DrawingFilePath(name).c_str(), what,
               static_cast<long long>(offset));
}

// Window n lives in slot n % kSlots, so windows kSlots apart evict each other. The buffer is sized
// by the first call's section, and a slot remembers neither file nor section, so one object must
// serve one section of one file.
bool RecordWindows::Read(DrawingFile& file, QxSection section, int64_t index, void* record) {
  const int64_t total = file.records(section);
  if (index < 0 || index >= total) return false;
  const size_t size = SectionRecordSize(section);
  if (!bytes_) {
    bytes_ = std::make_unique_for_overwrite<char[]>(kSlots * kWindowRecords * size);
    std::fill(std::begin(window_), std::end(window_), -1);
  }
  const int64_t window = index / kWindowRecords;
  const size_t slot = static_cast<size_t>(window) % kSlots;
  char* bytes = bytes_.get() + slot * kWindowRecords * size;
  if (window_[slot] != window) {
    // Unmarked before the read, because a failed read may leave the slot half overwritten.
    window_[slot] = -1;
    const int64_t first = window * kWindowRecords;
    const int64_t count = std::min(kWindowRecords, total - first);
    if (file.ReadRecords(section, first, count, bytes) != 0) return false;
    window_[slot] = window;
  }
  std::memcpy(record, bytes + static_cast<size_t>(index - window * kWindowRecords) * size, size);
  return true;
}

void PlaceWalkRecords(QxEntityRecord* records, int64_t count) {
  if (QxWalkOutputs.placement != nullptr) PlaceEntRecords(*QxWalkOutputs.placement, records, count);
}

namespace {

// An ENT or DIM record read through dat_fp, placed as the output asks.
void PlaceWalkRecord(QxSection section, int64_t index, void* record) {
  const RecordPlacement* p = QxWalkOutputs.placement;
  if (p == nullptr || !p->active || (section != QxSection::kEnt && section != QxSection::kDim)) {
    return;
  }
  // Both sections pass through a QxEntityRecord, so `record` must hold at least sizeof e bytes.
  QxEntityRecord e;
  std::memcpy(&e, record, sizeof e);
  if (section == QxSection::kEnt) {
    PlaceEntRecords(*p, &e, 1);
  } else {
    PlaceDimRecord(*p, index, e);
  }
  std::memcpy(record, &e, sizeof e);
}

}  // namespace

bool ReadWalkRecord(DrawingFile& file, QxSection section, int64_t index, void* record) {
  if (QxWalk.read_failed) return false;
  // Block records and members come through the walk's windows.
  if (&file == &QxDrawFiles.bro_fp) {
    // A miss in the windows reports nothing; the direct read below tries again and reports if it
    // fails too.
    if (section == QxSection::kBro &&
        QxDrawFiles.block_windows.Read(file, section, index, record)) {
      return true;
    }
    if (section == QxSection::kBda &&
        QxDrawFiles.member_windows.Read(file, section, index, record)) {
      return true;
    }
  }
  if (file.Read(section, index, record) == 0) {
    if (&file == &QxDrawFiles.dat_fp) PlaceWalkRecord(section, index, record);
    return true;
  }
  // The message counts records from 1; the offset passed below is the start of the section, not of
  // the record.
  const std::string what = std::string("record ") + std::to_string(index + 1) + " of " +
                           SectionName(section) + " cannot be read";
  ReportWalkDamage(what.c_str(), file.map()[section].offset);
  return false;
}

bool ReadWalkText(int64_t offset, int64_t len, std::string* text) {
  if (QxWalk.read_failed) return false;
  if (QxDrawFiles.str_fp.ReadText(offset, len, text) == 0) return true;
  ReportWalkDamage("a text of STR cannot be read",
                   QxDrawFiles.str_fp.map()[QxSection::kStr].offset + offset);
  return false;
}
