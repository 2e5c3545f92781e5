// Removal of Jw_cad's control codes from texts read from JWW files. A '^' that is the second
// byte of a double-byte character is part of that character, never a code.
#pragma once

#include <string>

// Removes, in this order: every "^$" with the byte after it (when a byte follows it); a
// final "^m"; every "^^" and "^*". The byte after a removed group is kept as it is. Returns
// 1 when the text held "^*", else 0.
int StripJwTextCodes(std::string* text);
