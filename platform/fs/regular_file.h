// Reading a whole file that must be a regular file: named by a drawing, a folder listing
// or a setting, a pipe or device under a file's name must not stop the program.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace plat::fs {

// Reads the whole file `path` (CP932) when it is a regular file (opened without blocking)
// of at most `limit` bytes.
enum class ReadStatus { kRead, kNotAFile, kTooLarge };
ReadStatus ReadRegularFile(std::string_view path, int64_t limit, std::vector<uint8_t>* bytes);

}  // namespace plat::fs
