// The file the writers write (JWC, JWW, DXF, PDF, EMF): set by the save commands (from
// OutputFilePath), the batch engine and the command-line conversion before a writer runs,
// and named in the writers' completion messages.
#pragma once

#include "core/folders.h"  // kMaxPath

struct OutputTargetState {
  char QxOutputPath[kMaxPath] = {};  // CP932
};
extern OutputTargetState QxOutputTarget;
void ResetOutputTarget();
