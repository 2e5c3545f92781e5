/*
 * Moves one value per call between a dialog's member and its control, in the direction the
 * DataExchange gives. The CP932 and length-limited texts go through the plain DdxText into a
 * local, are checked there, and reach the member last. Whole numbers and doubles share DdxNumber,
 * which takes its parser, formatter and messages from a NumberKind. The order of calls matters:
 * members exchanged before a bad field are already stored when it fails, and nothing rolls them
 * back.
 */
#include "platform/ui/data_exchange.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/text/cp932.h"

namespace plat::ui {
namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): "表a" is four bytes and
// counts as 2.
size_t CharCount(std::string_view utf8) {
  size_t n = 0;
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// Controls whose text is the text of their selected item.
bool TextIsSelection(const Control& c) {
  return c.kind == ControlKind::kListBox ||
         (c.kind == ControlKind::kComboBox && (c.style & kDropDownList));
}

std::string Format(const char* format, auto... args) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

}  // namespace

void DataExchange::Fail(int id, std::string_view message) {
  if (failed()) return;
  // 0 is the value for no failure, so a control with id 0 is recorded as -1 to keep failed() true.
  failed_id_ = id == 0 ? -1 : id;
  MessageBox(message, Icon::kWarning, Buttons::kOk, kIdOk);
}

bool ParseInt(std::string_view text, int* value) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // A valid prefix is not enough: "3x" stops at the x, and 99999999999 sets ec because it does not
  // fit an int. The caller's value is written only after all of this has passed.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
  *value = v;
  return true;
}

bool ParseDouble(std::string_view text, double* value) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars also reads "inf" and "nan". They are refused here, and DdxNumber relies on it: a
  // NaN compares false with both bounds and would pass as in range.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(v)) {
    return false;
  }
  *value = v;
  return true;
}

std::string FormatInt(int value) { return std::to_string(value); }

std::string FormatDouble(double value) {
  char buffer[64];
  // Fifteen digits hide the binary tail of a double, so 0.1 shows as 0.1, and trailing zeros are
  // left out.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                 std::chars_format::general, 15);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

void DdxText(DataExchange& dx, int id, std::string& utf8) {
  if (dx.failed()) return;
  Dialog& d = dx.dialog();
  const Control* c = d.FindControl(id);
  if (!c) return;
  if (TextIsSelection(*c)) {
    if (dx.saving()) {
      utf8 = d.ItemString(id, d.Selection(id));
    } else {
      d.SetSelection(id, d.FindExact(id, utf8));
    }
    return;
  }
  if (dx.saving()) {
    utf8 = d.ItemText(id);
  } else {
    d.SetItemText(id, utf8);
  }
}

void DdxText(DataExchange& dx, int id, std::string& utf8, size_t max_chars) {
  if (dx.failed()) return;
  if (!dx.saving()) {
    DdxText(dx, id, utf8);
    return;
  }
  std::string text;
  DdxText(dx, id, text);
  if (CharCount(text) > max_chars) {
    dx.Fail(id, Format("%zu 文字以内で入力してください。", max_chars));
    return;
  }
  utf8 = std::move(text);
}

void DdxCp932(DataExchange& dx, int id, std::string& cp932, size_t max_bytes) {
  if (dx.failed()) return;
  if (!dx.saving()) {
    std::string shown = text::DisplayText(cp932);
    DdxText(dx, id, shown);
    return;
  }
  std::string typed;
  DdxText(dx, id, typed);
  std::string converted;
  if (!text::FromUserText(typed, &converted)) {
    dx.Fail(id, "Shift-JIS で表せない文字が含まれています。");
    return;
  }
  // The limit counts CP932 bytes, not characters: five full-width characters are ten bytes and
  // exceed a limit of 8, which the message gives as 8 half-width or 4 full-width.
  if (converted.size() > max_bytes) {
    dx.Fail(id, Format("半角 %zu 文字（全角 %zu 文字）以内で入力してください。", max_bytes,
                       max_bytes / 2));
    return;
  }
  cp932 = std::move(converted);
}

void DdxCp932(DataExchange& dx, int id, char* field, size_t field_size) {
  if (field_size == 0) return;
  std::string value(field, strnlen(field, field_size));
  DdxCp932(dx, id, value, field_size - 1);
  if (dx.saving() && !dx.failed()) {
    // The text is at most field_size - 1 bytes by now, so clearing the whole field first leaves it
    // terminated, with no bytes of a longer earlier text behind it.
    std::memset(field, 0, field_size);
    std::memcpy(field, value.data(), value.size());
  }
}

namespace {

// A number in an edit; `kind` tells the parser, the formatter and the messages.
template <typename T>
struct NumberKind {
  bool (*parse)(std::string_view, T*);
  std::string (*format)(T);
  const char* invalid;  // message for text that is not such a number
  const char* range;    // message with the bounds (as texts) for one out of range
};

const NumberKind<int> kIntKind{ParseInt, FormatInt, "整数を入力してください。",
                               "%s から %s までの整数を入力してください。"};
const NumberKind<double> kDoubleKind{ParseDouble, FormatDouble, "数値を入力してください。",
                                     "%s から %s までの数値を入力してください。"};

template <typename T>
void DdxNumber(DataExchange& dx, int id, T& value, const NumberKind<T>& kind, const T* lower,
               const T* upper) {
  if (dx.failed()) return;
  Dialog& d = dx.dialog();
  if (!dx.saving()) {
    d.SetItemText(id, kind.format(value));
    return;
  }
  T v{};
  if (!kind.parse(d.ItemText(id), &v)) {
    dx.Fail(id, kind.invalid);
    return;
  }
  // Both bounds are inclusive. They come as a pair, so a null lower means no range at all and
  // upper is not looked at.
  if (lower && (v < *lower || v > *upper)) {
    dx.Fail(id, Format(kind.range, kind.format(*lower).c_str(), kind.format(*upper).c_str()));
    return;
  }
  value = v;
}

}  // namespace

void DdxInt(DataExchange& dx, int id, int& value) {
  DdxNumber<int>(dx, id, value, kIntKind, nullptr, nullptr);
}

void DdxInt(DataExchange& dx, int id, int& value, int lower, int upper) {
  DdxNumber(dx, id, value, kIntKind, &lower, &upper);
}

void DdxDouble(DataExchange& dx, int id, double& value) {
  DdxNumber<double>(dx, id, value, kDoubleKind, nullptr, nullptr);
}

void DdxDouble(DataExchange& dx, int id, double& value, double lower, double upper) {
  DdxNumber(dx, id, value, kDoubleKind, &lower, &upper);
}

void DdxCheck(DataExchange& dx, int id, int& state) {
  if (dx.failed()) return;
  if (dx.saving()) {
    state = dx.dialog().Check(id);
  } else {
    dx.dialog().SetCheck(id, state);
  }
}

// Walks the controls in template order from the first button, counting k, until one is not a radio
// button or has another group number. With buttons 110 to 112 and the last one checked, saving
// gives 2. Loading sets each button, so an index of -1 clears the whole group.
void DdxRadio(DataExchange& dx, int first_id, int& index) {
  if (dx.failed()) return;
  Dialog& d = dx.dialog();
  const auto& controls = d.dialog_template().controls;
  const Control* first = d.FindControl(first_id);
  if (!first || first->kind != ControlKind::kRadioButton) return;
  int k = 0;
  bool found = false;
  for (const Control& c : controls) {
    if (&c == first) found = true;
    if (!found) continue;
    if (c.kind != ControlKind::kRadioButton || c.group != first->group) break;
    if (dx.saving()) {
      if (d.Check(c.id)) {
        index = k;
        return;
      }
    } else {
      d.SetCheck(c.id, k == index ? 1 : 0);
    }
    ++k;
  }
  if (dx.saving()) index = -1;
}

void DdxSelection(DataExchange& dx, int id, int& index) {
  if (dx.failed()) return;
  if (dx.saving()) {
    index = dx.dialog().Selection(id);
  } else {
    dx.dialog().SetSelection(id, index);
  }
}

}  // namespace plat::ui
