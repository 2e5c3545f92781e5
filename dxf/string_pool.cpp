/*
 * Appends texts to one section file and returns their byte offsets; the file and its running size
 * live in the shared reader state.
 */
#include "dxf/string_pool.h"

#include <cstdint>

#include "dxf/reader_records.h"
#include "dxf/reader_state.h"
#include "store/section_files.h"

int OpenStringPool() {
  DxfReaderState& s = QxDxfReader;
  s.str_file = OpenSectionFile(QxSection::kStr, "w+b");
  UseStreamBuffer(s.str_file.get(), &s.str_buffer, kBulkSectionBuffer);
  s.string_pool_size = 0;
  return s.str_file ? 0 : -1;
}

int32_t AppendToStringPool(std::string_view text) {
  DxfReaderState& s = QxDxfReader;
  const int32_t offset = s.string_pool_size;
  // Summed in 64 bits so it cannot wrap: at offset 2147483640 a 7-byte text still fits, an 8-byte
  // one is refused.
  if (static_cast<int64_t>(offset) + static_cast<int64_t>(text.size()) > INT32_MAX) {
    // Offsets are int32 in the records: remembered as a failed write.
    RememberSectionWriteFailure(QxSection::kStr);
    return -1;
  }
  // An empty text writes nothing and gets the current size as its offset.
  if (!text.empty() &&
      !AppendSectionRecord(s.str_file.get(), QxSection::kStr, text.data(), text.size())) {
    return -1;
  }
  s.string_pool_size = offset + static_cast<int32_t>(text.size());
  return offset;
}

int CloseStringPool() {
  return QxDxfReader.str_file.Close();
}
