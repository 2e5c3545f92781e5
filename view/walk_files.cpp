#include "view/walk_files.h"

#include "core/messages.h"
#include "store/store_state.h"
#include "view/view_state.h"

void ReportWalkDamage(const char* what, int64_t offset) {
  if (QxWalk.read_failed) return;
  QxWalk.read_failed = 1;
  const char* name = QxDrawingMode.QxDisplayMode == 1 ? kThumbnailFileName : kDrawingFileName;
  ShowErrorBox("%s は壊れています(%s: offset %lld)", DrawingFilePath(name).c_str(), what,
               static_cast<long long>(offset));
}

bool ReadWalkRecord(DrawingFile& file, QxSection section, int64_t index, void* record) {
  if (QxWalk.read_failed) return false;
  if (file.Read(section, index, record) == 0) return true;
  const std::string what = std::string("record ") + std::to_string(index + 1) + " of " +
                           SectionName(section) + " cannot be read";
  ReportWalkDamage(what.c_str(), file.map()[section].offset);
  return false;
}

bool ReadWalkText(int64_t offset, int64_t len, std::string* text) {
  if (QxWalk.read_failed) return false;
  if (QxDrawFiles.str_fp.ReadText(offset, len, text) == 0) return true;
  ReportWalkDamage("a text of STR cannot be read",
                   QxDrawFiles.str_fp.map()[QxSection::kStr].offset + offset);
  return false;
}
