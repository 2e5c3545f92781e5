// A construction line (XLINE) as the line that crosses the paper through its base point in
// its direction.
#pragma once

#include "store/entity_record.h"

// Turns the XLINE record `e` (base point x1, y1; direction x2, y2) into the LINE through
// the base point across the paper whose lower left corner is (left, bottom) and whose size
// is width by height: a line closer to horizontal spans the paper's width, one closer to
// vertical its height. A direction of (0, 0) is taken as horizontal. false, with the
// record left alone, when the line has no finite end points.
bool XlineAcrossPaper(QxEntityRecord* e, double left, double bottom, double width, double height);
