// The door through which a backend runs a dialog: it attaches its window (OnInitDialog
// runs), passes on the user's gestures and detaches (OnDestroy runs). The Qt window and the
// headless driver both go through here, so a dialog behaves the same in both.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/dialog.h"

namespace plat::ui {

class DialogEvents {
 public:
  // Starts a run on `window`: fresh result, then OnInitDialog.
  static void Attach(Dialog& dialog, DialogWindow* window);
  // Ends the run: OnDestroy, then the dialog forgets the window.
  static void Detach(Dialog& dialog);

  // The user's gestures. Each returns false, and changes nothing, when the control does not
  // exist, is disabled or hidden, or is of a kind that does not take the gesture.
  // Click: push button, check box (toggles), radio button (checks, clears its group).
  static bool Click(Dialog& dialog, int id);
  // Replaces the text of an edit or an editable combo box, cut to the control's limit.
  static bool Type(Dialog& dialog, int id, std::string_view utf8);
  // Chooses an item of a combo box or list box.
  static bool Select(Dialog& dialog, int id, int index);
  static bool DoubleClick(Dialog& dialog, int id, int index);
  // Moves a spin or slider to `pos` (clamped); a spin's buddy edit shows the number.
  static bool Scroll(Dialog& dialog, int id, int pos);
  // Enter presses the default button (kIdOk when none is marked), Esc and the close box
  // give kIdCancel, unless the button they name is disabled.
  static void Enter(Dialog& dialog);
  static void Escape(Dialog& dialog);
  static void Close(Dialog& dialog);
  static void Key(Dialog& dialog, int key);
  static void Mouse(Dialog& dialog, const MouseEvent& event);
  // The focus came to (`gained`) or left control `id`; nothing for unknown controls.
  static void FocusChange(Dialog& dialog, int id, bool gained);
  // The tool-tip text for control `id` (the dialog may draw an explanation meanwhile).
  static std::string Hover(Dialog& dialog, int id);
  static void Paint(Dialog& dialog, int id, gdi::Device& device);

  // Gives a command as a button of that id would, whatever its state.
  static void Command(Dialog& dialog, int id);

  // The command Enter gives.
  static int DefaultCommand(const Dialog& dialog);

 private:
  // The state of a control the user can reach: it exists, is enabled and shown.
  static ControlState* Reachable(Dialog& dialog, int id, const Control** control);
};

}  // namespace plat::ui
