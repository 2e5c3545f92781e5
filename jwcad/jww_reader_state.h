// The process-wide state of a JWW read (set_jww and its parts): reset at the start of each
// read. One struct, owned by the JWW reader.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "jwcad/jww_archive.h"
#include "jwcad/layer_map.h"
#include "platform/fs/fs.h"
#include "store/jw_read_options.h"
#include "store/block_record.h"
#include "store/layer_record.h"

// What a record reader does with the object it is given.
enum JwwRecordMode : int {
  kJwwCountLayers = 0,  // pass 1: count the use of the object's layer slot
  kJwwConvert = 1,      // pass 2: convert and write it
  kJwwSkip = 2,         // block scan: skip it, returning the records mode 1 would write
};

// Tag codes of ReadJwwObjectTag: 1-8 the classes (jww::Class), and these.
enum JwwTagCode : int {
  kJwwTagEnd = 0,         // end of the file, or nothing found by the resynchronisation
  kJwwTagUnknown = -1,    // unrecognised (resynchronisation refused or out of reach)
  kJwwTagPlainWord = 9,   // a null tag, or a word that names no object (a count)
};

// The answer to the resynchronisation question, asked once per read.
enum JwwResyncAnswer : int { kResyncNotAsked = 0, kResyncYes = 1, kResyncNo = 2 };

// Resource ceilings of a read. The central file's records hold layer and block numbers in
// int16 fields; the JWW side cannot go beyond them.
// The resynchronisation tests at most this many positions after a damaged tag.
inline constexpr int kResyncPositions = 2024;
// Block definitions kept: the block field of an insert is int16.
inline constexpr int32_t kMaxJwwBlocks = 32767;

struct JwwReaderState {
  jww::ArchiveReader in;  // the JWW or JWS file
  std::string path;       // CP932
  std::string folder;     // its folder, ending in '/' (empty for a bare name)
  int32_t version = 0;
  int32_t head_size = 13;  // 13 before version 351, 15 from it (the pen width word)
  int32_t is_jws = 0;
  int64_t object_count_plus_one = 0;
  int64_t running_index = 0;
  // The archive index at which each class (1-8) was introduced; 0 not yet.
  int64_t class_index[jww::kClassCount + 1] = {};
  int32_t resync_answer = kResyncNotAsked;

  // Scale and paper: S, the paper in mm, W = width x S and H = height x S.
  double S = 1;
  double paper_width = 594, paper_height = 420;
  double W = 594, H = 420;
  double group_scale[kJwReadGroups] = {};
  int32_t dimension_digit_flag = 0;

  // Where the object search starts (after the text types; 0 for JWS), where the object
  // list starts, and the position of the tag after it (the picture count follows it).
  int64_t search_start = 0;
  int64_t list_start = 0;
  int64_t picture_count_offset = -1;  // where the picture count of a version-700 file lies
  int64_t picture_count = 0;

  // Layer slots group x 16 + layer: the layer records built from the header, their use
  // counted in pass 1, numbered by WriteJwwLayerRecords.
  QxLayerRecord slots[kJwSlots] = {};
  int32_t layer_count = 0;

  // Block definitions: their records in definition order, and the record number (1-based)
  // of the first definition of each block number.
  std::unordered_map<uint32_t, int32_t> block_by_number;
  std::vector<QxBlockRecord> blocks;
  int32_t inside_block = 0;

  // Counters.
  int64_t objects_read = 0;  // objects of the main list read in pass 2
  int32_t entity_count = 0;  // records in the entity file
  int32_t bda_count = 0;     // records in the block content file
  int32_t text_count = 0;
  int32_t solid_count = 0;
  int32_t dimension_count = 0;
  int32_t insert_count = 0;
  int32_t jpeg_count = 0;
  int32_t image_count = 0;
  int64_t string_pool_offset = 0;

  // Section files and where entity records go (the entity file, or the block content file
  // inside a definition).
  plat::fs::File ent, bda, bro, dim, lay;
  FILE* entity_out = nullptr;
  std::unique_ptr<char[]> ent_buffer, bda_buffer;

  // The dimension post-passes: entity-file indexes of the dimension records and of the
  // records that carry the construction mark (candidates for dimension parts).
  std::vector<int32_t> dimension_records;
  std::vector<int32_t> marked_records;

  // Damage: where the object list could not be read on (-1: nowhere), what was dropped.
  int64_t damage_offset = -1;
  int32_t non_finite_objects = 0;  // objects with a coordinate that is no number
  int32_t unknown_blocks = 0;      // inserts of a block number that no definition has
  int32_t merged_slots = 0;        // slots in use beyond the central file's layers
};
extern JwwReaderState QxJwwReader;
void ResetJwwReaderState();
