// What the JWW reader learns about the colours of the file it reads and the writers of
// other formats take into account afterwards.
#pragma once

#include <cstdint>

struct JwwColourState {
  // 1 while the extended (SXF) colour definitions of the JWW file carry AutoCAD colour
  // names ("AcRed", "Ac%d"): its colours then are AutoCAD colours, and the DXF writer does
  // not take colour 27 for a Jw_cad construction line. Cleared at the start of a JWW read.
  int32_t JwwAciColourFlag = 0;
};
extern JwwColourState QxJwwColour;
void ResetJwwColourState();
