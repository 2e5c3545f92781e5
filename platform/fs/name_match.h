// Name comparisons of the file layer: ASCII letters without regard to case, as the
// drawings' home platform compares file names.
#pragma once

#include <string_view>

namespace plat::fs {

// Byte-wise equality with ASCII letters folded. Safe on UTF-8 names, whose multi-byte
// sequences use only bytes of 0x80 and above.
bool EqualsAsciiCaseBlind(std::string_view a, std::string_view b);

// Whether the CP932 name matches the pattern: '*' any run of characters, '?' exactly one
// character (a double-byte character counts as one), ASCII letters case-blind; "*.*" matches
// every name.
bool MatchesPattern(std::string_view name, std::string_view pattern);

}  // namespace plat::fs
