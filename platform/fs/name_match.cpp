#include "platform/fs/name_match.h"

#include <cstdint>
#include <vector>

#include "platform/fs/fs.h"
#include "platform/text/cp932.h"

namespace plat::fs {
namespace {

// The characters of a CP932 text as units: a single byte as itself (ASCII letters folded),
// a double-byte character as lead x 256 + trail, which no single byte can equal.
std::vector<uint16_t> Characters(std::string_view s) {
  std::vector<uint16_t> units;
  units.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (text::IsLeadByte(c) && i + 1 < s.size()) {
      units.push_back(static_cast<uint16_t>(c << 8 | static_cast<unsigned char>(s[i + 1])));
      ++i;
    } else {
      units.push_back(static_cast<unsigned char>(FoldAscii(s[i])));
    }
  }
  return units;
}

}  // namespace

bool EqualsCaseBlind(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (pattern == "*.*") return true;
  const std::vector<uint16_t> n = Characters(name);
  const std::vector<uint16_t> p = Characters(pattern);
  // Greedy match with one backtrack point at the last '*'.
  size_t pi = 0, ni = 0;
  size_t star = p.size(), resume = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      resume = ni;
    } else if (pi < p.size() && (p[pi] == '?' || p[pi] == n[ni])) {
      ++pi;
      ++ni;
    } else if (star < p.size()) {
      pi = star + 1;
      ni = ++resume;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

}  // namespace plat::fs
