/*
 * Reads one text DXF file into work files, one per section, and assembles them into the central
 * drawing file. ReadDxfFile saves the shared state, resets the reader and runs ReadAfterChecks,
 * which probes the file, opens the section files and lets RunDxfPairLoop pass over the code and
 * value pairs. The loop hands entity and table names, section names and header variables to their
 * readers, which meet through QxDxfReader, QxRecordBuffers and QxReadingExtents. The order of
 * steps matters: the line-end scan fixes where the data starts, the header is cleared before the
 * start extents go into it, and the streams are closed before assembly. When the read is refused,
 * the saved state is put back and the section files are removed.
 */
#include "dxf/reader_frame.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "core/geometry.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/text_lines.h"
#include "core/write_failure.h"
#include "dxf/reader_blocks.h"
#include "dxf/reader_entities.h"
#include "dxf/reader_header.h"
#include "dxf/reader_names.h"
#include "dxf/reader_pieces.h"
#include "dxf/reader_records.h"
#include "dxf/reader_tables.h"
#include "dxf/reader_tokenizer.h"
#include "dxf/string_pool.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "store/record_buffers.h"
#include "store/section_files.h"
#include "store/store_state.h"
#include "store/transforms.h"

namespace {

constexpr const char* kBanner = "Ordavin Ver1.00";
constexpr char kBinarySignature[] = "AutoCAD Binary DXF";
// Must stay at least as long as the signature, whose 18 characters are what gets compared.
constexpr size_t kBinaryProbeBytes = 20;
constexpr long kMacBinaryHeaderSize = 128;
constexpr int kLineEndScanLength = 4096;
constexpr int64_t kSmallestDxf = 10;
constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";
// More LAYER entries than this are reported after the read.
constexpr int32_t kLayerLimitShown = 256;

// The start box is inside out, its minimum above its maximum, so ProperBox refuses it and a first
// point such as (5, 7) becomes both corners. The minimum also serves WidenExtents as the bound for
// usable coordinates.
constexpr double kExtentsStartMin = 1e18;
constexpr double kExtentsStartMax = -1e16;

enum class BinaryProbe { kText, kBinary, kCannotOpen };

QxDrawingHeader& H() {
  return QxRecordBuffers.header;
}

// Compares the first bytes with the signature, ignoring case. A file shorter than the signature
// counts as text, so an empty one passes here and is refused by the size test in ReadAfterChecks.
BinaryProbe ProbeBinary(const char* path) {
  // A pipe or device under the drawing's name would stop the open or the read.
  plat::fs::File f = plat::fs::IsFile(path) ? plat::fs::File::Open(path, "rb") : plat::fs::File();
  if (!f) return BinaryProbe::kCannotOpen;
  char head[kBinaryProbeBytes + 1] = {};
  size_t n = fread(head, 1, kBinaryProbeBytes, f.get());
  const size_t length = sizeof kBinarySignature - 1;
  if (n >= length && strncasecmp(head, kBinarySignature, length) == 0) {
    return BinaryProbe::kBinary;
  }
  return BinaryProbe::kText;
}

// Bytes that may stand in the first line of a text DXF.
bool IsTextByte(int c) {
  if (c >= 0x20 && c <= 0x7E) return true;
  if (c >= '\t' && c <= '\r') return true;
  if (c == 26 || c == 0 || c == 19 || c == 1) return true;
  // Lead and trail bytes of double-byte CP932 characters are accepted one by one; whether they
  // form proper pairs is not checked.
  const auto b = static_cast<unsigned char>(c);
  return plat::text::IsLeadByte(b) || plat::text::IsTrailByte(b);
}

void ShowBinaryRefusal(const char* path) {
  ShowErrorBox(
      "【お詫び】\n%sは\nバイナリタイプのＤＸＦです。Ordavinでは読み込むことができません。\n"
      "AutoCADでテキストタイプのＤＸＦに保存後、再読込してください。\n",
      path);
}

// Both sides must be longer than zero: a box without width or height, or the inside-out start box,
// does not count.
bool ProperBox(const QxDrawingHeader& h) {
  return h.ext_max_x > h.ext_min_x && h.ext_max_y > h.ext_min_y;
}

// Header extents and drawn extents start from the same box, but WidenExtents widens only the drawn
// ones.
void SetStartExtents() {
  H().ext_min_x = H().ext_min_y = kExtentsStartMin;
  H().ext_max_x = H().ext_max_y = kExtentsStartMax;
  QxReadingExtents.QxDrawnExtents = {kExtentsStartMin, kExtentsStartMin, kExtentsStartMax,
                                     kExtentsStartMax};
}

// The group-2 value of "0 SECTION" names a section.
void OnSectionName() {
  DxfReaderState& s = QxDxfReader;
  if (DxfValueIs("OBJECTS")) {
    // Nothing from OBJECTS on is read. The flag ends the pair loop and also excuses the missing
    // end marker in ReadAfterChecks.
    s.stop = 1;
  } else if (DxfValueIs("BLOCKS")) {
    // Without usable header extents there is no minimum point to subtract, so block contents are
    // stored with a zero model offset.
    if (!ProperBox(H())) {
      QxReadingExtents.QxExtentsVarCount = 0;
      s.min_point_x = s.min_point_y = 0;
      s.model_offset_x = s.model_offset_y = 0;
    }
    AddAuxLineLayer();
    if (ProgramSettings.s6DLP != 0 && H().dxf_origin != 0) AddPointLayer();
    ReadBlocksSection();
  } else if (DxfValueIs("ENTITIES")) {
    // Entities of this section stand in no block, so a base left from the blocks must not shift
    // them.
    s.block_base_x = s.block_base_y = 0;
    SortLayersByName();
    // Without usable header extents both boxes start again inside out, and the drawn one then
    // grows from the entities' own points.
    if (!ProperBox(H())) {
      QxReadingExtents.QxExtentsVarCount = 0;
      s.min_point_x = s.min_point_y = 0;
      SetStartExtents();
    }
    // Taken after the test above, so that the offset is zero when the header gave no proper box.
    s.model_offset_x = s.min_point_x;
    s.model_offset_y = s.min_point_y;
    // Comes last, when the layer order, extents and offsets that entities are read with have been
    // settled.
    StartEntityPieces();
  }
}

// The group-0 value names an entity or table entry: its reader runs.
void OnGroup0() {
  DxfReaderState& s = QxDxfReader;
  // Counted in group 0 values, whatever they name, and held at zero once it gets there.
  if (s.leader_text_countdown > 0) --s.leader_text_countdown;
  const char* v = DxfValue();
  // An array insert's cells are over once something else than its ATTRIBs follows.
  if (s.insert_array.copies() != 1 && std::strcmp(v, "ATTRIB") != 0) s.insert_array = {};
  // Set anew at each group 0 that arrives here, so a group 2 after anything but SECTION is not
  // taken for a section name.
  s.section_pending = std::strcmp(v, "SECTION") == 0;
  if (s.section_pending) return;
  // The first letter narrows the comparisons. A name without a reader, or an empty value, starts
  // nothing, and the loop passes over the pairs that follow it.
  switch (v[0]) {
    case 'A':
      if (DxfValueIs("ARC")) return ReadCircleArc();
      if (DxfValueIs("ATTDEF") || DxfValueIs("ATTRIB")) ReadTextEntity();
      return;
    case 'C':
      if (DxfValueIs("CIRCLE")) return ReadCircleArc();
      return;
    case 'D':
      if (DxfValueIs("DIMENSION")) return ReadDimension();
      return;
    case 'E':
      if (DxfValueIs("ELLIPSE")) return ReadEllipse();
      return;
    case 'I':
      if (DxfValueIs("INSERT")) ReadInsert(1);
      return;
    case 'L':
      if (DxfValueIs("LINE")) return ReadLine();
      if (DxfValueIs("LAYER")) return ReadLayerEntry();
      if (DxfValueIs("LTYPE")) return ReadLinetypeTable();
      if (DxfValueIs("LWPOLYLINE")) {
        ReadLwPolyline(1);
        return;
      }
      if (DxfValueIs("LEADER")) {
        ReadLeader(1);
        return;
      }
      return;
    case 'M':
      if (DxfValueIs("MTEXT")) ReadMText(1);
      return;
    case 'P':
      if (DxfValueIs("POLYLINE")) {
        ReadPolyline(1);
      } else if (DxfValueIs("POINT")) {
        ReadPoint();
      }
      return;
    case 'S':
      if (DxfValueIs("SOLID")) {
        ReadSolid();
        ++H().solid_count;
      } else if (DxfValueIs("STYLE")) {
        ReadStyleEntry();
      } else if (DxfValueIs("SPLINE")) {
        ReadSpline(1);
      }
      return;
    case 'T':
      if (DxfValueIs("TRACE")) {
        ReadSolid();
        ++H().solid_count;
      } else if (DxfValueIs("TEXT")) {
        ReadTextEntity();
      }
      return;
    case 'X':
      if (DxfValueIs("XLINE")) ReadXLine();
      return;
    default:
      return;
  }
}

}  // namespace

// Takes one line at a time and acts only when a value has arrived for its code. It ends when the
// input ends, when `stop` is set, or when a piece reader reaches its end or turns out invalid.
void RunDxfPairLoop() {
  DxfReaderState& s = QxDxfReader;
  for (;;) {
    // Raised only around this call, so lines that an entity reader fetches for itself are read
    // with the flag at 0.
    s.in_pair_loop = 1;
    const bool more = NextDxfLine();
    s.in_pair_loop = 0;
    if (!more) break;
    // This line was a group code; its value comes with the next pass.
    if (s.at_code) continue;
    if (s.group_code == 0) {
      // A negative piece_watch means that no piece is awaited. Otherwise, once the offset is
      // reached, ReachPieceStart may deal with this value, and the loop goes on without reading
      // the entity here.
      if (s.piece_watch >= 0 && s.line_offset >= s.piece_watch && ReachPieceStart()) continue;
      if ((s.piece_child || s.piece_watch >= 0) && !PieceCanRead(DxfValue())) {
        // Tables and sections change what the pieces were read with.
        if (s.piece_child) {
          // A piece reader stops here in either case; the piece counts as invalid unless this
          // value is a proper end for it.
          if (!PieceEndsHere(DxfValue())) s.piece_invalid = 1;
          break;
        }
        // The main reader gives up the prepared pieces and reads on from here by itself.
        DropEntityPieces();
      }
      OnGroup0();
    } else if (s.group_code == 2 && s.section_pending) {
      // Only the first group 2 names the section (header variables carry names too).
      s.section_pending = 0;
      OnSectionName();
    } else if (s.group_code == 9) {
      // A header variable could change the settings a piece was read with, so a piece reader gives
      // up, while the main reader drops its pieces and takes the variable.
      if (s.piece_child) {
        s.piece_invalid = 1;
        break;
      }
      if (s.piece_watch >= 0) DropEntityPieces();
      ReadHeaderVariable();
    }
    if (s.stop || s.piece_invalid) break;
  }
}

namespace {

// What a refused read puts back, so that the buffers still describe the central file.
struct ReadSnapshot {
  QxDrawingHeader header;
  ReadingExtentsState extents;
  DrawingModeState drawing_mode;
  CullingState culling;
  int32_t vddm;
  std::string version_text;
};

// Must run before the read touches anything: FillHeader, for one, clears the whole header buffer.
ReadSnapshot TakeSnapshot() {
  return {QxRecordBuffers.header, QxReadingExtents,          QxDrawingMode, QxCulling,
          ProgramSettings.sVDDM,  QxDxfReader.DxfVersionText};
}

void RestoreSnapshot(const ReadSnapshot& s) {
  QxRecordBuffers.header = s.header;
  QxReadingExtents = s.extents;
  QxDrawingMode = s.drawing_mode;
  QxCulling = s.culling;
  ProgramSettings.sVDDM = s.vddm;
  QxDxfReader.DxfVersionText = s.version_text;
}

void ShowUnreadable(const char* path) {
  if (QxDxfReader.options.batch == 0) ShowErrorBox(" %s を読み込むことができません-12", path);
}

// The per-read state back to its start; the results kept for the view survive.
void BeginRead(const DxfReadOptions& options) {
  // The version text is moved out because the reset below would lose it; the options go in after
  // the reset for the same reason.
  std::string version = std::move(QxDxfReader.DxfVersionText);
  const uint8_t just_read = QxDxfReader.QxDxfJustRead;
  ResetDxfReaderState();
  QxDxfReader.DxfVersionText = std::move(version);
  QxDxfReader.QxDxfJustRead = just_read;
  QxDxfReader.options = options;
}

void FillHeader(const char* path, const plat::fs::Entry& entry) {
  QxDrawingHeader& h = H();
  // Clearing first also keeps the banner terminated, as the copy below leaves its last byte alone.
  h = QxDrawingHeader{};
  std::strncpy(h.banner, kBanner, sizeof h.banner - 1);
  h.source_kind = kSourceDxf;
  CopyNameCut(h.source_path, sizeof h.source_path, path);
  h.source_mtime = static_cast<int32_t>(entry.write_time);
  // The header field has 32 bits: a file of 3,000,000,000 bytes is noted as 2,147,483,647. The
  // reader itself works with the 64-bit input_size.
  h.source_size = entry.size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(entry.size);
}

// Returns 0 for a finished read and -1 for a refused one. Early returns may leave streams open and
// buffers half filled; ReadDxfFile clears up after them.
int ReadAfterChecks(const char* path) {
  DxfReaderState& s = QxDxfReader;

  // Steps 1-3: binary DXF, open.
  const BinaryProbe probe = ProbeBinary(path);
  if (probe == BinaryProbe::kBinary) {
    ShowBinaryRefusal(path);
    return -1;
  }
  // When the probe could not open the path, no second open is tried; the input stays closed and
  // the message below follows.
  if (probe != BinaryProbe::kCannotOpen) s.input = plat::fs::File::Open(path, "rb");
  if (!s.input) {
    ShowErrorBox(" %s をオープンできませんでした-112", path);
    return -1;
  }

  // Step 4: size.
  plat::fs::Entry entry;
  if (!plat::fs::Stat(path, &entry)) entry = {};
  s.input_size = static_cast<int64_t>(entry.size);
  // Sizes 1 to 9 get the general message and an empty file its own; 10 bytes are enough to go on.
  if (s.input_size < kSmallestDxf) {
    if (s.options.batch == 0) {
      if (s.input_size == 0) {
        ShowErrorBox(
            " %s は\n\n実体の無い名前だけのファイルです。\n\nＤＷＧ読込みの際にこのメッセージが"
            "発生する場合は\n\nＡｕｔｏＣＡＤでＤＸＦ保存してから読み直してください",
            path);
      } else {
        ShowErrorBox(" %s を読み込むことができません-12", path);
      }
    }
    return -1;
  }

  // Step 5: line ends; a file that does not start as text is not read.
  if (DetectLineEndMode(path) <= 0) {
    ShowUnreadable(path);
    return -1;
  }

  // Steps 6-8.
  s.DxfVersionText = "DXF Ver " + plat::text::Cp932Literal("不明");
  // The setting is a percentage: 80 gives a factor of 0.8.
  s.text_factor = ProgramSettings.s6STB / 100.0;
  QxReadingExtents.QxDimScaleGiven = 0;
  QxReadingExtents.QxHeaderExtentsCopy = {};
  // Must come before OpenDxfSectionFiles, which writes the start extents into this header; filled
  // afterwards, they would be wiped to the header's defaults.
  FillHeader(path, entry);
  if (OpenDxfSectionFiles() != 0) return -1;

  // Steps 9-10: the pairs; a UTF-8 byte-order mark before the first line is passed over.
  FILE* in = s.input.get();
  // The mark is looked for at data_start, so the start moves from 0 to 3, or from 128 to 131
  // behind a MacBinary header.
  char bom[3] = {};
  if (fseeko(in, s.data_start, SEEK_SET) == 0 && fread(bom, 1, sizeof bom, in) == sizeof bom &&
      std::memcmp(bom, kUtf8ByteOrderMark, sizeof bom) == 0) {
    s.data_start += sizeof bom;
  }
  StartDxfInput(s.data_start);
  RunDxfPairLoop();
  DropEntityPieces();
  // The search for the end marker is left out when the read is already damaged, has met the
  // marker, or stopped early on purpose.
  if (!s.damaged && !s.end_marker_seen && !s.stop && !DxfEndsWithEndMarker()) {
    MarkDxfDamaged("file ends before its end marker");
  }
  if (s.damaged) {
    ShowUnreadable(path);
    return -1;
  }

  // Entities left out for their numbers are only reported; the rest of the drawing is still kept.
  if (s.unusable_numbers > 0) {
    NoteOnStandardError("%s: %d 個の図形は数値が数でないか±1e18を超えるため省きました", path,
                        s.unusable_numbers);
  }

  // Steps 11-12.
  NumberOutputBlocksAndLayers();
  H().entity_count = s.ent_records;
  // A batch read never asks, and so leaves the drawing unconverted.
  if (s.inch_detected && s.options.batch == 0 &&
      AskYesNo(
          "インチ規格の可能性があるデータを読み込みました。\n        　メートル規格にデータ補正し"
          "ますか？\n    （但し寸法文字の補正は行いません。）") == plat::ui::kIdYes) {
    ConvertInchDrawingToMetric();
  }

  // Step 13: the central file.
  CloseAllStreams();
  // Tested after the streams are closed, because buffered data may fail to reach the disk only
  // then.
  if (s.write_failed) {
    ShowWorkFileWriteFailure(path, s.write_failed_path.c_str(), s.write_failed_errno, true);
    return -1;
  }
  if (AssembleDrawingFile(0) != 0) return -1;
  FinishDxfRead();

  // Steps 14-17.
  if (QxReadingExtents.QxMoveToOrigin != 0) {
    // Moves the lower left corner of the drawn box to the origin: a minimum of (100, 50) shifts
    // the drawing by (-100, -50).
    const QxExtents& d = QxReadingExtents.QxDrawnExtents;
    MoveCentralFile(0, -d.min_x, -d.min_y);
  }
  // Reached only after the central file has been assembled, so a refused read leaves the file at
  // `path` in place.
  if (QxLoadSource.QxLoadedFromDwg != 0 && ProgramSettings.s6DDL != 0) plat::fs::Remove(path);
  const QxDrawingHeader& h = H();
  if (s.options.run_context < 2 && s.options.batch == 0 && h.has_paper_space != 0 &&
      (h.plim_max_x != 0 || h.plim_max_y != 0 || h.plim_min_x != 0 || h.plim_min_y != 0)) {
    ShowInfoBox(
        "ペーパー空間データが存在します。\n図面枠等の表示がおかしい時はヘルプ内の\n「ペーパー空"
        "間の扱い」を参照してください。");
  }
  if (s.layer_entry_count > kLayerLimitShown) {
    ShowInfoBox(
        "【お詫び】\nレイヤー数がOrdavinの制限数(256)を超えています。\n変換後のデータに欠落の恐"
        "れがありますので\n確認をお願いいたします。\n読み込みレイヤー数:%d",
        s.layer_entry_count);
  }

  // Step 18.
  s.QxDxfJustRead = 1;
  return 0;
}

}  // namespace

// Returns 0 only for a file that opens and lacks the binary signature. Both other cases give -1,
// but only a binary file brings up the message.
int CheckBinaryDxf(const char* path) {
  switch (ProbeBinary(path)) {
    case BinaryProbe::kCannotOpen:
      return -1;
    case BinaryProbe::kBinary:
      ShowBinaryRefusal(path);
      return -1;
    case BinaryProbe::kText:
      break;
  }
  return 0;
}

// The first line end within 4096 bytes of the data start decides for the whole file. Returns -1
// when the file does not open, leaving the earlier mode and start untouched, and 0 when no line
// end is found.
int DetectLineEndMode(const char* path) {
  plat::fs::File f = plat::fs::File::Open(path, "rb");
  if (!f) return -1;
  unsigned char head[kMacBinaryHeaderSize];
  const size_t n = fread(head, 1, sizeof head, f.get());
  // A MacBinary header carries the file type "TEXT" at bytes 65-68.
  const bool mac_header = n == sizeof head && std::memcmp(head + 65, "TEXT", 4) == 0;
  QxDxfReader.data_start = mac_header ? kMacBinaryHeaderSize : 0;
  int mode = 0;  // no line end in the scanned part: not text
  if (fseeko(f.get(), QxDxfReader.data_start, SEEK_SET) == 0) {
    for (int i = 0; i < kLineEndScanLength; ++i) {
      const int c = getc(f.get());
      if (c == EOF) break;
      if (c == '\n') {
        mode = kLineEndLf;
        break;
      }
      if (c == '\r') {
        // The byte after the CR tells the two kinds apart; at the end of the file the CR counts as
        // standing alone.
        if (getc(f.get()) == '\n') {
          mode = kLineEndCrLf;
        } else {
          mode = mac_header ? kLineEndCrHeader : kLineEndCr;
        }
        break;
      }
      // A byte that no text would hold ends the scan with mode 0, which ReadAfterChecks takes as
      // unreadable.
      if (!IsTextByte(c)) break;
    }
  }
  QxTextLines.LineEndMode = mode;
  return mode;
}

// Opens the section files and the string pool, then brings counters, record buffers and extents to
// their start values. If one file fails to open, those already opened are closed again and -1 is
// returned.
int OpenDxfSectionFiles() {
  DxfReaderState& s = QxDxfReader;
  struct Opened {
    QxSection section;
    plat::fs::File* file;
  };
  const Opened files[] = {{QxSection::kLin, &s.lin_file},
                          {QxSection::kLay, &s.lay_file},
                          {QxSection::kBro, &s.bro_file},
                          {QxSection::kEnt, &s.ent_file}};
  for (const Opened& o : files) {
    // ENT is by far the largest: it is written behind while the reading goes on.
    *o.file = o.section == QxSection::kEnt ? OpenEntitySectionBehind()
                                           : OpenSectionFile(o.section, "w+b");
    if (!*o.file) {
      ShowErrorBox("%s をオープンできない*9", SectionFilePath(o.section).c_str());
      CloseAllStreams();
      return -1;
    }
  }
  if (OpenStringPool() != 0) {
    ShowErrorBox("%s をオープンできない*9", SectionFilePath(QxSection::kStr).c_str());
    CloseAllStreams();
    return -1;
  }
  UseStreamBuffer(s.ent_file.get(), &s.ent_buffer, kEntitySectionBuffer);
  s.entity_out = s.ent_file.get();
  s.ent_records = s.bda_records = 0;

  for (DxfStyleSlot& slot : s.styles) slot = DxfStyleSlot{};
  s.style_count = 0;
  s.vertical_style_count = 0;
  s.polyline_number = 100;
  s.utf8_names = 0;
  s.small_circle_radius = 0;
  QxRecordBuffers.entity = {};
  QxRecordBuffers.block = {};
  QxRecordBuffers.linetype = {};
  QxRecordBuffers.layer = {};
  // The cleared layer record starts with the name "0", the layer that DXF takes when none is
  // given.
  QxRecordBuffers.layer.name[0] = '0';
  SetStartExtents();
  QxReadingExtents.QxExtentsVarCount = 0;
  QxReadingExtents.QxMoveToOrigin = 0;
  QxReadingExtents.QxHeaderExtentsTaken = 0;
  return 0;
}

// May be called at any stage of a read, since streams that are not open are passed over.
// ReadDxfFile relies on this, calling it again after a read that has already closed them.
void CloseAllStreams() {
  DxfReaderState& s = QxDxfReader;
  s.input.Close();
  struct Closed {
    QxSection section;
    plat::fs::File* file;
  };
  const Closed files[] = {{QxSection::kLin, &s.lin_file}, {QxSection::kLay, &s.lay_file},
                          {QxSection::kBro, &s.bro_file}, {QxSection::kEnt, &s.ent_file},
                          {QxSection::kStr, &s.str_file}, {QxSection::kBda, &s.bda_file}};
  for (const Closed& c : files) {
    // Closing writes out what is still buffered, so a failure here is remembered with its section
    // for the later report.
    if (*c.file && c.file->Close() != 0) RememberSectionWriteFailure(c.section);
  }
  // This pointer was borrowed from ent_file and must not outlive the closed stream.
  s.entity_out = nullptr;
}

// Widens the drawn box by the first point and, unless one_point is 1, by the second too. Points
// read inside blocks are left out.
void WidenExtents(int one_point, double x1, double y1, double x2, double y2) {
  // Paper-space entities are placed by the paper, in its millimetres: they would widen the
  // model's extents by points of another scale.
  if (QxDxfReader.in_blocks || QxRecordBuffers.entity.paper_space != 0) return;
  QxExtents& e = QxReadingExtents.QxDrawnExtents;
  auto widen = [&e](double x, double y) {
    // A point far out belongs to an entity left out (reader_records.cpp).
    if (!(std::fabs(x) <= kExtentsStartMin && std::fabs(y) <= kExtentsStartMin)) return;
    if (x > e.max_x) e.max_x = x;
    // Written as a negated comparison so that a minimum that is not a number is replaced as well.
    if (!(x >= e.min_x)) e.min_x = x;
    if (y > e.max_y) e.max_y = y;
    if (!(y >= e.min_y)) e.min_y = y;
  };
  widen(x1, y1);
  if (one_point != 1) widen(x2, y2);
}

int ReadDxfFile(const char* path, const DxfReadOptions& options) {
  // Taken before BeginRead, while the buffers still describe the drawing read earlier.
  const ReadSnapshot snapshot = TakeSnapshot();
  BeginRead(options);
  int result = ReadAfterChecks(path);
  // Covers the early returns, and comes before the removal below so that no section file is
  // deleted while still open.
  CloseAllStreams();
  if (result != 0) {
    RestoreSnapshot(snapshot);
    // What the refused read wrote is of no use; on a full disk it would keep the disk full.
    RemoveSectionFiles();
  }
  // DetectLineEndMode changed this shared mode to suit the DXF; it goes back to CR LF after
  // finished and refused reads alike.
  QxTextLines.LineEndMode = kLineEndCrLf;
  return result;
}
