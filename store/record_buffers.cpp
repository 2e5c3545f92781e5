/*
 * Defines the shared record buffers and resets them in place to their defaults.
 */
#include "store/record_buffers.h"

RecordBufferState QxRecordBuffers;

void ResetRecordBuffers() {
  QxRecordBuffers = RecordBufferState{};
}
