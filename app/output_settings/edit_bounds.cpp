/*
 * Checks an edit's number against a low and a high bound, both of them allowed, and replaces one
 * outside by the nearer bound.
 */
#include "app/output_settings/edit_bounds.h"

#include <string>

#include "core/messages.h"
#include "platform/text/cp932.h"
#include "platform/ui/data_exchange.h"

void KeepEditInBounds(plat::ui::Dialog& dialog, int id, const EditBounds& bounds) {
  int value = 0;
  if (!plat::ui::ParseInt(dialog.ItemText(id), &value)) return;
  const char* message = nullptr;
  if (value < bounds.low) {
    message = bounds.below;
    value = bounds.low;
  } else if (value > bounds.high) {
    message = bounds.above;
    value = bounds.high;
  } else {
    // A number within the bounds keeps the user's own spelling, since nothing is written back.
    return;
  }
  const std::string text = plat::text::Cp932Literal(message);
  if (bounds.error_box) {
    ShowErrorBox("%s", text.c_str());
  } else {
    ShowInfoBox("%s", text.c_str());
  }
  dialog.SetItemText(id, std::to_string(value));
}
