/*
 * Settles from the current template and the buffered entity whether an emitter prints, and under
 * which names.
 */
#include "dxf/writer_prologue.h"

#include "dxf/writer_attributes.h"
#include "dxf/writer_layers.h"
#include "dxf/writer_state.h"
#include "settings/output/template_store.h"
#include "store/record_buffers.h"

bool PrepareEmitter(EmitterTarget* target, bool dimension_line) {
  const DxfTemplateRecord& t = QxTemplateStore.CurrentDxfTemplate;
  const bool auxiliary = IsAuxiliaryEntity();
  // Returns before anything is set, so target and the lineweight group stay as they were.
  if (auxiliary && t.aux_lines_left_out != 0) return false;
  if (auxiliary && t.aux_lines_on_one_layer != 0) {
    target->layer = QxDxfWriter.AuxLineLayerName;
    target->linetype = DxfLinetypeName(QxRecordBuffers.entity.linetype);
  } else {
    target->layer = QxDxfWriter.DxfLayerName;
    target->linetype = DxfLinetypeName(ResolveDxfLinetype());
  }
  // Comes after both branches so that "0" replaces either one's layer; the linetype chosen there
  // stays.
  if (dimension_line && QxDxfWriter.InDimensionBlock != 0) target->layer = "0";
  MakeLineweightGroup(0);
  return true;
}
