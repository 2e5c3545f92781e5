#include "dxf/writer_state.h"

#include "core/stroke_font.h"
#include "dxf/writer_output.h"

DxfWriterState QxDxfWriter;

void ResetDxfWriterState() {
  // The formatting of queued prints ends first: it works on the output state. Assigning a
  // fresh state closes the central-file streams and discards an output file that was never
  // committed.
  StopDxfPrinting();
  QxDxfWriter = DxfWriterState();
  CloseStrokeFont();
}

void CloseDxfWriterStreams() {
  DxfWriterState& w = QxDxfWriter;
  StopDxfPrinting();
  w.OutputFile = nullptr;
  w.OutputBuffer.clear();
  w.Output = plat::fs::ReplacementFile();
  w.LayerFile = DrawingFile();
  w.EntityFile = DrawingFile();
  w.EntityChunk.clear();
  w.EntityChunkFirst = 0;
  w.BlockFile = DrawingFile();
  w.StringFile = DrawingFile();
  CloseStrokeFont();
}
