// Entities whose extrusion direction is tilted (neither (0, 0, 1) nor (0, 0, -1)) lie in a
// plane of their own: their object coordinates are mapped into world coordinates by the
// arbitrary-axis rule of the DXF format, and the drawing keeps the projection on the XY
// plane (a circle becomes an ellipse, a text and an insert turn and shrink with the
// plane). Flat ones are left to the readers' own rule (seen from below: x mirrored).
#pragma once

#include "store/entity_record.h"

// The axes of an entity's object coordinate system in world coordinates.
struct ObjectPlane {
  bool tilted = false;
  double ax[3] = {1, 0, 0};
  double ay[3] = {0, 1, 0};
  double n[3] = {0, 0, 1};
};

// `end` moved on by whole turns of 360 degrees until it lies past `start`, as adding one
// turn at a time does. A start many turns ahead is reached in one step first, and angles
// too large for a turn to count (or not numbers) come back unmoved, so that no angle of
// a drawing keeps the reader turning for ever.
double TurnEndPastStart(double start, double end);

// The plane of the extrusion direction (nx, ny, nz) by the arbitrary-axis rule; not tilted
// when the direction runs along z (or has no length).
ObjectPlane PlaneOfExtrusion(double nx, double ny, double nz);

// Maps the record in the entity buffer from object coordinates of `plane` to the
// projection of its world coordinates. Its points are stored less (off_x, off_y) (the
// model offset and block base), which the mapping takes into account. Lines, leaders,
// points and solids map their points; circles and arcs become elliptic arcs; texts and
// inserts take the projected direction of their x axis, with heights and scales shrunk as
// the plane shrinks them. Other kinds are left as they are.
void ProjectRecordFromPlane(const ObjectPlane& plane, double off_x, double off_y);

// An ELLIPSE (world centre, major axis (mx, my, mz) from it, axis ratio and parameters in
// the record) in a tilted plane: the record becomes the ellipse of its projection.
void ProjectEllipseFromPlane(const ObjectPlane& plane, double mz);

// Sets the circle-family fields of `e` (radius, axis ratio x2, axis angle, major axis x3,
// y3, start and end parameters) to the ellipse traced by u cos t + v sin t about its
// centre for t from t0 to t1 degrees (counter-clockwise). False, and nothing set, when u
// and v are both nil.
bool EllipseFromConjugateAxes(double ux, double uy, double vx, double vy, double t0, double t1,
                              QxEntityRecord* e);
