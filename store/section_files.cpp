#include "store/section_files.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <vector>

#include "core/folders.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/text_utils.h"
#include "core/write_failure.h"
#include "platform/text/cp932.h"
#include "store/drawing_extents.h"
#include "store/insert_transform.h"
#include "store/paper.h"
#include "store/record_buffers.h"
#include "store/store_state.h"

namespace {

constexpr const char* kSectionFileNames[kSectionCount] = {
    "$QX_STR$.TMP", "$QX_LAY$.TMP", "$QX_LIN$.TMP", "$QX_BRO$.TMP",
    "$QX_BDA$.TMP", "$QX_ENT$.TMP", "$QX_DIM$.TMP",
};

QxDrawingHeader& H() {
  return QxRecordBuffers.header;
}

// Step 2 of the assembly for DXF sources.
void DecidePaperAndScale() {
  if (ProgramSettings.s6DDD != 0) {
    SetPaperFromSettings();
    return;
  }
  const QxExtents& e = QxReadingExtents.QxHeaderExtentsCopy;
  const double width = e.max_x - e.min_x;
  const double height = e.max_y - e.min_y;
  bool large = QxReadingExtents.QxExtentsVarCount < 0 ||
               (H().scale != 0 && (width / H().scale > 10000 || height / H().scale > 7100));
  if (large) {
    // Header extents that could not be used (writers put values beyond 1e18 for "not
    // computed") leave at most the limits as the window, which need not hold the drawing.
    // The paper is then chosen for the drawn extents, so that the writers' culling, which
    // drops what lies ten papers beyond the paper, never drops the drawing's own entities.
    const QxExtents& d = QxReadingExtents.QxDrawnExtents;
    if (QxReadingExtents.QxExtentsVarCount < 0 && d.max_x >= d.min_x && d.max_y >= d.min_y) {
      H().ext_min_x = d.min_x;
      H().ext_min_y = d.min_y;
      H().ext_max_x = d.max_x;
      H().ext_max_y = d.max_y;
    }
    SetPaperFromExtents();
    if (QxReadingExtents.QxDimScaleGiven == 0 || H().has_paper_space == 1) ApplyReadingPaper();
  } else {
    ApplyReadingPaper();
    SetPaperFromExtents();
  }
}

// The paper decision of a DXF drawing in the central file being built on `fd`. Header
// extents the reader did not take are replaced by the extents of what the walk draws (the
// reader's own covered lines and a few other kinds alone: drawings of circles or texts
// came out blank). False when the file could not be read.
bool DecideDxfPaper(int fd) {
  if (QxReadingExtents.QxExtentsVarCount < 2) {
    SectionMap map;
    DrawingFileFault fault;
    QxExtents drawn;
    const off_t size = lseek(fd, 0, SEEK_END);
    if (size < 0 || !MapSections(H(), size, &map, &fault) ||
        !MeasureDrawnExtents(fd, map, H().block_count, &drawn)) {
      return false;
    }
    QxReadingExtents.QxDrawnExtents = drawn;
  }
  QxReadingExtents.QxHeaderExtentsTaken = QxReadingExtents.QxExtentsVarCount >= 2 ? 1 : 0;
  DecidePaperAndScale();
  return true;
}

// The central file could not be written: told as the failure of the drawing being read.
void ShowCentralWriteFailure(const char* central, int err) {
  ShowWorkFileWriteFailure(H().source_path, central, err, true);
}

struct SectionPlan {
  QxSection section;
  int32_t* offset;
  int32_t count;
  int32_t ceiling;        // most records allowed; 0: none beyond the file size
  const char* what_utf8;  // name in the ceiling message
};

int64_t StreamSize(FILE* f) {
  if (fseeko(f, 0, SEEK_END) != 0) return -1;
  int64_t size = ftello(f);
  if (fseeko(f, 0, SEEK_SET) != 0) return -1;
  return size;
}

// Checks a section file against its count before it is copied: the fixed-record sections
// hold exactly count records, BDA and DIM whole records. Shows the message and returns
// false otherwise.
bool SectionFileFits(QxSection section, int64_t bytes, int32_t count, int32_t ceiling,
                     const char* what_utf8, const char* path) {
  const int64_t record = static_cast<int64_t>(SectionRecordSize(section));
  int64_t records = bytes / record;
  bool fixed =
      section != QxSection::kStr && section != QxSection::kBda && section != QxSection::kDim;
  if (fixed ? bytes != static_cast<int64_t>(count) * record : bytes % record != 0) {
    ShowErrorBox("%s のレコード数が図面ヘッダと合わない", path);
    return false;
  }
  if (ceiling > 0 && records > ceiling) {
    ShowErrorBox("%sが上限の%dを超えています", plat::text::Cp932Literal(what_utf8).c_str(),
                 ceiling);
    return false;
  }
  return true;
}

// After a missing BDA file: the blocks keep their records but own no contents, so that no
// block points into the section that follows.
bool EmptyCopiedBlocks(FILE* out, int64_t bro_offset, int32_t block_count) {
  for (int32_t i = 0; i < block_count; ++i) {
    QxBlockRecord block;
    int64_t at = bro_offset + static_cast<int64_t>(i) * kBlockRecordSize;
    if (fseeko(out, at, SEEK_SET) != 0 || fread(&block, kBlockRecordSize, 1, out) != 1) {
      return false;
    }
    block.first = block.last = block.count = 0;
    if (fseeko(out, at, SEEK_SET) != 0 || fwrite(&block, kBlockRecordSize, 1, out) != 1) {
      return false;
    }
  }
  return fseeko(out, 0, SEEK_END) == 0;
}

// Appends one section file to `out` at its end and records its offset. Returns 0, 1 when
// the file is missing (message shown), -1 on any other failure (message shown).
int AppendSection(FILE* out, const char* central_path, QxSection section, int32_t* offset,
                  int32_t count, int32_t ceiling, const char* what_utf8) {
  std::string path = SectionFilePath(section);
  int64_t position = ftello(out);
  plat::fs::File in = plat::fs::File::Open(path, "rb");
  if (!in) {
    ShowErrorBox("%s が見つからない", path.c_str());
    return 1;
  }
  int64_t bytes = StreamSize(in.get());
  // The entity file keeps the room of the central file's header in front of its records.
  const int64_t skip = section == QxSection::kEnt ? std::min<int64_t>(bytes, kHeaderSize) : 0;
  if (bytes < 0 || fseeko(in.get(), skip, SEEK_SET) != 0) {
    ShowErrorBox("%s が見つからない", path.c_str());
    return -1;
  }
  bytes -= skip;
  if (!SectionFileFits(section, bytes, count, ceiling, what_utf8, path.c_str())) return -1;
  if (position < 0 || position + bytes > kMaxDrawingFileSize) {
    ShowCentralWriteFailure(central_path, EFBIG);  // beyond what the file's offsets reach
    return -1;
  }
  *offset = static_cast<int32_t>(position);
  if (!plat::fs::CopyStreamBytes(in.get(), out, bytes)) {
    ShowCentralWriteFailure(central_path, errno);
    return -1;
  }
  return 0;
}

// Appends the sections of `plan` in its order at the end of `out` (BDA right after BRO),
// each only when its count is not 0. 0, or -1 after its message.
template <size_t N>
int AppendSections(FILE* out, const char* central, const SectionPlan (&plan)[N]) {
  for (const SectionPlan& p : plan) {
    if (p.count < 0) {
      ShowErrorBox("%s のレコード数が図面ヘッダと合わない", SectionFilePath(p.section).c_str());
      return -1;
    }
    if (p.count == 0) continue;
    if (AppendSection(out, central, p.section, p.offset, p.count, p.ceiling, p.what_utf8) != 0) {
      return -1;
    }
    if (p.section != QxSection::kBro) continue;
    int bda = AppendSection(out, central, QxSection::kBda, &H().bda_offset, 0, 0, "");
    if (bda < 0) return -1;
    if (bda == 1) {
      // No block contents: an empty BDA section right after BRO.
      H().bda_offset = static_cast<int32_t>(ftello(out));
      if (!EmptyCopiedBlocks(out, H().bro_offset, H().block_count)) {
        ShowCentralWriteFailure(central, errno);
        return -1;
      }
    }
  }
  return 0;
}

}  // namespace

const char* SectionFileName(QxSection section) {
  return kSectionFileNames[static_cast<int>(section)];
}

std::string SectionFilePath(QxSection section) {
  char path[kMaxPath];
  RunFilePath(path, SectionFileName(section));
  return path;
}

plat::fs::File OpenSectionFile(QxSection section, const char* mode) {
  if (section == QxSection::kEnt) {
    return plat::fs::OpenFromOffset(SectionFilePath(section), mode, kHeaderSize);
  }
  return plat::fs::File::Open(SectionFilePath(section), mode);
}

plat::fs::File OpenEntitySectionBehind() {
  return plat::fs::OpenWriteBehind(SectionFilePath(QxSection::kEnt), kHeaderSize);
}

void ApplyReadingPaper() {
  FitPaperAndScale(0);
  QxReadingExtents.QxExtentsVarCount = 2;
  QxReadingExtents.QxZoomAllRequest = 1;
}

int FinishDxfRead() {
  return 0;
}

void RemoveSectionFiles() {
  for (int i = 0; i < kSectionCount; ++i) {
    plat::fs::Remove(SectionFilePath(static_cast<QxSection>(i)));
  }
}

namespace {

// A reference (insert or dimension block) inside a block's contents: where it lies in BDA
// and the 0-based block it names.
struct BlockReference {
  int64_t record;
  int32_t target;
};

// Leaves out the references that no reader of the output could expand: those that close a
// circle of blocks (a block that inserts itself, or two or more that insert each other)
// and those that would nest blocks deeper than kMaxInsertNesting levels, where the walk
// and the writer stop. Each becomes a dropped record, with a note. The blocks are walked
// depth first in their order; a reference to a block still open on the walk closes a
// circle. Works on the assembled file's BRO and BDA sections; false when they cannot be
// read or written.
bool LeaveOutUnusableBlockReferences(int fd, int64_t bro_offset, int32_t block_count,
                                     int64_t bda_offset, int64_t bda_records) {
  if (block_count <= 0 || bda_records <= 0) return true;
  std::vector<QxBlockRecord> blocks(static_cast<size_t>(block_count));
  const size_t bro_bytes = blocks.size() * kBlockRecordSize;
  if (pread(fd, blocks.data(), bro_bytes, bro_offset) != static_cast<ssize_t>(bro_bytes)) {
    return false;
  }
  auto name = [&](int32_t b) {
    const char* n = blocks[static_cast<size_t>(b)].name;
    return std::string(n, strnlen(n, sizeof blocks[0].name));
  };
  // Blocks of one name (ASCII case ignored) are one block to whoever reads the output by
  // name: the walk takes them as one.
  std::vector<int32_t> node(blocks.size());
  {
    std::map<std::string, int32_t> first_of_name;
    for (int32_t b = 0; b < block_count; ++b) {
      std::string key = name(b);
      for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      node[static_cast<size_t>(b)] = first_of_name.emplace(key, b).first->second;
    }
  }
  std::vector<std::vector<BlockReference>> references(blocks.size());
  // BDA is read a window of records at a time from the first record asked for; blocks
  // follow each other there, so small blocks share a read instead of one read each.
  std::vector<QxEntityRecord> chunk;
  int64_t chunk_start = 0;
  for (size_t b = 0; b < blocks.size(); ++b) {
    const QxBlockRecord& block = blocks[b];
    if (block.count <= 0 || block.first < 0 || int64_t{block.first} + block.count > bda_records) {
      continue;
    }
    for (int64_t at = block.first, end = int64_t{block.first} + block.count; at < end; ++at) {
      if (at < chunk_start || at >= chunk_start + static_cast<int64_t>(chunk.size())) {
        const int64_t n = std::min<int64_t>(bda_records - at, 4096);
        chunk.resize(static_cast<size_t>(n));
        chunk_start = at;
        const size_t bytes = static_cast<size_t>(n) * kEntityRecordSize;
        if (pread(fd, chunk.data(), bytes, bda_offset + at * kEntityRecordSize) !=
            static_cast<ssize_t>(bytes)) {
          return false;
        }
      }
      const QxEntityRecord& e = chunk[static_cast<size_t>(at - chunk_start)];
      if ((e.type == kEntBlock || e.type == kEntDimBlock) && e.block >= 1 &&
          e.block <= block_count) {
        references[static_cast<size_t>(node[b])].push_back(
            {at, node[static_cast<size_t>(e.block - 1)]});
      }
    }
  }
  auto drop = [&](int32_t block, BlockReference* ref) {
    const int32_t dropped = kEntDropped;
    const int64_t at = bda_offset + ref->record * kEntityRecordSize +
                       static_cast<int64_t>(offsetof(QxEntityRecord, type));
    if (pwrite(fd, &dropped, sizeof dropped, at) != sizeof dropped) return false;
    ref->record = -1;
    if (ref->target == block) {
      NoteOnStandardError("ブロック %s はそれ自身を挿入しているため、その参照を省きました",
                          name(block).c_str());
    }
    return true;
  };
  enum : uint8_t { kNotSeen, kOpen, kDone };
  std::vector<uint8_t> state(blocks.size(), kNotSeen);
  std::vector<int32_t> levels(blocks.size(), 1);  // nesting levels a block brings
  std::vector<std::pair<int32_t, size_t>> path;   // block, next reference
  for (int32_t root = 0; root < block_count; ++root) {
    if (state[static_cast<size_t>(root)] != kNotSeen) continue;
    state[static_cast<size_t>(root)] = kOpen;
    path.push_back({root, 0});
    while (!path.empty()) {
      const int32_t block = path.back().first;
      std::vector<BlockReference>& refs = references[static_cast<size_t>(block)];
      if (path.back().second == refs.size()) {
        // Every block it names is done: its depth is known.
        int32_t levels_here = 1;
        for (BlockReference& ref : refs) {
          if (ref.record < 0) continue;
          const int32_t below = levels[static_cast<size_t>(ref.target)];
          if (below >= kMaxInsertNesting) {
            if (!drop(block, &ref)) return false;
            NoteOnStandardError("ブロック %s の中の %s の参照は入れ子が%d段を超えるため省きました",
                                name(block).c_str(), name(ref.target).c_str(),
                                kMaxInsertNesting);
            continue;
          }
          levels_here = std::max(levels_here, below + 1);
        }
        levels[static_cast<size_t>(block)] = levels_here;
        state[static_cast<size_t>(block)] = kDone;
        path.pop_back();
        continue;
      }
      BlockReference& ref = refs[path.back().second++];
      const uint8_t target_state = state[static_cast<size_t>(ref.target)];
      if (target_state == kNotSeen) {
        state[static_cast<size_t>(ref.target)] = kOpen;
        path.push_back({ref.target, 0});
      } else if (target_state == kOpen) {
        if (!drop(block, &ref)) return false;
        if (ref.target != block) {
          NoteOnStandardError("ブロック %s の中の %s の参照は循環するため省きました",
                              name(block).c_str(), name(ref.target).c_str());
        }
      }
    }
  }
  return true;
}

// Names go to the writers without control characters: a carriage return in a layer name
// breaks a DXF's lines. Each control byte of a layer, linetype or block name in the
// assembled file becomes '_', whatever reader wrote it. False when the file cannot be
// read or written.
template <typename Record, size_t Fields>
bool CleanNames(FILE* out, int64_t offset, int32_t count, const size_t (&at)[Fields],
                const size_t (&size)[Fields]) {
  if (offset <= 0) return true;
  for (int32_t i = 0; i < count; ++i) {
    Record r;
    const int64_t where = offset + static_cast<int64_t>(i) * static_cast<int64_t>(sizeof r);
    if (fseeko(out, where, SEEK_SET) != 0 || fread(&r, sizeof r, 1, out) != 1) return false;
    int replaced = 0;
    for (size_t f = 0; f < Fields; ++f) {
      char* field = reinterpret_cast<char*>(&r) + at[f];
      replaced += ReplaceControlBytes(field, strnlen(field, size[f]));
    }
    if (replaced > 0 && (fseeko(out, where, SEEK_SET) != 0 || fwrite(&r, sizeof r, 1, out) != 1)) {
      return false;
    }
  }
  return fseeko(out, 0, SEEK_END) == 0;
}

bool CleanRecordNames(FILE* out) {
  return CleanNames<QxLayerRecord>(
             out, H().lay_offset, H().layer_count,
             {offsetof(QxLayerRecord, name), offsetof(QxLayerRecord, linetype_name)},
             {sizeof QxLayerRecord::name, sizeof QxLayerRecord::linetype_name}) &&
         CleanNames<QxLinetypeRecord>(out, H().lin_offset, H().linetype_count,
                                      {offsetof(QxLinetypeRecord, name)},
                                      {sizeof QxLinetypeRecord::name}) &&
         CleanNames<QxBlockRecord>(
             out, H().bro_offset, H().block_count,
             {offsetof(QxBlockRecord, name), offsetof(QxBlockRecord, layer_name)},
             {sizeof QxBlockRecord::name, sizeof QxBlockRecord::layer_name});
}

// The steps after the sections are in place in the central file being built on `out`,
// whose BDA section ends at `bda_end`: the block references no reader could expand left
// out, paper and scale decided (flag 0), the window taken from what is drawn, the names
// cleaned and the header written at the start. False after its message.
bool FinishCentralFile(FILE* out, const char* central, int flag, int64_t bda_end) {
  if (H().block_count > 0 && H().bda_offset > 0 &&
      !LeaveOutUnusableBlockReferences(fileno(out), H().bro_offset, H().block_count,
                                       H().bda_offset, (bda_end - H().bda_offset) / kEntityRecordSize)) {
    ShowCentralWriteFailure(central, errno);
    return false;
  }
  // Paper and scale are decided once the sections are in place, so that a drawing whose
  // header gave no usable extents is measured by what the walk will draw of it.
  if (flag == 0 && !DecideDxfPaper(fileno(out))) {
    ShowCentralWriteFailure(central, errno);
    return false;
  }
  // Without header extents (no decision took them over) the window is what is drawn; a
  // drawing with nothing drawn keeps the paper's instead of start values.
  const QxExtents& drawn = QxReadingExtents.QxDrawnExtents;
  if (QxReadingExtents.QxExtentsVarCount < 2 && HasExtents(drawn)) {
    H().ext_min_x = drawn.min_x;
    H().ext_min_y = drawn.min_y;
    H().ext_max_x = drawn.max_x;
    H().ext_max_y = drawn.max_y;
  }
  if (!CleanRecordNames(out) || fseeko(out, 0, SEEK_SET) != 0 ||
      fwrite(&H(), kHeaderSize, 1, out) != 1) {
    ShowCentralWriteFailure(central, errno);
    return false;
  }
  return true;
}

// The sections of a drawing with entities: the entity section's work file already holds
// the records behind the room of the header, so it becomes the central file itself, the
// other sections appended behind the entities in their order (STR, LAY, LIN, BRO with
// BDA, DIM) and the header written last; the entities are written once, never copied. 0,
// -1 after its message, or 1 when the work file does not hold exactly the entities (the
// assembly by copying then tells what is wrong).
int AssembleInEntityFile(const char* central, int flag) {
  const std::string ent_path = SectionFilePath(QxSection::kEnt);
  plat::fs::File out = plat::fs::File::Open(ent_path, "r+b");
  const int64_t records_end =
      static_cast<int64_t>(kHeaderSize) + int64_t{H().entity_count} * kEntityRecordSize;
  if (!out || StreamSize(out.get()) != records_end) return 1;
  // The sections are copied between the descriptors and the headers written whole: no
  // stream buffer needed.
  setvbuf(out.get(), nullptr, _IONBF, 0);
  if (records_end > kMaxDrawingFileSize) {
    ShowCentralWriteFailure(central, EFBIG);  // beyond what the file's offsets reach
    return -1;
  }
  if (fseeko(out.get(), 0, SEEK_END) != 0) {
    ShowCentralWriteFailure(central, errno);
    return -1;
  }
  H().ent_offset = static_cast<int32_t>(kHeaderSize);
  const SectionPlan plan[] = {
      {QxSection::kStr, &H().pool_offset, H().text_count, 0, ""},
      {QxSection::kLay, &H().lay_offset, H().layer_count, kMaxLayers, "レイヤー数"},
      {QxSection::kLin, &H().lin_offset, H().linetype_count, 0, ""},
      {QxSection::kBro, &H().bro_offset, H().block_count, kMaxBlocks, "ブロック数"},
      {QxSection::kDim, &H().dim_offset, H().dim_count, kMaxDimRecords, "寸法レコード数"},
  };
  if (AppendSections(out.get(), central, plan) != 0) return -1;
  // BDA runs to DIM, or to the end.
  const int64_t bda_end = H().dim_offset > 0 ? H().dim_offset : ftello(out.get());
  if (!FinishCentralFile(out.get(), central, flag, bda_end)) return -1;
  if (out.Close() != 0) {
    ShowCentralWriteFailure(central, errno);
    return -1;
  }
  if (!plat::fs::PutWorkFileInPlace(ent_path, central)) {
    // Another file system: the finished file is copied into place.
    plat::fs::File in = plat::fs::File::Open(ent_path, "rb");
    plat::fs::ReplacementFile copy;
    if (!in || !copy.Open(central, "wb") || !plat::fs::CopyStreamBytes(in.get(), copy.get(), -1) ||
        copy.CommitWorkFile() != 0) {
      ShowCentralWriteFailure(central, errno);
      return -1;
    }
    in.Close();
    plat::fs::Remove(ent_path);
  }
  return 0;
}

int AssembleFromSectionFiles(int flag) {
  const std::string central_path = DrawingFilePath();
  const char* central = central_path.c_str();
  // Offsets of absent sections are 0; the present ones are filled while copying.
  H().pool_offset = H().lay_offset = H().lin_offset = H().bro_offset = 0;
  H().bda_offset = H().ent_offset = H().dim_offset = 0;
  if (H().entity_count > 0) {
    const int in_place = AssembleInEntityFile(central, flag);
    if (in_place <= 0) return in_place;
    H().pool_offset = H().lay_offset = H().lin_offset = H().bro_offset = 0;
    H().bda_offset = H().ent_offset = H().dim_offset = 0;
  }

  plat::fs::ReplacementFile out;
  if (!out.Open(central, "w+b")) {
    ShowCentralWriteFailure(central, errno);
    return -1;
  }
  // The sections are copied between the descriptors and the headers written whole: no
  // stream buffer needed.
  setvbuf(out.get(), nullptr, _IONBF, 0);
  if (fwrite(&H(), kHeaderSize, 1, out.get()) != 1) {
    ShowCentralWriteFailure(central, errno);
    return -1;
  }

  const SectionPlan plan[] = {
      {QxSection::kStr, &H().pool_offset, H().text_count, 0, ""},
      {QxSection::kLay, &H().lay_offset, H().layer_count, kMaxLayers, "レイヤー数"},
      {QxSection::kLin, &H().lin_offset, H().linetype_count, 0, ""},
      {QxSection::kBro, &H().bro_offset, H().block_count, kMaxBlocks, "ブロック数"},
      {QxSection::kEnt, &H().ent_offset, H().entity_count, 0, ""},
      {QxSection::kDim, &H().dim_offset, H().dim_count, kMaxDimRecords, "寸法レコード数"},
  };
  if (AppendSections(out.get(), central, plan) != 0) return -1;
  const int64_t bda_end = H().ent_offset > 0   ? H().ent_offset
                          : H().dim_offset > 0 ? H().dim_offset
                                               : ftello(out.get());
  if (!FinishCentralFile(out.get(), central, flag, bda_end)) return -1;
  if (out.CommitWorkFile() != 0) {
    ShowCentralWriteFailure(central, errno);
    return -1;
  }
  return 0;
}

}  // namespace

int AssembleDrawingFile(int flag) {
  const int result = AssembleFromSectionFiles(flag);
  // The central file holds the drawing now (or the previous one stays): no section file,
  // copied or empty, is needed any more.
  RemoveSectionFiles();
  return result;
}
