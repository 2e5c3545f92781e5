// The job list of a batch conversion, $QX_REN$.TMP among the run's work files: written by
// the batch dialog, read job by job by the batch engine, deleted when the run is over.
//
// Binary, little-endian, texts CP932:
//
// | offset        | size | field
// |             0 |    4 | int32 job count N
// |             4 |  256 | reserved, zero
// | 260 + 520 e   |  260 | job e (0-based): source path, NUL-terminated, zero-padded
// | 520 + 520 e   |  260 | job e: target path, NUL-terminated, zero-padded
//
// The file is 260 + 520 N bytes long. A path must leave room for its NUL: paths of more
// than 259 bytes are refused, never cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* kBatchJobListName = "$QX_REN$.TMP";
inline constexpr size_t kBatchJobListHead = 260;
inline constexpr size_t kBatchJobPathField = 260;
inline constexpr size_t kBatchJobSize = 2 * kBatchJobPathField;
// The longest path a field takes.
inline constexpr size_t kBatchJobPathMax = kBatchJobPathField - 1;

struct BatchJob {
  std::string source;  // CP932
  std::string target;
};

// The path of the job list among the run's work files (RunFilePath).
std::string BatchJobListPath();

// The bytes of the list of `jobs`; false (nothing made) when a path is longer than
// kBatchJobPathMax, with that path in `too_long`.
bool EncodeBatchJobList(const std::vector<BatchJob>& jobs, std::string* bytes,
                        std::string* too_long);

// Writes the list whole to `path` (an existing list is replaced only by a complete one).
// 0; -1 when the file cannot be written.
int WriteBatchJobFile(const std::string& path, const std::string& bytes);

// The job count of the list at `path`: -1 when it cannot be opened or is shorter than its
// head; a negative count reads as 0.
int ReadBatchJobCount(const std::string& path);
// Job e of the list; false when the file cannot be opened or holds no job e.
bool ReadBatchJob(const std::string& path, int e, BatchJob* job);
