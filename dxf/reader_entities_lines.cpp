// LINE, XLINE, POINT, SOLID and TRACE.
#include <cstring>

#include "core/settings.h"
#include "dxf/reader_entities.h"
#include "dxf/reader_entities_common.h"
#include "dxf/reader_frame.h"
#include "dxf/reader_tables.h"
#include "store/paper.h"

namespace {

// The first group 8 of a LINE or XLINE fills the colour and linetype not given yet.
void TakeLayerWithSentinel(bool* layer_seen) {
  // TakeLayer leaves the layer's record in the layer buffer, which the lines below read. A second
  // group 8 changes the layer number alone, while a group 62 or 6 after the first still replaces
  // the filled values.
  TakeLayer();
  if (*layer_seen) return;
  *layer_seen = true;
  QxEntityRecord& e = Ent();
  if (e.colour == kNotGiven) e.colour = QxRecordBuffers.layer.colour;
  if (e.linetype == kNotGiven) e.linetype = QxRecordBuffers.layer.linetype;
}

// Radius of the circles that zero-length lines become (6DDO 2), fixed at its first use.
double SmallCircleRadius() {
  DxfReaderState& s = QxDxfReader;
  // 0 means not fixed yet. A paper width still at 0 is fitted first, since the radius is a share
  // of it; once fixed, the radius no longer follows the width.
  if (s.small_circle_radius == 0) {
    QxDrawingHeader& h = QxRecordBuffers.header;
    if (h.paper_width == 0) {
      h.paper_name[0] = '\0';
      h.paper_width = 0;
      h.scale = 1.0;
      FitPaperAndScale(0);
    }
    s.small_circle_radius = h.paper_width / ProgramSettings.s6DOS;
  }
  return s.small_circle_radius;
}

}  // namespace

void ReadLine() {
  EntityFrame f = BeginEntity(kEntLine);
  QxEntityRecord& e = Ent();
  e.colour = e.linetype = kNotGiven;
  bool layer_seen = false;
  ForEachEntityValue([&](int32_t code) {
    if (code == 8) return TakeLayerWithSentinel(&layer_seen);
    if (code == 230) return static_cast<void>(DxfReal());  // read, no effect
    if (TakePoint(f, 10, &e.x1, &e.y1) || TakePoint(f, 11, &e.x2, &e.y2)) return;
    TakeCommonGroup(&f, kGroup67 | kGroup6 | kGroup62 | kGroup370);
  });
  const DxfReaderState& s = QxDxfReader;
  if (s.point_block_active) {
    e.x1 -= s.point_block_base_x;
    e.y1 -= s.point_block_base_y;
    e.x2 -= s.point_block_base_x;
    e.y2 -= s.point_block_base_y;
  }
  for (double* v : {&e.x1, &e.y1, &e.x2, &e.y2}) *v = Decimals(*v);
  // Compared after rounding, so ends that round to the same point count as zero-length: with three
  // decimals, 1.0001 and 1.0004 both become 1.
  if (e.x1 == e.x2 && e.y1 == e.y2) {
    switch (ProgramSettings.s6DDO) {
      case 0:
        e.type = kEntDropped;
        break;
      case 1:
        e.type = kEntPoint;
        break;
      case 2:
        e.type = kEntCircle;
        e.radius = SmallCircleRadius();
        // These fields held the line's end point until now; ReadCircleArc also sets them to 1 for
        // its circles.
        e.x2 = e.y2 = 1.0;
        e.width_factor = 1.0;
        e.start_angle = e.end_angle = 0;
        break;
      default:
        break;
    }
  }
  WriteEntityRecord();
  // Tested after the switch, so the zero-length line that fixes the radius is already left out of
  // the extents, like the lines read while it stays set.
  if (s.small_circle_radius == 0) WidenExtents(0, e.x1, e.y1, e.x2, e.y2);
}

// The direction in groups 11 and 21 bypasses TakePoint, which would subtract the offset: with an
// offset of 100, a direction x of 1 would become -99. It is not rounded either, and only the base
// point widens the extents.
void ReadXLine() {
  EntityFrame f = BeginEntity(kEntXline);
  QxEntityRecord& e = Ent();
  e.colour = e.linetype = kNotGiven;
  bool layer_seen = false;
  ForEachEntityValue([&](int32_t code) {
    if (code == 8) return TakeLayerWithSentinel(&layer_seen);
    if (code == 230) return static_cast<void>(DxfReal());
    if (TakePoint(f, 10, &e.x1, &e.y1)) return;
    // The direction: not shifted.
    if (code == 11) return static_cast<void>(e.x2 = DxfReal());
    if (code == 21) return static_cast<void>(e.y2 = DxfReal());
    TakeCommonGroup(&f, kGroup67 | kGroup6 | kGroup62 | kGroup370);
  });
  e.x1 = Decimals(e.x1);
  e.y1 = Decimals(e.y1);
  WriteEntityRecord();
  WidenExtents(1, e.x1, e.y1, 0, 0);
}

void ReadPoint() {
  EntityFrame f = BeginEntity(kEntPoint);
  QxEntityRecord& e = Ent();
  ForEachEntityValue([&](int32_t) {
    if (TakePoint(f, 10, &e.x1, &e.y1) || TakePoint(f, 11, &e.x2, &e.y2)) return;
    TakeCommonGroup(&f, kGroup67 | kGroup230 | kGroup6 | kGroup8 | kGroup62);
  });
  // Overrides the layer from group 8. It has to come before WriteEntityRecord, which fills a
  // colour or linetype of 0 from the layer buffer.
  if (ProgramSettings.s6DLP != 0 && QxRecordBuffers.header.dxf_origin != 0) {
    char name[] = "_J_POINT";
    e.layer = static_cast<int16_t>(ResolveLayerNumber(name, sizeof name));
  }
  if (f.z != 0) e.x1 = MirrorByExtrusion(f, e.x1);
  e.x1 = Decimals(e.x1);
  e.y1 = Decimals(e.y1);
  WriteEntityRecord();
  WidenExtents(1, e.x1, e.y1, 0, 0);
}

void ReadSolid() {
  EntityFrame f = BeginEntity(kEntSolid);
  QxEntityRecord& e = Ent();
  // align_v carries the screen colour and has to follow e.colour at each change. This value stands
  // when neither group 8 nor 62 comes; otherwise the later of the two decides.
  e.align_v = ScreenColour(QxRecordBuffers.layer.colour);
  ForEachEntityValue([&](int32_t code) {
    switch (code) {
      case 8:
        TakeLayer();
        e.colour = QxRecordBuffers.layer.colour;
        e.align_v = ScreenColour(e.colour);
        break;
      case 62:
        TakeColour();
        e.align_v = ScreenColour(e.colour);
        break;
      default:
        // DXF corner 2 is the record's first point.
        if (TakePoint(f, 11, &e.x1, &e.y1) || TakePoint(f, 10, &e.x2, &e.y2) ||
            TakePoint(f, 12, &e.x3, &e.y3) || TakePoint(f, 13, &e.x4, &e.y4)) {
          break;
        }
        TakeCommonGroup(&f, kGroup67 | kGroup230 | kGroup6 | kGroup370);
        break;
    }
  });
  if (f.z != 0) {
    for (double* x : {&e.x1, &e.x2, &e.x3, &e.x4}) *x = MirrorByExtrusion(f, *x);
  }
  // Rounding waits until after this step so that it applies to the projected corners. For a tilted
  // solid z is 1, so the mirroring above left x as it was.
  ProjectTiltedEntity(f);
  for (double* v : {&e.x1, &e.y1, &e.x2, &e.y2, &e.x3, &e.y3, &e.x4, &e.y4}) {
    *v = Decimals(*v);
  }
  WriteEntityRecord();
  WidenExtents(0, e.x1, e.y1, e.x2, e.y2);
}
