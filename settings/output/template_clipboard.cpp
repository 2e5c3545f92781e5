// The one-record template clipboard ds_copy_dat.tmp, for copying a template from one slot
// of the store to another.
#include <cstring>

#include "core/folders.h"
#include "core/messages.h"
#include "platform/fs/fs.h"
#include "settings/output/builtin_templates.h"
#include "settings/output/template_store.h"

namespace {

std::string ClipboardPath() {
  char path[kMaxPath];
  WorkFolderPath(path, kTemplateClipboardName);
  return path;
}

}  // namespace

int CopyTemplateToClipboard() {
  std::string path = ClipboardPath();
  plat::fs::File out = plat::fs::File::Open(path, "wb");
  bool ok = out && std::fwrite(&QxTemplateStore.CurrentDxfTemplate, 1, kDxfTemplateRecordSize,
                               out.get()) == kDxfTemplateRecordSize;
  if (out.Close() != 0) ok = false;
  if (!ok) {
    plat::fs::Remove(path);  // a short copy would only be refused when pasted
    ShowInfoBox("%sを生成できない", path.c_str());
    return -1;
  }
  std::string name = TemplateName(QxTemplateStore.CurrentDxfTemplate);
  std::memset(QxTemplateStore.TemplateClipboardName, 0, kTemplateNameSize);
  std::memcpy(QxTemplateStore.TemplateClipboardName, name.data(), name.size());
  QxTemplateStore.TemplateClipboardFull = 1;
  return 0;
}

int PasteTemplateFromClipboard(int n) {
  std::string path = ClipboardPath();
  plat::fs::File in = plat::fs::File::Open(path, "rb");
  DxfTemplateRecord pasted;
  char extra;
  // Exactly one record: a short or longer file is not a template copy.
  if (!in || std::fread(&pasted, 1, kDxfTemplateRecordSize, in.get()) != kDxfTemplateRecordSize ||
      std::fread(&extra, 1, 1, in.get()) != 0) {
    ShowInfoBox("%sをオープンできない", path.c_str());
    return -1;
  }
  if (QxTemplateStore.TemplateClipboardFull != 0) {
    SetTemplateName(&pasted,
                    std::string(QxTemplateStore.TemplateClipboardName,
                                strnlen(QxTemplateStore.TemplateClipboardName, kTemplateNameSize)));
  }
  DxfTemplateRecord before = QxTemplateStore.CurrentDxfTemplate;
  QxTemplateStore.CurrentDxfTemplate = pasted;
  if (SaveDxfTemplate(n) != 0) {
    QxTemplateStore.CurrentDxfTemplate = before;
    SetDxfTextLineweight();
    return -1;
  }
  return 0;
}

void DeleteTemplateClipboard() {
  plat::fs::Remove(ClipboardPath());
}
