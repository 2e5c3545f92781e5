/*
 * Looks up a Jw_cad pen's colour, width and line weight in the settings and reduces a pen to 1-6
 * for JWC; a pen out of range gives a fallback, never an error.
 */
#include "jwcad/jw_pens.h"

#include "core/colour_maps.h"
#include "core/colour_tables.h"
#include "core/settings.h"

int JwPenColour(int pen) {
  if (pen < 1 || pen > 9) return 0;
  return ColourCodeToAci(pen);
}

int JwPenWidthSetting(int pen) {
  if (pen < 1 || pen > 10) return 0;
  return ProgramSettings.s7LW[pen - 1];
}

int JwPenLineweight(int pen) {
  return LineweightByIndex(JwPenWidthSetting(pen) & 0xFF);
}

int MapJwcPen(int pen) {
  switch (pen) {
    case 7:
      return 3;
    case 8:
      return 5;
    case 9:
      return 2;
    default:
      return pen >= 1 && pen <= 6 ? pen : 1;
  }
}
