/*
 * Sorts block names into reserved, anonymous dimension and ordinary ones, testing the whole name
 * first and then the name without its first character.
 */
#include "dxf/block_names.h"

#include <cstring>
#include <initializer_list>

#include "dxf/reader_names.h"
#include "platform/text/cp932.h"

namespace {

// Layout spaces are recognised by this many characters after the first.
constexpr size_t kSpaceNameLength = 11;

bool EqualsAnyNoCase(const char* name, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    if (EqualsNoCase(name, n)) return true;
  }
  return false;
}

}  // namespace

// An empty name must return here, because the code below steps past the first character.
int IsReservedBlockName(const char* name) {
  if (name[0] == '\0' || std::strncmp(name, "DOT", 3) == 0 ||
      EqualsAnyNoCase(name, {"DOT", "DOTT", "ORIGIN", "OPEN", "REVDATE", "_Ordavin_", "CLOSED"})) {
    return -1;
  }
  // The name without its first character (_DOT, $ORIGIN, *Model_Space ...).
  const char* rest = name + (plat::text::IsLeadByte(name[0]) && name[1] != '\0' ? 2 : 1);
  // The prefix test is case-sensitive and also catches longer names such as "_DOTX".
  if (std::strncmp(rest, "DOT", 3) == 0 ||
      EqualsAnyNoCase(rest, {"DOT", "DOTT", "ORIGIN", "OPEN", "CLOSED"})) {
    return -1;
  }
  // The cut lets "*Paper_Space0" match as "Paper_Space".
  char space[kSpaceNameLength + 1];
  CopyNameCut(space, sizeof space, rest);
  if (EqualsAnyNoCase(space, {"Model_Space", "Paper_Space"})) return -1;
  if (name[0] == '*' && (name[1] == 'd' || name[1] == 'D')) return 1;
  return 0;
}
