// The reference header shipped with the program. The settings' defaults give most of it;
// the rest are values a reader of JWC files accepts as the format describes them (the
// same list stands in tools/jwc_header/README.md):
// - R1: ordinary (int16) group scales, no memo lines;
// - block 1: no records, the constants 0, 3, 3, 2, 2 and 2, 1 of fields 5-9 and 13-14, scale
//   1, current layer 0-0, paper A3, fields 15-16 0, no drawing time, 678 record units;
// - block 2 fields 26-28: 0;
// - block 3: the text area in segment 0x2000, empty; the five view groups (x, y, factor)
//   at the origin with factor 1;
// - the binary blocks of 808 and 101 bytes: zero;
// - group scales 1; every group and layer shown and editable, layer 0 the write layer of
//   every group.
#include "core/settings.h"
#include "jwcad/jwc_reference_header.h"

namespace {

constexpr int32_t kTextSegment = 0x2000;
constexpr int kPaperA3 = 3;

}  // namespace

JwcReferenceHeader MakeDefaultJwcReferenceHeader() {
  const ProgramSettingsState saved = ProgramSettings;
  const JwcReferenceState saved_reference = QxJwcReference;
  ResetProgramSettings();
  JwcReferenceHeader h = {};
  struct Value {
    int field;
    double value;
  };
  const Value block1[] = {{6, 3},  {7, 3},  {8, 2},           {9, 2},
                          {10, 1}, {12, kPaperA3}, {13, 2},   {14, 1},
                          {31, kJwcWrittenUnitsAcross}};
  for (const Value& v : block1) {
    SetJwcBlockValue(h.block1, v.field, JwcBlock1IsReal(v.field), v.value);
  }
  h.text_segment = kTextSegment;
  for (int group = 0; group < 5; ++group) h.view[group * 3 + 2] = 1;
  for (int g = 0; g < 16; ++g) h.group_scales[g] = 1;  // by index: the field lies unaligned
  for (size_t i = 0; i < kJwcWriteLayerAt; ++i) h.states[i] = 1;
  QxJwcReference.header = h;
  h = CurrentJwcReferenceHeader();
  ProgramSettings = saved;
  QxJwcReference = saved_reference;
  return h;
}
