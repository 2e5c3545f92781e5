// Colour, linetype and lineweight of the entity in the entity buffer as the DXF writer
// writes them, and the test for Jw_cad construction lines.
#pragma once

#include <cstdint>

// The colour number of group 62. May set QxDxfWriter.AuxLineFlag (the Jw_cad
// construction-line colour).
int ResolveDxfColour();
// The linetype code (0 by layer, 1-10 the DxfLinetypeNames).
int ResolveDxfLinetype();
// Sets QxDxfWriter.DxfLineweightGroup: for the 2000 dialect "370\n-3\n" when `flag` is 1
// or the record's lineweight is above 10000, "370\n<lineweight>\n" with the template's
// per-pen lineweights for JWC and JWW drawings, else empty.
void MakeLineweightGroup(int flag);

// A Jw_cad construction line: linetype code 9, pen 9 of a JWW drawing, or the colour
// resolver met the construction-line colour.
bool IsAuxiliaryEntity();
