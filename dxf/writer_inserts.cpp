// INSERT and DIMENSION entities of block and dimension references.
#include "dxf/writer_inserts.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/settings.h"
#include "dxf/name_conversion.h"
#include "dxf/writer.h"
#include "dxf/writer_attributes.h"
#include "dxf/writer_block_names.h"
#include "dxf/writer_output.h"
#include "dxf/writer_state.h"
#include "settings/output/template_store.h"
#include "store/insert_transform.h"
#include "store/record_buffers.h"
#include "store/store_state.h"

namespace {

// The lineweight an INSERT carries with the per-pen lineweights.
constexpr int kInsertLineweight = 20;

}  // namespace

// The header's count and the records really in the block file may differ, so the smaller one
// bounds the number. Blocks count from 1 and records from 0: block 1 is record 0, and block 0 is
// refused.
bool ReadBlockRecord(int block, QxBlockRecord* record) {
  const int64_t count = std::min<int64_t>(QxRecordBuffers.header.block_count,
                                          QxDxfWriter.BlockFile.records(QxSection::kBro));
  return block >= 1 && block <= count &&
         QxDxfWriter.BlockFile.Read(QxSection::kBro, block - 1, record) == 0;
}

namespace {

// The block record `block` and the name its definition has in the BLOCKS section (shortened
// like there when `shorten`). False for a block that cannot be read or is not written.
bool ReadReferencedBlock(int block, bool shorten, QxBlockRecord* record, char* name) {
  if (!ReadBlockRecord(block, record)) return false;
  std::memset(name, 0, kDxfNameSize);
  // Copies at most one byte less than the field holds; the zeroed buffer supplies the terminator
  // even when the stored name fills its field.
  std::memcpy(name, record->name, strnlen(record->name, sizeof record->name - 1));
  NormalizeNameForDxf13(name);
  // A name that is empty after normalizing is built from the record index, so block 3 becomes
  // QxBlo_2.
  if (name[0] == '\0') std::strcpy(name, FormatDxf("QxBlo_%d", block - 1).c_str());
  // The name the BLOCKS section gives the definition; a block it does not write (model and
  // paper space) is not referenced either.
  char written[kDxfNameSize];
  // The mapping works on a copy, because its result decides whether the block is written at all,
  // while the caller receives the mapped name only when it asked for it.
  std::memcpy(written, name, kDxfNameSize);
  if (MapBlockNameForDxf(written) == kBlockNotWritten) return false;
  if (shorten) std::memcpy(name, written, kDxfNameSize);
  return true;
}

}  // namespace

void WriteDxfInsert() {
  QxEntityRecord& e = QxRecordBuffers.entity;
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  // Mirrored texts force the explosion only for JWW drawings from R13 on; R12 keeps the INSERT.
  const bool mirrored_jww = QxInsertTransform.QxMirroredTextSeen != 0 && DxfIsR13OrLater() &&
                            QxRecordBuffers.header.source_kind == kSourceJww;
  if (mirrored_jww || t.explode_blocks != 0 || e.text_kind != 0) {
    ExplodeInsert(0);
    return;
  }
  QxBlockRecord block;
  char name[kDxfNameSize];
  if (!ReadReferencedBlock(e.block, true, &block, name)) return;
  int colour = std::abs(e.colour);
  if (ProgramSettings.s6SCB != 0) colour = ProgramSettings.s6SCB;
  // Overwrites the field in the shared entity buffer and has to come before MakeLineweightGroup,
  // which builds the group from it.
  e.align_h = kInsertLineweight;
  MakeLineweightGroup(0);
  // Leaves before a handle is taken, so an insert of an empty block uses up no number.
  if (block.count == 0) return;
  // The lineweight text stands directly before the next group code, so it must be empty or end
  // with its own line break.
  DxfPrint(
      "0\nINSERT\n5\n%lx\n100\nAcDbEntity\n8\n%s\n62\n%d\n%s100\nAcDbBlockReference\n2\n%s\n"
      "10\n%0.12f\n20\n%0.12f\n30\n0.0\n41\n%0.3f\n42\n%0.3f\n43\n1.000\n50\n%f\n",
      NextDxfHandle(), QxDxfWriter.DxfLayerName, colour, QxDxfWriter.DxfLineweightGroup, name,
      TrimDxfDecimals(e.x1), TrimDxfDecimals(e.y1), e.x2, e.y2, e.angle);
}

void WriteDxfDimensionInsert() {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  // A display mode explodes the dimension only outside the AutoCAD dialects. An align_h of 2
  // explodes in every dialect, and 1 only when sVDDO is set.
  if (t.explode_blocks != 0 || (QxDrawingMode.QxDimDisplayMode != 0 && !DxfIsAutoCad()) ||
      e.align_h == 2 || (e.align_h == 1 && ProgramSettings.sVDDO != 0)) {
    ExplodeDimensionInsert();
    return;
  }
  QxBlockRecord block;
  char name[kDxfNameSize];
  if (!ReadReferencedBlock(e.block, false, &block, name)) return;
  // Later choices win: the record's colour without its sign, then the template's if it clamps to 1
  // to 8, then a nonzero s6SCD.
  const int clamped = ClampDxfColor(t.dimension_line_colour);
  int colour = std::abs(e.colour);
  if (clamped >= 1 && clamped <= 8) colour = clamped;
  if (ProgramSettings.s6SCD != 0) colour = ProgramSettings.s6SCD;
  if (block.count == 0) return;
  MakeLineweightGroup(0);
  // The one reference point fills groups 10, 11 and 12 alike.
  const double x = TrimDxfDecimals(e.x1);
  const double y = TrimDxfDecimals(e.y1);
  DxfPrint(DxfFormatForDialect(
               "0\nDIMENSION\n5\n%lx\n100\nAcDbEntity\n8\n%s\n62\n%d\n%s100\nAcDbDimension\n2\n%s\n"
               "10\n%0.12f\n20\n%0.12f\n30\n0.0\n11\n%0.12f\n21\n%0.12f\n31\n0.0\n12\n%0.12f\n"
               "22\n%0.12f\n32\n0.0\n41\n%0.12f\n42\n%0.12f\n43\n1.000\n100\nAcDbAlignedDimension\n"
               "50\n%0.12f\n100\nAcDbRotatedDimension\n"),
           NextDxfHandle(), QxDxfWriter.DxfLayerName, colour, QxDxfWriter.DxfLineweightGroup, name,
           x, y, x, y, x, y, TrimDxfDecimals(e.x2), TrimDxfDecimals(e.y2),
           TrimDxfDecimals(e.angle));
}
