// The flags of a running batch: set while one is prepared or run, and its stop request,
// raised by the progress dialog's question or a key in the view and read between jobs.
#pragma once

#include <cstdint>

struct BatchFlagsState {
  uint8_t QxBatchRunning = 0;
  uint8_t QxBatchCancel = 0;
};
extern BatchFlagsState QxBatchFlags;
void ResetBatchFlags();
