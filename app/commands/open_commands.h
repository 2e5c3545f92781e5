// The view's open commands: each chooses a drawing file, loads it into the central file
// (LoadDrawing), resets the view for the new drawing, draws it and shows a one-line
// summary in the status text. 32771 JWC, 32890 JWW, 32772 DXF, 32773 DWG (each with its
// option panel), 32774 the open history, 32921 any readable file, 32963 any readable file
// shown as PDF. Also the text-offset redraw and notice that the batch uses too.
#pragma once

#include <cstdint>
#include <string>

#include "core/folders.h"  // kMaxPath
#include "view/qx_view.h"

struct OpenCommandState {
  // The file chosen by the last open command (CP932).
  char QxOpenedPath[kMaxPath] = {};
  // The summary the last open command showed in the status line (CP932).
  std::string StatusText;
};
extern OpenCommandState QxOpenCommands;
void ResetOpenCommandState();

void OnFileLoadJwc(CQxView& view);
void OnFileLoadJww(CQxView& view);
void OnFileLoadDxf(CQxView& view);
void OnFileLoadDwg(CQxView& view);
void OnFileLoadRecent(CQxView& view);
void OnFileLoadReadable(CQxView& view);
void OnFileShowAsPdf(CQxView& view);
// Command 32937: the work folder dialog.
void OnSetWorkFolder(CQxView& view);

// Opens `path` (CP932) as the readable-files command does once a file is chosen: the load,
// the view reset, the text-offset notice, the redraw and the status text. Returns
// LoadDrawing's result (0, or -1 after the loader's message; the view is reset and
// redrawn either way).
int OpenDrawingAsCommand(CQxView& view, const char* path);

// Redraws, then ApplyTextOffset.
void RedrawWithTextOffset(CQxView& view);
// With 6SU2 not 0: moves every text of the central file by |6SU2| % of its height, up for
// a positive and down for a negative value, without a redraw.
void ApplyTextOffset(CQxView& view);
// With 6SU2 not 0 and a source of kind `source_kind` DXF or DWG (QxSourceKind; by default
// the loaded drawing's): the information box on the text offset.
void ShowTextOffsetNotice(int32_t source_kind);
void ShowTextOffsetNotice();
// Before a DWG open (`save` false) or save (true): with no usable ODA File Converter (and
// none set by hand, NEDW 4) asks whether to open the help page on installing it or its
// run-time library (Yes: the page, NTFF := 1) and returns false; true when the command may
// go on.
bool DwgConverterAvailable(bool save);
