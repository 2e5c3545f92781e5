// Bounds-checked access to a central drawing file. Every offset and count of the header is
// checked against the file size before a record is read: a damaged file is refused with
// the offset of the fault, never read past its end.
//
// Typical use:
//   DrawingFile f;
//   if (f.Open(DrawingFilePath(), "r+b", &QxRecordBuffers.header) != DrawingFile::kOk) ...;
//   f.Read(QxSection::kEnt, i, &QxRecordBuffers.entity);   // ENT record i (0-based)
//   f.Write(QxSection::kEnt, i, &QxRecordBuffers.entity);  // rewrite it in place
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/fs/fs.h"
#include "store/drawing_file.h"

// The sections in file order.
enum class QxSection : int { kStr, kLay, kLin, kBro, kBda, kEnt, kDim };
inline constexpr int kSectionCount = 7;

// Record size of a section (1 for STR, whose records are bytes).
size_t SectionRecordSize(QxSection section);
// The section's short name as messages give it ("STR", "LAY", ...).
const char* SectionName(QxSection section);

// Where each section lies in one file.
struct SectionExtent {
  int64_t offset = 0;   // 0 when absent
  int64_t records = 0;  // records (bytes for STR) the section holds
};
struct SectionMap {
  SectionExtent at[kSectionCount];
  const SectionExtent& operator[](QxSection s) const { return at[static_cast<int>(s)]; }
};

// What is wrong with a damaged file: a short English description and the file offset
// (or header field offset) where it was found.
struct DrawingFileFault {
  std::string what;
  int64_t offset = 0;
};

// Maps the sections of a file of `file_size` bytes from its header, in whatever order they
// lie. False with `fault` when a count is negative, a present section starts inside the
// header or before the end of the section before it in the file, or ends beyond the file.
// STR, BDA and DIM end where the next present section of the file, or the file, ends; BDA
// and DIM must hold whole records.
bool MapSections(const QxDrawingHeader& header, int64_t file_size, SectionMap* map,
                 DrawingFileFault* fault);

// The path of "$QX_DAT$.QOV" (or, by name, its thumbnail copy) in the drawing folder (the
// program folder, or the user's own folder of a run without installation), or in the run
// folder of a run that works apart (core/folders.h).
std::string DrawingFilePath(const char* name = kDrawingFileName);

// Reads of a file opened read-only go through pages of the file kept in memory: page p
// (kReadPageBytes at offset p x kReadPageBytes) in slot p modulo kReadPageSlots. Records
// and texts read near one another, in any order (a block record for every reference, the
// texts of the pool one after the other), then cost no system call.
inline constexpr size_t kReadPageBytes = 8192;
inline constexpr size_t kReadPageSlots = 16;

class DrawingFile {
 public:
  enum Result { kOk = 0, kCannotOpen = -1, kDamaged = -2 };

  // Opens `path` ("rb" or "r+b"), reads the header into `header` and maps the sections.
  // kCannotOpen (errno set) or kDamaged (fault() tells why; `header` then holds the bytes
  // read, or is unchanged after a short header).
  Result Open(std::string_view path, const char* mode, QxDrawingHeader* header);

  // Record `index` (0-based) of a section, read or written whole. -1 when the index lies
  // outside the section or the transfer failed.
  int Read(QxSection section, int64_t index, void* record);
  int Write(QxSection section, int64_t index, const void* record);
  // Records [first, first + count) of a section, read or written in one transfer (one seek
  // for the lot). -1 when any of them lies outside the section or the transfer failed.
  int ReadRecords(QxSection section, int64_t first, int64_t count, void* records);
  int WriteRecords(QxSection section, int64_t first, int64_t count, const void* records);
  // Rewrites the header at offset 0.
  int WriteHeader(const QxDrawingHeader& header);
  // The `len` bytes at `text_offset` of the string pool; -1 when they lie outside it.
  int ReadText(int64_t text_offset, int64_t len, std::string* text);
  // File offset of record `index` of a section, or -1 when it lies outside the section.
  int64_t RecordOffset(QxSection section, int64_t index) const;
  // File offset of records [first, first + count) of a section, or -1 when any of them lies
  // outside the section (count 0 included).
  int64_t RecordRangeOffset(QxSection section, int64_t first, int64_t count) const;

  int64_t records(QxSection section) const { return map_[section].records; }
  const SectionMap& map() const { return map_; }
  int64_t size() const { return size_; }
  const DrawingFileFault& fault() const { return fault_; }
  FILE* get() const { return file_.get(); }
  // Flushes and closes; -1 when a write did not reach the file.
  int Close() { return file_.Close(); }

 private:
  struct ReadPage {
    int64_t index = -1;  // page number, -1 for none
    size_t size = 0;     // bytes the file gave (fewer than a page at its end)
  };
  // The `n` bytes at file offset `at`; -1 when they cannot all be read.
  int ReadAt(int64_t at, size_t n, void* out);
  // The bytes of page `index` of a read-only file (`size` of them), read when the page is
  // not kept; null when it cannot be read.
  const char* Page(int64_t index, size_t* size);

  plat::fs::File file_;
  SectionMap map_;
  int64_t size_ = 0;
  DrawingFileFault fault_;
  bool read_only_ = false;
  std::unique_ptr<char[]> pages_;  // kReadPageSlots pages, made at the first read
  ReadPage page_[kReadPageSlots];
};

// Shows the error for a central file that could not be opened ("%s をオープンできない(tag)")
// or that is damaged, naming the fault.
void ReportDrawingFileOpenError(const char* path, const char* tag, const DrawingFile& file,
                                DrawingFile::Result result);
