/*
 * Looks up the screen colour of an AutoCAD colour and paints basic swatches; colour 7 is split
 * into 8 black and 9 white pixel columns, whatever the background setting.
 */
#include "settings/input/colour_swatches.h"

#include "core/colour_tables.h"

plat::gdi::ColorRef AciScreenColour(int aci) {
  int pen = 0;
  uint32_t rgb = 0;
  AciToPenAndColour(aci, &pen, &rgb);
  return rgb;
}

void PaintBasicSwatch(plat::gdi::Device& device, int left, int top, int aci) {
  const plat::gdi::Rect box = {left, top, left + 17, top + 16};
  if (aci == 7) {
    device.FillRect({box.left, box.top, box.left + 8, box.bottom}, plat::gdi::Rgb(0, 0, 0));
    device.FillRect({box.left + 8, box.top, box.right, box.bottom}, plat::gdi::Rgb(255, 255, 255));
    return;
  }
  device.FillRect(box, AciToRgb(aci));
}
