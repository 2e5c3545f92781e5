// $HANDSEED, the handle a consumer hands out next. The HEADER gives it before any handle
// is known (entity count + block count + 400000), but lines made from circles, hatching,
// exploded blocks and strokes can take more handles than that. A consumer that hands out
// a handle already in use damages the drawing on its next edit, so once the last handle
// is known a seed that is not above it is raised to the handle counter.
#pragma once

#include <cstdint>

// Prints "9\n$HANDSEED\n5\n%x\n" with `seed` and notes where its digits lie.
void WriteDxfHandleSeed(int64_t seed);

// Raises the written seed to the handle counter when the counter has passed it: in place
// when the new seed has as many digits, else by writing the output anew under a fresh
// temporary name with the longer seed (the old temporary file is discarded). Call after
// the last section. 0, or -1 when the output could not be written.
int FinishDxfHandleSeed();
