// The extents of what the drawing walk draws: the box of one record as the walk draws it,
// and the box of a whole central file, block references and dimension blocks expanded as
// the walk expands them. The paper is fitted to these extents (zoom_all, and the assembly
// when a DXF header gave none that could be used), so that nothing the walk draws falls
// off its page.
//
// Records in paper space are left out: the walk places them by the paper itself, in its
// millimetres.
#pragma once

#include <cstdint>

#include "store/drawing_reader.h"
#include "store/entity_record.h"
#include "store/store_state.h"

// A box that holds nothing yet (its minimum above its maximum).
QxExtents EmptyExtents();
// True when the box holds at least one point.
bool HasExtents(const QxExtents& box);
// Widens `box` by the point (x, y); points that are not finite are passed over.
void WidenExtentsByPoint(QxExtents& box, double x, double y);

// Widens `box` by the record `e` (an ENT or BDA record in drawing coordinates; types 20
// and 21 in the QxDimRecord layout) as the walk draws it: lines and leaders by their ends,
// circles, arcs and ellipses by the curve, points, texts by the box of their characters,
// solids by their corners, dimensions by their points. Block references, dimension blocks
// and records the walk never draws are left out, and so are construction lines (drawn
// across the paper) and pictures (which keep their place on the paper when the drawing is
// moved).
void WidenExtentsByRecord(QxExtents& box, const QxEntityRecord& e);

// Most block-content records one measurement expands; references beyond it are left out
// instead of running without end.
inline constexpr int64_t kMaxMeasuredMembers = 50'000'000;

// Measures the central file open on `fd`, whose sections lie as `map` says and which holds
// `block_count` blocks: every model-space ENT record, block references and dimension
// blocks expanded. `box` is empty when nothing is drawn. False when a record could not be
// read. The record buffers are left as they were.
bool MeasureDrawnExtents(int fd, const SectionMap& map, int32_t block_count, QxExtents* box);
