// Jw_cad text variables: a text that as a whole is one of the variable forms stands for a
// value filled in when the drawing is shown or written (today's or the file's date in
// several styles, the file name and the folders above it, the memo lines, the scale of the
// text's layer, user variables of a Jw_cad reference file). The DXF writer's text output
// expands its texts with this, and the view's text drawer will; a variable inside a longer
// text is not replaced.
//
// The forms, tried in this order (the first that applies decides):
//   "&F1"-"&F9"    the n-th folder above the file ("" above the top folder)
//   "&fs1"-"&fs9"  the n-th blank-separated word of the file name (the last when fewer)
//   "%%name"       the reference-file variable of that name, when one is found
//   "%mm" "%m1" "%m2"        the memo lines (both with a blank between)
//   "%SS" "%SP" / "%ss" "%sp"  "1/<scale>" / "<scale>" of the layer of the entity in the
//                  entity buffer
//   any other text longer than 3 bytes: unchanged
//   " ^m"          the empty text
//   "&F" "$F" / "&f" "$f" / "%f"  the source path / the file name without extension / with
//   "?f1"-"?f9", "?fa"-"?ff"  the file name without extension cut after 1-15 bytes
//   any other 3-byte text not ending in "a": unchanged
//   "=f" "_f" / "=F" "_F"  the file's date (and time)
//   prefix + letter  date and time forms (below)
// Date and time forms: the prefix chooses the time ("%" and "$" now, "=" and "_" the
// file's last-write time, "&" now but the file time for the weekday and month names) and
// the figures ("%" and "=" two digits, "$" no leading 0, "&" and "_" a blank for it); the
// letters are wa (MON), ma (JAN), w (月), j (yyyy/ m/ d), J (the era date), y, Y (the era
// year), m, d, H, h, M, S, n (AM/PM), N (前/後).
#pragma once

#include <string>

// The reference-file lookup of the Jw_cad layer, which reads the tables that layer builds
// from a JWF's reference file: when the whole text is the name of a variable it replaces
// the text by the value and returns non-zero. Unset: there are no reference variables.
struct TextVariableHooksState {
  int (*LookupRefVariable)(std::string* text) = nullptr;
  // Closes the lookup's handle; the end of every drawing walk calls it. Unset: nothing open.
  void (*CloseRefVariableLookup)() = nullptr;
};
extern TextVariableHooksState QxTextVariableHooks;
void ResetTextVariableHooks();

// Replaces the text (CP932) by its value when it is a variable. Returns the length of the
// resulting text, or -1 when the scale forms cannot read the central file (after the
// message "%s をオープンできない(LAY_fp)"; the text is then unchanged).
int ExpandTextVariables(std::string* text);
