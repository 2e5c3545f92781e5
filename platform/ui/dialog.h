// The dialog class every dialog of the suite derives from.
//
// A dialog is written once: a control table (dialog_template.h), members, DoDataExchange
// binding members to controls, and the handlers it overrides. The dialog keeps the state
// of its controls itself (text, check, list items, selection, range and position, enabled,
// shown); the backend's window shows that state and feeds the user's gestures back through
// DialogEvents, so the same class runs on screen (Qt) and in tests (headless), where a
// script sets controls, clicks and reads members back.
//
// Texts are UTF-8 here; CP932 values are converted at this edge (DdxCp932 in
// data_exchange.h, plat::text::DisplayText and FromUserText).
//
// Changing a control from code does not call the dialog's change handlers; only the user's
// gestures do.
//
// A dialog in short:
//   ui::DialogTemplate ScaleTemplate() {
//     return {166, "縮尺", 150, 60, {"ＭＳ Ｐゴシック", 9}, {
//         ui::Edit(1001, {8, 8, 60, 14}),
//         ui::Button(ui::kIdOk, "OK", {90, 8, 50, 14}, ui::kDefaultButton),
//         ui::Button(ui::kIdCancel, "Cancel", {90, 26, 50, 14})}};
//   }
//   class CScaleDlg : public ui::Dialog {
//    public:
//     CScaleDlg() : Dialog(ScaleTemplate()) {}
//     int scale = 100;
//    protected:
//     void DoDataExchange(ui::DataExchange& dx) override {
//       ui::DdxInt(dx, 1001, scale, 1, 10000);
//     }
//   };
// and headless in a test: HeadlessDialogs (platform/headless/headless_dialogs.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/dialog_template.h"
#include "platform/ui/ui.h"

namespace plat::gdi {
class Device;
}

namespace plat::ui {

class DataExchange;
class DialogEvents;

// The state of one control.
struct ControlState {
  std::string text;                // static, edit, button caption, combo edit field
  int check = 0;                   // check box, radio button: 0 clear, 1 checked, 2 grey
  std::vector<std::string> items;  // combo, list
  int selection = -1;              // combo, list: selected item, -1 none
  int lower = 0;                   // progress bar, spin, slider: range and position
  int upper = 100;
  int pos = 0;
  int step = 10;                   // progress bar: StepIt's step
  bool enabled = true;
  bool visible = true;
  size_t limit = 0;  // edit, combo: most characters the user can type (0 no limit)
  std::string tool_tip;
};

enum class MouseButton { kNone, kLeft, kRight, kMiddle };
enum class MouseAction { kDown, kUp, kMove, kDoubleClick, kWheel };

// A mouse gesture on the dialog: position in pixels of the dialog's client area (the
// coordinates that owner-drawn areas paint in), and the owner-drawn area under the mouse
// (0: the dialog itself).
struct MouseEvent {
  MouseAction action = MouseAction::kDown;
  MouseButton button = MouseButton::kLeft;
  int x = 0;
  int y = 0;
  int control_id = 0;
  int wheel_delta = 0;  // kWheel: positive away from the user, 120 a notch
};

// Key codes, numbered as the suite's key handlers compare them; letters and digits are
// their upper-case ASCII codes.
enum : int {
  kKeyBack = 8,
  kKeyTab = 9,
  kKeyReturn = 13,
  kKeyShift = 16,
  kKeyControl = 17,
  kKeyEscape = 27,
  kKeySpace = 32,
  kKeyPageUp = 33,
  kKeyPageDown = 34,
  kKeyEnd = 35,
  kKeyHome = 36,
  kKeyLeft = 37,
  kKeyUp = 38,
  kKeyRight = 39,
  kKeyDown = 40,
  kKeyInsert = 45,
  kKeyDelete = 46,
  kKeyF1 = 112,  // F1..F12 are 112..123
};

// What a backend's window of a running dialog offers the dialog: the dialog tells it what
// changed, and it shows that.
class DialogWindow {
 public:
  virtual ~DialogWindow() = default;
  virtual void ControlChanged(int id) = 0;
  virtual void CaptionChanged() = 0;
  // Repaints an owner-drawn area (0: all of them).
  virtual void Repaint(int id) = 0;
  virtual void Focus(int id) = 0;
  // Ends the modal run with `result` (nothing for a modeless window).
  virtual void EndModal(int result) = 0;
};

class Dialog {
 public:
  // `parent` is the dialog this one is opened from (nullptr: the main window).
  explicit Dialog(DialogTemplate dialog_template, Dialog* parent = nullptr);
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  int idd() const { return template_.idd; }
  const DialogTemplate& dialog_template() const { return template_; }
  Dialog* parent() const { return parent_; }

  // Runs the dialog modally: OnInitDialog, the user's gestures, then OnDestroy. Returns the
  // value given to EndDialog; kIdCancel when no window can be shown.
  int DoModal();
  // Opens the dialog modeless (OnInitDialog runs); false when no window can be made.
  bool Create();
  // Closes a modeless dialog (OnDestroy runs); nothing when it has no window.
  void DestroyWindow();
  bool HasWindow() const { return window_ != nullptr; }
  // Ends a modal run with `result` once the current handler returns.
  void EndDialog(int result);
  bool ended() const { return ended_; }
  int result() const { return result_; }

  // Moves members into the controls (save false) or controls into members (save true,
  // with the range checks). False when a check failed; its message was shown.
  bool UpdateData(bool save);

  void SetWindowText(std::string_view utf8);
  const std::string& WindowText() const { return caption_; }

  // Controls. Unknown identifiers are ignored and read as empty.
  void SetItemText(int id, std::string_view utf8);
  std::string ItemText(int id) const;
  void SetCheck(int id, int state);
  int Check(int id) const;
  // Checks `checked_id` and clears the other radio buttons first_id..last_id.
  void CheckRadioButton(int first_id, int last_id, int checked_id);
  void ResetContent(int id);
  // Appends an item (or inserts it in order for a kSorted control); returns its index.
  int AddString(int id, std::string_view utf8);
  int ItemCount(int id) const;
  std::string ItemString(int id, int index) const;
  // Index of the item that equals `utf8`, or -1.
  int FindExact(int id, std::string_view utf8) const;
  // Selects an item (-1: none); a combo box's edit field takes the item's text.
  void SetSelection(int id, int index);
  int Selection(int id) const;
  void SetRange(int id, int lower, int upper);
  // Sets the position (clamped to the range for spins and sliders); returns the previous.
  int SetPos(int id, int pos);
  int Pos(int id) const;
  void SetStep(int id, int step);
  // Advances a progress bar by its step (wrapping to the lower bound past the upper one, as
  // the system's bar does); returns the previous position.
  int StepIt(int id);
  void EnableItem(int id, bool enable);
  bool IsItemEnabled(int id) const;
  void ShowItem(int id, bool show);
  bool IsItemVisible(int id) const;
  void SetLimitText(int id, size_t chars);
  void SetToolTip(int id, std::string_view utf8);
  void SetFocus(int id);
  // Asks for an owner-drawn area to be painted again (0: all of them).
  void Invalidate(int id = 0);

  const Control* FindControl(int id) const;
  const ControlState* State(int id) const;

 protected:
  // Hooks. The base OnInitDialog moves the members into the controls (UpdateData(false))
  // and returns true; derived dialogs call it first.
  virtual bool OnInitDialog();
  virtual void DoDataExchange(DataExchange& dx);
  // The base OnOK takes the controls into the members and ends with kIdOk when the checks
  // pass; the base OnCancel ends with kIdCancel.
  virtual void OnOK();
  virtual void OnCancel();
  // A button, check box or radio button was clicked (after it changed its own check), or
  // Enter, Esc or the close box gave their command. The base sends kIdOk to OnOK and
  // kIdCancel to OnCancel; derived dialogs pass on what they do not handle.
  virtual void OnCommand(int id);
  // The user chose an item of a combo box or a kNotify list box.
  virtual void OnSelChange(int id) { (void)id; }
  virtual void OnDoubleClick(int id) { (void)id; }
  // The user changed the text of an edit field or a combo box's edit field.
  virtual void OnEditChange(int id) { (void)id; }
  // The user moved the keyboard focus within the dialog: control `id` got it (`gained`) or
  // lost it. Switching to another window is not reported.
  virtual void OnFocusChange(int id, bool gained) {
    (void)id;
    (void)gained;
  }
  // The user moved a spin or slider.
  virtual void OnScroll(int id) { (void)id; }
  // A key pressed while the dialog itself has the focus (Enter and Esc come as commands).
  virtual void OnKeyDown(int key) { (void)key; }
  virtual void OnMouse(const MouseEvent& event) { (void)event; }
  // Paints owner-drawn area `id` in dialog client pixels.
  virtual void OnPaint(int id, gdi::Device& device) {
    (void)id;
    (void)device;
  }
  // The tool tip of control `id` as the mouse rests on it; the base gives SetToolTip's text.
  virtual std::string OnToolTipText(int id);
  // Runs however the window ends: OK, Cancel, EndDialog, or DestroyWindow.
  virtual void OnDestroy() {}

 private:
  friend class DialogEvents;

  ControlState* MutableState(int id);
  int IndexOf(int id) const;
  void Changed(int id);

  DialogTemplate template_;
  Dialog* parent_;
  std::vector<ControlState> states_;  // parallel to template_.controls
  std::string caption_;
  DialogWindow* window_ = nullptr;
  bool ended_ = false;
  int result_ = kIdCancel;
};

}  // namespace plat::ui
