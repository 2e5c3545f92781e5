// The view's editing commands: they change the drawing in the central file itself (records
// read, changed and written back in place) and redraw. Paper placement (32904, 32926),
// text rotation (32908) and text moves (32916), the automatic layer styles (32932),
// enlarge/reduce (32946), scale (32821, 32862) and paper size (32820, 32863).
#pragma once

#include <cstdint>

#include "view/qx_view.h"

// Moves every coordinate of the central file by (dx, dy): mode 0 everything (paper-space
// records by the offset divided by the scale), mode 1 not the paper-space records.
// MoveCentralFile's result.
int MoveDrawingOrigin(CQxView& view, int32_t mode, double dx, double dy);
// Moves every text (ENT and block contents) by `percent` % of its height: direction 1 up,
// 2 down, 3 left, 4 right, relative to the text's own direction; 11 and 12 as 1 and 2 as
// one step without a redraw; 0 ends the text-move mode; negative does nothing.
void MoveTextsStep(CQxView& view, int32_t percent, int32_t direction);
// Adds 90 degrees to every text of the ENT section (above 360: less 360).
void RotateTexts(CQxView& view);

void OnEditPaperPlacement(CQxView& view);
void OnEditPaperSpacePlacement(CQxView& view);
void OnEditMoveTexts(CQxView& view);
void OnEditAutoLayerStyles(CQxView& view);
void OnEditScaleDrawing(CQxView& view);
void OnSetScale(CQxView& view);
void OnSetPaperSize(CQxView& view);

// Installs the editing operations as the view's input hooks (placement click, text-move
// keys).
void InstallEditHooks();
