/*
 * Keeps the state of a dialog's controls in memory and mirrors it to a window while one is
 * attached. Setters look a control up by identifier, change its ControlState and report through
 * Changed; getters read the same state, so both work without a window. Opening and closing go to
 * the current backend, and window_ is set and cleared from DialogEvents, not here. UpdateData runs
 * DoDataExchange in either direction, and OnOK ends the dialog only when that succeeds.
 */
#include "platform/ui/dialog.h"

#include <algorithm>

#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_backend.h"

namespace plat::ui {

// The caption is copied from template_, since the parameter has already been moved from; this
// relies on template_ being declared before caption_.
Dialog::Dialog(DialogTemplate dialog_template, Dialog* parent)
    : template_(std::move(dialog_template)), parent_(parent), caption_(template_.caption) {
  // One state per control, at the same index. The vector keeps this size for the dialog's life, so
  // pointers from State and MutableState stay valid across other calls.
  states_.resize(template_.controls.size());
  for (size_t i = 0; i < states_.size(); ++i) {
    const Control& c = template_.controls[i];
    ControlState& s = states_[i];
    if (c.kind != ControlKind::kEdit && c.kind != ControlKind::kComboBox) s.text = c.caption;
    s.enabled = (c.style & kDisabled) == 0;
    s.visible = (c.style & kHidden) == 0;
  }
}

Dialog::~Dialog() {
  // A modeless window still open goes with its dialog.
  if (window_) CurrentDialogBackend().DestroyModeless(*this);
}

int Dialog::DoModal() { return CurrentDialogBackend().RunModal(*this); }

bool Dialog::Create() {
  // Attaching sets window_, so a second call leaves the open window alone and does not run
  // OnInitDialog again.
  if (window_) return true;
  return CurrentDialogBackend().CreateModeless(*this);
}

void Dialog::DestroyWindow() {
  if (window_) CurrentDialogBackend().DestroyModeless(*this);
}

void Dialog::EndDialog(int result) {
  // Stored before the window is told, so result() holds the value even when there is no window.
  ended_ = true;
  result_ = result;
  if (window_) window_->EndModal(result);
}

bool Dialog::UpdateData(bool save) {
  DataExchange dx(*this, save);
  DoDataExchange(dx);
  if (dx.failed()) {
    SetFocus(dx.failed_id());
    return false;
  }
  return true;
}

void Dialog::SetWindowText(std::string_view utf8) {
  caption_ = std::string(utf8);
  if (window_) window_->CaptionChanged();
}

int Dialog::IndexOf(int id) const {
  for (size_t i = 0; i < template_.controls.size(); ++i) {
    // Labels and frames share kStaticId, so that value never finds one of them; with duplicate
    // identifiers the first in the table wins.
    if (template_.controls[i].id == id && id != kStaticId) return static_cast<int>(i);
  }
  return -1;
}

const Control* Dialog::FindControl(int id) const {
  int i = IndexOf(id);
  return i < 0 ? nullptr : &template_.controls[i];
}

const ControlState* Dialog::State(int id) const {
  int i = IndexOf(id);
  return i < 0 ? nullptr : &states_[i];
}

ControlState* Dialog::MutableState(int id) {
  int i = IndexOf(id);
  return i < 0 ? nullptr : &states_[i];
}

void Dialog::Changed(int id) {
  if (window_) window_->ControlChanged(id);
}

void Dialog::SetItemText(int id, std::string_view utf8) {
  if (ControlState* s = MutableState(id)) {
    s->text = std::string(utf8);
    Changed(id);
  }
}

std::string Dialog::ItemText(int id) const {
  const ControlState* s = State(id);
  return s ? s->text : std::string();
}

void Dialog::SetCheck(int id, int state) {
  if (ControlState* s = MutableState(id)) {
    s->check = state;
    Changed(id);
  }
}

int Dialog::Check(int id) const {
  const ControlState* s = State(id);
  return s ? s->check : 0;
}

void Dialog::CheckRadioButton(int first_id, int last_id, int checked_id) {
  // Identifiers in the range that have no control are skipped. With 1001 to 1003 and 1002 checked,
  // the three become 0, 1, 0; a checked_id outside the range clears them all.
  for (int id = first_id; id <= last_id; ++id) {
    if (State(id)) SetCheck(id, id == checked_id ? 1 : 0);
  }
}

void Dialog::ResetContent(int id) {
  if (ControlState* s = MutableState(id)) {
    s->items.clear();
    s->selection = -1;
    Changed(id);
  }
}

int Dialog::AddString(int id, std::string_view utf8) {
  ControlState* s = MutableState(id);
  if (!s) return -1;
  auto at = s->items.end();
  if (FindControl(id)->style & kSorted) {
    // upper_bound puts a duplicate after its equals; the order is by bytes, not by a language's
    // collation.
    at = std::upper_bound(s->items.begin(), s->items.end(), utf8,
                          [](std::string_view a, const std::string& b) { return a < b; });
  }
  // Taken before the insert, which invalidates the iterator.
  int index = static_cast<int>(at - s->items.begin());
  s->items.insert(at, std::string(utf8));
  // Keeps the same item selected: with "a", "c" and index 1 selected, adding "b" in order lands at
  // 1 and the selection moves to 2. No selection (-1) stays -1.
  if (s->selection >= index) ++s->selection;
  Changed(id);
  return index;
}

int Dialog::ItemCount(int id) const {
  const ControlState* s = State(id);
  return s ? static_cast<int>(s->items.size()) : 0;
}

std::string Dialog::ItemString(int id, int index) const {
  const ControlState* s = State(id);
  if (!s || index < 0 || index >= static_cast<int>(s->items.size())) return {};
  return s->items[index];
}

int Dialog::FindExact(int id, std::string_view utf8) const {
  const ControlState* s = State(id);
  if (!s) return -1;
  for (size_t i = 0; i < s->items.size(); ++i) {
    if (s->items[i] == utf8) return static_cast<int>(i);
  }
  return -1;
}

void Dialog::SetSelection(int id, int index) {
  ControlState* s = MutableState(id);
  if (!s) return;
  // An index outside the list means no selection: with 3 items, 3 becomes -1. A combo box then
  // keeps its present text.
  s->selection = (index >= 0 && index < static_cast<int>(s->items.size())) ? index : -1;
  if (FindControl(id)->kind == ControlKind::kComboBox && s->selection >= 0) {
    s->text = s->items[s->selection];
  }
  Changed(id);
}

int Dialog::Selection(int id) const {
  const ControlState* s = State(id);
  return s ? s->selection : -1;
}

void Dialog::SetRange(int id, int lower, int upper) {
  if (ControlState* s = MutableState(id)) {
    s->lower = lower;
    s->upper = upper;
    Changed(id);
  }
}

int Dialog::SetPos(int id, int pos) {
  ControlState* s = MutableState(id);
  if (!s) return 0;
  int previous = s->pos;
  ControlKind kind = FindControl(id)->kind;
  if (kind == ControlKind::kSpin || kind == ControlKind::kSlider) {
    // A range may be given upside down, and std::clamp needs its low bound first. From 100 to 0, a
    // position of 120 becomes 100.
    pos = std::clamp(pos, std::min(s->lower, s->upper), std::max(s->lower, s->upper));
  }
  s->pos = pos;
  Changed(id);
  return previous;
}

int Dialog::Pos(int id) const {
  const ControlState* s = State(id);
  return s ? s->pos : 0;
}

void Dialog::SetStep(int id, int step) {
  if (ControlState* s = MutableState(id)) s->step = step;
}

int Dialog::StepIt(int id) {
  ControlState* s = MutableState(id);
  if (!s) return 0;
  int previous = s->pos;
  int next = s->pos + s->step;
  // Carries the overshoot past the upper bound: in 0 to 100 with step 10, 95 goes to 105 and wraps
  // to 5, while exactly 100 is kept.
  if (next > s->upper) next = s->lower + (next - s->upper);
  s->pos = next;
  Changed(id);
  return previous;
}

void Dialog::EnableItem(int id, bool enable) {
  if (ControlState* s = MutableState(id)) {
    s->enabled = enable;
    Changed(id);
  }
}

bool Dialog::IsItemEnabled(int id) const {
  const ControlState* s = State(id);
  return s && s->enabled;
}

void Dialog::ShowItem(int id, bool show) {
  if (ControlState* s = MutableState(id)) {
    s->visible = show;
    Changed(id);
  }
}

bool Dialog::IsItemVisible(int id) const {
  const ControlState* s = State(id);
  return s && s->visible;
}

void Dialog::SetLimitText(int id, size_t chars) {
  if (ControlState* s = MutableState(id)) {
    s->limit = chars;
    Changed(id);
  }
}

void Dialog::SetToolTip(int id, std::string_view utf8) {
  if (ControlState* s = MutableState(id)) s->tool_tip = std::string(utf8);
}

void Dialog::SetFocus(int id) {
  if (window_ && State(id)) window_->Focus(id);
}

void Dialog::Invalidate(int id) {
  if (window_) window_->Repaint(id);
}

bool Dialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void Dialog::DoDataExchange(DataExchange&) {}

void Dialog::OnOK() {
  // A failed check leaves the dialog open, with the focus on the failing control.
  if (UpdateData(true)) EndDialog(kIdOk);
}

void Dialog::OnCancel() { EndDialog(kIdCancel); }

void Dialog::OnCommand(int id) {
  if (id == kIdOk) {
    OnOK();
  } else if (id == kIdCancel) {
    OnCancel();
  }
}

std::string Dialog::OnToolTipText(int id) {
  const ControlState* s = State(id);
  return s ? s->tool_tip : std::string();
}

}  // namespace plat::ui
