/*
 * Turns a user's gestures into changes of control state and calls to the dialog's handlers,
 * between an Attach and a Detach by the backend. Click, Type, Select and Scroll first pass
 * Reachable, then alter the state and call the handler last, so the handler sees the new values.
 * Enter, Esc and the close box skip that path and reach OnCommand by identifier.
 */
#include "platform/ui/dialog_events.h"

#include <algorithm>
#include <string>

namespace plat::ui {
namespace {

// The first `chars` characters of a UTF-8 text.
std::string CutToChars(std::string_view utf8, size_t chars) {
  size_t count = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character, so the cut never splits one: "aéb" limited
    // to 2 is cut before its fourth byte, giving "aé".
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
      if (count == chars) return std::string(utf8.substr(0, i));
      ++count;
    }
  }
  return std::string(utf8);
}

bool IsEditable(const Control& c) {
  if (c.kind == ControlKind::kEdit) return (c.style & kReadOnly) == 0;
  if (c.kind == ControlKind::kComboBox) return (c.style & kDropDownList) == 0;
  return false;
}

// A command by Enter, Esc or the close box: given unless its button is disabled.
void CommandUnlessDisabled(Dialog& dialog, int id) {
  // A command with no matching control still goes through, so Esc works in a dialog without a
  // Cancel button.
  if (dialog.FindControl(id) && !dialog.IsItemEnabled(id)) return;
  DialogEvents::Command(dialog, id);
}

}  // namespace

ControlState* DialogEvents::Reachable(Dialog& dialog, int id, const Control** control) {
  const Control* c = dialog.FindControl(id);
  ControlState* s = dialog.MutableState(id);
  if (!c || !s || !s->enabled || !s->visible) return nullptr;
  *control = c;
  return s;
}

void DialogEvents::Attach(Dialog& dialog, DialogWindow* window) {
  // The window and the fresh result come before OnInitDialog, so that its control changes reach
  // the window and an EndDialog called there is not overwritten.
  dialog.window_ = window;
  dialog.ended_ = false;
  dialog.result_ = kIdCancel;
  dialog.OnInitDialog();
}

void DialogEvents::Detach(Dialog& dialog) {
  if (!dialog.window_) return;
  // OnDestroy runs while the window is still attached; a second Detach does nothing.
  dialog.OnDestroy();
  dialog.window_ = nullptr;
}

void DialogEvents::Command(Dialog& dialog, int id) { dialog.OnCommand(id); }

bool DialogEvents::Click(Dialog& dialog, int id) {
  const Control* c = nullptr;
  ControlState* s = Reachable(dialog, id, &c);
  if (!s) return false;
  switch (c->kind) {
    case ControlKind::kPushButton:
      break;
    case ControlKind::kCheckBox:
      // A grey box (2) becomes clear, as a checked one does.
      s->check = s->check == 0 ? 1 : 0;
      dialog.Changed(id);
      break;
    case ControlKind::kRadioButton:
      for (const Control& other : dialog.dialog_template().controls) {
        // Group 0 means no group: such a button clears no other.
        if (other.kind == ControlKind::kRadioButton && other.group == c->group &&
            other.id != id && c->group != 0) {
          dialog.SetCheck(other.id, 0);
        }
      }
      s->check = 1;
      dialog.Changed(id);
      break;
    default:
      return false;
  }
  dialog.OnCommand(id);
  return true;
}

bool DialogEvents::Type(Dialog& dialog, int id, std::string_view utf8) {
  const Control* c = nullptr;
  ControlState* s = Reachable(dialog, id, &c);
  if (!s || !IsEditable(*c)) return false;
  s->text = s->limit ? CutToChars(utf8, s->limit) : std::string(utf8);
  // The selection follows the typed text, or becomes -1 when no item equals it.
  if (c->kind == ControlKind::kComboBox) s->selection = dialog.FindExact(id, s->text);
  dialog.Changed(id);
  dialog.OnEditChange(id);
  return true;
}

bool DialogEvents::Select(Dialog& dialog, int id, int index) {
  const Control* c = nullptr;
  ControlState* s = Reachable(dialog, id, &c);
  if (!s || (c->kind != ControlKind::kComboBox && c->kind != ControlKind::kListBox)) {
    return false;
  }
  // SetSelection would turn a bad index into no selection; a gesture is refused instead.
  if (index < 0 || index >= static_cast<int>(s->items.size())) return false;
  dialog.SetSelection(id, index);
  if (c->kind == ControlKind::kComboBox || (c->style & kNotify)) dialog.OnSelChange(id);
  return true;
}

bool DialogEvents::DoubleClick(Dialog& dialog, int id, int index) {
  // Selecting comes first, so OnSelChange runs before OnDoubleClick.
  if (!Select(dialog, id, index)) return false;
  const Control* c = dialog.FindControl(id);
  if (c->kind == ControlKind::kComboBox || (c->style & kNotify)) dialog.OnDoubleClick(id);
  return true;
}

bool DialogEvents::Scroll(Dialog& dialog, int id, int pos) {
  const Control* c = nullptr;
  ControlState* s = Reachable(dialog, id, &c);
  if (!s || (c->kind != ControlKind::kSpin && c->kind != ControlKind::kSlider)) return false;
  dialog.SetPos(id, pos);
  if (c->kind == ControlKind::kSpin && c->buddy != 0) {
    // Uses the clamped position: in 1 to 10, scrolling to 15 shows "10". The buddy's OnEditChange
    // is not called.
    dialog.SetItemText(c->buddy, std::to_string(s->pos));
  }
  dialog.OnScroll(id);
  return true;
}

int DialogEvents::DefaultCommand(const Dialog& dialog) {
  for (const Control& c : dialog.dialog_template().controls) {
    // The first marked button in table order wins, even when disabled; Enter then does nothing.
    if (c.kind == ControlKind::kPushButton && (c.style & kDefaultButton)) return c.id;
  }
  return kIdOk;
}

void DialogEvents::Enter(Dialog& dialog) { CommandUnlessDisabled(dialog, DefaultCommand(dialog)); }

void DialogEvents::Escape(Dialog& dialog) { CommandUnlessDisabled(dialog, kIdCancel); }

void DialogEvents::Close(Dialog& dialog) { CommandUnlessDisabled(dialog, kIdCancel); }

void DialogEvents::Key(Dialog& dialog, int key) { dialog.OnKeyDown(key); }

void DialogEvents::Mouse(Dialog& dialog, const MouseEvent& event) { dialog.OnMouse(event); }

void DialogEvents::FocusChange(Dialog& dialog, int id, bool gained) {
  if (dialog.State(id)) dialog.OnFocusChange(id, gained);
}

std::string DialogEvents::Hover(Dialog& dialog, int id) {
  if (!dialog.State(id)) return {};
  return dialog.OnToolTipText(id);
}

void DialogEvents::Paint(Dialog& dialog, int id, gdi::Device& device) {
  dialog.OnPaint(id, device);
}

}  // namespace plat::ui
