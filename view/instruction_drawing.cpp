#include "view/instruction_drawing.h"

#include "core/settings.h"
#include "platform/fs/fs.h"
#include "store/drawing_reader.h"
#include "store/store_state.h"

InstructionDrawingHooks QxInstructionDrawing;

void ShowInstructionDrawingAtFirstWalk() {
  if (QxInstructionDrawing.first_walk_pending == 0) return;
  QxInstructionDrawing.first_walk_pending = 0;
  if (QxInstructionDrawing.CopyOverCentralFile == nullptr) return;
  // A drawing named at the start (state 1, or 2 for a quoted name) is the one shown.
  if (QxLoadSource.QxStartFileState != 0) return;
  if (ProgramSettings.sCDIN == 1 || !plat::fs::IsFile(DrawingFilePath(kDrawingFileName))) {
    QxInstructionDrawing.CopyOverCentralFile();
  }
}
