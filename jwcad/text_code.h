// The layout code of a Jw_cad text, read from the text itself. Jw_cad texts carry control
// codes that begin with '^' ("^o", "^b", "^1" ...), may end in the middle dot "・" or "･",
// and may end in '^' and a digit 1-9 that asks for the last characters to be squeezed.
#pragma once

#include <string>

// Text codes of QxEntityRecord.text_kind (tens digit; the units digit is 1 for vertical
// text and is added by the readers).
enum JwTextCodeKind : int {
  kJwTextPlain = 0,
  kJwTextWithCodes = 10,   // holds a control code
  kJwTextDotEnd = 20,      // ends in a middle dot
  kJwTextSqueezedEnd = 30, // ended in '^' and a digit, which are cut off
};

// The code of `text` (CP932). For kJwTextSqueezedEnd the text is cut before the '^' and
// `*squeeze_digit` (when given) receives the digit 1-9; otherwise the text is unchanged and
// the digit 0. A '^' that is the second byte of a double-byte character is no code, and the
// endings are tested on whole characters.
int JwTextCode(std::string* text, int* squeeze_digit = nullptr);
