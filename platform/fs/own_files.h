// The program's own temporary files and folders inside platform/fs: how they are named,
// held and recognised once their run has ended.
//
// A run holds each of them by an exclusive lock (flock) on an open descriptor, which the
// system drops when the process ends, however it ends. A file or folder of the program's
// naming whose lock anyone can take belongs to a run that has ended (killed, crashed, out
// of power) and is removed; one whose lock is held, or that belongs to another user, is
// never touched. On a file system without locks nothing is ever taken for stale.
#pragma once

#include <string>

namespace plat::fs {

// Temporary files of ReplacementFile: this prefix and six characters of mkostemp.
inline constexpr const char* kTempFilePrefix = ".~ordavin-";
inline constexpr size_t kTempFileRandomLength = 6;

// Takes the exclusive lock on the open descriptor without waiting; false when another open
// file holds it or the file system cannot lock.
bool LockDescriptor(int fd);

// Whether `fd` is the file that `native` names now (same device and inode).
bool DescriptorIsNamed(int fd, const std::string& native);

// Removes the temporary files of ReplacementFile in `folder` (a Linux path ending in '/',
// or empty for the current folder) whose run has ended.
void RemoveStaleTempFiles(const std::string& folder);
// RemoveStaleTempFiles, unless this process did it for `folder` within the last minute: a
// run that writes many files into one folder lists it once, not for every file.
void RemoveStaleTempFilesNowAndThen(const std::string& folder);

}  // namespace plat::fs
