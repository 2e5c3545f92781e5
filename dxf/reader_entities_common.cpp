/*
 * Turns the groups that DXF entities share into fields of the one entity buffer, then completes
 * and appends it. A reader starts with BeginEntity, which clears the buffer and hands out a frame;
 * the Take functions fill both from the current value line, and WriteEntityRecord ends the entity.
 * Mirroring and projection belong between the two, once all groups are in, because the extrusion
 * may follow the points.
 */
#include "dxf/reader_entities_common.h"

#include "core/colour_tables.h"
#include "core/settings.h"
#include "core/text_lines.h"
#include "core/text_utils.h"
#include "dxf/reader_extrusion.h"
#include "dxf/reader_records.h"
#include "dxf/reader_tables.h"

EntityFrame BeginEntity(int32_t type) {
  const DxfReaderState& s = QxDxfReader;
  Ent() = QxEntityRecord{};
  Ent().type = type;
  QxDxfReader.entity_colour_code = kColourNotGiven;
  EntityFrame f;
  f.off_x = s.model_offset_x;
  f.off_y = s.model_offset_y;
  return f;
}

double EntityX(const EntityFrame& f, double value) {
  return value - f.off_x - QxDxfReader.block_base_x;
}

double EntityY(const EntityFrame& f, double value) {
  return value - f.off_y - QxDxfReader.block_base_y;
}

double ReadEntityX(const EntityFrame& f) {
  return EntityX(f, DxfReal());
}
double ReadEntityY(const EntityFrame& f) {
  return EntityY(f, DxfReal());
}

bool TakePoint(const EntityFrame& f, int32_t x_code, double* x, double* y) {
  const int32_t code = QxDxfReader.group_code;
  if (code == x_code) {
    *x = ReadEntityX(f);
  } else if (code == x_code + 10) {
    *y = ReadEntityY(f);
  } else {
    return false;
  }
  return true;
}

// The offset is dropped only for points read from here on; a point taken before group 67 keeps its
// shift.
void TakePaperSpace(EntityFrame* f) {
  if (DxfInt() != 1) return;
  Ent().paper_space = 1;
  QxRecordBuffers.header.has_paper_space = 1;
  // Paper-space coordinates are never shifted.
  f->off_x = f->off_y = 0;
}

void TakeLayer() {
  Ent().layer = static_cast<int16_t>(ResolveLayerNumber(QxTextLines.TextLineBuffer, kTextLineSize));
}

void TakeLinetype() {
  Ent().linetype = ResolveLinetypeCode(DxfValue());
}

void TakeColour() {
  const int32_t c = DxfInt();
  QxDxfReader.entity_colour_code = c < 0 ? -c : c;
  // The sign moves into flag bit 0 and the number is stored positive: -3 gives colour 3 with the
  // bit set.
  if (c < 0) {
    Ent().flags = static_cast<uint8_t>(SetFlagBit(Ent().flags, 0));
    Ent().colour = -c;
  } else {
    Ent().colour = c;
  }
}

void TakePenWidth() {
  Ent().pen_width = LineweightToPenClass(DxfInt());
}

void TakeExtrusion(EntityFrame* f) {
  const double v = DxfReal();
  const int32_t code = QxDxfReader.group_code;
  if (code == 210) f->nx = v;
  if (code == 220) f->ny = v;
  if (code == 230) {
    f->nz = v;
    f->z = v;
  }
  // Runs after each component, so a tilted direction ends with z = 1 whatever group 230 held: for
  // 0.5, 0, 0.8 z is 0.8 only until this line. MirrorByExtrusion then gives x back unchanged.
  if (PlaneOfExtrusion(f->nx, f->ny, f->nz).tilted) f->z = 1;
}

void ProjectTiltedEntity(const EntityFrame& f) {
  const ObjectPlane plane = PlaneOfExtrusion(f.nx, f.ny, f.nz);
  if (!plane.tilted) return;
  ProjectRecordFromPlane(plane, f.off_x + QxDxfReader.block_base_x,
                         f.off_y + QxDxfReader.block_base_y);
}

bool TakeCommonGroup(EntityFrame* f, unsigned groups) {
  switch (QxDxfReader.group_code) {
    case 67:
      if ((groups & kGroup67) == 0) return false;
      TakePaperSpace(f);
      return true;
    case 8:
      if ((groups & kGroup8) == 0) return false;
      TakeLayer();
      return true;
    case 6:
      if ((groups & kGroup6) == 0) return false;
      TakeLinetype();
      return true;
    case 62:
      if ((groups & kGroup62) == 0) return false;
      TakeColour();
      return true;
    case 370:
      if ((groups & kGroup370) == 0) return false;
      TakePenWidth();
      return true;
    case 210:
    case 220:
    case 230:
      if ((groups & kGroup230) == 0) return false;
      TakeExtrusion(f);
      return true;
    default:
      return false;
  }
}

double Decimals(double value) {
  return RoundToDecimals(ProgramSettings.s6REK, value);
}

// With z = -1, offset 10 and x = 5 the result is -(5 + 10) - 10 = -25. A z of 0 (no extrusion
// given) would turn x into -off_x, so callers test z first.
double MirrorByExtrusion(const EntityFrame& f, double x) {
  return f.z * (x + f.off_x) - f.off_x;
}

void WriteEntityRecord() {
  FinishEntityRecord();
  AppendEntityBuffer();
}

void FinishEntityRecord() {
  QxEntityRecord& e = Ent();
  const QxLayerRecord& layer = QxRecordBuffers.layer;
  if (e.linetype == 0) e.linetype = layer.linetype;
  if (e.colour == 0) e.colour = layer.colour;
  // A radius of -2 with angles 10 and 90 becomes 2 with 190 and 270, which describes the same
  // points.
  if (e.type == kEntCircle && e.radius <= 0) {
    e.start_angle += 180;
    e.end_angle += 180;
    e.radius = -e.radius;
  }
}

int32_t ScreenColour(int32_t aci) {
  int pen = 0;
  uint32_t rgb = 0;
  AciToPenAndColour(aci, &pen, &rgb);
  return static_cast<int32_t>(rgb);
}
