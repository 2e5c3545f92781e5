#include "store/document.h"

#include <cstring>

#include "core/settings.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "store/record_buffers.h"
#include "store/store_state.h"
#include "store/temp_files.h"

CQxDoc::CQxDoc() {
  if (QxShellHooks.ReadLauncherHandoff) QxShellHooks.ReadLauncherHandoff();
}

CQxDoc::~CQxDoc() {
  WriteSettings(1);
  // Every stream of the store is closed when its operation ends, so only the files remain.
  DeleteTempFiles();
}

void CQxDoc::UpdateTitleFromSource() {
  // The title names the drawing at every moment, also while a new one is on its way (a
  // box of a load or a save is up): the header buffer still holds a drawing's own name.
  const QxDrawingHeader& h = QxRecordBuffers.header;
  std::string source(h.source_path, strnlen(h.source_path, sizeof h.source_path));
  if (!source.empty()) {
    plat::fs::PathParts parts = plat::fs::SplitPath(source);
    SetTitle(parts.name + parts.ext);
    return;
  }
  SetTitle(plat::text::Cp932Literal("無題"));
}
