// Pattern matching of file names for List, and the case folding of names.
#pragma once

#include <string_view>

namespace plat::fs {

// An ASCII letter in lower case; every other byte as it is.
inline char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the CP932 name matches the pattern: '*' any run of characters, '?' exactly one
// character (a double-byte character counts as one), ASCII letters case-blind; "*.*" matches
// every name.
bool MatchesPattern(std::string_view name, std::string_view pattern);

}  // namespace plat::fs
