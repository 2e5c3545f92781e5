#include "dxf/writer_state.h"

DxfWriterState QxDxfWriter;

void ResetDxfWriterState() {
  // Assigning a fresh state closes the central-file streams and discards an output file
  // that was never committed.
  QxDxfWriter = DxfWriterState();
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
  w.StrokeFont = plat::fs::File();
}
