// Fresh memory taken into use in one call rather than a page fault at a time.
#pragma once

#include <cstddef>
#include <memory>

// Makes the pages of [p, p + n) present and writable now (pages shared with a forked
// process are copied now too). A page fault costs far more on some virtual machines than
// taking the same pages in one call, and a large buffer that is filled once meets one
// fault for each of its pages. Pages only partly in the range are left to fault as usual;
// a system without the call changes nothing.
void PrefaultBytes(void* p, size_t n);

// `n` bytes, uninitialised, their pages taken into use at once.
std::unique_ptr<char[]> MakePrefaultedBuffer(size_t n);
