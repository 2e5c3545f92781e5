// What a dialog is made of: its number, caption, font, size and the table of its controls
// by numeric identifier. Every dialog of the suite writes its table once; the Qt backend
// lays the controls out from it and the headless backend keeps their state from it.
//
// Positions and sizes are dialog units (a quarter of the dialog font's average character
// width across, an eighth of its height down; see dialog_units.h). Captions are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat::ui {

enum class ControlKind {
  kStatic,       // text label
  kEdit,         // one-line or multi-line text field
  kCheckBox,     // toggles itself when clicked
  kRadioButton,  // checks itself and clears the others of its group when clicked
  kPushButton,
  kComboBox,     // drop-down, drop-down list or simple (see the styles)
  kListBox,
  kGroupBox,     // a frame with a title around other controls
  kProgressBar,
  kSpin,         // up-down arrows, optionally driving a buddy edit
  kSlider,
  kOwnerDrawn,   // an area the dialog paints itself and that reports mouse input
};

// Style bits; which apply depends on the kind.
enum ControlStyle : uint32_t {
  kStyleNone = 0,
  kDefaultButton = 1u << 0,  // push button: the one Enter presses
  kDisabled = 1u << 1,       // starts disabled
  kHidden = 1u << 2,         // starts hidden
  kReadOnly = 1u << 3,       // edit
  kMultiLine = 1u << 4,      // edit: several lines ("\r\n" or "\n" separated)
  kVScroll = 1u << 5,        // edit, list: vertical scroll bar
  kAutoHScroll = 1u << 6,    // edit: scrolls sideways instead of limiting to its width
  kNoBorder = 1u << 7,       // edit: drawn without a frame
  kCenter = 1u << 8,         // static, edit: centred text
  kRight = 1u << 9,          // static, edit: right-aligned text
  kSunken = 1u << 10,        // static: sunken frame
  kDropDown = 1u << 11,      // combo: editable field with a drop-down list (the default)
  kDropDownList = 1u << 12,  // combo: drop-down list without edit field
  kSimpleCombo = 1u << 13,   // combo: edit field with its list always shown
  kSorted = 1u << 14,        // combo, list: items kept in order
  kNotify = 1u << 15,        // list: reports selection changes and double clicks
  kVertical = 1u << 16,      // slider: vertical
  kPassword = 1u << 17,      // edit: shows a mark for each character typed
};

// A rectangle in dialog units.
struct DuRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const DuRect&) const = default;
};

struct Control {
  int id = 0;  // -1 for controls that are never addressed (labels, frames)
  ControlKind kind = ControlKind::kStatic;
  std::string caption;  // UTF-8
  DuRect rect;
  uint32_t style = kStyleNone;
  int group = 0;  // radio buttons with the same nonzero group exclude each other
  int buddy = 0;  // spin: the edit whose number it steps (0: none)
};

// The identifier of controls that are never addressed.
inline constexpr int kStaticId = -1;

// Builders for table entries.
inline Control Label(int id, std::string caption, DuRect r, uint32_t style = kStyleNone) {
  return {id, ControlKind::kStatic, std::move(caption), r, style, 0, 0};
}
inline Control Edit(int id, DuRect r, uint32_t style = kStyleNone) {
  return {id, ControlKind::kEdit, {}, r, style, 0, 0};
}
inline Control Button(int id, std::string caption, DuRect r, uint32_t style = kStyleNone) {
  return {id, ControlKind::kPushButton, std::move(caption), r, style, 0, 0};
}
inline Control CheckBox(int id, std::string caption, DuRect r, uint32_t style = kStyleNone) {
  return {id, ControlKind::kCheckBox, std::move(caption), r, style, 0, 0};
}
inline Control Radio(int id, std::string caption, DuRect r, int group,
                     uint32_t style = kStyleNone) {
  return {id, ControlKind::kRadioButton, std::move(caption), r, style, group, 0};
}
inline Control Combo(int id, DuRect r, uint32_t style = kDropDown) {
  return {id, ControlKind::kComboBox, {}, r, style, 0, 0};
}
inline Control List(int id, DuRect r, uint32_t style = kStyleNone) {
  return {id, ControlKind::kListBox, {}, r, style, 0, 0};
}
inline Control GroupBox(std::string caption, DuRect r, int id = kStaticId) {
  return {id, ControlKind::kGroupBox, std::move(caption), r, kStyleNone, 0, 0};
}
inline Control ProgressBar(int id, DuRect r) {
  return {id, ControlKind::kProgressBar, {}, r, kStyleNone, 0, 0};
}
inline Control Spin(int id, DuRect r, int buddy) {
  return {id, ControlKind::kSpin, {}, r, kStyleNone, 0, buddy};
}
inline Control Slider(int id, DuRect r, uint32_t style = kStyleNone) {
  return {id, ControlKind::kSlider, {}, r, style, 0, 0};
}
inline Control OwnerDrawn(int id, DuRect r) {
  return {id, ControlKind::kOwnerDrawn, {}, r, kStyleNone, 0, 0};
}

// The dialog's font: a face name as the suite names faces (UTF-8; the Qt backend takes the
// installed stand-in) and a size in points.
struct DialogFont {
  std::string face = "ＭＳ Ｐゴシック";
  int points = 9;
};

struct DialogTemplate {
  int idd = 0;          // the dialog's number
  std::string caption;  // UTF-8; may be empty
  int width = 0;        // client size in dialog units
  int height = 0;
  DialogFont font;
  std::vector<Control> controls;  // in tab and drawing order
};

}  // namespace plat::ui
