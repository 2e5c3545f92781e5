#include "dxf/reader_records.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "core/prefault.h"
#include "dxf/reader_state.h"
#include "store/record_buffers.h"
#include "store/record_numbers.h"
#include "store/section_files.h"

namespace {

// Positions a stream at a byte offset unless it stands there already.
bool SeekTo(FILE* file, int64_t offset) {
  return ftello(file) == offset || fseeko(file, offset, SEEK_SET) == 0;
}

// Block records read before a write to the block file may no longer be what it holds.
void NoteSectionWrite(QxSection section) {
  if (section == QxSection::kBro) ++QxDxfReader.block_records_generation;
}

// The entity buffer as it goes to the file: a record with a number that is no number or
// far out becomes a dropped record (the places of the records stay), and is counted.
const QxEntityRecord& Checked(QxEntityRecord* copy) {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  const bool usable = EntityNumbersUsable(e);
  if (usable || e.type == kEntDropped) return e;
  ++QxDxfReader.unusable_numbers;
  *copy = e;
  copy->type = kEntDropped;
  return *copy;
}

}  // namespace

void UseStreamBuffer(FILE* file, std::unique_ptr<char[]>* buffer, size_t size) {
  if (file == nullptr) return;
  if (!*buffer) *buffer = MakePrefaultedBuffer(size);
  setvbuf(file, buffer->get(), _IOFBF, size);
}

void RememberSectionWriteFailure(QxSection section) {
  DxfReaderState& s = QxDxfReader;
  if (s.write_failed) return;
  s.write_failed_errno = errno;
  s.write_failed = 1;
  s.write_failed_path = SectionFilePath(section);
}

bool AppendSectionRecord(FILE* file, QxSection section, const void* record, size_t size) {
  NoteSectionWrite(section);
  // The reader's section streams are its own (their writer threads take whole buffers from
  // them, never the stream): no lock for each of a million records.
  if (file == nullptr || fwrite_unlocked(record, size, 1, file) != 1) {
    RememberSectionWriteFailure(section);
    return false;
  }
  return true;
}

bool ReadSectionRecord(FILE* file, int64_t index, void* record, size_t size) {
  return file != nullptr && SeekTo(file, index * static_cast<int64_t>(size)) &&
         fread(record, size, 1, file) == 1;
}

bool WriteSectionRecord(FILE* file, QxSection section, int64_t index, const void* record,
                        size_t size) {
  // A write after a read needs a positioning call in between, even to the same place.
  // The flush lets a read follow directly.
  NoteSectionWrite(section);
  if (file == nullptr || fseeko(file, index * static_cast<int64_t>(size), SEEK_SET) != 0 ||
      fwrite(record, size, 1, file) != 1 || fflush(file) != 0) {
    RememberSectionWriteFailure(section);
    return false;
  }
  return true;
}

void EndSectionAccess(FILE* file) {
  if (file != nullptr) fseeko(file, 0, SEEK_END);
}

namespace {

bool WritingBlocks() {
  const DxfReaderState& s = QxDxfReader;
  return s.entity_out != nullptr && s.entity_out == s.bda_file.get();
}

}  // namespace

int32_t CurrentEntityRecords() {
  return WritingBlocks() ? QxDxfReader.bda_records : QxDxfReader.ent_records;
}

namespace {

// A block member keeps BYBLOCK (0), and BYLAYER (256) when it lies on layer 0, for the
// insert to give it its colour; the readers had filled in the colour of the member's layer,
// and such members came out in colour 7 in every output.
void KeepBlockColourCodes() {
  QxEntityRecord& e = QxRecordBuffers.entity;
  const int32_t code = QxDxfReader.entity_colour_code;
  if (code == 0) {
    e.colour = 0;
  } else if ((code == kColourNotGiven || code == 256) &&
             std::strcmp(QxRecordBuffers.layer.name, "0") == 0) {
    e.colour = 256;
  }
}

}  // namespace

void RewriteEntityBuffer(int32_t index) {
  FILE* f = QxDxfReader.entity_out;
  QxEntityRecord copy;
  WriteSectionRecord(f, WritingBlocks() ? QxSection::kBda : QxSection::kEnt, index,
                     &Checked(&copy), kEntityRecordSize);
  EndSectionAccess(f);
}

void AppendEntityBuffer() {
  DxfReaderState& s = QxDxfReader;
  const bool blocks = WritingBlocks();
  const QxSection section = blocks ? QxSection::kBda : QxSection::kEnt;
  if (blocks && s.in_blocks != 0) KeepBlockColourCodes();
  QxEntityRecord copy;
  if (!AppendSectionRecord(s.entity_out, section, &Checked(&copy), kEntityRecordSize)) {
    return;
  }
  if (blocks) {
    ++s.bda_records;
  } else {
    ++s.ent_records;
  }
}
