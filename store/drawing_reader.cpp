/*
 * Opens a central drawing file, checks where its header places the sections, and from then on
 * moves whole records and texts by section and index. Open must succeed first, since it fills the
 * section map from which the record and text calls take their bounds and file positions. A small
 * read of a read-only file goes from index to file offset to a page kept in memory; large reads,
 * writes and files open for writing go straight to the stream. A failed Open leaves no file
 * behind, so later transfers return -1.
 */
#include "store/drawing_reader.h"

#include <algorithm>
#include <cstring>

#include "core/folders.h"
#include "core/messages.h"

namespace {

struct SectionInfo {
  const char* name;
  size_t record_size;
};

// Indexed by the QxSection value, so the rows must stay in the order of that enum; the slots in
// MapSections follow the same order.
constexpr SectionInfo kSections[kSectionCount] = {
    {"STR", 1},
    {"LAY", kLayerRecordSize},
    {"LIN", kLinetypeRecordSize},
    {"BRO", kBlockRecordSize},
    {"BDA", kEntityRecordSize},
    {"ENT", kEntityRecordSize},
    {"DIM", kEntityRecordSize},
};

// Leaves the stream at its end, so the caller must seek before it reads.
int64_t FileSize(FILE* f) {
  if (fseeko(f, 0, SEEK_END) != 0) return -1;
  return ftello(f);
}

}  // namespace

std::string DrawingFilePath(const char* name) {
  char path[kMaxPath];
  if (QxFolders.RunFolder[0] != '\0') {
    RunFilePath(path, name);
  } else {
    DrawingFolderPath(path, name);
  }
  return path;
}

size_t SectionRecordSize(QxSection section) {
  return kSections[static_cast<int>(section)].record_size;
}

const char* SectionName(QxSection section) {
  return kSections[static_cast<int>(section)].name;
}

// Collects the present sections, sorts them by offset, then walks them with the end of the one
// before. Two layers at 1744 end at 1744 + 2 x 192 = 2128, so a next section at 2128 passes and
// one at 2127 is refused. Gaps after a section of known length are accepted.
bool MapSections(const QxDrawingHeader& h, int64_t file_size, SectionMap* map,
                 DrawingFileFault* fault) {
  auto fail = [&](std::string what, int64_t offset) {
    fault->what = std::move(what);
    fault->offset = offset;
    return false;
  };
  struct Slot {
    int32_t offset;
    int32_t count;    // present when not 0
    int64_t records;  // -1: runs to the next present section or the end of the file
    size_t header_field;
  };
  // BDA goes by the block count and DIM by its group count. Neither number says how many records
  // the section holds, so their lengths come from the file layout.
  const Slot slots[kSectionCount] = {
      {h.pool_offset, h.text_count, -1, offsetof(QxDrawingHeader, pool_offset)},
      {h.lay_offset, h.layer_count, h.layer_count, offsetof(QxDrawingHeader, lay_offset)},
      {h.lin_offset, h.linetype_count, h.linetype_count, offsetof(QxDrawingHeader, lin_offset)},
      {h.bro_offset, h.block_count, h.block_count, offsetof(QxDrawingHeader, bro_offset)},
      {h.bda_offset, h.block_count, -1, offsetof(QxDrawingHeader, bda_offset)},
      {h.ent_offset, h.entity_count, h.entity_count, offsetof(QxDrawingHeader, ent_offset)},
      {h.dim_offset, h.dim_count, -1, offsetof(QxDrawingHeader, dim_offset)},
  };
  *map = SectionMap{};
  // The present sections in the order they lie in the file (of one offset, in the order of
  // the slots: an empty BDA before what follows it). Writers put them in different orders.
  int order[kSectionCount];
  int present = 0;
  for (int i = 0; i < kSectionCount; ++i) {
    if (slots[i].count < 0) {
      return fail(std::string("negative count of ") + kSections[i].name, slots[i].header_field);
    }
    if (slots[i].count != 0) order[present++] = i;
  }
  std::stable_sort(order, order + present,
                   [&slots](int a, int b) { return slots[a].offset < slots[b].offset; });
  int64_t previous_end = static_cast<int64_t>(kHeaderSize);
  for (int k = 0; k < present; ++k) {
    const int i = order[k];
    const Slot& s = slots[i];
    const char* name = kSections[i].name;
    if (s.offset < previous_end) {
      return fail(std::string(name) + " starts before the end of the previous part",
                  s.header_field);
    }
    int64_t end = file_size;
    if (s.records < 0) {
      // For example, BDA at 4000 with ENT next at 4448 spans 448 bytes, which makes 2 records of
      // 224.
      if (k + 1 < present) end = slots[order[k + 1]].offset;
      if (end > file_size) {
        return fail(std::string(name) + " ends beyond the end of the file", s.header_field);
      }
      int64_t bytes = end - s.offset;
      if (bytes % static_cast<int64_t>(kSections[i].record_size) != 0) {
        return fail(std::string(name) + " does not hold whole records", s.offset);
      }
      map->at[i] = {s.offset, bytes / static_cast<int64_t>(kSections[i].record_size)};
    } else {
      // Computed in 64 bits, because an int32 count times the record size can exceed the int32
      // range.
      int64_t bytes = s.records * static_cast<int64_t>(kSections[i].record_size);
      end = s.offset + bytes;
      if (end > file_size) {
        return fail(std::string(name) + " ends beyond the end of the file", s.offset);
      }
      map->at[i] = {s.offset, s.records};
    }
    previous_end = end;
  }
  return true;
}

DrawingFile::Result DrawingFile::Open(std::string_view path, const char* mode,
                                      QxDrawingHeader* header) {
  file_ = plat::fs::File::Open(path, mode);
  // "rb" counts as read-only and "r+b" does not; this decides whether ReadAt may use the kept
  // pages.
  read_only_ = mode != nullptr && mode[0] == 'r' && std::strchr(mode, '+') == nullptr;
  // The object can be opened again, and pages of the earlier file must not answer reads of the new
  // one.
  for (ReadPage& p : page_) p = ReadPage{};
  if (!file_) return kCannotOpen;
  size_ = FileSize(file_.get());
  QxDrawingHeader read = {};
  if (size_ < static_cast<int64_t>(kHeaderSize) || fseeko(file_.get(), 0, SEEK_SET) != 0 ||
      fread(&read, kHeaderSize, 1, file_.get()) != 1) {
    fault_ = {"the file is shorter than its header", size_ < 0 ? 0 : size_};
    file_ = plat::fs::File();
    return kDamaged;
  }
  *header = read;
  if (!MapSections(read, size_, &map_, &fault_)) {
    file_ = plat::fs::File();
    return kDamaged;
  }
  return kOk;
}

int64_t DrawingFile::RecordOffset(QxSection section, int64_t index) const {
  return RecordRangeOffset(section, index, 1);
}

// The count is compared with what remains after `first`, so no sum can overflow. In a section of
// 10 records, first 8 with count 3 fails because only 2 remain.
int64_t DrawingFile::RecordRangeOffset(QxSection section, int64_t first, int64_t count) const {
  const SectionExtent& e = map_[section];
  if (first < 0 || count <= 0 || first >= e.records || count > e.records - first) return -1;
  return e.offset + first * static_cast<int64_t>(SectionRecordSize(section));
}

int DrawingFile::Read(QxSection section, int64_t index, void* record) {
  return ReadRecords(section, index, 1, record);
}

int DrawingFile::Write(QxSection section, int64_t index, const void* record) {
  return WriteRecords(section, index, 1, record);
}

int DrawingFile::ReadRecords(QxSection section, int64_t first, int64_t count, void* records) {
  const int64_t at = RecordRangeOffset(section, first, count);
  if (at < 0) return -1;
  return ReadAt(at, static_cast<size_t>(count) * SectionRecordSize(section), records);
}

// Pages 1 and 17 share slot 1, so loading one drops the other. The returned pointer holds only
// until its slot is loaded again; ReadAt copies from it before asking for the next page.
const char* DrawingFile::Page(int64_t index, size_t* size) {
  const size_t slot = static_cast<size_t>(index) % kReadPageSlots;
  char* bytes = pages_.get() + slot * kReadPageBytes;
  ReadPage& page = page_[slot];
  if (page.index != index) {
    // Marked empty before the read, so that a failure cannot leave the old page number on
    // overwritten bytes.
    page = ReadPage{};
    if (fseeko(file_.get(), index * static_cast<int64_t>(kReadPageBytes), SEEK_SET) != 0) {
      return nullptr;
    }
    // A short count is normal for the last page of the file; only a stream error counts as
    // failure.
    page.size = fread(bytes, 1, kReadPageBytes, file_.get());
    if (ferror(file_.get())) return nullptr;
    page.index = index;
  }
  *size = page.size;
  return bytes;
}

// Pages are limited to read-only files because writes do not update them, and a later read could
// return old bytes. On failure `out` may already be partly filled.
int DrawingFile::ReadAt(int64_t at, size_t n, void* out) {
  if (!file_) return -1;
  // Large runs (a block of records) and files open for writing are read as they stand.
  if (!read_only_ || n >= kReadPageBytes) {
    if (fseeko(file_.get(), at, SEEK_SET) != 0) return -1;
    return fread(out, 1, n, file_.get()) == n ? 0 : -1;
  }
  if (!pages_) pages_ = std::make_unique_for_overwrite<char[]>(kReadPageSlots * kReadPageBytes);
  auto* to = static_cast<char*>(out);
  while (n > 0) {
    // A read of 10 bytes at 8190 takes 2 bytes from page 0, then 8 from the start of page 1.
    const int64_t index = at / static_cast<int64_t>(kReadPageBytes);
    const auto in_page = static_cast<size_t>(at - index * static_cast<int64_t>(kReadPageBytes));
    size_t size = 0;
    const char* page = Page(index, &size);
    // Past the bytes the file gave there is nothing to copy, and `size - in_page` would be 0 or
    // wrap around.
    if (page == nullptr || in_page >= size) return -1;
    const size_t take = std::min(n, size - in_page);
    std::memcpy(to, page + in_page, take);
    to += take;
    at += static_cast<int64_t>(take);
    n -= take;
  }
  return 0;
}

int DrawingFile::WriteRecords(QxSection section, int64_t first, int64_t count,
                              const void* records) {
  const int64_t at = RecordRangeOffset(section, first, count);
  if (at < 0 || !file_) return -1;
  // This seek also lets a write follow a read on the same stream, which C requires for files
  // opened for update.
  if (fseeko(file_.get(), at, SEEK_SET) != 0) return -1;
  const auto n = static_cast<size_t>(count);
  return fwrite(records, SectionRecordSize(section), n, file_.get()) == n ? 0 : -1;
}

// The section map stays as Open built it, so changed offsets or counts take effect only at the
// next Open.
int DrawingFile::WriteHeader(const QxDrawingHeader& header) {
  if (!file_ || fseeko(file_.get(), 0, SEEK_SET) != 0) return -1;
  return fwrite(&header, kHeaderSize, 1, file_.get()) == 1 ? 0 : -1;
}

int DrawingFile::ReadText(int64_t text_offset, int64_t len, std::string* text) {
  const SectionExtent& pool = map_[QxSection::kStr];
  text->clear();
  if (len == 0) return 0;
  // With a pool of 100 bytes and `len` 10, offset 90 is the last one accepted. An empty text has
  // already returned, whatever its offset.
  if (text_offset < 0 || len < 0 || text_offset > pool.records - len || !file_) return -1;
  text->resize(static_cast<size_t>(len));
  if (ReadAt(pool.offset + text_offset, text->size(), text->data()) != 0) {
    text->clear();
    return -1;
  }
  return 0;
}

// Meant for a failed `result` of the same `file`, whose fault outlives the closed stream. `tag`
// appears only when the file could not be opened.
void ReportDrawingFileOpenError(const char* path, const char* tag, const DrawingFile& file,
                                DrawingFile::Result result) {
  if (result == DrawingFile::kDamaged) {
    ShowErrorBox("%s は壊れています(%s: offset %lld)", path, file.fault().what.c_str(),
                 static_cast<long long>(file.fault().offset));
  } else {
    ShowErrorBox("%s をオープンできない(%s)", path, tag);
  }
}
