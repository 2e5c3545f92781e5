// Descriptor-level helpers shared inside platform/fs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat::fs {

// Writes all `n` bytes at `p` to `fd`, at byte `offset` or, for -1, at the descriptor's
// position; 0, or the errno of the failure (EIO for a write that took nothing).
int WriteAll(int fd, const char* p, size_t n, int64_t offset);

}  // namespace plat::fs
