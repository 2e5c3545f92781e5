// Small painting helpers shared by the colour dialogs.
#pragma once

#include "platform/gdi/device.h"

// The screen colour AciToPenAndColour gives for an AutoCAD colour (the view's background
// setting decides colour 7).
plat::gdi::ColorRef AciScreenColour(int aci);
// The swatch picture of basic colour 1-9 (17 x 16 pixels at `left`, `top`): the AutoCAD
// colour, colour 7 half black and half white.
void PaintBasicSwatch(plat::gdi::Device& device, int left, int top, int aci);
