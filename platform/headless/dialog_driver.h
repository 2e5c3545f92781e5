// A user at a dialog without a window: the gestures a test script makes on a running
// dialog. Every gesture goes through DialogEvents, the path the Qt window takes too. The
// dialog's own getters (ItemText, Check, Selection ...) read the result back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/dialog.h"

namespace plat::headless {

class DialogDriver {
 public:
  // Gestures that cannot be made (no such control, disabled, hidden, wrong kind) return
  // false and are noted in `problems` when given.
  explicit DialogDriver(ui::Dialog& dialog, std::vector<std::string>* problems = nullptr)
      : dialog_(dialog), problems_(problems) {}

  ui::Dialog& dialog() { return dialog_; }

  // Replaces the text of an edit or editable combo box, as typing does.
  bool Type(int id, std::string_view utf8);
  bool Click(int id);
  bool Select(int id, int index);
  // Selects the item whose text is `utf8`.
  bool SelectText(int id, std::string_view utf8);
  bool DoubleClick(int id, int index);
  bool Scroll(int id, int pos);
  void Enter();
  void Escape();
  void CloseBox();
  void Key(int key);
  // A mouse gesture at dialog client pixels; the owner-drawn area under it is found from
  // the control table.
  void Mouse(ui::MouseAction action, ui::MouseButton button, int x, int y);
  // The wheel turned by `delta` (120 a notch, positive away from the user).
  void Wheel(int delta);
  // Left button down and up at (x, y).
  void LeftClickAt(int x, int y);
  // The keyboard focus moving into or out of control `id` (Tab or a click elsewhere).
  void FocusIn(int id);
  void FocusOut(int id);
  // The mouse resting on control `id`: its tool-tip text.
  std::string Hover(int id);
  // Paints owner-drawn area `id` onto `device`.
  void Paint(int id, gdi::Device& device);

  // True while the dialog runs (it has a window and has not ended).
  bool open() const { return dialog_.HasWindow() && !dialog_.ended(); }

 private:
  bool Note(bool ok, const char* gesture, int id);

  ui::Dialog& dialog_;
  std::vector<std::string>* problems_;
};

}  // namespace plat::headless
