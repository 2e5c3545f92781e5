/*
 * Counts references per object index: a count of zero marks a free slot, found by a scan from
 * index 1 before the vector is made longer.
 */
#include "platform/gdi/emf_handles.h"

namespace plat::gdi::emf {

uint32_t HandleTable::Acquire() {
  for (uint32_t i = 1; i < refs_.size(); ++i) {
    if (refs_[i] == 0) {
      refs_[i] = 1;
      return i;
    }
  }
  refs_.push_back(1);
  return static_cast<uint32_t>(refs_.size() - 1);
}

void HandleTable::AddRef(uint32_t index) {
  if (index > 0 && index < refs_.size()) ++refs_[index];
}

bool HandleTable::Release(uint32_t index) {
  if (index == 0 || index >= refs_.size() || refs_[index] == 0) return false;
  return --refs_[index] == 0;
}

}  // namespace plat::gdi::emf
