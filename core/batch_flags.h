// The flags of a running batch: set while one is prepared or run, and its stop request,
// raised by the progress dialog's question or a key in the view and read between jobs.
#pragma once

#include <cstdint>

struct BatchFlagsState {
  uint8_t QxBatchRunning = 0;
  uint8_t QxBatchCancel = 0;
  // 1 while an output settings dialog runs as a batch's settings step; the dialog's batch
  // start clears it, and a flag still set afterwards abandons the batch.
  uint8_t QxBatchSettingsMode = 0;
  // From the batch dialog's opening to the end of the run: the DXF reader says nothing
  // about empty or unreadable files.
  uint8_t QxBatchQuietRead = 0;
};
extern BatchFlagsState QxBatchFlags;
void ResetBatchFlags();
