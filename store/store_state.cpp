/*
 * Defines the store's process-wide state objects and resets each by assigning a
 * default-constructed struct, so the header's member initialisers decide the values.
 */
#include "store/store_state.h"

ReadingExtentsState QxReadingExtents;
DrawingModeState QxDrawingMode;
LoadSourceState QxLoadSource;
ShellHooksState QxShellHooks;

void ResetReadingExtents() {
  QxReadingExtents = ReadingExtentsState{};
}
void ResetDrawingMode() {
  QxDrawingMode = DrawingModeState{};
}
void ResetLoadSource() {
  QxLoadSource = LoadSourceState{};
}
void ResetShellHooks() {
  QxShellHooks = ShellHooksState{};
}
