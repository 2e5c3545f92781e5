// Creation and loading of the template store, the built-in and overseas templates, and the
// loads and saves of single templates and of the header.
#include "settings/output/template_store.h"

#include <cstring>
#include <vector>

#include "core/messages.h"
#include "core/settings.h"
#include "platform/text/cp932.h"
#include "settings/output/builtin_templates.h"
#include "settings/output/output_option_record.h"
#include "settings/output/template_store_file.h"

using template_store_file::OpenStore;
using template_store_file::ReadRecord;
using template_store_file::StoreStatus;
using template_store_file::WriteRecord;

namespace {

// The template index a new store starts with in both halves (template 5).
constexpr int32_t kNewStoreCurrentIndex = 4;
// The DWG versions for which creation in DWG mode names the current template.
constexpr int kDwgVersionMessages = 4;

constexpr const char* kDwgCreatedMessages[kDwgVersionMessages] = {
    "DWG保存設定テンプレートを追加しました。\n現在の設定はAutoCAD R12(LT R12)です。",
    "DWG保存設定テンプレートを追加しました。\n現在の設定はAutoCAD R13(LT95)です。",
    "DWG保存設定テンプレートを追加しました。\n現在の設定はAutoCAD R14(LT97･LT98)です。",
    "DWG保存設定テンプレートを追加しました。\n現在の設定はAutoCAD R2000(LT2000)です。",
};

void PutRecord(std::vector<char>* image, int index, const void* record) {
  std::memcpy(image->data() + static_cast<size_t>(index) * kDxfTemplateRecordSize, record,
              kDxfTemplateRecordSize);
}

// The whole file of a new store: every record filled with the created values, record 301
// from the live Jw_cad output options, record 302, the header and the built-in templates.
std::vector<char> NewStoreImage() {
  std::vector<char> image(kTemplateStoreSize);
  DxfTemplateRecord filled = CreatedTemplateRecord();
  for (int i = 0; i < kTemplateStoreRecords; ++i) PutRecord(&image, i, &filled);
  OutputOptionRecord options = MakeOutputOptionRecord();
  PutRecord(&image, kOutputOptionRecordIndex, &options);
  OptionPathRecord paths = NewOptionPathRecord();
  PutRecord(&image, kOptionPathRecordIndex, &paths);
  char header_record[kDxfTemplateRecordSize] = {};
  DxfTemplateHeader header = NewStoreHeader();
  std::memcpy(header_record, &header, sizeof header);
  PutRecord(&image, 0, header_record);
  for (int n = 1; n <= kBuiltinDxfTemplates; ++n) {
    DxfTemplateRecord builtin = BuiltinDxfTemplate(n);
    PutRecord(&image, n, &builtin);
  }
  return image;
}

// Writes a new store under a temporary name and renames it into place, so that a failed
// creation leaves no store behind. 0 or -1.
int CreateTemplateStore(const std::string& path) {
  std::vector<char> image = NewStoreImage();
  plat::fs::ReplacementFile out;
  if (!out.Open(path, "wb")) return -1;
  if (std::fwrite(image.data(), 1, image.size(), out.get()) != image.size()) return -1;
  return out.Commit();
}

bool ValidIndex(int32_t index, int count) {
  return index >= 0 && index < count;
}

// The record of template n (0-based) of the half chosen by DwgOutputMode; -1 when n lies
// outside that half.
int TemplateRecordIndex(int n) {
  if (QxTemplateStore.DwgOutputMode != 0) {
    return ValidIndex(n, kDwgTemplateCount) ? kFirstDwgTemplateRecord + n : -1;
  }
  return ValidIndex(n, kDxfTemplateCount) ? kFirstDxfTemplateRecord + n : -1;
}

// A header whose indices lie outside their halves (a damaged store) would pick a record
// of the wrong half or beyond the file: such an index goes back to the new-store value
// and the repaired header is written back at once. Returns false when the write failed.
bool RepairHeaderIndices(FILE* f, const std::string& path, DxfTemplateHeader* header) {
  bool dxf_ok = ValidIndex(header->current_dxf, kDxfTemplateCount);
  bool dwg_ok = ValidIndex(header->current_dwg, kDwgTemplateCount);
  if (dxf_ok && dwg_ok) return true;
  if (!dxf_ok) header->current_dxf = kNewStoreCurrentIndex;
  if (!dwg_ok) header->current_dwg = kNewStoreCurrentIndex;
  ShowErrorBox("%s の現在のテンプレート番号が壊れていたため、初期値に戻しました", path.c_str());
  return template_store_file::WriteBytes(f, 0, header, sizeof *header);
}

void ReportUnreadable(const std::string& path, StoreStatus status, long long size) {
  if (status == StoreStatus::kWrongSize) {
    ShowErrorBox("%s は壊れています(%lldバイト、正しくは%lldバイト)", path.c_str(), size,
                 static_cast<long long>(kTemplateStoreSize));
  } else {
    ShowErrorBox("%s を読み込めない", path.c_str());
  }
}

}  // namespace

void OpenDxfTemplateFile() {
  QxTemplateStore.CurrentDxfTemplate = {};
  QxTemplateStore.CurrentTemplateHeader = {};
  SetDxfTextLineweight();
  std::string path = template_store_file::StorePath();
  bool created = false;
  // Only a store that is not there at all is created: one that exists but cannot be read
  // is reported, never replaced.
  if (!plat::fs::Exists(path)) {
    if (CreateTemplateStore(path) != 0) {
      ShowErrorBox("%s を作成できない1", path.c_str());
      return;
    }
    created = true;
  }
  plat::fs::File file;
  long long size = 0;
  StoreStatus status = OpenStore("r+b", &file, &size);
  if (status != StoreStatus::kOk) {
    ReportUnreadable(path, status, size);
    return;
  }
  DxfTemplateHeader header = {};
  if (!template_store_file::ReadBytes(file.get(), 0, &header, sizeof header)) {
    ShowErrorBox("%s を読み込めない", path.c_str());
    return;
  }
  if (!RepairHeaderIndices(file.get(), path, &header)) {
    template_store_file::ReportWriteFailure("OpenDxfTemplateFile");
  }
  QxTemplateStore.CurrentTemplateHeader = header;
  DxfTemplateHeader& current = QxTemplateStore.CurrentTemplateHeader;
  if (created && QxTemplateStore.DwgOutputMode != 0) {
    // A store made for a DWG write starts with the DWG template of the DWG version setting;
    // the dialog writes the index back with the header.
    int32_t version = ProgramSettings.sNDVE;
    if (ValidIndex(version, kDwgTemplateCount)) current.current_dwg = version;
    if (ValidIndex(version, kDwgVersionMessages))
      ShowInfoBox("%s", plat::text::Cp932Literal(kDwgCreatedMessages[version]).c_str());
  }
  int record = QxTemplateStore.DwgOutputMode != 0 ? kFirstDwgTemplateRecord + current.current_dwg
                                                  : kFirstDxfTemplateRecord + current.current_dxf;
  DxfTemplateRecord loaded;
  if (!ReadRecord(file.get(), record, &loaded)) {
    ShowErrorBox("%s を読み込めない", path.c_str());
    return;
  }
  QxTemplateStore.CurrentDxfTemplate = loaded;
  SetDxfTextLineweight();
  if (file.Close() != 0) template_store_file::ReportWriteFailure("OpenDxfTemplateFile");
}

void WriteBuiltinDxfTemplates() {
  plat::fs::File file;
  if (OpenStore("r+b", &file) != StoreStatus::kOk) return;
  for (int n = 1; n <= kBuiltinDxfTemplates; ++n) {
    DxfTemplateRecord builtin = BuiltinDxfTemplate(n);
    if (!WriteRecord(file.get(), kFirstDxfTemplateRecord + n - 1, &builtin)) {
      template_store_file::ReportWriteFailure("WriteBuiltinDxfTemplates");
      return;
    }
  }
  template_store_file::CloseWrittenStore(&file, "WriteBuiltinDxfTemplates");
}

void AddOverseasTemplates() {
  constexpr int kOverseasAutoCad = 9;
  constexpr int kOverseasOther = 10;
  plat::fs::File file;
  if (OpenStore("r+b", &file) != StoreStatus::kOk) return;
  DxfTemplateRecord current;
  if (!ReadRecord(file.get(), kOverseasAutoCad, &current)) return;
  if (TemplateName(current) == plat::text::Cp932Literal("海外のCAD(AutoCAD)")) return;
  for (int n : {kOverseasAutoCad, kOverseasOther}) {
    DxfTemplateRecord builtin = BuiltinDxfTemplate(n);
    if (!WriteRecord(file.get(), n, &builtin)) {
      template_store_file::ReportWriteFailure("AddOverseasTemplates");
      return;
    }
  }
  template_store_file::CloseWrittenStore(&file, "AddOverseasTemplates");
}

int LoadDxfTemplate(int n) {
  int record = TemplateRecordIndex(n);
  if (record < 0) return -1;
  plat::fs::File file;
  DxfTemplateRecord loaded;
  if (OpenStore("rb", &file) != StoreStatus::kOk || !ReadRecord(file.get(), record, &loaded)) {
    ShowErrorBox("%s を読み込めない", template_store_file::StorePath().c_str());
    return -1;
  }
  QxTemplateStore.CurrentDxfTemplate = loaded;
  SetDxfTextLineweight();
  return 0;
}

int SaveDxfTemplate(int n) {
  SetDxfTextLineweight();
  int record = TemplateRecordIndex(n);
  if (record < 0) return -1;
  plat::fs::File file;
  if (OpenStore("r+b", &file) != StoreStatus::kOk) {
    ShowErrorBox("%s を読み込めない", template_store_file::StorePath().c_str());
    return -1;
  }
  if (!WriteRecord(file.get(), record, &QxTemplateStore.CurrentDxfTemplate)) {
    template_store_file::ReportWriteFailure("SaveDxfTemplate");
    return -1;
  }
  return template_store_file::CloseWrittenStore(&file, "SaveDxfTemplate");
}

int SaveTemplateHeader() {
  const DxfTemplateHeader& header = QxTemplateStore.CurrentTemplateHeader;
  if (!ValidIndex(header.current_dxf, kDxfTemplateCount) ||
      !ValidIndex(header.current_dwg, kDwgTemplateCount)) {
    return -1;
  }
  plat::fs::File file;
  if (OpenStore("r+b", &file) != StoreStatus::kOk) {
    ShowErrorBox("%s を読み込めない", template_store_file::StorePath().c_str());
    return -1;
  }
  if (!template_store_file::WriteBytes(file.get(), 0, &header, sizeof header)) {
    template_store_file::ReportWriteFailure("SaveTemplateHeader");
    return -1;
  }
  return template_store_file::CloseWrittenStore(&file, "SaveTemplateHeader");
}
