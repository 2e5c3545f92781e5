// DxfReaderState: the one process-wide state of the text DXF reader. Every stage of the
// reader (tokenizer, header, tables, entity readers, BLOCKS) works on it directly; a read
// resets what it needs at its start (ReadDxfFile), tests reset all of it.
//
// The drawn extents, the header extents copy, the extents variable count, the $DIMSCALE
// flag and the move-to-origin flag live in the store's QxReadingExtents, because the
// assembly reads them too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "dxf/reader_entities_spline.h"
#include "platform/fs/fs.h"
#include "store/block_record.h"
#include "store/drawing_file.h"
#include "store/layer_record.h"
#include "store/linetype_record.h"

// Buffers: the input is read 256 KiB at a time; the section files that take records by
// the thousand are written 64 KiB at a time (STR, BDA; stdio's own buffers are 4 KiB), and
// ENT, by far the largest, 1 MiB at a time, each full buffer handed to the thread that
// writes the file.
inline constexpr size_t kDxfInputBuffer = 256 * 1024;
inline constexpr size_t kBulkSectionBuffer = 64 * 1024;
inline constexpr size_t kEntitySectionBuffer = 1024 * 1024;

// Resource ceilings of the reader.
inline constexpr int kDxfLineSize = 4096;        // longest line kept, NUL included (line buffer)
inline constexpr int kMaxDxfStyles = 62;         // STYLE slots that lookups reach
inline constexpr int kMaxVerticalStyles = 11;    // vertical style names kept
inline constexpr size_t kStyleNameSize = 32;     // style names: 31 bytes and NUL
inline constexpr size_t kMaxDxfLayerName = 63;   // layer and linetype names are cut here
inline constexpr size_t kMaxDxfBlockName = 255;  // QxBlockRecord.name
inline constexpr size_t kMaxDxfBlockLayerName = 67;
inline constexpr int kMaxLeaderVertices = 19;  // a LEADER's later vertices overwrite the last
inline constexpr int kMaxMTextLines = 512;
// One MTEXT's text (groups 3 and 1 joined): a text record's length is an int16.
inline constexpr size_t kMaxMTextBytes = 32767;
// Points of one SPLINE: the curve writes 8 line records per point, so a declared count is
// also bounded by what the rest of the file can hold (kMinBytesPerSplinePoint each).
inline constexpr int32_t kMaxSplinePoints = 100000;
inline constexpr int64_t kMinBytesPerSplinePoint = 10;  // "10\n0\n20\n0\n"
// VERTEX entities kept of one polyface or polygon mesh (its edges need them all at once).
inline constexpr size_t kMaxMeshVertices = 1000000;
// Concentric circles written for one donut half (the outermost are kept).
inline constexpr int32_t kMaxDonutRings = 1000;

// Copies one array insert (MINSERT) gives: its columns times its rows, those beyond are
// not written (each copy is a record of its own, as are its attributes).
inline constexpr int32_t kMaxArrayCopies = 100000;

// Block records that the references keep read (slots chosen by block number).
inline constexpr size_t kBlockRecordCacheSlots = 256;

// One STYLE table slot.
struct DxfStyleSlot {
  char name[kStyleNameSize] = {};
  double width_factor = 1.0;
  uint8_t big_font = 0;
};

// A block record as a reference read it from the block file.
struct DxfBlockRecordSlot {
  int32_t number = 0;  // block number (1-based); 0: empty
  uint32_t generation = 0;
  QxBlockRecord record = {};
};

// The array of the INSERT just read (a MINSERT): its copies in columns and rows, and the
// drawing's step from one column and from one row to the next. The ATTRIBs that follow the
// INSERT are copied to every cell as well. One copy when the INSERT is no array.
struct DxfInsertArray {
  int32_t columns = 1, rows = 1;
  double column_dx = 0, column_dy = 0;
  double row_dx = 0, row_dy = 0;
  int32_t copies() const;
  // Offset of copy k (0 the insert itself, then row by row).
  void Offset(int32_t k, double* dx, double* dy) const;
};

// What the caller tells the reader about the run.
struct DxfReadOptions {
  // A batch conversion runs (QxBatchQuietRead): no messages about empty or unreadable
  // files, no inch question, no paper-space notice.
  int32_t batch = 0;
  // The application's run context (QxRunContext): 2 during a command-line conversion,
  // which shows no paper-space notice.
  int32_t run_context = 0;
  // The open dialogs' switch "インチ規格をメートルに変更" (QxInchSwitch): $MEASUREMENT is
  // read only while it is on.
  int32_t inch_switch = 0;
};

// DxfReaderState::entity_colour_code of an entity without group 62.
inline constexpr int32_t kColourNotGiven = -1;

struct DxfReaderState {
  DxfReadOptions options;

  // --- Input and tokenizer.
  // The buffers of the bulk section files (UseStreamBuffer). A stream must be closed before
  // its buffer goes: declared before every stream, they are destroyed after them, and
  // ResetDxfReaderState closes the streams first.
  std::unique_ptr<char[]> str_buffer, ent_buffer, bda_buffer;
  plat::fs::File input;  // the DXF, "rb"
  int64_t input_size = 0;
  // The tokenizer reads the input into a buffer of its own (kDxfInputBuffer bytes) and
  // takes lines out of it in place: bytes [input_at, input_end) are read and not yet taken,
  // and the buffer's first byte lies at input_buffer_offset in the file.
  std::unique_ptr<char[]> input_buffer;
  size_t input_at = 0;
  size_t input_end = 0;
  int64_t input_buffer_offset = 0;
  // No byte at or beyond this offset is read (a piece of the file read on its own).
  int64_t input_limit = INT64_MAX;
  int64_t line_offset = 0;  // where the current line starts in the file
  int64_t data_start = 0;       // 128 after a MacBinary header, else 0
  int32_t group_code = 0;       // group code of the current pair
  int32_t at_code = 0;          // 1 after a code line, 0 after a value line
  int64_t line_number = 0;      // lines read (1-based number of the current line)
  int32_t end_marker_seen = 0;  // the group-0 value "EOF" was read
  int32_t damaged = 0;          // the file is not a readable DXF (fault_* say where)
  int64_t fault_line = 0;
  const char* fault_what = "";
  int32_t stop = 0;             // OBJECTS was met: the pair loop ends
  // Pieces of ENTITIES read side by side (reader_pieces.cpp): the next piece's start that
  // the pair loop watches for (-1: none); in a process reading one piece, the piece's end
  // was reached inside an item, or the piece met what it cannot read alone.
  int64_t piece_watch = -1;
  int32_t piece_child = 0;
  int32_t piece_invalid = 0;
  int32_t in_pair_loop = 0;  // the pair loop, not an item's reader, asks for the next line
  int32_t pieces_made = 0;   // pieces given to copies of the reader
  int32_t pieces_taken = 0;  // of them, those whose records were taken
  int32_t layer_loads = 0;   // layer lookups that loaded the layer buffer
  int32_t layer_loaded = 0;  // index of the layer the buffer was last loaded from
  int32_t section_pending = 0;  // the last group-0 value was SECTION
  int32_t write_failed = 0;     // a section file could not be written
  std::string write_failed_path;
  int write_failed_errno = 0;  // the system's reason

  // --- Header variables.
  int32_t inch_detected = 0;
  int32_t hidden_linetype_seen = 0;
  int32_t utf8_names = 0;
  double text_factor = 1.0;
  double model_offset_x = 0, model_offset_y = 0;
  double min_point_x = 0, min_point_y = 0;

  // --- Tables. Layers are kept here while reading and written to "$QX_LAY$.TMP" at the
  // end; index i is layer number i + 1.
  std::vector<QxLayerRecord> layers;
  int32_t layer_entry_count = 0;
  std::string layer_cache = "///";
  int32_t layer_cache_number = 0;
  // Layer numbers by folded name (FoldedName), the first layer of each name as a search of
  // `layers` in order finds it. It holds the first `indexed_layers` layers: a lookup adds
  // those appended since, and a reorder of `layers` empties it.
  std::unordered_map<std::string, int32_t> layer_numbers;
  size_t indexed_layers = 0;
  // Names (as converted) that layer_numbers found, by a hash of their bytes: a drawing
  // whose entities take their layers in turn finds each again without folding it and
  // searching the map. Emptied with layer_numbers.
  struct LayerNameSlot {
    char name[kMaxDxfLayerName + 1] = {};
    int32_t number = 0;  // 0: empty
  };
  std::vector<LayerNameSlot> layer_slots;
  std::string linetype_cache = "///";
  int32_t linetype_cache_code = 0;
  // The records written to the LIN section file ("$QX_LIN$.TMP"), in their order.
  std::vector<QxLinetypeRecord> linetypes_written;
  // Slot kMaxDxfStyles takes the entries beyond the table; no lookup reaches it.
  DxfStyleSlot styles[kMaxDxfStyles + 1];
  int32_t style_count = 0;
  char previous_style_name[kStyleNameSize] = {};
  char vertical_styles[kMaxVerticalStyles][kStyleNameSize] = {};
  int32_t vertical_style_count = 0;

  // --- Blocks.
  std::unordered_map<std::string, int32_t> block_numbers;  // name -> first record number
  std::string block_cache = "///";
  int32_t block_cache_number = 0;
  // Block records read by the references (slot: number modulo kBlockRecordCacheSlots),
  // valid while their generation is the current one: every write to the block file moves
  // the generation on.
  std::vector<DxfBlockRecordSlot> block_records;
  uint32_t block_records_generation = 1;
  double block_base_x = 0, block_base_y = 0;
  int32_t in_blocks = 0;
  // Blocks whose contents differed from what the pre-scan counted (the content pass keeps
  // the block records right; a count mode that disagrees with its write mode shows here).
  int32_t block_count_mismatches = 0;
  int32_t point_block_active = 0;
  double point_block_base_x = 0, point_block_base_y = 0;

  // --- Entities.
  // The colour number the current entity's group 62 gave (its sign dropped), or
  // kColourNotGiven: a block member keeps BYBLOCK, and BYLAYER on layer 0, for the insert
  // to give it its colour (reader_records.cpp).
  int32_t entity_colour_code = kColourNotGiven;
  int32_t string_pool_size = 0;
  int32_t polyline_number = 100;
  double small_circle_radius = 0;
  int32_t leader_text_countdown = 0;
  double leader_text_x = 0, leader_text_y = 0;
  DxfInsertArray insert_array;  // of the last INSERT, while its ATTRIBs follow
  // Work buffers kept between entities, so that reading allocates only as they grow.
  std::string mtext;                       // an MTEXT's text (groups 3 and 1)
  SplineSource spline;  // what the SPLINE being read gives

  // --- Section files (work folder). Records go to `entity_out`: the entity file, or the
  // block content file while BLOCKS is read.
  plat::fs::File lin_file, lay_file, bro_file, ent_file, str_file, bda_file;
  FILE* entity_out = nullptr;
  int32_t ent_records = 0;  // records in "$QX_ENT$.TMP"
  int32_t bda_records = 0;  // records in "$QX_BDA$.TMP"
  // entities dropped for a number that is no number or beyond +-1e18 (reader_records.cpp)
  int32_t unusable_numbers = 0;

  // --- What the read leaves for the view.
  std::string DxfVersionText;  // CP932, "DXF Ver ..."
  uint8_t QxDxfJustRead = 0;   // the walk's next run may fit the drawing (6ZOA)
};
extern DxfReaderState QxDxfReader;

// Everything back to its start values, streams closed (for tests).
void ResetDxfReaderState();
