// app/convert: loading a drawing and converting it without the window (load dispatcher,
// open history, DWG converters, single conversion, command-line mode, PDF hand-off, program
// and work folders).
//
// The open dispatcher: every way of opening a drawing ends in LoadDrawing, which decides
// the drawing's kind from the file name (and, for .jwc, from its first bytes), records the
// file in the open history, runs the reader of the kind into the central drawing file
// (a JWW followed by the JWF of NRJH while NRAH is on), centres DXF and DWG drawings on
// their paper and writes the drawing header back.
#pragma once

// QxDrawingKind, by extension (letter case ignored).
enum QxDrawingKind : int {
  kDrawingUnknown = 0,
  kDrawingJwc = 1,  // .jwc whose first 7 bytes are not "JwwData"
  kDrawingDxf = 2,  // .dxf
  kDrawingDwg = 3,  // .dwg
  kDrawingSfc = 4,  // .sfc
  kDrawingJww = 5,  // .jww, and .jwc whose first 7 bytes are "JwwData"
};

// The kind of `path`. For kinds 1-5 the file's folder (with its trailing '/') goes into the
// kind's folder setting (NRJC, NRDX, NRDW, NRJS, NRWW). A .jwc file that cannot be opened
// is reported ("ファイルを開けない%s(read)") and stays kind 1.
int GetDrawingKind(const char* path);

// Loads `path` (260-byte CP932 buffer) into the central drawing file. `keep_history_unsaved`
// 1 leaves the history's text file as it is (the history records are still written); it is
// taken as 1 during a command-line conversion. Returns 0 when the reader succeeded or no
// reader runs (SFC), -1 for an unknown kind or a failed read (after the reader's own
// message). 6DUN is the same afterwards on every way out.
int LoadDrawing(int keep_history_unsaved, char* path);
