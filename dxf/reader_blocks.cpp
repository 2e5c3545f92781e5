#include "dxf/reader_blocks.h"

#include <cstring>
#include <string>

#include "dxf/block_names.h"
#include "dxf/reader_entities.h"
#include "dxf/reader_entities_common.h"
#include "dxf/reader_names.h"
#include "dxf/reader_records.h"
#include "dxf/reader_tables.h"
#include "dxf/reader_tokenizer.h"
#include "store/section_files.h"

namespace {

QxDrawingHeader& H() {
  return QxRecordBuffers.header;
}

// Point blocks: names beginning "DOT", or "DOT" from the second character (_DOT), or
// "_ORIGIN" in any case.
bool IsPointBlockName(const char* name) {
  if (std::strncmp(name, "DOT", 3) == 0) return true;
  if (name[0] != '\0' && std::strncmp(name + 1, "DOT", 3) == 0) return true;
  return EqualsNoCase(name, "_ORIGIN");
}

bool IsPassedInPointBlock(const char* entity) {
  for (const char* n : {"CIRCLE", "ARC", "POINT", "LWPOLYLINE", "SPLINE", "POLYLINE"}) {
    if (std::strcmp(entity, n) == 0) return true;
  }
  return false;
}

// Runs the reader of a block content entity (count or write) and gives its record count;
// -1 for an entity that gives no record (its pairs are passed over by the walk).
int ReadContentEntity(bool write, const char* name) {
  const int w = write ? 1 : 0;
  // Multi-record readers run in both passes.
  if (std::strcmp(name, "MTEXT") == 0) return ReadMText(w);
  if (std::strcmp(name, "LEADER") == 0) return ReadLeader(w);
  if (std::strcmp(name, "LWPOLYLINE") == 0) return ReadLwPolyline(w);
  if (std::strcmp(name, "SPLINE") == 0) return ReadSpline(w);
  if (std::strcmp(name, "POLYLINE") == 0) return ReadPolyline(w);
  if (std::strcmp(name, "INSERT") == 0) return ReadInsert(w);
  // ATTRIB and TEXT: one record, or one per cell of the array insert before them.
  if (std::strcmp(name, "ATTRIB") == 0 || std::strcmp(name, "TEXT") == 0) {
    if (write) return ReadTextEntity();
    return std::strcmp(name, "ATTRIB") == 0 ? QxDxfReader.insert_array.copies() : 1;
  }
  // Single-record entities: counted by the pre-scan, read by the content pass.
  struct Single {
    const char* name;
    void (*read)();
  };
  static constexpr Single kSingles[] = {
      {"LINE", ReadLine},     {"XLINE", ReadXLine},     {"CIRCLE", ReadCircleArc},
      {"ARC", ReadCircleArc}, {"ELLIPSE", ReadEllipse}, {"POINT", ReadPoint},
      {"TRACE", ReadSolid},   {"SOLID", ReadSolid},     {"DIMENSION", ReadDimension},
  };
  for (const Single& s : kSingles) {
    if (std::strcmp(name, s.name) != 0) continue;
    if (write) s.read();
    return 1;
  }
  return -1;
}

// One walk over the BLOCKS section: the pre-scan (write false) or the content pass.
class BlocksWalk {
 public:
  explicit BlocksWalk(bool write) : write_(write) {}

  void Run() {
    DxfReaderState& s = QxDxfReader;
    StartBlock();
    while (NextDxfLine()) {
      if (s.at_code) continue;
      if (s.group_code == 0) {
        // An array insert's cells are over once something else than its ATTRIBs follows.
        if (s.insert_array.copies() != 1 && !DxfValueIs("ATTRIB")) s.insert_array = {};
        // A section without ENDSEC ends with the file.
        if (DxfValueIs("ENDSEC") || DxfValueIs("EOF")) break;
        if (DxfValueIs("ENDBLK")) {
          EndBlock();
          StartBlock();
          continue;
        }
        if (in_header_ && ++header_group0_ < 2) {
          open_ = true;  // BLOCK itself
          continue;
        }
        in_header_ = false;
        open_ = true;
        ContentEntity();
      } else if (in_header_) {
        HeaderValue();
      }
    }
    // A block without ENDBLK still owns what was read of it.
    if (open_) EndBlock();
  }

 private:
  void StartBlock() {
    in_header_ = true;
    header_group0_ = 0;
    open_ = false;
    name_set_ = false;
    point_block_ = false;
    first_content_ = true;
    name_[0] = '\0';
    count_ = 0;
    first_ = write_ ? QxDxfReader.bda_records : total_;
    if (!write_) QxRecordBuffers.block = QxBlockRecord{};
  }

  void HeaderValue() {
    DxfReaderState& s = QxDxfReader;
    QxBlockRecord& b = QxRecordBuffers.block;
    switch (s.group_code) {
      case 8:
        if (!write_) {
          ConvertDxfText(QxTextLines.TextLineBuffer, kTextLineSize);
          CopyNameCut(b.layer_name, kMaxDxfBlockLayerName + 1, DxfValue());
        }
        break;
      case 2:
      case 3:
        if (!name_set_) {
          ConvertDxfText(QxTextLines.TextLineBuffer, kTextLineSize);
          CopyNameCut(name_, sizeof name_, DxfValue());
          name_set_ = true;
          // This system's own DXF writer marks its drawings with this block.
          if (EqualsNoCase(name_, "_Ordavin_")) H().dxf_origin = 2;
        }
        if (IsPointBlockName(name_)) PointRecord();
        break;
      case 10:
        if (write_) {
          s.block_base_x = DxfReal();
          if (point_block_) s.point_block_base_x = s.block_base_x;
        }
        break;
      case 20:
        if (write_) {
          s.block_base_y = DxfReal();
          if (point_block_) s.point_block_base_y = s.block_base_y;
        }
        break;
      default:
        break;
    }
  }

  // A point block gets one point record for each group 2 and 3 of its BLOCK entity.
  void PointRecord() {
    DxfReaderState& s = QxDxfReader;
    point_block_ = true;
    ++count_;
    ++total_;
    if (!write_) return;
    s.point_block_active = 1;
    QxEntityRecord& e = Ent();
    e = QxEntityRecord{};
    e.type = kEntPoint;
    s.entity_colour_code = kColourNotGiven;
    e.x1 = s.block_base_x;
    e.y1 = s.block_base_y;
    e.colour = 256;
    WriteEntityRecord();
  }

  void ContentEntity() {
    DxfReaderState& s = QxDxfReader;
    if (s.leader_text_countdown > 0) --s.leader_text_countdown;
    const bool first = first_content_;
    first_content_ = false;
    // A copy: the readers overwrite the line buffer.
    char name[16];
    CopyNameCut(name, sizeof name, DxfValue());
    if (point_block_ && first && IsPassedInPointBlock(name)) return;
    const int records = ReadContentEntity(write_, name);
    if (records > 0) {
      count_ += records;
      total_ += records;
    }
  }

  void EndBlock() {
    DxfReaderState& s = QxDxfReader;
    if (write_) {
      s.point_block_active = 0;
      s.point_block_base_x = s.point_block_base_y = 0;
      FixOwnership();
      ++block_index_;
    } else {
      QxBlockRecord& b = QxRecordBuffers.block;
      CopyNameCut(b.name, sizeof b.name, name_);
      b.point_block = point_block_ ? 1 : 0;
      b.first = first_;
      b.count = count_;
      b.last = count_ != 0 ? total_ - 1 : total_;
      ++H().block_count;
      AppendSectionRecord(s.bro_file.get(), QxSection::kBro, &b, kBlockRecordSize);
      // The first of equal names is the one references find.
      s.block_numbers.emplace(b.name, H().block_count);
    }
    open_ = false;
  }

  // The content pass makes sure each block record names the contents actually written,
  // whatever the pre-scan counted (the two agree unless a reader's count mode is wrong).
  void FixOwnership() {
    DxfReaderState& s = QxDxfReader;
    const int64_t index = first_block_ + block_index_;
    if (index >= H().block_count) return;
    const int32_t count = s.bda_records - first_;
    QxBlockRecord b;
    FILE* f = s.bro_file.get();
    if (ReadSectionRecord(f, index, &b, kBlockRecordSize) &&
        (b.first != first_ || b.count != count)) {
      ++s.block_count_mismatches;
      b.first = first_;
      b.count = count;
      b.last = count != 0 ? first_ + count - 1 : first_;
      WriteSectionRecord(f, QxSection::kBro, index, &b, kBlockRecordSize);
    }
    EndSectionAccess(f);
  }

 public:
  // Where this section's blocks and contents start (blocks of an earlier BLOCKS section
  // come first).
  int32_t total_ = 0;
  int32_t first_block_ = 0;

 private:
  bool write_;
  bool in_header_ = true;
  int header_group0_ = 0;
  bool open_ = false;
  bool name_set_ = false;
  bool point_block_ = false;
  bool first_content_ = true;
  char name_[kMaxDxfBlockName + 1] = {};
  int32_t count_ = 0;
  int32_t first_ = 0;
  int32_t block_index_ = 0;
};

}  // namespace

void PrescanBlocks() {
  DxfReaderState& s = QxDxfReader;
  const DxfInputMark mark = MarkDxfInput();
  const int16_t origin = H().dxf_origin;
  QxRecordBuffers.block = QxBlockRecord{};
  BlocksWalk walk(false);
  walk.total_ = s.bda_records;
  walk.Run();
  // The content pass meets the marker block at the same place again.
  H().dxf_origin = origin;
  RewindDxfInput(mark);
}

void ReadBlocksSection() {
  DxfReaderState& s = QxDxfReader;
  s.point_block_active = 0;
  s.point_block_base_x = s.point_block_base_y = 0;
  s.in_blocks = 1;
  const int32_t first_block = H().block_count;
  PrescanBlocks();
  if (!s.bda_file) {
    s.bda_file = OpenSectionFile(QxSection::kBda, "w+b");
    UseStreamBuffer(s.bda_file.get(), &s.bda_buffer, kBulkSectionBuffer);
  }
  if (!s.bda_file) RememberSectionWriteFailure(QxSection::kBda);
  s.entity_out = s.bda_file.get();
  BlocksWalk walk(true);
  walk.total_ = s.bda_records;
  walk.first_block_ = first_block;
  walk.Run();
  s.entity_out = s.ent_file.get();
  s.point_block_active = 0;
  s.in_blocks = 0;
}

void NumberOutputBlocksAndLayers() {
  DxfReaderState& s = QxDxfReader;
  QxDrawingHeader& h = H();
  FILE* f = s.bro_file.get();
  QxBlockRecord b;
  for (int32_t i = 0; i < h.block_count; ++i) {
    if (!ReadSectionRecord(f, i, &b, kBlockRecordSize)) break;
    b.out_index = -1;
    if (IsReservedBlockName(b.name) == 0) {
      b.out_index = h.used_block_count;
      b.out_number = h.used_block_count + 1;
      ++h.used_block_count;
    }
    WriteSectionRecord(f, QxSection::kBro, i, &b, kBlockRecordSize);
  }
  EndSectionAccess(f);
  for (QxLayerRecord& l : s.layers) {
    l.out_index = -1;
    l.out_number = 0;
    if (l.use_count != 0) {
      l.out_index = h.used_layer_count;
      l.out_number = h.used_layer_count + 1;
      ++h.used_layer_count;
    }
  }
  WriteLayerFile();
}
