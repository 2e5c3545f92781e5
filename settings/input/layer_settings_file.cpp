/*
 * Saves the layer table of the current drawing to a settings file and copies such a file back into
 * a drawing. Writing reads the records of the thumbnail copy, fills up to 256 with fillers and
 * replaces the target in one go. Copying goes the other way: both drawing files are opened, the
 * records are read and checked, then written to both. QxRecordBuffers supplies the header for
 * writing and holds the edited layer record, which is read again from the thumbnail copy after
 * either operation, once the drawing files are closed.
 */
#include "settings/input/layer_settings_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/folders.h"
#include "core/messages.h"
#include "core/text_lines.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/ui.h"
#include "store/drawing_reader.h"
#include "store/record_buffers.h"

LayerDialogState QxLayerDialog;

void ResetLayerDialogState() { QxLayerDialog = LayerDialogState(); }

// The index splits into a group and a layer of 16 each: 37 gives the digits 2 and 5 and the name
// "2-5", 255 the name "F-F". The empty initialiser zeroes the fields not set here.
QxLayerRecord LayerSettingsFiller(int index, double scale) {
  QxLayerRecord r = {};
  r.jw_slot = index;
  r.out_index = index;
  r.out_number = index;
  // The group and layer digits share the 4-byte field at 28 (int16 each).
  const int16_t digits[2] = {int16_t(index / 16), int16_t(index % 16)};
  std::memcpy(r.reserved_28, digits, sizeof digits);
  std::strcpy(r.linetype_name, "CONTINUOUS");
  std::snprintf(r.name, sizeof r.name, "%X-%X", (index / 16) & 0xF, index % 16);
  r.scale = static_cast<float>(scale);
  r.colour = 7;
  return r;
}

namespace {

// A text that fills its field without a zero byte fails, since reading it as a C string would run
// on into the next field.
bool Terminated(const char* field, size_t size) { return std::memchr(field, 0, size) != nullptr; }

template <typename T>
bool Within(T value, int lower, int upper) {
  return value >= lower && value <= upper;
}

// The layer records the walk of a drawing file reaches: the header's count, bounded by the
// records its LAY section holds.
int64_t LayerCount(const DrawingFile& file, const QxDrawingHeader& header) {
  // A negative header count becomes 0, and a count of 40 over a section of 32 records becomes 32.
  return std::clamp<int64_t>(header.layer_count, 0, file.records(QxSection::kLay));
}

}  // namespace

// Guards the drawing against values from a foreign or damaged file. The prefix length must stay
// below the size of the name field, so that it never points past the field's end.
bool LayerSettingsRecordValid(const QxLayerRecord& r) {
  return Terminated(r.name, sizeof r.name) && Terminated(r.linetype_name, sizeof r.linetype_name) &&
         Within(r.jw_slot, 0, 255) && Within(r.colour, 0, 255) && Within(r.linetype, 0, 9) &&
         Within(r.pen_width, -1, 8) && Within(r.bylayer_colour, -1, 2) &&
         Within(r.bylayer_linetype, -1, 2) && Within(r.bylayer_text_colour, -1, 1) &&
         Within(r.group_prefix_len, 0, int(sizeof r.name) - 1);
}

int ReloadEditedLayerRecord() {
  const int64_t offset = QxLayerDialog.CurrentLayerRecordOffset;
  if (offset < 0) return -1;
  DrawingFile sum;
  QxDrawingHeader header;
  if (sum.Open(DrawingFilePath(kThumbnailFileName), "rb", &header) != DrawingFile::kOk) return -1;
  const int64_t first = sum.RecordOffset(QxSection::kLay, 0);
  // The offset must fall on a record boundary. With the section at 1000, offset 1384 is record 2,
  // whereas 1400 leaves a remainder of 16 and is refused.
  if (first < 0 || (offset - first) % int64_t{kLayerRecordSize} != 0) return -1;
  // Read into a local first, so that a failed read leaves the shared buffer untouched.
  QxLayerRecord record;
  if (sum.Read(QxSection::kLay, (offset - first) / int64_t{kLayerRecordSize}, &record) != 0) {
    return -1;
  }
  QxRecordBuffers.layer = record;
  return 0;
}

int WriteLayerSettingsFile(const char* target) {
  const std::string sum_path = DrawingFilePath(kThumbnailFileName);
  DrawingFile sum;
  QxDrawingHeader sum_header;
  if (sum.Open(sum_path, "rb", &sum_header) != DrawingFile::kOk) {
    ShowErrorBox("%s をオープンできない(lfp)", sum_path.c_str());
    return -1;
  }
  const QxDrawingHeader& h = QxRecordBuffers.header;
  // The count comes from the header buffer in memory, not from the header just read, and is
  // limited to the records the file really holds.
  const int64_t count = std::min<int64_t>(std::max(h.layer_count, 0), sum.records(QxSection::kLay));
  // The explicit length copies the whole 260-byte field, zero bytes included; a C string copy
  // would stop at the first one and shift the records.
  std::string bytes(h.source_path, kLayerSettingsPathSize);
  // The loop always yields 256 records, so the file size is fixed: 260 + 256 x 192 = 49412 bytes.
  for (int i = 0; i < kLayerSettingsRecords; ++i) {
    QxLayerRecord record;
    if (i < count) {
      if (sum.Read(QxSection::kLay, i, &record) != 0) {
        ShowErrorBox("%s をオープンできない(lfp)", sum_path.c_str());
        return -1;
      }
    } else {
      record = LayerSettingsFiller(i, h.scale);
    }
    bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
  }
  sum.Close();
  plat::fs::ReplacementFile out;
  // The target is replaced only by Commit, so a failed open or short write leaves an earlier file
  // in place.
  if (!out.Open(target) || std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size() ||
      out.Commit() != 0) {
    ShowErrorBox("%sを作成できません", target);
    ReloadEditedLayerRecord();
    return -1;
  }
  ReloadEditedLayerRecord();
  return 0;
}

int CreateStoredLayerSettings() {
  char path[kMaxPath];
  WorkFolderPath(path, kStoredLayerSettingsName);
  if (FileExists(path)) return 0;
  return WriteLayerSettingsFile(path);
}

int WriteLayerSettingsBackup() {
  char path[kMaxPath];
  WorkFolderPath(path, kLayerSettingsBackupName);
  return WriteLayerSettingsFile(path);
}

bool OpenLayerFiles(DrawingFile* dat, QxDrawingHeader* dat_header, const char* dat_tag,
                    DrawingFile* sum, QxDrawingHeader* sum_header, const char* sum_tag) {
  const std::string dat_path = DrawingFilePath(kDrawingFileName);
  const std::string sum_path = DrawingFilePath(kThumbnailFileName);
  if (dat->Open(dat_path, "r+b", dat_header) != DrawingFile::kOk) {
    ShowErrorBox("%s をオープンできない(%s)", dat_path.c_str(), dat_tag);
    return false;
  }
  if (sum->Open(sum_path, "r+b", sum_header) != DrawingFile::kOk) {
    // The first file is closed again, so the caller never goes on with only one of the two open.
    dat->Close();
    ShowErrorBox("%s をオープンできない(%s)", sum_path.c_str(), sum_tag);
    return false;
  }
  return true;
}

std::string FileNamePart(const std::string& path) {
  // A '\' may be the trail byte of a double-byte character (表, ソ), which is no separator.
  size_t start = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    // Skips the trail byte: 表 is 95 5C in CP932, and its 5C would otherwise count as '\'. A lead
    // byte at the very end has no trail byte and is passed over alone.
    if (plat::text::IsLeadByte(path[i]) && i + 1 < path.size()) {
      ++i;
    } else if (path[i] == '/' || path[i] == '\\') {
      start = i + 1;
    }
  }
  return path.substr(start);
}

std::string ReadStoredLayerSettingsName() {
  char path[kMaxPath];
  WorkFolderPath(path, kStoredLayerSettingsName);
  // The extra zero byte ends the text even when all 260 bytes of the field are used.
  char stored[kLayerSettingsPathSize + 1] = {};
  plat::fs::File file = plat::fs::File::Open(path, "rb");
  if (!file || std::fread(stored, 1, kLayerSettingsPathSize, file.get()) != kLayerSettingsPathSize) {
    ShowInfoBox("open error in %s", path);
    const QxDrawingHeader& h = QxRecordBuffers.header;
    return FileNamePart(std::string(h.source_path, strnlen(h.source_path, sizeof h.source_path)));
  }
  return FileNamePart(stored);
}

int CopyLayerSettingsIntoDrawing(const char* source, bool ask) {
  // A pipe or device chosen under a settings file's name would stop the open or the read.
  plat::fs::File in =
      plat::fs::IsFile(source) ? plat::fs::File::Open(source, "rb") : plat::fs::File();
  if (!in) {
    ShowErrorBox("%s をオープンできない", source);
    return -1;
  }
  const std::string dat_path = DrawingFilePath(kDrawingFileName);
  DrawingFile dat;
  DrawingFile sum;
  QxDrawingHeader dat_header;
  QxDrawingHeader sum_header;
  if (!OpenLayerFiles(&dat, &dat_header, "lfp", &sum, &sum_header, "dfp")) return -1;
  char stored[kLayerSettingsPathSize + 1] = {};
  if (std::fread(stored, 1, kLayerSettingsPathSize, in.get()) != kLayerSettingsPathSize) {
    ShowErrorBox("%s\n\nはレイヤー設定ファイルではありません", source);
    return -1;
  }
  if (ask && AskYesNo("\"%s\"で作成した\nレイヤー設定値を読込みますか？", stored) != plat::ui::kIdYes) {
    return 0;
  }
  // The smaller of the two counts is used, so each record written has a place in both files.
  const int64_t count = std::min(LayerCount(dat, dat_header), LayerCount(sum, sum_header));
  // Every record is checked before the first is written: a damaged file changes nothing.
  std::vector<QxLayerRecord> records;
  for (int64_t i = 0; i < count && i < kLayerSettingsRecords; ++i) {
    QxLayerRecord record;
    // Reading goes on right behind the 260 path bytes read above. A short read just ends the list,
    // so a file with fewer records is accepted.
    if (std::fread(&record, 1, sizeof record, in.get()) != sizeof record) break;
    if (!LayerSettingsRecordValid(record)) {
      ShowErrorBox("%s\n\nのレイヤー%dの設定値が範囲外のため読込みません", source, int(i));
      return -1;
    }
    records.push_back(record);
  }
  for (size_t i = 0; i < records.size(); ++i) {
    if (dat.Write(QxSection::kLay, int64_t(i), &records[i]) != 0 ||
        sum.Write(QxSection::kLay, int64_t(i), &records[i]) != 0) {
      ShowErrorBox("%s をオープンできない(lfp)", dat_path.c_str());
      return -1;
    }
  }
  // Both files are closed before the reload opens the thumbnail copy again, and the results are
  // checked because buffered writes may fail only at closing.
  const bool written = dat.Close() == 0 && sum.Close() == 0;
  ReloadEditedLayerRecord();
  if (!written) {
    ShowErrorBox("%s をオープンできない(lfp)", dat_path.c_str());
    return -1;
  }
  // 0 also means that there was nothing to copy, as with a file that holds only the path.
  return records.empty() ? 0 : 1;
}

int RestoreLayerSettingsBackup() {
  char path[kMaxPath];
  WorkFolderPath(path, kLayerSettingsBackupName);
  // Only the question is left out; the backup's records pass the same range check as a user's
  // file.
  return CopyLayerSettingsIntoDrawing(path, false);
}
