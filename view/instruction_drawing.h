// The instruction drawing (the operation guide) that the first walk of a window shows when
// there is no drawing to show: the application copies it over the central file.
#pragma once

struct InstructionDrawingHooks {
  // Copies the instruction drawing over the central file: 0, or -1 after its message (the
  // central file is then as it was). Unset: the first walk shows what the central file holds.
  int (*CopyOverCentralFile)() = nullptr;
  // Raised by the start of the window, lowered by its first walk.
  int first_walk_pending = 0;
};
extern InstructionDrawingHooks QxInstructionDrawing;

// Before the first walk after the start of the window (first_walk_pending): a start without a drawing shows the
// instruction drawing when the settings ask not to show the previous drawing (CDIN) or
// when there is no previous drawing.
void ShowInstructionDrawingAtFirstWalk();
