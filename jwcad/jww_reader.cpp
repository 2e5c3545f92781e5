#include "jwcad/jww_reader.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/folders.h"
#include "core/messages.h"
#include "core/write_failure.h"
#include "dxf/reader_names.h"
#include "dxf/reader_records.h"
#include "dxf/reader_state.h"
#include "dxf/string_pool.h"
#include "jwcad/jww_blocks.h"
#include "jwcad/jww_dimensions.h"
#include "jwcad/jww_header.h"
#include "jwcad/jww_objects.h"
#include "jwcad/jww_pictures.h"
#include "jwcad/jww_tags.h"
#include "jwcad/layer_map.h"
#include "jwcad/standard_linetypes.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "store/drawing_file.h"
#include "store/jww_colour_flag.h"
#include "store/record_buffers.h"
#include "store/section_files.h"
#include "store/store_state.h"

JwwReaderState QxJwwReader;

void ResetJwwReaderState() {
  JwwReaderState& s = QxJwwReader;
  s.ent.Close();
  s.bda.Close();
  s.in.Close();
  s = JwwReaderState{};
}

namespace {

constexpr const char* kBanner = "Ordavin Ver1.00";
constexpr const char* kReadLogName = "jww_read.txt";
constexpr size_t kEntityBuffer = 256 * 1024;
// The buffer of the entity file while the dimension passes read single records from it.
constexpr size_t kRecordReadBuffer = 8 * kEntityRecordSize;
// The header field after the entity count: 1 after a JWW read.
constexpr size_t kJwwReadMarkOffset = 1516;

JwwReaderState& S() {
  return QxJwwReader;
}
QxDrawingHeader& H() {
  return QxRecordBuffers.header;
}

bool HasJwsExtension(const char* path) {
  return plat::fs::EqualsCaseBlind(plat::fs::SplitPath(path).ext, ".jws");
}

std::string FolderOf(const char* path) {
  const plat::fs::PathParts parts = plat::fs::SplitPath(path);
  std::string folder = parts.drive + parts.folder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

void RefuseDamaged(const char* path) {
  ShowErrorBox("%s\n\nこのファイルの読み込みすることができません", path);
}

void NoteDamage(int64_t offset) {
  if (S().damage_offset < 0) S().damage_offset = offset;
}

// Step 1: the reading state and the header buffer begin anew.
void BeginRead(const char* path) {
  ResetJwwReaderState();
  JwwReaderState& s = S();
  s.path = path;
  s.folder = FolderOf(path);
  s.is_jws = HasJwsExtension(path) ? 1 : 0;
  QxDrawingHeader& h = H();
  h = QxDrawingHeader{};
  std::strncpy(h.banner, kBanner, sizeof h.banner - 1);
  const int32_t one = 1;
  std::memcpy(reinterpret_cast<char*>(&h) + kJwwReadMarkOffset, &one, sizeof one);
  CopyNameCut(h.source_path, sizeof h.source_path, path);
  plat::fs::Entry entry;
  if (plat::fs::Stat(path, &entry)) {
    h.source_mtime = static_cast<int32_t>(entry.write_time);
    h.source_size = entry.size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(entry.size);
  }
  char log[kMaxPath];
  WorkFolderPath(log, kReadLogName);
  plat::fs::Remove(log);
  QxJwwColour.JwwAciColourFlag = 0;
  QxDxfReader.write_failed = 0;
  QxDxfReader.write_failed_path.clear();
  QxDxfReader.write_failed_errno = 0;
}

// Step 2: the section files. 0, or -1 after the message naming the file that failed.
int OpenSectionFiles(const char* path) {
  JwwReaderState& s = S();
  s.ent = OpenEntitySectionBehind();
  if (!s.ent) {
    ShowErrorBox("%s をオープンできない*9", SectionFilePath(QxSection::kEnt).c_str());
    return -1;
  }
  UseStreamBuffer(s.ent.get(), &s.ent_buffer, kEntityBuffer);
  s.entity_out = s.ent.get();
  if (!s.in.Open(path)) {
    ShowInfoBox("%sを開けない(in set_jww)", path);
    return -1;
  }
  if (OpenStringPool() != 0) {
    ShowErrorBox("%s をオープンできない", SectionFilePath(QxSection::kStr).c_str());
    return -1;
  }
  struct Opened {
    QxSection section;
    plat::fs::File* file;
    const char* format;
  };
  const Opened files[] = {
      {QxSection::kBro, &s.bro, "%s をオープンできない*9"},
      {QxSection::kDim, &s.dim, "%s をオープンできない*10"},
      {QxSection::kLay, &s.lay, "ファイルを開けない(%s wb)"},
      {QxSection::kBda, &s.bda, "%s をオープンできない*9"},
  };
  for (const Opened& o : files) {
    *o.file = OpenSectionFile(o.section, "w+b");
    if (!*o.file) {
      ShowErrorBox(o.format, SectionFilePath(o.section).c_str());
      return -1;
    }
  }
  UseStreamBuffer(s.bda.get(), &s.bda_buffer, kEntityBuffer);
  return 0;
}

void CloseFiles() {
  JwwReaderState& s = S();
  s.in.Close();
  s.ent.Close();
  s.bda.Close();
  s.bro.Close();
  s.dim.Close();
  s.lay.Close();
  CloseStringPool();
}

// Pass 1: the use of the layer slots, the block definitions and where the pictures lie.
void CountLayerUse() {
  JwwReaderState& s = S();
  jww::ArchiveReader& in = s.in;
  in.Seek(s.list_start);
  s.running_index = 0;
  for (int64_t i = 0; i < s.object_count_plus_one; ++i) {
    const int64_t tag_at = in.Tell();
    const int code = ReadJwwObjectTag();
    if (const JwwRecordReader reader = JwwReaderOfClass(code)) {
      if (reader(kJwwCountLayers) < 0) break;
      continue;
    }
    if (code == jww::kList) {
      ScanJwwBlockDefinitions();
    } else if (code == kJwwTagPlainWord) {
      // The (empty) definition count; a version-700 file's picture count follows it.
      s.picture_count_offset = tag_at + 2;
    }
    break;
  }
  in.ClearFault();
}

std::string HexDigit(int v) {
  return std::string(1, "0123456789ABCDEF"[v & 15]);
}

// The layers in use, numbered in slot order, and the layer "_J_ADD" on the highest slot
// without use (hidden); the slot map of the Jw_cad layer map gets each layer's slot. The
// central file holds at most kMaxLayers layers: when the slots in use fill them no layer is
// added, and the objects of slots in use beyond them go to the last layer (reported).
void WriteJwwLayerRecords() {
  JwwReaderState& s = S();
  int32_t n = 0;
  auto write = [&](int slot) {
    QxLayerRecord& r = s.slots[slot];
    r.out_index = n;
    r.out_number = n + 1;
    QxJwLayerMap.JwLayerSlotMap[n] = static_cast<int16_t>(slot);
    AppendSectionRecord(s.lay.get(), QxSection::kLay, &r, kLayerRecordSize);
    ++n;
  };
  for (int slot = 0; slot < kJwSlots; ++slot) {
    QxLayerRecord& r = s.slots[slot];
    r.out_index = -1;
    if (r.use_count <= 0) continue;
    if (n < kMaxLayers) {
      write(slot);
    } else {
      r.out_number = kMaxLayers;
      ++s.merged_slots;
    }
  }
  for (int slot = kJwSlots - 1; slot >= 0 && n < kMaxLayers; --slot) {
    if (s.slots[slot].use_count > 0) continue;
    QxLayerRecord& r = s.slots[slot];
    r = QxLayerRecord{};
    std::strcpy(r.linetype_name, "CONTINUOUS");
    const std::string name = HexDigit(slot / 16) + "-" + HexDigit(slot % 16) + "_J_ADD";
    std::strcpy(r.name, name.c_str());
    r.group_prefix_len = 3;
    r.use_count = 1;
    r.colour = 7;
    r.linetype = 1;
    r.scale = static_cast<float>(s.S);
    r.jw_slot = slot;
    r.flags = 1 << kLayerHiddenBit;
    H().jw_add_layer = n;
    write(slot);
    break;
  }
  s.layer_count = n;
  H().layer_count = H().used_layer_count = n;
}

// Pass 2: the objects converted, then the block definitions. Notes where the object list
// could not be read on.
void ConvertObjects() {
  JwwReaderState& s = S();
  jww::ArchiveReader& in = s.in;
  in.ClearFault();
  in.Seek(s.list_start);
  s.running_index = 0;
  const int64_t count = s.object_count_plus_one - 1;
  int last = kJwwTagEnd;
  for (int64_t i = 0; i < s.object_count_plus_one; ++i) {
    const int64_t tag_at = in.Tell();
    last = ReadJwwObjectTag();
    if (const JwwRecordReader reader = JwwReaderOfClass(last)) {
      if (reader(kJwwConvert) < 0) {
        NoteDamage(tag_at);
        return;
      }
      ++s.objects_read;
      continue;
    }
    if (last == jww::kList) {
      if (s.objects_read < count) NoteDamage(tag_at);
      if (!ReadJwwBlockDefinitions()) NoteDamage(in.Tell());
      return;
    }
    // The end of the list (a count word, or the end of the file) where the count says.
    if ((last == kJwwTagPlainWord || last == kJwwTagEnd) && s.objects_read == count) return;
    NoteDamage(tag_at);
    return;
  }
  // More objects than the count says.
  NoteDamage(in.Tell());
}

// The grid of the drawing split by layer group: five lines across and five down.
void WriteSplitGrid() {
  JwwReaderState& s = S();
  for (int i = 0; i <= 4; ++i) {
    for (int across = 0; across < 2; ++across) {
      QxEntityRecord& e = QxRecordBuffers.entity;
      e = QxEntityRecord{};
      e.type = kEntLine;
      e.colour = 7;
      e.layer = 1;
      e.linetype = 1;
      if (across == 0) {
        e.x2 = s.W;
        e.y1 = e.y2 = s.H * i / 4;
      } else {
        e.y2 = s.H;
        e.x1 = e.x2 = s.W * i / 4;
      }
      WriteJwwRecord();
    }
  }
}

// The dimension passes read and rewrite single records of the entity file in any order:
// through the stream that wrote it (large buffer, writes behind) each read would fetch a
// whole buffer. The file is closed, so everything is in it, and opened again with a buffer
// of a few records.
void ReopenEntityFileForRecords() {
  JwwReaderState& s = S();
  if (s.marked_records.empty() && s.dimension_records.empty()) return;
  if (s.ent.Close() != 0) RememberSectionWriteFailure(QxSection::kEnt);
  s.ent = OpenSectionFile(QxSection::kEnt, "r+b");
  if (!s.ent) {
    RememberSectionWriteFailure(QxSection::kEnt);
    return;
  }
  setvbuf(s.ent.get(), nullptr, _IOFBF, kRecordReadBuffer);
  s.entity_out = s.ent.get();
}

// What the read could not take over as it stood, told once at its end.
void ReportLosses(const char* path) {
  const JwwReaderState& s = S();
  std::string lines;
  char line[256];
  if (s.damage_offset >= 0) {
    std::snprintf(line, sizeof line, "\nデータが壊れているため、壊れた位置(add=%llX)までを読み込みました",
                  static_cast<unsigned long long>(s.damage_offset));
    lines += line;
  }
  if (s.unknown_blocks > 0) {
    std::snprintf(line, sizeof line, "\n定義の無いブロックを参照する配置%d個はブロック無しにしました",
                  s.unknown_blocks);
    lines += line;
  }
  if (s.merged_slots > 0) {
    std::snprintf(line, sizeof line,
                  "\nレイヤー数が上限の%dを超えるため、レイヤー%d個の図形を最後のレイヤーに入れました",
                  kMaxLayers, s.merged_slots);
    lines += line;
  }
  if (s.non_finite_objects > 0) {
    std::snprintf(line, sizeof line, "\n座標が数値でない図形%d個は読み込みませんでした",
                  s.non_finite_objects);
    lines += line;
  }
  if (s.in.replaced_characters() > 0) {
    std::snprintf(line, sizeof line, "\nShift-JISに無い文字%lld個を?にしました",
                  static_cast<long long>(s.in.replaced_characters()));
    lines += line;
  }
  if (!lines.empty()) ShowInfoBox("%s\n%s", path, plat::text::Cp932Literal(lines).c_str());
}

}  // namespace

int set_jww(const char* path) {
  const QxDrawingHeader saved_header = H();
  BeginRead(path);
  JwwReaderState& s = S();
  auto refuse = [&] {
    CloseFiles();
    H() = saved_header;
    s.head_size = 13;
    return -1;
  };
  if (OpenSectionFiles(path) != 0) return refuse();
  if (ReadJwwHeader(path, 0) != 0) return refuse();
  if (!FindJwwObjectList()) {
    RefuseDamaged(path);
    return refuse();
  }
  CountLayerUse();
  WriteJwwLayerRecords();
  ConvertObjects();
  if (QxJwRead.QxJwSplitByGroup != 0) WriteSplitGrid();
  ReopenEntityFileForRecords();
  RebuildJwwDimensions();
  LinkJwwDimensions();
  ExtractJwwImages();
  WriteJwwBlockRecords();

  QxDrawingHeader& h = H();
  h.entity_count = s.entity_count;
  h.text_count = s.text_count;
  h.solid_count = s.solid_count;
  h.block_count = h.used_block_count = static_cast<int32_t>(s.blocks.size());
  h.image_count = s.jpeg_count;
  h.image_count2 = s.image_count;
  h.jww_version = s.version;
  CloseFiles();
  if (QxDxfReader.write_failed != 0) {
    ShowWorkFileWriteFailure(path, QxDxfReader.write_failed_path.c_str(),
                             QxDxfReader.write_failed_errno, true);
    return refuse();
  }
  WriteStandardLinetypes();
  if (AssembleDrawingFile(1) != 0) return refuse();
  s.head_size = 13;
  ReportLosses(path);
  return 0;
}
