#include "app/convert/load_drawing.h"

#include <cstring>
#include <string>

#include "app/convert/dwg_converters.h"
#include "app/convert/open_history.h"
#include "app/convert/shell_state.h"
#include "core/batch_flags.h"
#include "core/folders.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/startup_state.h"
#include "core/text_lines.h"
#include "dxf/reader_frame.h"
#include "jwcad/jw_environment.h"
#include "jwcad/jwc_reader.h"
#include "jwcad/jww_reader.h"
#include "jwcad/ref_variables.h"
#include "platform/fs/fs.h"
#include "store/drawing_extents.h"
#include "store/record_buffers.h"
#include "store/store_state.h"
#include "store/temp_files.h"
#include "store/transforms.h"

namespace {

// The folder setting that remembers the last folder of each kind (1-5).
char* KindFolderSetting(int kind) {
  ProgramSettingsState& s = ProgramSettings;
  switch (kind) {
    case kDrawingJwc:
      return s.sNRJC;
    case kDrawingDxf:
      return s.sNRDX;
    case kDrawingDwg:
      return s.sNRDW;
    case kDrawingSfc:
      return s.sNRJS;
    case kDrawingJww:
      return s.sNRWW;
    default:
      return nullptr;
  }
}

void CopyPath(char* dst, const std::string& src) {
  std::snprintf(dst, kMaxPath, "%s", src.c_str());
}

// drive + folder of a path, ending in '/' unless it is empty (a bare file name).
std::string FolderOf(const char* path) {
  const plat::fs::PathParts parts = plat::fs::SplitPath(path);
  std::string folder = parts.drive + parts.folder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

int ReadByKind(int kind, const char* path) {
  switch (kind) {
    case kDrawingJwc:
      return ReadJwcFile(path) == 0 ? 0 : -1;
    case kDrawingDwg:  // the DXF that the converter wrote; none when the conversion failed
      if (path[0] == '\0') return -1;
      [[fallthrough]];
    case kDrawingDxf: {
      DxfReadOptions options;
      options.run_context = QxStartup.QxRunContext;
      options.inch_switch = QxShell.QxInchToMetre;
      options.batch = QxBatchFlags.QxBatchQuietRead;
      return ReadDxfFile(path, options) == 0 ? 0 : -1;
    }
    case kDrawingSfc:
      return 0;  // recognised and entered in the history; no reader belongs to the system
    case kDrawingJww:
      return set_jww(path) == 0 ? 0 : -1;
    default:
      return -1;
  }
}

// Centres a DXF or DWG drawing on its paper: by the DXF header's extents when the reader
// took them, else by the extents of what is drawn, else by the extents stored in the
// drawing header.
void CentreOnPaper() {
  QxDrawingHeader& h = QxRecordBuffers.header;
  const QxExtents& e = QxReadingExtents.QxHeaderExtentsCopy;
  const QxExtents& drawn = QxReadingExtents.QxDrawnExtents;
  double cx, cy;
  if (QxReadingExtents.QxHeaderExtentsTaken != 0 &&
      (e.min_x != 0 || e.min_y != 0 || e.max_x != 0 || e.max_y != 0)) {
    // The reader has moved the drawing so that these extents begin at the origin.
    cx = (e.max_x - e.min_x) / 2;
    cy = (e.max_y - e.min_y) / 2;
  } else if (HasExtents(drawn)) {
    // Moved to the origin by the reader, or where it was read.
    const bool moved = QxReadingExtents.QxMoveToOrigin != 0;
    cx = (moved ? 0 : drawn.min_x) + (drawn.max_x - drawn.min_x) / 2;
    cy = (moved ? 0 : drawn.min_y) + (drawn.max_y - drawn.min_y) / 2;
  } else {
    cx = h.ext_min_x + (h.ext_max_x - h.ext_min_x) / 2;
    cy = h.ext_min_y + (h.ext_max_y - h.ext_min_y) / 2;
  }
  const double dx = h.paper_width * h.scale / 2 - cx;
  const double dy = h.paper_height * h.scale / 2 - cy;
  // Moving by nothing would rewrite every record of the central file for no change.
  if (dx != 0 || dy != 0) MoveCentralFile(0, dx, dy);
  // The move is kept as the placement, which the writers take back to give the drawing
  // its own coordinates.
  h.place_dx += dx;
  h.place_dy += dy;
}

}  // namespace

int GetDrawingKind(const char* path) {
  const plat::fs::PathParts parts = plat::fs::SplitPath(path);
  static constexpr struct {
    const char* ext;
    int kind;
  } kKinds[] = {{".jwc", kDrawingJwc},
                {".dxf", kDrawingDxf},
                {".dwg", kDrawingDwg},
                {".sfc", kDrawingSfc},
                {".jww", kDrawingJww}};
  int kind = kDrawingUnknown;
  for (const auto& k : kKinds) {
    // An extension that matches is ASCII, so the case-blind compare is safe on CP932.
    if (plat::fs::EqualsCaseBlind(parts.ext, k.ext)) kind = k.kind;
  }
  if (kind == kDrawingJwc) {
    plat::fs::File f = plat::fs::IsFile(path) ? plat::fs::File::Open(path, "rb") : plat::fs::File();
    if (!f) {
      ShowErrorBox("ファイルを開けない%s(read)", path);
    } else {
      char head[20] = {};
      const size_t got = std::fread(head, 1, sizeof head, f.get());
      if (got >= 7 && std::memcmp(head, "JwwData", 7) == 0) kind = kDrawingJww;
    }
  }
  if (char* setting = KindFolderSetting(kind)) CopyPath(setting, FolderOf(path));
  return kind;
}

int LoadDrawing(int keep_history_unsaved, char* path) {
  if (QxStartup.QxRunContext == 2) keep_history_unsaved = 1;
  ProgramSettingsState& s = ProgramSettings;
  const int32_t saved_6dun = s.s6DUN;

  CopyPath(s.sNRCR, FolderOf(path));
  const int kind = GetDrawingKind(path);
  // A DWG file is read as the DXF that an outside converter makes of it.
  char dwg_dxf[kMaxPath] = {};
  if (kind == kDrawingDwg && ConvertDwgForLoad(path, dwg_dxf) == kDwgRefused) {
    s.s6DUN = saved_6dun;
    return -1;
  }
  if (kind == kDrawingUnknown) {
    s.s6DUN = saved_6dun;
    return -1;
  }
  QxLoadSource.QxLoadedFromDwg = kind == kDrawingDwg ? 1 : 0;
  // The reference-file variables belong to the drawing that was shown.
  QxRefVariables.QxRefTableLoaded = 0;

  // The entry is made before the reader runs, so a file that fails to load is listed too.
  CopyPath(QxShell.QxSourcePath, path);
  PadFileName(QxShell.QxSourcePath);
  AddToOpenHistory();
  // The plain path, also of a file whose entry was too long to be kept.
  CopyPath(QxShell.QxSourcePath, path);

  const int result = ReadByKind(kind, kind == kDrawingDwg ? dwg_dxf : path);
  if (kind == kDrawingDwg) FinishDwgLoad();
  // The JWF gives a JWW its layer colours and line types and names its text-variable file,
  // on every way a drawing is opened. After a refused read the central file holds the
  // previous drawing, whose layers must stay as they were.
  QxShell.QxJwfReadAfterLoad = -1;
  if (kind == kDrawingJww && result == 0 && s.sNRAH != 0) QxShell.QxJwfReadAfterLoad = GetCfg(4);
  if (result == 0) {
    if (char* setting = KindFolderSetting(kind)) StripTrailingBackslashes(setting);
  }
  if (keep_history_unsaved == 0) SaveFileHistory();

  // Only a drawing just read is moved and its header rewritten: after a refused read (and
  // for SFC, which has no reader) the central file holds the previous drawing, which must
  // stay as it was.
  if (result == 0 && kind != kDrawingSfc) {
    if (kind == kDrawingDxf || kind == kDrawingDwg) CentreOnPaper();
    QxDrawingHeader& h = QxRecordBuffers.header;
    h.half_width = h.ext_min_x + (h.ext_max_x - h.ext_min_x) / 2;
    h.half_height = h.ext_min_y + (h.ext_max_y - h.ext_min_y) / 2;
    HedRewrite();
  }
  s.s6DUN = saved_6dun;
  return result;
}
