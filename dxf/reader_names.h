// Name comparisons and copies of the DXF reader. Names are CP932: letters are compared
// case-blind only where they are single-byte characters, since the trail byte of a
// double-byte character can have the value of an ASCII letter.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Compares as the names' case-blind order: < 0, 0 or > 0 (letters folded to lower case).
int CompareNoCase(const char* a, const char* b);
inline bool EqualsNoCase(const char* a, const char* b) {
  return CompareNoCase(a, b) == 0;
}
// The name with the letters of its single-byte characters folded to lower case: two names
// fold to the same text exactly when EqualsNoCase holds, so the folded text can key a map.
std::string FoldedName(std::string_view name);

// Copies at most size - 1 bytes of `source` into `destination`, never ending in the middle
// of a double-byte character, and zero-fills the rest of the field.
void CopyNameCut(char* destination, size_t size, const char* source);

// Copies at most size - 1 bytes of `source` and its NUL, never ending in the middle of a
// double-byte character; the rest of the buffer is left as it is.
void CopyTextCut(char* destination, size_t size, const char* source);

// Converts a name or text read from the file from UTF-8 to CP932 in place when the file's
// texts are UTF-8 (QxDxfReader.utf8_names); texts of ASCII only are left as they are.
void ConvertDxfText(char* text, size_t size);
