// Pattern matching of file names for List.
#pragma once

#include <string_view>

namespace plat::fs {

// Whether the CP932 name matches the pattern: '*' any run of characters, '?' exactly one
// character (a double-byte character counts as one), ASCII letters case-blind; "*.*" matches
// every name.
bool MatchesPattern(std::string_view name, std::string_view pattern);

}  // namespace plat::fs
