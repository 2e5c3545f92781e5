// DxfWriterState: the process-wide state of one DXF write (one write at a time), on which
// every section writer and entity emitter works. The records themselves move through the
// shared record buffers (QxRecordBuffers); culling is QxCulling.CullingEnabled and the
// mirrored-text flag QxInsertTransform.QxMirroredTextSeen.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/fs/fs.h"
#include "store/drawing_reader.h"
#include "store/entity_record.h"
#include "store/placement.h"

// Dialects (DxfOutputVersion). Above 12 means R13 and 2000, above 14 2000 only, not 0
// every AutoCAD dialect.
inline constexpr int32_t kDxfGeneric = 0;
inline constexpr int32_t kDxfR12 = 12;
inline constexpr int32_t kDxfR13 = 13;
inline constexpr int32_t kDxf2000 = 2000;

// First handle of the TABLES section ("403").
inline constexpr int32_t kDxfFirstTableHandle = 1027;
// Fixed handles of the dimension arrow blocks.
inline constexpr int32_t kDxfDotBlockHandle = 1024;     // "_DOT"
inline constexpr int32_t kDxfOpenBlockHandle = 1025;    // "_OPEN"
inline constexpr int32_t kDxfCircleBlockHandle = 1026;  // "_CIRCLE"

// Names are CP932 and grow in the name conversion (half-width kana become two bytes).
inline constexpr size_t kDxfNameSize = 256;
// Linetype names: index 0 "BYLAYER", 1-9 the settings 6LN0-6LN8, 10 "ZIGZAG".
inline constexpr int kDxfLinetypeNameCount = 11;
inline constexpr size_t kDxfLinetypeNameSize = 65;  // as the settings hold them

// The polyline of a chain of lines or an approximated arc: what its head chose, for the
// vertices and the end.
struct DxfChainMemory {
  int32_t open = 0;     // a head has been begun and not yet ended
  int32_t written = 0;  // the head was written; a chain left out writes none of its parts
  char layer[kDxfNameSize] = {};
  char linetype[kDxfLinetypeNameSize] = {};
  int32_t colour = 0;
};

struct DxfWriterState {
  int32_t DxfOutputVersion = kDxfGeneric;
  int32_t DxfHandleCounter = kDxfFirstTableHandle;
  int32_t DxfDimArrowHandle = kDxfDotBlockHandle;
  int32_t LastLayerNumber = -9999;
  // The group 370 pair of the entity being written ("370\n%d\n"), or empty.
  std::string DxfLineweightGroup;
  char DxfLinetypeNames[kDxfLinetypeNameCount][kDxfLinetypeNameSize] = {};
  // The converted name of the layer gathering Jw_cad construction lines.
  char AuxLineLayerName[kDxfNameSize] = {};

  // What the dispatcher decides before an emitter runs.
  int32_t DxfCurrentColour = 0;          // group 62
  char DxfLayerName[kDxfNameSize] = {};  // group 8: the current layer's converted name
  int32_t AuxLineFlag = 0;               // the colour resolver met the construction-line colour

  // Block mode: set by the BLOCKS writer.
  int32_t InBlockDefinition = 0;
  int32_t InDimensionBlock = 0;
  int32_t DimensionInBlock = 0;
  // R13 and 2000: the handles of the BLOCK_RECORD entries by block name, and the owner
  // group ("330\n%lx\n") of the block being written, empty outside BLOCKS. A polyline in a
  // block names its owner: readers that meet its SEQEND before the block is complete need it.
  std::unordered_map<std::string, long> BlockRecordHandles;
  std::string BlockOwnerGroup;
  // Exploded references being written one inside the other.
  int32_t ExplodeDepth = 0;

  DxfChainMemory Chain;

  // Output: the file the printed text goes to, the text printed and not yet written, and
  // whether a write to it failed. While prints to the file are formatted behind, the
  // formatting thread alone changes the buffer and what follows it: they lie on cache lines
  // of their own, which each print would otherwise take from the thread that prints.
  FILE* OutputFile = nullptr;
  alignas(64) std::string OutputBuffer;
  bool OutputFailed = false;
  int OutputErrno = 0;  // the system's reason of the first failed write
  // Bytes already written to the file; the buffer holds what follows them.
  int64_t OutputBytesFlushed = 0;
  // Bytes written when the last flush behind started (ReplacementFile::FlushBehind).
  int64_t OutputBytesAtFlushBehind = 0;
  // The digits of $HANDSEED: where they lie in the output, how many there are and the
  // seed they give. Offset -1 while no seed has been written.
  alignas(64) int64_t HandleSeedOffset = -1;
  int32_t HandleSeedDigits = 0;
  int64_t HandleSeed = 0;

  // Streams of a write. The output is written under a temporary name and renamed over the
  // output path only when complete.
  plat::fs::ReplacementFile Output;
  std::string OutputPath;
  DrawingFile LayerFile;   // layer records
  DrawingFile EntityFile;  // entity and dimension records
  // ENT records read ahead in one transfer (the ENTITIES passes read them in order),
  // the first of them record EntityChunkFirst.
  std::vector<QxEntityRecord> EntityChunk;
  int64_t EntityChunkFirst = 0;
  // The placement taken back on the ENT and DIM records as they are read.
  RecordPlacement Placement;
  DrawingFile BlockFile;   // block records and block contents
  DrawingFile StringFile;  // the string pool
  // The stroke font, when texts may become strokes, is QxStrokeFont (core/stroke_font.h).
};
extern DxfWriterState QxDxfWriter;
// Closes every stream (an unfinished output file is discarded) and resets the state.
void ResetDxfWriterState();
// Closes every stream of a write; an output file that was not committed is discarded.
void CloseDxfWriterStreams();

// The dialect tests, by the rules of the dialect table.
inline bool DxfIsAutoCad() {
  return QxDxfWriter.DxfOutputVersion != kDxfGeneric;
}
inline bool DxfIsR13OrLater() {
  return QxDxfWriter.DxfOutputVersion > 12;
}
inline bool DxfIs2000() {
  return QxDxfWriter.DxfOutputVersion > 14;
}

// Takes the next handle of the counter.
inline long NextDxfHandle() {
  return QxDxfWriter.DxfHandleCounter++;
}
