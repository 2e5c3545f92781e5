#include "store/store_state.h"

ReadingExtentsState QxReadingExtents;
DrawingModeState QxDrawingMode;
LoadSourceState QxLoadSource;

void ResetReadingExtents() { QxReadingExtents = ReadingExtentsState{}; }
void ResetDrawingMode() { QxDrawingMode = DrawingModeState{}; }
void ResetLoadSource() { QxLoadSource = LoadSourceState{}; }
