// The entity emitters of the DXF writer. Each writes the record in the entity buffer (or
// the points it is given, with the attributes of that record) with the current layer and
// colour that the dispatcher (WriteDxfEntity) has set, as one or more DXF entities. The
// block writers and the explosion of inserts use the same emitters.
#pragma once

// LINE of the record (x1, y1)-(x2, y2).
void WriteDxfLine();
// A LINE between two points, with the attributes of the record in the entity buffer.
void WriteDxfLineBetween(double x1, double y1, double x2, double y2);
// CIRCLE, ARC or ELLIPSE of a type-2 record, or its approximation by lines.
void WriteDxfCircle();
// The circle, arc or ellipse of the record as straight segments (LINEs, or one polyline
// when consecutive lines become polylines).
void ApproximateArcByLines();
// POINT, or by the template's point mode a filled circle or a circle.
void WriteDxfPoint();
// SOLID (types 8 and 17) as one or two SOLIDs, or hatched with lines.
void WriteDxfSolid();
// The leader line with its arrow head (or point) at the start.
void WriteDxfLeader();

// Two lines from the tip, 7.5 degrees to each side of the direction to the other point;
// mode 1 adds a filled triangle. A leader shortens the head on short leaders.
void DrawArrowHead(int mode, double tip_x, double tip_y, double other_x, double other_y,
                   double length, int leader);
// One SOLID with three corners, the third repeated as the fourth.
void WriteDxfArrowSolid(double ax, double ay, double bx, double by, double cx, double cy);
// The triangle a, b, e hatched with lines parallel to a-b (nothing for type 17).
void HatchTriangle(double ax, double ay, double bx, double by, double ex, double ey);

// The polyline that stands for consecutive lines (or an approximated arc): a head, a
// vertex per point and the end. A chain whose entity is not written (a construction line
// left out, a hidden layer left out) writes none of its parts.
void BeginChainPolyline(int closed);
void WriteChainVertex(double x, double y);
void EndChainPolyline();
