// Segment records of the polyline readers, on the entity buffer.
#pragma once

// Turns the straight segment (x1, y1)-(x2, y2) of the entity buffer into a four-corner
// solid of half width h (nothing below 0.001) and counts it as a solid.
void WideSegmentToSolid(double h);
// Fills the entity buffer with the arc through (x1, y1) and (x2, y2) of a bulge (the
// tangent of a quarter of the included angle; positive counter-clockwise): centre and
// radius with the reader's decimals, angles counter-clockwise from start to end.
void BuildBulgeArc(double x1, double y1, double x2, double y2, double bulge);
// BuildBulgeArc, then WriteEntityRecord; returns 1.
int BulgeSegmentToArc(double x1, double y1, double x2, double y2, double bulge);
