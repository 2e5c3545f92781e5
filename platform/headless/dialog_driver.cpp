/*
 * Plays a user's gestures on a dialog by passing each one to DialogEvents. Gestures aimed at a
 * control that can fail return their result through Note, which also records the failure; keys,
 * focus changes, mouse events and painting report nothing back. Mouse works out which owner-drawn
 * control lies under the point before sending the event.
 */
#include "platform/headless/dialog_driver.h"

#include "platform/ui/dialog_events.h"
#include "platform/ui/dialog_units.h"

namespace plat::headless {

using ui::DialogEvents;

// Passes the result through unchanged, so callers can test it or ignore it and read the list
// later. With no list, failures are only returned. A failed click on control 5 of dialog 100 adds
// "dialog 100: cannot click control 5".
bool DialogDriver::Note(bool ok, const char* gesture, int id) {
  if (!ok && problems_) {
    problems_->push_back("dialog " + std::to_string(dialog_.idd()) + ": cannot " + gesture +
                         " control " + std::to_string(id));
  }
  return ok;
}

bool DialogDriver::Type(int id, std::string_view utf8) {
  return Note(DialogEvents::Type(dialog_, id, utf8), "type into", id);
}

bool DialogDriver::Click(int id) { return Note(DialogEvents::Click(dialog_, id), "click", id); }

bool DialogDriver::Select(int id, int index) {
  return Note(DialogEvents::Select(dialog_, id, index), "select in", id);
}

bool DialogDriver::SelectText(int id, std::string_view utf8) {
  // A failure is noted as "select in" with the control's number; the text looked for does not
  // appear.
  return Select(id, dialog_.FindExact(id, utf8));
}

bool DialogDriver::DoubleClick(int id, int index) {
  return Note(DialogEvents::DoubleClick(dialog_, id, index), "double-click", id);
}

bool DialogDriver::Scroll(int id, int pos) {
  return Note(DialogEvents::Scroll(dialog_, id, pos), "scroll", id);
}

void DialogDriver::Enter() { DialogEvents::Enter(dialog_); }
void DialogDriver::Escape() { DialogEvents::Escape(dialog_); }
void DialogDriver::CloseBox() { DialogEvents::Close(dialog_); }
void DialogDriver::Key(int key) { DialogEvents::Key(dialog_, key); }

void DialogDriver::Wheel(int delta) {
  ui::MouseEvent e{ui::MouseAction::kWheel, ui::MouseButton::kNone, 0, 0, 0};
  e.wheel_delta = delta;
  DialogEvents::Mouse(dialog_, e);
}

void DialogDriver::Mouse(ui::MouseAction action, ui::MouseButton button, int x, int y) {
  ui::MouseEvent e{action, button, x, y, 0};
  const ui::DialogTemplate& t = dialog_.dialog_template();
  ui::BaseUnits base = ui::BaseUnitsOf(t.font);
  // Template rectangles are converted to pixels to match x and y. The loop runs on after a hit, so
  // where visible owner-drawn controls overlap, the last in the template gets the event.
  for (const ui::Control& c : t.controls) {
    if (c.kind == ui::ControlKind::kOwnerDrawn && dialog_.IsItemVisible(c.id) &&
        ui::ToPixels(c.rect, base).Contains(x, y)) {
      e.control_id = c.id;
    }
  }
  DialogEvents::Mouse(dialog_, e);
}

void DialogDriver::LeftClickAt(int x, int y) {
  Mouse(ui::MouseAction::kDown, ui::MouseButton::kLeft, x, y);
  // The control is looked up afresh for the release, so one hidden by the press is no longer
  // matched.
  Mouse(ui::MouseAction::kUp, ui::MouseButton::kLeft, x, y);
}

void DialogDriver::FocusIn(int id) { DialogEvents::FocusChange(dialog_, id, true); }
void DialogDriver::FocusOut(int id) { DialogEvents::FocusChange(dialog_, id, false); }

std::string DialogDriver::Hover(int id) { return DialogEvents::Hover(dialog_, id); }

void DialogDriver::Paint(int id, gdi::Device& device) { DialogEvents::Paint(dialog_, id, device); }

}  // namespace plat::headless
