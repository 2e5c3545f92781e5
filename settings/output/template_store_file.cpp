/*
 * Opens the store only at its exact size and moves bytes at checked offsets, so no write can
 * lengthen the file. OpenStore supplies the stream; the record functions turn an index into an
 * offset and go through ReadBytes or WriteBytes, which seek first and so work in any order.
 * CloseWrittenStore ends a run of writes, because buffered bytes can still fail at the close.
 */
#include "settings/output/template_store_file.h"

#include <sys/types.h>

#include "core/folders.h"
#include "core/messages.h"
#include "settings/output/template_store.h"

namespace template_store_file {

std::string StorePath() {
  char path[kMaxPath];
  WorkFolderPath(path, kTemplateStoreName);
  return path;
}

StoreStatus OpenStore(const char* mode, plat::fs::File* file, long long* size) {
  std::string path = StorePath();
  *file = plat::fs::File::Open(path, mode);
  if (!*file) return plat::fs::Exists(path) ? StoreStatus::kUnreadable : StoreStatus::kMissing;
  FILE* f = file->get();
  // Stays -1 when the seek fails, so such a stream is refused as kWrongSize with size -1.
  off_t end = -1;
  if (fseeko(f, 0, SEEK_END) == 0) end = ftello(f);
  if (end != static_cast<off_t>(kTemplateStoreSize)) {
    if (size) *size = static_cast<long long>(end);
    *file = plat::fs::File();
    return StoreStatus::kWrongSize;
  }
  return StoreStatus::kOk;
}

bool ReadBytes(FILE* f, long offset, void* data, size_t size) {
  // The end may equal the store size: record 304 starts at 544,768 and its 1,792 bytes end at
  // exactly 546,560.
  if (offset < 0 || static_cast<size_t>(offset) + size > kTemplateStoreSize) return false;
  return std::fseek(f, offset, SEEK_SET) == 0 && std::fread(data, 1, size, f) == size;
}

bool WriteBytes(FILE* f, long offset, const void* data, size_t size) {
  if (offset < 0 || static_cast<size_t>(offset) + size > kTemplateStoreSize) return false;
  // Counted before the attempt, so a failed write counts too, but a refused range does not.
  ++QxTemplateStore.StoreWrites;
  // The seek also separates a write from an earlier read on the same stream.
  return std::fseek(f, offset, SEEK_SET) == 0 && std::fwrite(data, 1, size, f) == size;
}

bool ReadRecord(FILE* f, int index, void* record) {
  if (index < 0 || index >= kTemplateStoreRecords) return false;
  return ReadBytes(f, static_cast<long>(index) * kDxfTemplateRecordSize, record,
                   kDxfTemplateRecordSize);
}

bool WriteRecord(FILE* f, int index, const void* record) {
  if (index < 0 || index >= kTemplateStoreRecords) return false;
  return WriteBytes(f, static_cast<long>(index) * kDxfTemplateRecordSize, record,
                    kDxfTemplateRecordSize);
}

void ReportWriteFailure(const char* tag) {
  ShowErrorBox("%s に書き込めない(%s)", StorePath().c_str(), tag);
}

int CloseWrittenStore(plat::fs::File* file, const char* tag) {
  if (file->Close() == 0) return 0;
  ReportWriteFailure(tag);
  return -1;
}

}  // namespace template_store_file
