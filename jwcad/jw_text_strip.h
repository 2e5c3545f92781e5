// Removal of Jw_cad's control codes from texts read from JWW files. A '^' that is the second
// byte of a double-byte character is part of that character, never a code.
#pragma once

#include <string>

// Removes, in this order: every "^$" with the byte after it (when a byte follows it); a
// final "^m"; every "^^" and "^*". The byte after a removed group is kept as it is. Returns
// 1 when the text held "^*", else 0.
int StripJwTextCodes(std::string* text);

// The text as a JWW file holds it so that Jw_cad's reading (the removal above and the code
// analysis) gives it back unchanged, as a text without codes: the text itself when it reads
// back so; else marked "^*" (no codes), each caret of its own kept behind a group the
// removal takes ("^*^", or "^$ ^" before a '$'), and a final "^m" followed by "^*". A
// caret that is the second byte of a double-byte character is left alone.
std::string LiteralJwText(const std::string& text);
