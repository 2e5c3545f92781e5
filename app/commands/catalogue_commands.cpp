#include "app/commands/catalogue_commands.h"

#include <cstdio>

#include "app/convert/load_drawing.h"
#include "core/folders.h"
#include "core/settings.h"
#include "jwcad/jw_text_type_dialog.h"
#include "store/paper.h"
#include "store/record_buffers.h"
#include "store/temp_files.h"
#include "store/transforms.h"
#include "view/qx_view.h"

void OpenSymbolCatalogue(CQxView& view, SymbolKind kind) {
  // A JWK build confirms the text types the symbols are read with.
  QxCatalogueHooks.RunTextTypeDialog = RunJwkTextTypeDialog;
  const int built = kind == kSymbolJwk ? OpenJwkFolderAsThumbnails() : OpenJwsFolderAsThumbnails();
  if (built != 0) return;
  // The catalogue's line types are taken by their names.
  ProgramSettingsState& s = ProgramSettings;
  const int32_t by_name = s.s6LNR;
  s.s6LNR = 2;
  char path[kMaxPath];
  std::snprintf(path, sizeof path, "%s", CataloguePath().c_str());
  const int loaded = LoadDrawing(0, path);
  s.s6LNR = by_name;
  if (loaded != 0) return;

  // The catalogue is drawn in the coordinates of its A3 sheet: it goes back onto that
  // sheet at scale 1, where the reader's centring had moved it.
  QxDrawingHeader& h = QxRecordBuffers.header;
  if (h.place_dx != 0 || h.place_dy != 0) MoveCentralFile(0, -h.place_dx, -h.place_dy);
  h.place_dx = h.place_dy = 0;
  SetPaperByCode(3);
  h.scale = 1;
  SetPaperWindow();
  h.half_width = h.ext_min_x + (h.ext_max_x - h.ext_min_x) / 2;
  h.half_height = h.ext_min_y + (h.ext_max_y - h.ext_min_y) / 2;
  std::snprintf(h.source_path, sizeof h.source_path, "%s.DXF",
                QxCatalogue.CatalogueTitle.c_str());
  HedRewrite();
  view.ResetViewState();
  view.RedrawAll(0);
}
