/*
 * Has Linux populate the whole pages inside a range through madvise; if the call fails, the pages
 * simply fault in later.
 */
#include "core/prefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14
#endif

void PrefaultBytes(void* p, size_t n) {
  static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t at = reinterpret_cast<uintptr_t>(p);
  // With 4096-byte pages, address 5000 and n 10000 give 8192 to 12288, one page.
  const uintptr_t from = (at + page - 1) & ~(page - 1);
  const uintptr_t to = (at + n) & ~(page - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
}

std::unique_ptr<char[]> MakePrefaultedBuffer(size_t n) {
  auto buffer = std::make_unique_for_overwrite<char[]>(n);
  PrefaultBytes(buffer.get(), n);
  return buffer;
}
