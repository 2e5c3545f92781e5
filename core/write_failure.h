// The one message of a write that failed. It names the file the user asked for (the output
// a writer was saving, or the drawing a reader was taking in), never only a work file of the
// run, and says why in words a user understands: the system's reason (errno) told in
// Japanese. Every writer and reader reports its failed writes through these.
#pragma once

#include <string>

// The reason for errno `err` (0: not known), CP932, without a final stop.
std::string WriteFailureReason(int err);

// "<output>\nを保存できませんでした。\n<reason>。" A folder that is missing behind a
// symbolic link is told as a broken link.
void ShowOutputWriteFailure(const char* output, int err);

// A work file of the run (`work_file`) could not be written while `drawing` was saved
// (`reading` false) or read (`reading` true): the drawing, the work file's folder and the
// reason.
void ShowWorkFileWriteFailure(const char* drawing, const char* work_file, int err, bool reading);
