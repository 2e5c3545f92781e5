#include "dxf/writer_attributes.h"

#include <cstdlib>

#include "core/colour_maps.h"
#include "core/colour_tables.h"
#include "core/settings.h"
#include "core/text_utils.h"
#include "dxf/writer_output.h"
#include "dxf/writer_state.h"
#include "settings/output/template_store.h"
#include "store/jww_colour_flag.h"
#include "store/record_buffers.h"

namespace {

constexpr int kByLayer = 256;
constexpr int kAuxLineColour = 27;  // the colour Jw_cad construction lines come out in
constexpr int kAuxLinePen = 9;
constexpr int kNoColourCode = 10;  // Jw colour code of solids without a pen colour
constexpr int kLineweightLimit = 10000;

// The output colour of a Jw colour code through the colour map: pens 1-9 and the SXF
// colours 101-355. Codes that are no colour (DXF drawings carry 0) keep `colour`.
int MapJwColour(int code, int colour) {
  return IsJwColourCode(code) ? ColourCodeToAci(code) : colour;
}

}  // namespace

bool IsAuxiliaryEntity() {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  return e.linetype == kLtHidden ||
         (QxRecordBuffers.header.source_kind == kSourceJww && e.jw_pen == kAuxLinePen) ||
         QxDxfWriter.AuxLineFlag != 0;
}

int ResolveDxfColour() {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  const QxLayerRecord& layer = QxRecordBuffers.layer;
  const QxDrawingHeader& h = QxRecordBuffers.header;
  const ProgramSettingsState& s = ProgramSettings;
  const uint32_t layer_flags = static_cast<uint32_t>(layer.flags);
  // Cleared first, so that no entity inherits the flag of the one before.
  QxDxfWriter.AuxLineFlag = 0;
  if (s.s6LGM != 0 && TestFlagBit(layer_flags, kLayerLockedBit)) return s.s6LGC;
  const int c = std::abs(e.colour);
  if (QxTemplateStore.CurrentDxfTemplate.save_colour_fix != 0) {
    // The record's colour against the display colours of pens 1-9 (settings 7LC0-7LC8).
    for (int pen = 1; pen <= 9; ++pen) {
      if (c != s.ColorMapJwwToDxf[pen]) continue;
      if (pen == kAuxLinePen) QxDxfWriter.AuxLineFlag = 1;
      return JwPenToAci(s.s75C[pen - 1]);
    }
    return c;
  }
  int result;
  if (e.type == kEntText && (h.bylayer_text_colour != 0 || layer.bylayer_text_colour != 0)) {
    result = kByLayer;
  } else if (QxDxfWriter.InBlockDefinition != 0) {
    result = c;
  } else if (layer.bylayer_colour == 2 || h.bylayer_colour != 0) {
    result = kByLayer;
  } else if (layer.bylayer_colour == 1 && e.colour == layer.colour) {
    result = kByLayer;
  } else if (QxTemplateStore.CurrentDxfTemplate.six_colours != 0) {
    int pen = 1;
    uint32_t rgb = 0;
    AciToPenAndColour(c, &pen, &rgb);
    result = MapJwColour(pen, c);
  } else if ((e.type == kEntSolid || e.type == kEntSolid2) && e.src_colour == kNoColourCode) {
    result = e.colour;
  } else {
    result = MapJwColour(e.src_colour, c);
  }
  if (result == kAuxLineColour && QxJwwColour.JwwAciColourFlag == 0) QxDxfWriter.AuxLineFlag = 1;
  return result;
}

int ResolveDxfLinetype() {
  const QxEntityRecord& e = QxRecordBuffers.entity;
  const QxLayerRecord& layer = QxRecordBuffers.layer;
  if (QxDxfWriter.InBlockDefinition != 0) return e.linetype;
  if (QxRecordBuffers.header.bylayer_linetype != 0 || layer.bylayer_linetype == 2 ||
      (layer.bylayer_linetype == 1 && e.linetype == layer.linetype)) {
    return kLtByLayer;
  }
  return e.linetype;
}

void MakeLineweightGroup(int flag) {
  std::string& group = QxDxfWriter.DxfLineweightGroup;
  group.clear();
  if (!DxfIs2000()) return;
  const QxEntityRecord& e = QxRecordBuffers.entity;
  const int32_t source = QxRecordBuffers.header.source_kind;
  if (flag == 1 || e.align_h > kLineweightLimit) {
    group = "370\n-3\n";
  } else if (QxTemplateStore.CurrentDxfTemplate.lineweights_by_pen != 0 &&
             (source == kSourceJwc || source == kSourceJww)) {
    group = FormatDxf("370\n%d\n", e.align_h);
  }
}
