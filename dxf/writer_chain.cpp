// The polyline that stands for a chain of consecutive lines or an approximated arc.
#include "dxf/writer_emitters.h"

#include <cstring>

#include "core/text_utils.h"
#include "dxf/writer.h"
#include "dxf/writer_layers.h"
#include "dxf/writer_output.h"
#include "dxf/writer_prologue.h"
#include "dxf/writer_state.h"
#include "settings/output/template_store.h"
#include "store/record_buffers.h"

// Writes one 2D polyline in three calls that share QxDxfWriter.Chain: begin prints the header and
// stores layer, line type and colour, the vertex calls repeat those stored values, and end prints
// SEQEND and clears the memory. A begin that is refused, by a hidden layer the template leaves out
// or by PrepareEmitter, keeps written at 0, and the vertex and end calls then print nothing.
// Callers can therefore run the whole sequence without testing a result.
void BeginChainPolyline(int closed) {
  DxfChainMemory& chain = QxDxfWriter.Chain;
  chain = DxfChainMemory();
  // Set before the tests below, so a chain that prints nothing still counts as open until
  // EndChainPolyline clears it.
  chain.open = 1;
  const bool hidden =
      TestFlagBit(static_cast<uint32_t>(QxRecordBuffers.layer.flags), kLayerHiddenBit) != 0;
  if (QxTemplateStore.CurrentDxfTemplate.hidden_layers_left_out != 0 && hidden) return;
  EmitterTarget target;
  if (!PrepareEmitter(&target)) return;
  chain.written = 1;
  // Copied because target is local to this call, while the later vertices still need both names.
  std::strcpy(chain.layer, target.layer);
  std::strcpy(chain.linetype, target.linetype);
  chain.colour = QxDxfWriter.DxfCurrentColour;
  if (DxfIsAutoCad()) {
    DxfPrint(
        "0\nPOLYLINE\n5\n%lx\n%s100\nAcDbEntity\n8\n%s\n6\n%s\n62\n%3d\n%s100\n"
        "AcDb2dPolyline\n66\n1\n10\n0.0\n20\n0.0\n30\n0.0\n70\n%d\n",
        NextDxfHandle(), QxDxfWriter.BlockOwnerGroup, chain.layer, chain.linetype, chain.colour, QxDxfWriter.DxfLineweightGroup,
        closed);
  } else {
    DxfPrint(
        "0\nPOLYLINE\n5\n%lx\n8\n%s\n6\n%s\n62\n%3d\n66\n1\n10\n0.0\n20\n0.0\n30\n0.0\n70\n%d\n",
        NextDxfHandle(), chain.layer, chain.linetype, chain.colour, 0);
  }
}

void WriteChainVertex(double x, double y) {
  const DxfChainMemory& chain = QxDxfWriter.Chain;
  if (chain.written == 0) return;
  if (DxfIsAutoCad()) {
    DxfPrint(
        "0\nVERTEX\n5\n%lx\n100\nAcDbEntity\n8\n%s\n6\n%s\n62\n%3d\n100\nAcDbVertex\n100\n"
        "AcDb2dVertex\n10\n%0.12f\n20\n%0.12f\n30\n0.0\n",
        NextDxfHandle(), chain.layer, chain.linetype, chain.colour, TrimDxfDecimals(x),
        TrimDxfDecimals(y));
  } else {
    DxfPrint("0\nVERTEX\n5\n%lx\n8\n%s\n6\n%s\n62\n%3d\n10\n%0.12f\n20\n%0.12f\n30\n0.0\n",
             NextDxfHandle(), chain.layer, chain.linetype, chain.colour, TrimDxfDecimals(x),
             TrimDxfDecimals(y));
  }
}

void EndChainPolyline() {
  DxfChainMemory& chain = QxDxfWriter.Chain;
  if (chain.written != 0) {
    if (DxfIsAutoCad()) {
      DxfPrint("0\nSEQEND\n5\n%lx\n100\nAcDbEntity\n8\n%s\n", NextDxfHandle(), chain.layer);
    } else {
      DxfPrint("0\nSEQEND\n5\n%lx\n8\n%s\n", NextDxfHandle(), chain.layer);
    }
  }
  // Runs for an unwritten chain too, otherwise open would stay set after the end.
  chain = DxfChainMemory();
}
