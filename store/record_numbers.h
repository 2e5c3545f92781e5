// Whether the numbers of an entity or dimension record can be used: every reader drops a
// record whose coordinates, sizes or angles are no numbers or lie beyond kRecordNumberLimit,
// since products of such numbers overflow in the writers and the walk (a DXF would carry
// "nan", a PDF page "nan nan").
#pragma once

#include "store/entity_record.h"

// Beyond this a coordinate, size or factor is taken for damage (the extents' own limit).
inline constexpr double kRecordNumberLimit = 1e18;

// True when |v| <= kRecordNumberLimit (false for NaN).
bool UsableRecordNumber(double v);
// The coordinates, radius, angles and width factor of an entity record (a dimension type
// is looked at in the QxDimRecord layout).
bool EntityNumbersUsable(const QxEntityRecord& e);
bool DimNumbersUsable(const QxDimRecord& d);
