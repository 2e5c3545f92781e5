// Mapping of one record by a block insert: the record in the entity (or dimension) buffer
// of QxRecordBuffers, stored in block coordinates with the block base at the origin, is
// moved into drawing coordinates by the insert's base point, scales and angle (degrees).
// Used by the view's block expansion, the DXF writer's explosion of inserts and the
// whole-drawing transforms.
#pragma once

#include <cstdint>

// Degrees to radians in every rotation here (this value, not a more precise one, so that
// expanded blocks land where the drawings' home program puts them).
inline constexpr double kInsertDegToRad = 0.01745329252;

// Deepest nesting of block inserts that an expansion follows; a block that inserts itself
// would otherwise recurse without end.
inline constexpr int kMaxInsertNesting = 64;

// State of the expansion of one top-level insert (one thread).
struct InsertTransformState {
  double QxInsertScaleX = 1.0;  // accumulated x scale; 1 at each top-level insert
  double QxInsertScaleY = 1.0;
  double QxInsertAngle = 0.0;  // accumulated rotation in degrees
  // Set whenever TransformEntityByInsert mirrors a text; cleared by the view-state reset
  // and by the DXF writer, which reads it.
  int32_t QxMirroredTextSeen = 0;
};
extern InsertTransformState QxInsertTransform;
void ResetInsertTransform();

// The accumulated transform of a reference nested in another: `sx`, `sy`, `angle` hold
// the outer references' accumulated scales and angle (degrees) and become those of the
// nested reference, whose own are `own_sx`, `own_sy`, `own_angle`. Points are placed as
// the product of the two mappings places them, which is what every reader of the output
// makes of the nesting: scales are multiplied and angles added where that product allows
// it (equal outer scales, or a nested reference not turned off the axes); otherwise (a
// mirror or unequal scales around a turned reference) the angle and scales are read from
// the product, the x scale keeping the sign the multiplied scales give it.
void ComposeInsertTransform(double& sx, double& sy, double& angle, double own_sx, double own_sy,
                            double own_angle);

// The scales and angle (degrees) of R(angle) S(sx, sy) nearest to the linear map whose
// columns are (m00, m10) and (m01, m11): the x axis where the first column points (half a
// turn further, with a negative sx, when `negative_x`), sy what the second column gives
// across it. Exact when the columns stand at right angles.
void DecomposeLinearMap(double m00, double m01, double m10, double m11, bool negative_x,
                        double& sx, double& sy, double& angle);

// The colours a reference gives its block's members: BYBLOCK (0) members take the
// reference's colour, BYLAYER (256) members (which a DXF block keeps for those on layer
// 0) the colour of the reference's layer. A reference that is itself BYBLOCK or BYLAYER
// gives its layer's colour.
inline int32_t ReferenceColour(int32_t reference_colour, int32_t layer_colour) {
  return reference_colour == 0 || reference_colour == 256 ? layer_colour : reference_colour;
}
inline int32_t BlockMemberColour(int32_t member_colour, int32_t reference_colour,
                                 int32_t layer_colour) {
  if (member_colour == 0) return reference_colour;
  if (member_colour == 256) return layer_colour;
  return member_colour;
}

// Rotates (x, y) about the origin by `angle` degrees (the origin stays).
void RotateAboutOrigin(double& x, double& y, double angle);

// Maps the record in the entity buffer in place.
void TransformEntityByInsert(double bx, double by, double sx, double sy, double angle);
// Maps a block member as the walk draws it: a dimension (type 20 or 21) in the dimension
// buffer by TransformDimensionByInsert, any other record in the entity buffer by
// TransformEntityByInsert, a text first shifted by its length (mirrored in x) or its height
// (mirrored in y) so that it reads the right way round. The result of
// TransformDimensionByInsert, else 0.
int PlaceBlockMember(int64_t position, double bx, double by, double sx, double sy, double angle);
// Maps the record in the dimension buffer in place; 1 when it rescaled the measured text,
// else 0. `position` is the record's file position (not used).
int TransformDimensionByInsert(int64_t position, double bx, double by, double sx, double sy,
                               double angle);
