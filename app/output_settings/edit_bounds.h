// Whole-number edits that a dialog keeps within bounds when they lose the focus, telling
// the user which bound was passed.
#pragma once

#include "platform/ui/dialog.h"

struct EditBounds {
  int low;
  int high;
  const char* below;  // shown for a number below low, which then becomes low
  const char* above;  // shown for a number above high, which then becomes high
  bool error_box;     // an error box (with its sound), else an information box
};

// Brings the whole number in edit `id` within `bounds`: the message of the bound passed,
// then the bound written into the edit. Text that is no whole number is left for the data
// exchange at OK to report.
void KeepEditInBounds(plat::ui::Dialog& dialog, int id, const EditBounds& bounds);
