/*
 * Encodes, writes and reads the list of source and target paths for a batch run. The list is a
 * fixed-size head that starts with the job count, followed by fixed-size jobs of two NUL-padded
 * path fields. Encoding works in memory and refuses overlong paths, so a caller learns of them
 * before a file is touched. Readers reopen the file on each call and share no state.
 */
#include "app/commands/batch_job_list.h"

#include <cstring>

#include "core/folders.h"
#include "platform/fs/fs.h"

namespace {

void PutInt32(std::string* bytes, size_t at, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) (*bytes)[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Each byte is widened as unsigned, so 0xFF is not sign-extended over the higher bytes.
int32_t GetInt32(const unsigned char* p) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return static_cast<int32_t>(v);
}

// The text of a field: up to its first NUL (a field without one is taken whole).
std::string FieldText(const char* field) { return std::string(field, strnlen(field, kBatchJobPathField)); }

}  // namespace

std::string BatchJobListPath() {
  char path[kMaxPath];
  RunFilePath(path, kBatchJobListName);
  return path;
}

bool EncodeBatchJobList(const std::vector<BatchJob>& jobs, std::string* bytes,
                        std::string* too_long) {
  // All paths are checked before the output is touched, so a refusal leaves bytes as it was.
  for (const BatchJob& job : jobs) {
    for (const std::string* path : {&job.source, &job.target}) {
      if (path->size() > kBatchJobPathMax) {
        *too_long = *path;
        return false;
      }
    }
  }
  // The zero fill supplies each path's terminator and padding; the copies below write the text
  // alone.
  bytes->assign(kBatchJobListHead + kBatchJobSize * jobs.size(), '\0');
  PutInt32(bytes, 0, static_cast<int32_t>(jobs.size()));
  size_t at = kBatchJobListHead;
  for (const BatchJob& job : jobs) {
    std::memcpy(bytes->data() + at, job.source.data(), job.source.size());
    std::memcpy(bytes->data() + at + kBatchJobPathField, job.target.data(), job.target.size());
    at += kBatchJobSize;
  }
  return true;
}

int WriteBatchJobFile(const std::string& path, const std::string& bytes) {
  plat::fs::ReplacementFile out;
  if (!out.Open(path, "wb")) return -1;
  // A short write returns before the commit.
  if (std::fwrite(bytes.data(), 1, bytes.size(), out.get()) != bytes.size()) return -1;
  return out.CommitWorkFile() == 0 ? 0 : -1;
}

// Returns -1 when the count cannot be read, and 0 for a negative count.
int ReadBatchJobCount(const std::string& path) {
  plat::fs::File in = plat::fs::File::Open(path, "rb");
  if (!in) return -1;
  unsigned char head[4];
  if (std::fread(head, 1, sizeof head, in.get()) != sizeof head) return -1;
  const int32_t count = GetInt32(head);
  return count < 0 ? 0 : count;
}

bool ReadBatchJob(const std::string& path, int e, BatchJob* job) {
  if (e < 0) return false;
  plat::fs::File in = plat::fs::File::Open(path, "rb");
  if (!in) return false;
  // Equal job sizes let job e be reached directly, without consulting the stored count.
  const long at = static_cast<long>(kBatchJobListHead + kBatchJobSize * static_cast<size_t>(e));
  char fields[kBatchJobSize];
  if (std::fseek(in.get(), at, SEEK_SET) != 0 ||
      std::fread(fields, 1, sizeof fields, in.get()) != sizeof fields) {
    return false;
  }
  job->source = FieldText(fields);
  job->target = FieldText(fields + kBatchJobPathField);
  return true;
}
