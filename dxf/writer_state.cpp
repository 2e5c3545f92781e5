#include "dxf/writer_state.h"

#include "core/stroke_font.h"

DxfWriterState QxDxfWriter;

void ResetDxfWriterState() {
  // Assigning a fresh state closes the central-file streams and discards an output file
  // that was never committed.
  QxDxfWriter = DxfWriterState();
  CloseStrokeFont();
}

void CloseDxfWriterStreams() {
  DxfWriterState& w = QxDxfWriter;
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
