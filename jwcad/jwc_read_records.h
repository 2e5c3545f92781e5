// The JWC reader's conversion of one record into a central-file entity record.
#pragma once

#include <string>

#include "jwcad/jwc_format.h"
#include "jwcad/jwc_parse.h"
#include "store/entity_record.h"

// What the conversion of a file's records needs to know.
struct JwcConversion {
  bool symbol = false;     // symbol file: coordinates in mm, fixed text sizes
  double s = 1;            // coordinate factor: record unit -> drawing unit
  double scale = 1;        // drawing scale
  bool rounding = true;    // coordinates rounded to 2 decimals
  double limit_x = 0;      // range limits of drawing files
  double limit_y = 0;
  int16_t text_types[kJwcTextTypeRows][kJwcTextTypeCount] = {};
  int layer_of_slot[256] = {};  // central-file layer number of each slot
};

// The entity record of a line.
QxEntityRecord ConvertJwcLine(const JwcConversion& c, const JwcLineRecord& r);
// The entity record of an arc; false when the record is dropped (flatness 0).
bool ConvertJwcArc(const JwcConversion& c, const JwcArcRecord& r, QxEntityRecord* out);
// The entity record of a point.
QxEntityRecord ConvertJwcPoint(const JwcConversion& c, const JwcPointRecord& r);
// The entity record of a text without its string-pool offset; `chars` receives the text as
// it goes into the pool (a squeezed end cut off).
QxEntityRecord ConvertJwcText(const JwcConversion& c, const JwcText& t, std::string* chars);
