// What the DXF entity readers share: the entity's coordinate offset and extrusion, the
// groups every entity takes alike (paper space, layer, linetype, colour, lineweight,
// extrusion), the decimals, the mirroring by extrusion and the record writer.
#pragma once

#include <cstdint>

#include "dxf/reader_state.h"
#include "dxf/reader_tokenizer.h"
#include "store/entity_record.h"
#include "store/record_buffers.h"

// Sentinel of LINE and XLINE: colour and linetype not given yet.
inline constexpr int32_t kNotGiven = 54321;

// Offset subtracted from the entity's coordinates and its extrusion z (group 230): -1 seen
// from below, 0 when not given, 1 for a tilted extrusion (whose plane the readers map
// with ProjectTiltedEntity instead of mirroring).
struct EntityFrame {
  double off_x = 0, off_y = 0;
  double z = 0;
  double nx = 0, ny = 0, nz = 1;  // the extrusion direction as read (210, 220, 230)
};

inline QxEntityRecord& Ent() {
  return QxRecordBuffers.entity;
}

// Clears the entity buffer, sets `type` and takes the model offset as the entity's offset.
EntityFrame BeginEntity(int32_t type);

// x and y coordinates of a group value: minus the entity's offset and the block base.
double EntityX(const EntityFrame& f, double value);
double EntityY(const EntityFrame& f, double value);
// The current value line as a coordinate.
double ReadEntityX(const EntityFrame& f);
double ReadEntityY(const EntityFrame& f);

// Groups x_code and x_code + 10 as a point shifted by the entity's offset; true when the
// current group was one of them.
bool TakePoint(const EntityFrame& f, int32_t x_code, double* x, double* y);

// The common groups, each taking the current value line.
void TakePaperSpace(EntityFrame* f);  // 67
void TakeLayer();                     // 8
void TakeLinetype();                  // 6
void TakeColour();                    // 62
void TakePenWidth();                  // 370
void TakeExtrusion(EntityFrame* f);   // 210, 220, 230

// Handles the common groups that a reader takes: 67, 8, 6, 62, 370 and 210-230 by the
// flags.
// True when the current group was one of them.
enum CommonGroups : unsigned {
  kGroup67 = 1u << 0,
  kGroup8 = 1u << 1,
  kGroup6 = 1u << 2,
  kGroup62 = 1u << 3,
  kGroup370 = 1u << 4,
  kGroup230 = 1u << 5,
};
bool TakeCommonGroup(EntityFrame* f, unsigned groups);

// An entity of a tilted extrusion: the record in the entity buffer, read in its object
// coordinates, becomes the projection of its world coordinates (dxf/reader_extrusion.h).
// Nothing for other entities.
void ProjectTiltedEntity(const EntityFrame& f);

// A coordinate with the reader's decimals (6REK).
double Decimals(double value);
// x mirrored by the extrusion: z (x + offset x) - offset x.
double MirrorByExtrusion(const EntityFrame& f, double x);

// Finishes the entity buffer (linetype and colour 0 from the layer buffer, a circle of
// radius <= 0 turned round) and appends it.
void WriteEntityRecord();
// The finishing step of WriteEntityRecord alone.
void FinishEntityRecord();

// The screen colour (RGB) of an AutoCAD colour number.
int32_t ScreenColour(int32_t aci);

// Group 101 ("Embedded Object") ends an entity's own groups: what follows it up to the next
// group 0 (the column and frame data of an MTEXT, the text of a multi-line attribute)
// repeats codes such as 10, 40 and 1 with other meanings.
inline constexpr int32_t kEmbeddedObjectGroup = 101;

// Reads the pairs of an entity up to the code line of the next group 0, calling take() on
// each value line of the entity's own groups.
template <typename Take>
void ForEachEntityValue(Take take) {
  const DxfReaderState& s = QxDxfReader;
  bool embedded = false;
  while (NextDxfLine()) {
    if (s.at_code) {
      if (s.group_code == 0) return;
      if (s.group_code == kEmbeddedObjectGroup) embedded = true;
      continue;
    }
    if (!embedded) take(s.group_code);
  }
}
