#include "store/section_files.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/folders.h"
#include "core/messages.h"
#include "core/settings.h"
#include "platform/text/cp932.h"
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
                  int32_t count, int32_t ceiling, const char* what_utf8,
                  std::vector<std::string>* copied) {
  std::string path = SectionFilePath(section);
  int64_t position = ftello(out);
  plat::fs::File in = plat::fs::File::Open(path, "rb");
  if (!in) {
    ShowErrorBox("%s が見つからない", path.c_str());
    return 1;
  }
  int64_t bytes = StreamSize(in.get());
  if (bytes < 0) {
    ShowErrorBox("%s が見つからない", path.c_str());
    return -1;
  }
  if (!SectionFileFits(section, bytes, count, ceiling, what_utf8, path.c_str())) return -1;
  if (position < 0 || position + bytes > kMaxDrawingFileSize) {
    ShowErrorBox("%s を作成できない", central_path);
    return -1;
  }
  *offset = static_cast<int32_t>(position);
  if (!plat::fs::CopyStreamBytes(in.get(), out, bytes)) {
    ShowErrorBox("%s を作成できない", central_path);
    return -1;
  }
  copied->push_back(path);
  return 0;
}

}  // namespace

const char* SectionFileName(QxSection section) {
  return kSectionFileNames[static_cast<int>(section)];
}

std::string SectionFilePath(QxSection section) {
  char path[kMaxPath];
  WorkFolderPath(path, SectionFileName(section));
  return path;
}

plat::fs::File OpenSectionFile(QxSection section, const char* mode) {
  return plat::fs::File::Open(SectionFilePath(section), mode);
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

int AssembleFromSectionFiles(int flag) {
  if (flag == 0) DecidePaperAndScale();

  const std::string central_path = DrawingFilePath();
  const char* central = central_path.c_str();
  plat::fs::ReplacementFile out;
  if (!out.Open(central, "w+b")) {
    ShowErrorBox("%s を作成できない", central);
    return -1;
  }
  // The sections are copied between the descriptors and the headers written whole: no
  // stream buffer needed.
  setvbuf(out.get(), nullptr, _IONBF, 0);
  if (QxReadingExtents.QxExtentsVarCount < 2) {
    const QxExtents& d = QxReadingExtents.QxDrawnExtents;
    H().ext_min_x = d.min_x;
    H().ext_min_y = d.min_y;
    H().ext_max_x = d.max_x;
    H().ext_max_y = d.max_y;
  }
  // Offsets of absent sections are 0; the present ones are filled while copying.
  H().pool_offset = H().lay_offset = H().lin_offset = H().bro_offset = 0;
  H().bda_offset = H().ent_offset = H().dim_offset = 0;
  if (fwrite(&H(), kHeaderSize, 1, out.get()) != 1) {
    ShowErrorBox("%s を作成できない", central);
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
  std::vector<std::string> copied;
  for (const SectionPlan& p : plan) {
    if (p.count < 0) {
      ShowErrorBox("%s のレコード数が図面ヘッダと合わない", SectionFilePath(p.section).c_str());
      return -1;
    }
    if (p.count == 0) continue;
    if (AppendSection(out.get(), central, p.section, p.offset, p.count, p.ceiling, p.what_utf8,
                      &copied) != 0) {
      return -1;
    }
    if (p.section != QxSection::kBro) continue;
    int bda =
        AppendSection(out.get(), central, QxSection::kBda, &H().bda_offset, 0, 0, "", &copied);
    if (bda < 0) return -1;
    if (bda == 1) {
      // No block contents: an empty BDA section right after BRO.
      H().bda_offset = static_cast<int32_t>(ftello(out.get()));
      if (!EmptyCopiedBlocks(out.get(), H().bro_offset, H().block_count)) {
        ShowErrorBox("%s を作成できない", central);
        return -1;
      }
    }
  }
  if (fseeko(out.get(), 0, SEEK_SET) != 0 || fwrite(&H(), kHeaderSize, 1, out.get()) != 1 ||
      out.CommitWorkFile() != 0) {
    ShowErrorBox("%s を作成できない", central);
    return -1;
  }
  for (const std::string& path : copied) plat::fs::Remove(path);
  return 0;
}

}  // namespace

int AssembleDrawingFile(int flag) {
  const int result = AssembleFromSectionFiles(flag);
  if (result != 0) RemoveSectionFiles();
  return result;
}
