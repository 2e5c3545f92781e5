// The drawing shift around an output: a DXF or DWG drawing was moved at open so that its
// centre lies on the centre of the paper (the header keeps that move as the placement
// offset). Writers that must give the drawing its own coordinates take the move back for
// the time of the write and apply it again afterwards; the DXF and JWC writers take it back
// on the records as they read them (store/placement.h) and use the header part alone.
#pragma once

// Flag 1 (before the output): moves every coordinate of the central file by minus the
// placement offset and sets the header's half_width and half_height to half the paper
// size times the scale. Flag 0 (after it): moves the drawing back by the offset and sets
// them to half the maximum extents. Both rewrite the header and leave it in the header
// buffer. Returns 0; -1 without a message when the central file cannot be read (the
// caller's own open reports that).
int ShiftDrawingForOutput(int flag);

// The header part of ShiftDrawingForOutput alone, for a writer that takes the placement
// back on the records as it reads them.
int ShiftHeaderForOutput(int flag);
