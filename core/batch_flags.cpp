/*
 * Holds the shared batch flags; a reset returns them all to 0.
 */
#include "core/batch_flags.h"

BatchFlagsState QxBatchFlags;

void ResetBatchFlags() { QxBatchFlags = BatchFlagsState(); }
