// INSERT and DIMENSION: block references (types 6 and 7).
#include <cmath>
#include <cstring>

#include "core/geometry.h"
#include "dxf/reader_entities.h"
#include "dxf/reader_entities_common.h"
#include "dxf/reader_names.h"
#include "dxf/reader_records.h"
#include "store/section_files.h"

namespace {

// Dimension text mode of a DIMENSION's group 70: 2 for the kinds 2 to 6 (angular,
// diameter, radius, three-point angular, ordinate), 1 for a text at a user position.
int32_t DimensionTextMode(int32_t flags) {
  if (flags % 32 > 1) return 2;
  if (flags >= 128) return 1;
  return 0;
}

bool IsDimensionBlockName(const char* name) {
  return name[0] == '*' && (name[1] == 'D' || name[1] == 'd');
}

// Reads block record `number` into the block buffer; a record read before is taken again
// while the block file has not been written since.
void LoadBlockRecord(int32_t number) {
  DxfReaderState& s = QxDxfReader;
  if (s.block_records.empty()) s.block_records.resize(kBlockRecordCacheSlots);
  DxfBlockRecordSlot& slot = s.block_records[static_cast<size_t>(number) % kBlockRecordCacheSlots];
  if (slot.number == number && slot.generation == s.block_records_generation) {
    QxRecordBuffers.block = slot.record;
    return;
  }
  FILE* f = s.bro_file.get();
  const bool read = ReadSectionRecord(f, number - 1, &QxRecordBuffers.block, kBlockRecordSize);
  EndSectionAccess(f);
  if (!read) return;
  slot.number = number;
  slot.generation = s.block_records_generation;
  slot.record = QxRecordBuffers.block;
}

}  // namespace

int32_t ResolveBlockNumber(const char* name) {
  DxfReaderState& s = QxDxfReader;
  if (name[0] == '\0') return 0;
  if (s.block_cache == name) return s.block_cache_number;
  s.block_cache = name;
  const auto found = s.block_numbers.find(s.block_cache);
  s.block_cache_number = found == s.block_numbers.end() ? 0 : found->second;
  if (s.block_cache_number > 0) LoadBlockRecord(s.block_cache_number);
  return s.block_cache_number;
}

int ReadInsert(int write) {
  EntityFrame f = BeginEntity(kEntBlock);
  QxEntityRecord& e = Ent();
  e.x2 = e.y2 = 1.0;
  // An array insert (MINSERT): columns (70) and rows (71), their spacings (44, 45).
  int32_t columns = 1, rows = 1;
  double column_spacing = 0, row_spacing = 0;
  ForEachEntityValue([&](int32_t code) {
    switch (code) {
      case 70:
        columns = DxfInt();
        return;
      case 71:
        rows = DxfInt();
        return;
      case 44:
        column_spacing = DxfReal();
        return;
      case 45:
        row_spacing = DxfReal();
        return;
      case 50:
        e.angle = DxfReal();
        return;
      case 210:
      case 220:
      case 230:
        TakeExtrusion(&f);
        return;
      default:
        break;
    }
    // Counting needs the array alone; the block names are not all known yet.
    if (write != 1) return;
    if (TakePoint(f, 10, &e.x1, &e.y1)) return;
    switch (code) {
      case 2:
        ConvertDxfText(QxTextLines.TextLineBuffer, kTextLineSize);
        e.block = static_cast<int16_t>(ResolveBlockNumber(DxfValue()));
        break;
      case 41:
        e.x2 = DxfReal();
        break;
      case 42:
        e.y2 = DxfReal();
        break;
      default:
        TakeCommonGroup(&f, kGroup6 | kGroup8 | kGroup62);
        break;
    }
  });

  // The array's steps turn with the insert and are not scaled; seen from below they are
  // mirrored with it. Spacings of 0 put the copies of a row or column on one another:
  // those are one copy.
  DxfInsertArray& a = QxDxfReader.insert_array;
  a = DxfInsertArray{};
  if (columns > 1 && column_spacing != 0) a.columns = columns;
  if (rows > 1 && row_spacing != 0) a.rows = rows;
  const double c = std::cos(e.angle * kDegreesToRadians);
  const double s = std::sin(e.angle * kDegreesToRadians);
  const double mirror = f.z < 0 ? -1 : 1;
  a.column_dx = mirror * column_spacing * c;
  a.column_dy = column_spacing * s;
  a.row_dx = -mirror * row_spacing * s;
  a.row_dy = row_spacing * c;
  if (write != 1) return a.copies();

  if (f.z < 0) {
    // Seen from below: the reference is mirrored.
    e.x1 = -(e.x1 + f.off_x) - f.off_x;
    e.x2 = -e.x2;
    e.angle = -e.angle;
  }
  ProjectTiltedEntity(f);
  WriteEntityRecord();
  WriteArrayCopies();
  return a.copies();
}

void WriteArrayCopies() {
  const DxfInsertArray& a = QxDxfReader.insert_array;
  QxEntityRecord& e = Ent();
  const double x = e.x1, y = e.y1;
  for (int32_t k = 1; k < a.copies(); ++k) {
    double dx = 0, dy = 0;
    a.Offset(k, &dx, &dy);
    e.x1 = x + dx;
    e.y1 = y + dy;
    AppendEntityBuffer();
  }
  e.x1 = x;
  e.y1 = y;
}

void ReadDimension() {
  const DxfReaderState& s = QxDxfReader;
  EntityFrame f = BeginEntity(kEntDimBlock);
  QxEntityRecord& e = Ent();
  e.x1 = -s.model_offset_x;
  e.y1 = -s.model_offset_y;
  e.x2 = e.y2 = 1.0;
  ForEachEntityValue([&](int32_t code) {
    switch (code) {
      case 2:
        ConvertDxfText(QxTextLines.TextLineBuffer, kTextLineSize);
        e.block = static_cast<int16_t>(ResolveBlockNumber(DxfValue()));
        if (!IsDimensionBlockName(DxfValue())) e.type = kEntBlock;
        break;
      case 12:
        e.x1 = DxfReal() - s.model_offset_x - s.block_base_x;
        break;
      case 22:
        e.y1 = DxfReal() - s.model_offset_y - s.block_base_y;
        break;
      case 70:
        e.align_h = DimensionTextMode(DxfInt());
        break;
      case 71:
        DxfInt();  // read, not used
        break;
      default:
        TakeCommonGroup(&f, kGroup6 | kGroup8 | kGroup62 | kGroup370);
        break;
    }
  });
  WriteEntityRecord();
}
