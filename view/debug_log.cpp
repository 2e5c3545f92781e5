// STUB, to be replaced: the log is not written yet.
#include "view/debug_log.h"

void OpenDebugLog() {}
void LogEntityRecord(int64_t /*position*/, int32_t /*step*/) {}
void CloseDebugLog() {}
