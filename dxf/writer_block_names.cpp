/*
 * Turns the block and dimension records of the central file into the names the DXF uses, and drops
 * the blocks that must not appear. Both walks read a record into its shared buffer, build the name
 * in a local array, let MapBlockNameForDxf edit and classify it, and then call back. The callback
 * finds the record in that buffer and must copy what it needs before another read replaces it. The
 * streams must be open and the central header loaded first, and the template and settings must
 * stay unchanged between walks, or the names would differ.
 */
#include "dxf/writer_block_names.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/settings.h"
#include "dxf/name_conversion.h"
#include "dxf/writer_output.h"
#include "dxf/writer_state.h"
#include "platform/text/cp932.h"
#include "settings/output/template_store.h"
#include "store/record_buffers.h"

namespace {

// The three parts add up to the limit: 27 + 1 for "_" + 3 = 31.
constexpr size_t kMaxBlockNameBytes = 31;
constexpr size_t kShortenedStart = 27;
constexpr size_t kShortenedTail = 3;

bool StartsWithNoCase(const char* name, const char* prefix) {
  return strncasecmp(name, prefix, std::strlen(prefix)) == 0;
}

bool EqualsNoCase(const char* name, const char* other) {
  return strcasecmp(name, other) == 0;
}

}  // namespace

void ShortenBlockName(char* name) {
  const std::string s(name);
  if (s.size() <= kMaxBlockNameBytes) return;
  // The tail must not begin with the second byte of a double-byte character.
  size_t tail = s.size() - kShortenedTail;
  // Moving on one byte drops the split character, leaving a tail of two bytes and a name of 30 at
  // most.
  if (plat::text::IsLeadByteAt(s, tail - 1)) ++tail;
  const size_t head = plat::text::SafeCutLength(s, kShortenedStart);
  const std::string shortened = s.substr(0, head) + "_" + s.substr(tail);
  // The result is shorter than the name it replaces, so it fits in place; the + 1 copies the
  // terminator.
  std::memcpy(name, shortened.c_str(), shortened.size() + 1);
}

int MapBlockNameForDxf(char* name) {
  int result = kBlockOrdinary;
  bool matched = false;
  if (StartsWithNoCase(name, "MODEL_SPACE") || StartsWithNoCase(name, "PAPER_SPACE")) {
    result = kBlockNotWritten;
    matched = true;
  }
  if (EqualsNoCase(name, "*MODEL_SPACE") || EqualsNoCase(name, "*PAPER_SPACE") ||
      EqualsNoCase(name, "REVDATE")) {
    result = kBlockNotWritten;
    matched = true;
  }
  if (EqualsNoCase(name, "_ORDAVIN_") || EqualsNoCase(name, "DOT") ||
      EqualsNoCase(name, "_ORIGIN")) {
    result = kBlockAuxiliary;
    matched = true;
  }
  // The test for an empty name keeps name + 1 inside the string. "_DOT" and "_DOTTED" match,
  // "DOTTED" does not.
  if (name[0] != '\0' && StartsWithNoCase(name + 1, "DOT")) {
    result = kBlockAuxiliary;
    matched = true;
  }
  if (!matched && QxTemplateStore.CurrentDxfTemplate.block_names_max31 != 0 &&
      QxRecordBuffers.header.source_kind == kSourceJww && ProgramSettings.sNRNB == 0) {
    ShortenBlockName(name);
  }
  return result;
}

void ForEachWrittenBlock(const std::function<void(int64_t index, const char* name)>& written) {
  DrawingFile& file = QxDxfWriter.BlockFile;
  // The smaller count wins, so a header that claims too many blocks causes no read past the
  // section.
  const int64_t count =
      std::min<int64_t>(QxRecordBuffers.header.block_count, file.records(QxSection::kBro));
  for (int64_t i = 0; i < count; ++i) {
    QxBlockRecord& b = QxRecordBuffers.block;
    if (file.Read(QxSection::kBro, i, &b) != 0) return;
    char name[kDxfNameSize] = {};
    std::memcpy(name, b.name, strnlen(b.name, sizeof b.name - 1));
    NormalizeNameForDxf13(name);
    // The index counts skipped blocks too, so a nameless block gets the same name in every walk.
    if (name[0] == '\0') std::strcpy(name, FormatDxf("QxBlo_%d", static_cast<int>(i)).c_str());
    if (MapBlockNameForDxf(name) >= kBlockOrdinary) written(i, name);
  }
}

void ForEachDimensionGroup(const std::function<void(int64_t index, const char* name)>& written) {
  DrawingFile& file = QxDxfWriter.EntityFile;
  const int64_t records = file.records(QxSection::kDim);
  // Kept across the groups: the search for the next head resumes behind the last one and steps
  // over its part records.
  int64_t next = 0;
  for (int32_t g = 0; g < QxRecordBuffers.header.dim_count; ++g) {
    QxDimRecord& d = QxRecordBuffers.dim;
    bool found = false;
    while (next < records && !found) {
      if (file.Read(QxSection::kDim, next, &d) != 0) return;
      PlaceDimRecord(QxDxfWriter.Placement, next++, d);
      found = IsDimensionType(d.type);
    }
    if (!found) return;
    char name[kDxfNameSize] = {};
    std::strcpy(name, FormatDxf("*%s%d", "D", static_cast<int>(d.dim_number)).c_str());
    if (MapBlockNameForDxf(name) >= kBlockOrdinary) written(next - 1, name);
  }
}
