// The steps the DXF write settings dialog runs on the store when it fills its lists: user
// template names, the DWG templates, and the two lists themselves.
#include <cstdio>

#include "core/messages.h"
#include "settings/output/builtin_templates.h"
#include "settings/output/template_store.h"
#include "settings/output/template_store_file.h"

using template_store_file::OpenStore;
using template_store_file::ReadRecord;
using template_store_file::StoreStatus;
using template_store_file::WriteRecord;

namespace {

constexpr int kFirstUserDxfTemplate = 12;
// DWG templates 1-4 are made from DXF templates 2-5 (AutoCAD R12, R13, R14, 2000).
constexpr int kDwgTemplatesFromDxf = 4;

// Whether any DWG template has a name. A new store's DWG records are all unnamed, and
// creation names every one of them, so an unnamed half is one that was never made; the
// DWG version byte cannot tell, as 0 (R12) is also a user's choice.
bool DwgTemplatesExist(FILE* f, bool* ok) {
  *ok = true;
  for (int j = 0; j < kDwgTemplateCount; ++j) {
    DxfTemplateRecord r;
    if (!ReadRecord(f, kFirstDwgTemplateRecord + j, &r)) {
      *ok = false;
      return false;
    }
    if (!TemplateName(r).empty()) return true;
  }
  return false;
}

}  // namespace

void NameUserDxfTemplates() {
  if (QxTemplateStore.DwgOutputMode != 0) return;
  plat::fs::File file;
  if (OpenStore("r+b", &file) != StoreStatus::kOk) return;
  for (int n = kFirstUserDxfTemplate; n <= kDxfTemplateCount; ++n) {
    DxfTemplateRecord r;
    if (!ReadRecord(file.get(), n, &r)) return;
    if (!TemplateName(r).empty()) continue;
    SetTemplateName(&r, UserTemplateName(n));
    if (!WriteRecord(file.get(), n, &r)) {
      template_store_file::ReportWriteFailure("NameUserDxfTemplates");
      return;
    }
  }
  template_store_file::CloseWrittenStore(&file, "NameUserDxfTemplates");
}

void CreateDwgTemplates() {
  if (QxTemplateStore.DwgOutputMode == 0) return;
  plat::fs::File file;
  if (OpenStore("r+b", &file) != StoreStatus::kOk) return;
  bool ok = false;
  if (DwgTemplatesExist(file.get(), &ok) || !ok) return;
  DxfTemplateRecord last = {};
  for (int k = 0; k < kDwgTemplatesFromDxf; ++k) {
    DxfTemplateRecord source;
    if (!ReadRecord(file.get(), kFirstDxfTemplateRecord + 1 + k, &source)) return;
    last = DwgTemplateFromDxf(source, k);
    if (!WriteRecord(file.get(), kFirstDwgTemplateRecord + k, &last)) {
      template_store_file::ReportWriteFailure("CreateDwgTemplates");
      return;
    }
  }
  for (int n = kDwgTemplatesFromDxf + 1; n <= kDwgTemplateCount; ++n) {
    DxfTemplateRecord r = DwgUserTemplate(last, n);
    if (!WriteRecord(file.get(), kFirstDwgTemplateRecord + n - 1, &r)) {
      template_store_file::ReportWriteFailure("CreateDwgTemplates");
      return;
    }
  }
  template_store_file::CloseWrittenStore(&file, "CreateDwgTemplates");
}

int BuildTemplateLists(std::vector<std::string>* dxf_lines, std::vector<std::string>* dwg_lines) {
  dxf_lines->clear();
  dwg_lines->clear();
  std::string path = template_store_file::StorePath();
  {
    plat::fs::File file;
    DxfTemplateRecord first;
    if (OpenStore("rb", &file) != StoreStatus::kOk ||
        !ReadRecord(file.get(), kFirstDxfTemplateRecord, &first)) {
      ShowErrorBox("%s を読み込めない", path.c_str());
      return -1;
    }
    file = plat::fs::File();
    if (TemplateName(first).empty()) WriteBuiltinDxfTemplates();
  }
  NameUserDxfTemplates();
  CreateDwgTemplates();
  plat::fs::File file;
  if (OpenStore("rb", &file) != StoreStatus::kOk) {
    ShowErrorBox("%s を読み込めない", path.c_str());
    return -1;
  }
  for (int record = kFirstDxfTemplateRecord; record < kOutputOptionRecordIndex; ++record) {
    DxfTemplateRecord r;
    if (!ReadRecord(file.get(), record, &r)) {
      ShowErrorBox("%s を読み込めない", path.c_str());
      return -1;
    }
    bool dwg = record >= kFirstDwgTemplateRecord;
    int number = dwg ? record - kFirstDwgTemplateRecord + 1 : record;
    char line[8 + kTemplateNameSize];
    std::snprintf(line, sizeof line, "%3d:%s", number, TemplateName(r).c_str());
    (dwg ? dwg_lines : dxf_lines)->push_back(line);
  }
  const DxfTemplateHeader& header = QxTemplateStore.CurrentTemplateHeader;
  return LoadDxfTemplate(QxTemplateStore.DwgOutputMode != 0 ? header.current_dwg
                                                            : header.current_dxf);
}
