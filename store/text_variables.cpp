#include "store/text_variables.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>
#include <vector>

#include "core/messages.h"
#include "platform/fs/fs.h"
#include "platform/sys/sys.h"
#include "platform/text/cp932.h"
#include "store/drawing_reader.h"
#include "store/record_buffers.h"

TextVariableHooksState QxTextVariableHooks;

void ResetTextVariableHooks() {
  QxTextVariableHooks = TextVariableHooksState{};
}

namespace {

std::string Two(int v) {
  char b[3] = {static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10), 0};
  return b;
}

std::string Whole(double v) {
  char b[400];
  const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, 0);
  return r.ec == std::errc() ? std::string(b, r.ptr) : std::string("0");
}

// The source path split at '/': the folders before the file name, then the file name.
std::vector<std::string_view> PathComponents(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      parts.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

std::string SourcePath() {
  const QxDrawingHeader& h = QxRecordBuffers.header;
  return std::string(h.source_path, strnlen(h.source_path, sizeof h.source_path));
}

std::string FileName() {
  const plat::fs::PathParts p = plat::fs::SplitPath(SourcePath());
  return p.name + p.ext;
}

std::string BaseName() {
  return plat::fs::SplitPath(SourcePath()).name;
}

std::string Memo(const char* field, size_t size) {
  return std::string(field, strnlen(field, size));
}

// "&F1".."&F9": the n-th folder above the file; above the top folder the part before the
// first separator (the drive on the drawings' home platform, empty for a Linux path).
std::string FolderAbove(int n) {
  const std::string path = SourcePath();
  const std::vector<std::string_view> parts = PathComponents(path);
  const int separators = static_cast<int>(parts.size()) - 1;
  if (separators < n + 1) return std::string(parts[0]);
  return std::string(parts[parts.size() - 1 - static_cast<size_t>(n)]);
}

// "&fs1".."&fs9": the n-th word of the file name, each word ending at a blank or '.'; the
// last word when the name has fewer.
std::string WordOfName(int n) {
  const std::string name = FileName();
  std::vector<std::string> words;
  size_t start = 0;
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == ' ') {
      std::string word = name.substr(start, i - start);
      const size_t dot = word.find('.');
      if (dot != std::string::npos) word.resize(dot);
      words.push_back(word);
      start = i + 1;
    }
  }
  return words[std::min<size_t>(static_cast<size_t>(n), words.size()) - 1];
}

// The scale of the layer of the entity in the entity buffer. 0 with `found` false when the
// record cannot be read; -1 when the central file cannot be opened.
int LayerScale(double* scale) {
  const std::string path = DrawingFilePath();
  DrawingFile file;
  QxDrawingHeader scratch;
  if (file.Open(path, "rb", &scratch) != DrawingFile::kOk) {
    ShowInfoBox("%s をオープンできない(LAY_fp)", path.c_str());
    return -1;
  }
  QxLayerRecord layer;
  const int n = QxRecordBuffers.entity.layer;
  if (n < 1 || file.Read(QxSection::kLay, n - 1, &layer) != 0) return 1;
  *scale = layer.scale;
  return 0;
}

// The number rule of a prefix for a two-character value with a leading 0 ("$" drops it,
// "&" and "_" make it a blank) and for a one-character value ("%" and "=" add a 0).
std::string ByPrefix(char prefix, std::string v) {
  if (v.size() == 2 && v[0] == '0') {
    if (prefix == '$') return v.substr(1);
    if (prefix == '&' || prefix == '_') return " " + v.substr(1);
  }
  if (v.size() == 1 && (prefix == '%' || prefix == '=')) return "0" + v;
  return v;
}

// Month or day as the "j" and "J" forms write it: a leading 0 becomes a blank.
std::string BlankPadded(int v) {
  std::string s = Two(v);
  if (s[0] == '0') s[0] = ' ';
  return s;
}

bool FileTime(std::tm* t) {
  plat::fs::Entry entry;
  if (!plat::fs::Stat(SourcePath(), &entry)) return false;
  *t = plat::sys::LocalTime(entry.write_time);
  return true;
}

// "=f", "_f", "=F", "_F": the file's date, with the time for "F".
bool FileDate(char prefix, char letter, std::string* out) {
  std::tm t;
  if (!FileTime(&t)) return false;
  std::string month = Two(t.tm_mon + 1);
  if (prefix == '_' && month[0] == '0') month[0] = ' ';
  char day[4];
  std::snprintf(day, sizeof day, "%2d", t.tm_mday);
  *out = std::to_string(t.tm_year + 1900) + "/" + month + "/" + day;
  if (letter == 'F') *out += " " + Two(t.tm_hour) + ":" + Two(t.tm_min) + ":" + Two(t.tm_sec);
  return true;
}

// The date and time forms; false when the text is none.
bool DateForm(std::string_view text, std::string* out) {
  if (text.size() < 2) return false;
  const char prefix = text[0];
  const std::string_view letter = text.substr(1);
  if (std::string_view("%=$&_").find(prefix) == std::string_view::npos) return false;
  const bool names = letter == "w" || letter == "wa" || letter == "ma";
  if (names && prefix == '$') return false;
  if (letter.size() == 2 && !(letter == "wa" || letter == "ma")) return false;
  const bool file_time = prefix == '=' || prefix == '_' || (prefix == '&' && names);
  std::tm t;
  if (file_time) {
    if (!FileTime(&t)) return false;
  } else {
    t = plat::sys::LocalTime(plat::sys::Now());
  }
  static constexpr const char* kDays[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
  static constexpr const char* kDaysJa[] = {"日", "月", "火", "水", "木", "金", "土"};
  static constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const int yy = t.tm_year % 100;
  const int month = t.tm_mon + 1;
  std::string v;
  if (letter == "wa") {
    v = kDays[t.tm_wday % 7];
  } else if (letter == "ma") {
    v = kMonths[t.tm_mon % 12];
  } else if (letter == "w") {
    v = plat::text::Cp932Literal(kDaysJa[t.tm_wday % 7]);
  } else if (letter == "j") {
    *out =
        std::to_string(t.tm_year + 1900) + "/" + BlankPadded(month) + "/" + BlankPadded(t.tm_mday);
    return true;
  } else if (letter == "J") {
    const int era = yy + 12 - 30;
    const std::string md = BlankPadded(month) + "月" + BlankPadded(t.tm_mday) + "日";
    std::string s;
    if (era == 1 && month > 4) {
      s = "令和元年" + md;
    } else if (era > 1) {
      s = "令和" + std::to_string(era) + "年" + md;
    } else {
      s = "平成" + std::to_string(yy + 12) + "年" + md;
    }
    *out = plat::text::Cp932Literal(s);
    return true;
  } else if (letter == "y") {
    v = Two(yy);
  } else if (letter == "Y") {
    int era = yy + 12;
    if (t.tm_year + 1900 == 2019 && month > 4) era = 1;
    if (era > 31) era -= 30;
    v = era < 10 ? "0" + std::to_string(era) : std::to_string(era);
  } else if (letter == "m") {
    v = Two(month);
  } else if (letter == "d") {
    v = Two(t.tm_mday);
  } else if (letter == "H") {
    v = Two(t.tm_hour);
  } else if (letter == "h") {
    v = Two(t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12);
  } else if (letter == "M") {
    v = Two(t.tm_min);
  } else if (letter == "S") {
    v = Two(t.tm_sec);
  } else if (letter == "n") {
    v = t.tm_hour > 12 ? "PM" : "AM";
  } else if (letter == "N") {
    v = plat::text::Cp932Literal(t.tm_hour > 12 ? "後" : "前");
  } else {
    return false;
  }
  *out = ByPrefix(prefix, v);
  return true;
}

bool IsDigit19(char c) {
  return c >= '1' && c <= '9';
}

// Every form but the date and time forms; false when the text is none of them. -1 in
// *result for a central file that cannot be opened.
bool NamedForm(const std::string& s, std::string* out, int* result) {
  const QxDrawingHeader& h = QxRecordBuffers.header;
  if (s.size() == 3 && s[0] == '&' && s[1] == 'F' && IsDigit19(s[2])) {
    *out = FolderAbove(s[2] - '0');
  } else if (s.size() == 4 && s.compare(0, 3, "&fs") == 0 && IsDigit19(s[3])) {
    *out = WordOfName(s[3] - '0');
  } else if (s.size() > 2 && s.compare(0, 2, "%%") == 0 &&
             QxTextVariableHooks.LookupRefVariable != nullptr &&
             QxTextVariableHooks.LookupRefVariable(out) != 0) {
    // *out held the text and now holds the value.
  } else if (s == "%mm") {
    *out = Memo(h.jw_memo1, sizeof h.jw_memo1) + " " + Memo(h.jw_memo2, sizeof h.jw_memo2);
  } else if (s == "%m1") {
    *out = Memo(h.jw_memo1, sizeof h.jw_memo1);
  } else if (s == "%m2") {
    *out = Memo(h.jw_memo2, sizeof h.jw_memo2);
  } else if (s.size() == 3 && s[0] == '%' && (s[1] == 'S' || s[1] == 's') &&
             (s[2] == 'S' || s[2] == 's' || s[2] == 'P' || s[2] == 'p')) {
    double scale = 0;
    const int read = LayerScale(&scale);
    if (read < 0) *result = -1;
    if (read != 0) return true;
    if (s == "%SS" || s == "%SP") *out = "1/" + Whole(scale);
    if (s == "%ss" || s == "%sp") *out = Whole(scale);
  } else if (s.size() > 3) {
    // Unchanged.
  } else if (s == " ^m") {
    out->clear();
  } else if (s == "&F" || s == "$F") {
    *out = SourcePath();
  } else if (s == "&f" || s == "$f") {
    *out = BaseName();
  } else if (s == "%f") {
    *out = FileName();
  } else if (s.size() == 3 && s[1] == 'f' && (IsDigit19(s[2]) || (s[2] >= 'a' && s[2] <= 'f'))) {
    const size_t n = IsDigit19(s[2]) ? static_cast<size_t>(s[2] - '0') : s[2] - 'a' + 10u;
    const std::string name = BaseName();
    *out = name.substr(0, plat::text::SafeCutLength(name, n));
  } else if (s.size() == 3 && s[2] != 'a') {
    // Unchanged.
  } else if (s.size() == 2 && (s[0] == '=' || s[0] == '_') && (s[1] == 'f' || s[1] == 'F')) {
    FileDate(s[0], s[1], out);
  } else {
    return false;
  }
  return true;
}

}  // namespace

int ExpandTextVariables(std::string* text) {
  std::string out = *text;
  int result = 0;
  if (!NamedForm(*text, &out, &result)) DateForm(*text, &out);
  if (result < 0) return -1;
  *text = out;
  return static_cast<int>(text->size());
}
