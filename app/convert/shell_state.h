// Process-wide state of the application shell that the open dispatcher, the open history
// and the conversion drivers share.
#pragma once

#include <cstdint>

#include "core/folders.h"  // kMaxPath

struct ShellState {
  // The file being opened: its display form while its history entry is made, the plain
  // path again afterwards (CP932).
  char QxSourcePath[kMaxPath] = {};
  // The drawing requested at start or by the last open command (CP932).
  char QxLastOpenedPath[kMaxPath] = {};
  // The open dialogs' "インチ規格をメートルに変換": the next DXF or DWG read converts an
  // inch drawing. Lives for the run only.
  int32_t QxInchToMetre = 0;
  // What the last load's read of the JWF of NRJH gave after a JWW (GetCfg mode 4 with NRAH
  // on): 0 when it was read, -1 when none was read.
  int32_t QxJwfReadAfterLoad = -1;
};
extern ShellState QxShell;
void ResetShellState();
