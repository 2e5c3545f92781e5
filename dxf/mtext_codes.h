// MTEXT formatting codes. The reading side folds the few codes this system's own DXF
// writer produces (tracking \T, width \W, sub- and superscripts) back into the entity
// record and the text.
#pragma once

#include <cstddef>

// Reads and removes the leading codes of an MTEXT value in place (`text` is a CP932 text
// in a buffer of `size` bytes) and sets the text kind and width factor of the entity
// buffer. Returns 0.
int ParseTextControlCodes(char* text, size_t size);
