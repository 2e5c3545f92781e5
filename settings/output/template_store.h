// The template store QovWD.QOV in the work folder: 305 fixed records of 1792 bytes
// (546,560 bytes), record n at n x 1792.
//
// | records | contents
// |       0 | DxfTemplateHeader in bytes 0-75, the rest zero
// |   1-100 | DXF templates 1-100 (0-based index i in record i + 1); 1-11 are built in
// | 101-300 | DWG templates 1-200 (0-based index j in record j + 101)
// |     301 | OutputOptionRecord, the Jw_cad output options (output_option_record.h)
// |     302 | option path record, written once at creation and never read
// | 303-304 | spare, as created
//
// The store never grows or shrinks. A store of any other size is refused, never read or
// written. Creation builds the whole file under a temporary name and renames it into place;
// later writes rewrite whole records in place, each one checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "settings/output/dxf_template_record.h"

inline constexpr const char* kTemplateStoreName = "QovWD.QOV";
inline constexpr int kTemplateStoreRecords = 305;
inline constexpr size_t kTemplateStoreSize = kTemplateStoreRecords * kDxfTemplateRecordSize;
inline constexpr int kDxfTemplateCount = 100;
inline constexpr int kDwgTemplateCount = 200;
inline constexpr int kFirstDxfTemplateRecord = 1;
inline constexpr int kFirstDwgTemplateRecord = 101;
inline constexpr int kOutputOptionRecordIndex = 301;
inline constexpr int kOptionPathRecordIndex = 302;
inline constexpr int kBuiltinDxfTemplates = 11;
static_assert(kTemplateStoreSize == 546560);

#pragma pack(push, 1)

// DxfTemplateHeader, bytes 0-75 of record 0.
//
// | offset | size | field        | meaning
// |      0 |   60 | title        | "Ordavin DXF書き込み設定ファイル", NUL-padded
// |     60 |    4 | current_dwg  | current DWG template, 0-based 0-199
// |     64 |    4 | record_count | 300, the number of template records; never read
// |     68 |    4 | reserved     | 0
// |     72 |    4 | current_dxf  | current DXF template, 0-based 0-99
struct alignas(4) DxfTemplateHeader {
  char title[60];
  int32_t current_dwg;
  int32_t record_count;
  int32_t reserved;
  int32_t current_dxf;
};

// The option path record (record 302) as created. Its meaning is not known to any reader:
// it is written once when the store is made and never read, but its bytes are part of the
// file.
//
// | offset | size | field    | meaning
// |      0 |   96 | zero_0   |
// |     96 |    8 | factor_a | 0.001
// |    104 |    8 | factor_b | 0.001
// |    112 |  378 | zero_112 |
// |    490 |  260 | path_a   | "UnSettingUp"
// |    750 |  260 | path_b   | "UnSettingUp"
// |   1010 |  782 | zero_1010|
struct alignas(8) OptionPathRecord {
  uint8_t zero_0[96];
  double factor_a;
  double factor_b;
  uint8_t zero_112[378];
  char path_a[260];
  char path_b[260];
  uint8_t zero_1010[782];
};

#pragma pack(pop)

static_assert(sizeof(DxfTemplateHeader) == 76);
static_assert(offsetof(DxfTemplateHeader, title) == 0);
static_assert(offsetof(DxfTemplateHeader, current_dwg) == 60);
static_assert(offsetof(DxfTemplateHeader, record_count) == 64);
static_assert(offsetof(DxfTemplateHeader, reserved) == 68);
static_assert(offsetof(DxfTemplateHeader, current_dxf) == 72);
static_assert(sizeof(OptionPathRecord) == kDxfTemplateRecordSize);
static_assert(offsetof(OptionPathRecord, factor_a) == 96);
static_assert(offsetof(OptionPathRecord, factor_b) == 104);
static_assert(offsetof(OptionPathRecord, path_a) == 490);
static_assert(offsetof(OptionPathRecord, path_b) == 750);

// Process-wide state of the template store.
struct TemplateStoreState {
  // The current template: filled by OpenDxfTemplateFile and the template loads, edited by
  // the DXF write settings dialog, read by the DXF writer.
  DxfTemplateRecord CurrentDxfTemplate = {};
  // The 76 header bytes as last read; the dialog changes the two indices and writes them
  // back with SaveTemplateHeader.
  DxfTemplateHeader CurrentTemplateHeader = {};
  // Non-zero while a DWG write is being prepared: selects the DWG half of the store.
  int32_t DwgOutputMode = 0;
  // TextLineweightCodes entry of the current template's text-lineweight choice (+44); the
  // DXF text output of the 2000 dialect reads it.
  int32_t DxfTextLineweight = 0;
  // A template has been copied to the template clipboard file in this run.
  int32_t TemplateClipboardFull = 0;
  char TemplateClipboardName[kTemplateNameSize] = {};
  // Writes into the store (headers and records) since the reset: the tests count them.
  int32_t StoreWrites = 0;
};
extern TemplateStoreState QxTemplateStore;
void ResetTemplateStore();

// Creates the store when it does not exist, then loads the header into
// CurrentTemplateHeader and the current template (DWG mode: DWG index + 101, otherwise DXF
// index + 1) into CurrentDxfTemplate. Called before every DXF or DWG write. Failures are
// reported; CurrentDxfTemplate then stays all zero.
void OpenDxfTemplateFile();

// Writes DXF templates 1-11 with their built-in values, leaving every other record alone.
// Quiet when the store cannot be opened.
void WriteBuiltinDxfTemplates();
// Rewrites DXF templates 9 and 10 with the two built-ins for overseas CAD programs when
// template 9 is not named "海外のCAD(AutoCAD)". Quiet when the store cannot be opened.
void AddOverseasTemplates();
// DXF mode only: names every DXF template 12-100 with an empty name "設定(n)".
void NameUserDxfTemplates();
// DWG mode only: creates DWG templates 1-200 unless the store holds them already (any DWG
// template with a name).
void CreateDwgTemplates();

// Template n (0-based) of the half chosen by DwgOutputMode into CurrentDxfTemplate; 0, or
// -1 (nothing changed) when n is outside the half or the store cannot be read.
int LoadDxfTemplate(int n);
// Sets DxfTextLineweight from CurrentDxfTemplate and writes CurrentDxfTemplate as
// template n; 0, or -1 when n is outside the half or the write failed.
int SaveDxfTemplate(int n);
// Writes the 76 bytes of CurrentTemplateHeader at offset 0; 0 or -1. Indices outside
// 0-99 and 0-199 are refused.
int SaveTemplateHeader();
// DxfTextLineweight := TextLineweightCode(CurrentDxfTemplate.text_lineweight).
void SetDxfTextLineweight();

// The template lists of the dialog: builds the built-ins when DXF template 1 has no name,
// names the user templates and creates the DWG templates (by the mode), then gives the
// lines "%3d:%s" of records 1-100 and of records 101-300 (numbered from 1 in each list)
// and loads the current template of the mode. -1 when the store cannot be read.
int BuildTemplateLists(std::vector<std::string>* dxf_lines, std::vector<std::string>* dwg_lines);

// The template clipboard ds_copy_dat.tmp in the work folder: one record, no header.
inline constexpr const char* kTemplateClipboardName = "ds_copy_dat.tmp";
// Writes CurrentDxfTemplate to the clipboard file and remembers its name; 0 or -1.
int CopyTemplateToClipboard();
// Reads the clipboard file into CurrentDxfTemplate and saves it as template n under the
// copied template's name; 0 or -1 (nothing changed).
int PasteTemplateFromClipboard(int n);
// Removes the clipboard file (the dialog does so when it closes).
void DeleteTemplateClipboard();
