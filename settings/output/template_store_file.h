// Record access to the template store QovWD.QOV for the store's own functions. A store is
// used only when it has exactly its 305 records; reads and writes move whole records at
// their fixed offsets and report whether they succeeded.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/fs/fs.h"

namespace template_store_file {

// The store's CP932 path in the work folder.
std::string StorePath();

enum class StoreStatus {
  kOk,
  kMissing,     // no file of that name
  kUnreadable,  // the file exists but cannot be opened in the asked mode
  kWrongSize,   // not 546,560 bytes: damaged, never read or written
};

// Opens the store ("rb" or "r+b") and checks its size. On anything but kOk the File is
// empty; `size` (optional) receives the size found for kWrongSize.
StoreStatus OpenStore(const char* mode, plat::fs::File* file, long long* size = nullptr);

// Whole records by their number 0-304, and the 76 header bytes; false on a bad number or a
// short read or write.
bool ReadRecord(FILE* f, int index, void* record);
bool WriteRecord(FILE* f, int index, const void* record);
bool ReadBytes(FILE* f, long offset, void* data, size_t size);
bool WriteBytes(FILE* f, long offset, const void* data, size_t size);

// Closes a store that was written; reports "%s に書き込めない(tag)" and returns -1 when the
// data did not reach the file.
int CloseWrittenStore(plat::fs::File* file, const char* tag);
// Reports a failed write of the store ("%s に書き込めない(tag)").
void ReportWriteFailure(const char* tag);

}  // namespace template_store_file
