// The metafile's object-handle table. Index 0 is the metafile itself; a created object
// takes the lowest free index, and an index comes free again once the object is deleted,
// so the table stays as small as the most objects alive at one time. An object lives while
// it is selected or held by a saved state: each of those holds one reference.
#pragma once

#include <cstdint>
#include <vector>

namespace plat::gdi::emf {

class HandleTable {
 public:
  // A free index holding one reference.
  uint32_t Acquire();
  void AddRef(uint32_t index);
  // Drops one reference; true when it was the last, the index is then free again and the
  // caller deletes the object.
  bool Release(uint32_t index);
  // The size the table ever needed: highest index used + 1.
  uint32_t size() const { return static_cast<uint32_t>(refs_.size()); }

 private:
  std::vector<uint32_t> refs_{1};  // references per index; index 0 always taken
};

}  // namespace plat::gdi::emf
