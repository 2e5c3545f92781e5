// A small independent reading of the metafiles the writer makes, for the tests: walks the
// records with every size checked against the file and reads the header fields.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace plat::gdi::testing {

// These three readers check no bounds; ParseEmf calls them only where it knows the bytes exist.
inline uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
         uint32_t{b[at + 3]} << 24;
}
inline int32_t I32At(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int32_t>(U32At(b, at));
}
inline uint16_t U16At(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

struct EmfRecordAt {
  uint32_t type = 0;
  size_t offset = 0;
  uint32_t size = 0;
};

struct EmfHeaderFields {
  int32_t bounds[4] = {};
  int32_t frame[4] = {};
  uint32_t signature = 0, version = 0, bytes = 0, records = 0;
  uint16_t handles = 0;
  int32_t device[2] = {}, millimetres[2] = {}, micrometres[2] = {};
};

// After an error in the walk, `records` keeps those found before it and `header` stays zero.
struct ParsedEmf {
  std::string error;  // empty when the walk found no fault
  std::vector<EmfRecordAt> records;
  EmfHeaderFields header;
};

// Walks to the end of the bytes, not to the end record, so anything after that is counted too or
// reported as a fault. Field values such as the signature are handed back unchecked for the tests
// to compare.
inline ParsedEmf ParseEmf(const std::vector<uint8_t>& b) {
  ParsedEmf p;
  size_t at = 0;
  while (at < b.size()) {
    if (b.size() - at < 8) {
      p.error = "record head cut off at " + std::to_string(at);
      return p;
    }
    EmfRecordAt r{U32At(b, at), at, U32At(b, at + 4)};
    // The minimum of 8 keeps the walk moving; a size of 0 would repeat the same record for ever.
    if (r.size < 8 || r.size % 4 != 0 || r.size > b.size() - at) {
      p.error = "bad record size at " + std::to_string(at);
      return p;
    }
    p.records.push_back(r);
    at += r.size;
  }
  // 108 because the last header field read below, micrometres[1], starts at 104 and takes 4 bytes.
  if (p.records.empty() || p.records.front().type != 1 || p.records.front().size < 108) {
    p.error = "no header";
    return p;
  }
  EmfHeaderFields& h = p.header;
  for (int i = 0; i < 4; ++i) {
    h.bounds[i] = I32At(b, 8 + 4 * i);
    h.frame[i] = I32At(b, 24 + 4 * i);
  }
  h.signature = U32At(b, 40);
  h.version = U32At(b, 44);
  h.bytes = U32At(b, 48);
  h.records = U32At(b, 52);
  h.handles = U16At(b, 56);
  for (int i = 0; i < 2; ++i) {
    h.device[i] = I32At(b, 72 + 4 * i);
    h.millimetres[i] = I32At(b, 80 + 4 * i);
    h.micrometres[i] = I32At(b, 100 + 4 * i);
  }
  return p;
}

}  // namespace plat::gdi::testing
