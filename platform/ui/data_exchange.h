// Data exchange between a dialog's members and its controls, in both directions, with the
// range checks. A dialog's DoDataExchange calls these for its members; UpdateData(false)
// moves members into controls, UpdateData(true) controls into members. On the way into
// the members a check that fails shows its message, leaves the member as it was, skips the
// exchanges after it and makes UpdateData return false.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/ui/dialog.h"

namespace plat::ui {

class DataExchange {
 public:
  DataExchange(Dialog& dialog, bool save) : dialog_(dialog), saving_(save) {}
  Dialog& dialog() { return dialog_; }
  // True while controls are taken into members.
  bool saving() const { return saving_; }
  // True once a check failed; the exchanges after it do nothing.
  bool failed() const { return failed_id_ != 0; }
  int failed_id() const { return failed_id_; }
  // Shows `message` (UTF-8) and marks control `id` as holding the bad input.
  void Fail(int id, std::string_view message);

 private:
  Dialog& dialog_;
  bool saving_;
  int failed_id_ = 0;
};

// Text of an edit, static or combo box (for a list box or drop-down list: the selected
// item's text; loading selects the item that equals the text).
void DdxText(DataExchange& dx, int id, std::string& utf8);
// The same, refusing more than `max_chars` characters.
void DdxText(DataExchange& dx, int id, std::string& utf8, size_t max_chars);
// A CP932 member shown as text: refuses characters without a CP932 form and texts longer
// than `max_bytes` bytes.
void DdxCp932(DataExchange& dx, int id, std::string& cp932, size_t max_bytes);
// A NUL-terminated CP932 field of N bytes (at most N - 1 bytes of text).
void DdxCp932(DataExchange& dx, int id, char* field, size_t field_size);
template <size_t N>
void DdxCp932(DataExchange& dx, int id, char (&field)[N]) {
  DdxCp932(dx, id, field, N);
}
// Whole numbers and numbers, written in the C locale; optionally limited to a range.
void DdxInt(DataExchange& dx, int id, int& value);
void DdxInt(DataExchange& dx, int id, int& value, int lower, int upper);
void DdxDouble(DataExchange& dx, int id, double& value);
void DdxDouble(DataExchange& dx, int id, double& value, double lower, double upper);
// Check box state: 0, 1 or 2.
void DdxCheck(DataExchange& dx, int id, int& state);
// The checked button of the radio group that starts at `first_id`, as an index from 0
// (-1: none checked).
void DdxRadio(DataExchange& dx, int first_id, int& index);
// Selected item of a combo box or list box (-1: none).
void DdxSelection(DataExchange& dx, int id, int& index);

// Parsing and formatting as the exchange does it (C locale; blanks around the number are
// allowed). False when the text is not one number that fits.
bool ParseInt(std::string_view text, int* value);
bool ParseDouble(std::string_view text, double* value);
std::string FormatInt(int value);
// Shortest text that reads back as `value` (at most 15 significant digits).
std::string FormatDouble(double value);

}  // namespace plat::ui
