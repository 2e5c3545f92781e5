// Jw_cad's environment files (JWF): plain text, one setting a line ("KEY = values"), CP932.
//
// - lay_jwf writes the companion JWF of a JWW or JWC output: the pen and line type of every
//   layer slot, so that Jw_cad shows the converted drawing with its layer colours.
// - GetCfg reads a JWF: its layer lines into the layer records of the central file (modes
//   0, 3, 4), its pen map into the Jw-pen-to-AutoCAD colour map (mode 1), its line-width
//   and pen lines into the pen settings (mode 2); every mode follows a REF_FILE line to the
//   reference file of text variables. A file is applied only when it was read whole.
// - Jw_cad's own folder is found in the registry stand-in (HKEY_CURRENT_USER
//   "Software\Jw_cad\jw_win\Folder", value "JWF"); its Jw_win.jwf gives the S_COMM_2 line,
//   and its environment files can be shown with the desktop's text handler.
#pragma once

#include <cstddef>
#include <string>

// Writes "<output name>.JWF" beside QxOutputTarget.QxOutputPath while the output option
// JwfLayerAttributes is on. report not 0 shows the closing notice. 0 (also when the option
// is off), or -1 after the error box; the file is written whole or not at all.
int lay_jwf(int report);

// The pen lay_jwf writes for a layer of AutoCAD colour `aci`.
int JwfPenOfColour(int aci);

// mode 0: ask for a JWF and apply its layer lines; 1: its pen map; 2: its S_COMM_2,
// PCOLLOR_ and LCOLLOR_ lines; 3 and 4: the file of NRJG or NRJH, then as 0 (-1 without a
// message when it is missing); other modes only follow the REF_FILE line. -1 when the
// dialog is cancelled or a file cannot be opened; 0 otherwise, also after a damaged line
// (shown, and nothing of the file applied).
int GetCfg(int mode);

// The 0-based index of the first layer record of the central file whose JwLayerSlotMap
// entry is `slot` (group x 16 + layer), or -1.
int FindLayerByJwSlot(int slot);

// Jw_cad's folder with a trailing '/', or the empty text when the registry has none.
inline constexpr size_t kJwFolderSize = 260;
void GetJwCadFolder(char* folder);

// `buffer` (1024 bytes) holds Jw_cad's folder on entry, and on return the S_COMM_2 line of
// its Jw_win.jwf or a message. 1: widths in 1/N mm, 0: maximum widths, -1: no file, no line
// or a second value 0. Sets 7WWM (not when the file is missing). The file is only read.
inline constexpr size_t kJwWinLineSize = 1024;
int ReadJwWinTextTypes(char* buffer);

// Shows a file of Jw_cad's folder ("Jw_win.JWF", "Sample.JWF") with the desktop's text
// handler, started from an argument vector; a missing file is reported.
void OpenInNotepad(const char* file_name);
