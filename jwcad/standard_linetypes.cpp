/*
 * Fills the line-type section file with one zeroed record per entry of kNames, where entry i gets
 * code i + 1, so DASHED at index 2 becomes code 3.
 */
#include "jwcad/standard_linetypes.h"

#include <cstdio>

#include "core/messages.h"
#include "platform/fs/fs.h"
#include "store/linetype_record.h"
#include "store/record_buffers.h"
#include "store/section_files.h"

namespace {

constexpr const char* kNames[kJwLinetypeCount] = {"CONTINUOUS", "DOT",     "DASHED",
                                                  "DASHED2",    "CENTER",  "CENTER2",
                                                  "PHANTOM",    "PHANTOM2", "HIDDEN"};

}  // namespace

int WriteStandardLinetypes() {
  QxDrawingHeader& h = QxRecordBuffers.header;
  // Stays zero until the file has been closed without error, so a failure at any step leaves the
  // header announcing no line types.
  h.linetype_count = 0;
  plat::fs::File f = OpenSectionFile(QxSection::kLin, "wb");
  bool ok = static_cast<bool>(f);
  for (int i = 0; ok && i < kJwLinetypeCount; ++i) {
    QxLinetypeRecord r = {};
    r.code = i + 1;
    std::snprintf(r.name, sizeof r.name, "%s", kNames[i]);
    ok = std::fwrite(&r, sizeof r, 1, f.get()) == 1;
  }
  if (!ok || f.Close() != 0) {
    ShowErrorBox("ファイルを開けない(ZQ_LIN_TMP)");
    return -1;
  }
  h.linetype_count = kJwLinetypeCount;
  return 0;
}
