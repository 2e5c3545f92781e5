// LayerSettingsFile: the whole layer table of a drawing in one file, to carry it over to
// another drawing of the same layer structure. 260 bytes of source path (the header's
// source path field), then 256 QxLayerRecords: the drawing's layers as the thumbnail copy
// $QX_SUM$.TMP holds them, and filler records for the slots beyond its layer count.
// 49412 bytes, little-endian. Three files have this layout: the user's .WQP files, the
// stored layer settings QovLayP.QOV (written once, by the first drawing whose layer
// settings dialog opens) and the backup $QX_LPR$.TMP (rewritten at every opening).
//
// The layer settings dialog edits one layer record, held in QxRecordBuffers.layer; its file
// position is QxLayerDialog.CurrentLayerRecordOffset. The functions that walk the layer
// records reload that buffer from $QX_SUM$.TMP afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "store/layer_record.h"

inline constexpr size_t kLayerSettingsPathSize = 260;
inline constexpr int kLayerSettingsRecords = 256;
inline constexpr size_t kLayerSettingsFileSize =
    kLayerSettingsPathSize + kLayerSettingsRecords * kLayerRecordSize;
static_assert(kLayerSettingsFileSize == 49412);

inline constexpr const char* kStoredLayerSettingsName = "QovLayP.QOV";
inline constexpr const char* kLayerSettingsBackupName = "$QX_LPR$.TMP";

struct LayerDialogState {
  // File position of the layer record the layer settings dialog edits (LAY section offset
  // + 192 x layer index), set by the view before it runs the dialog.
  int64_t CurrentLayerRecordOffset = -1;
};
extern LayerDialogState QxLayerDialog;
void ResetLayerDialogState();

// Filler record `index` (0-255) of a file saved from a drawing of scale `scale`: slot,
// index and number fields `index`, group and layer digits, line type "CONTINUOUS", name
// "%X-%X", colour 7, everything else 0.
QxLayerRecord LayerSettingsFiller(int index, double scale);

// Whether a record read from a layer settings file can be put into a drawing: its texts end
// within their fields and its numbers lie in the ranges the layer dialogs and the walk use
// them in (slot 0-255, colour 0-255, line type 0-9, line weight -1 to 8, ByLayer choices
// -1 to 2, text colour exclusion -1 to 1, group prefix within the name field).
bool LayerSettingsRecordValid(const QxLayerRecord& record);

// Writes a layer settings file to `target` (CP932 path) from the header buffer's source
// path and the records of $QX_SUM$.TMP; the file is replaced whole or left as it was.
// Reloads the edited layer record. 0, or -1 after the error box.
int WriteLayerSettingsFile(const char* target);

// QovLayP.QOV in the work folder, written when it is missing. 0 also when it exists.
int CreateStoredLayerSettings();
// $QX_LPR$.TMP in the work folder, written every time.
int WriteLayerSettingsBackup();
// File name and extension of the source path stored in QovLayP.QOV (CP932); when it cannot
// be read, "open error in %s" is shown and the drawing's own source path is named.
std::string ReadStoredLayerSettingsName();

// Copies the records of a layer settings file over layers 0 to layer count - 1 of
// $QX_DAT$.QOV and $QX_SUM$.TMP (a file with fewer records leaves the layers beyond as
// they are). With `ask` the user is asked first, naming the stored source path. A file
// whose records are out of range is refused whole with a message. 1 when records were
// copied, 0 when the user declined, -1 on failure (reported).
int CopyLayerSettingsIntoDrawing(const char* source, bool ask);
// The backup $QX_LPR$.TMP back into the drawing, without a question. Nothing calls it.
int RestoreLayerSettingsBackup();

// Reads the edited layer record (CurrentLayerRecordOffset) of $QX_SUM$.TMP into
// QxRecordBuffers.layer. 0, or -1 when it cannot be read (the buffer is left as it was).
int ReloadEditedLayerRecord();

class DrawingFile;
struct QxDrawingHeader;
// Opens the central file and its thumbnail copy for reading and writing, both or neither:
// false after the error box "%s をオープンできない(<tag>)" for the one that failed.
bool OpenLayerFiles(DrawingFile* dat, QxDrawingHeader* dat_header, const char* dat_tag,
                    DrawingFile* sum, QxDrawingHeader* sum_header, const char* sum_tag);

// The file name and extension of a path ('/' or '\' separated).
std::string FileNamePart(const std::string& path);
