// Plays an enhanced metafile of the kind EmfDevice writes back onto another device: the
// clipboard uses it to give a PNG picture beside the metafile. Every record size, count and
// offset is checked against the metafile before use; records it does not know are passed
// over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/device.h"

namespace plat::gdi {

struct EmfSummary {
  Rect bounds;  // inclusive, reference device units
  Rect frame;   // 0.01 mm
  Size device;  // reference device in pixels
  Size millimetres;
};

// Reads the header; false (with `error`) when the metafile has none or it is cut off.
bool ReadEmfSummary(const std::vector<uint8_t>& emf, EmfSummary* summary, std::string* error);

// Draws every record on `device` in reference device units. False (with `error`) when a
// record is damaged; what came before it has been drawn.
bool PlayEmf(const std::vector<uint8_t>& emf, Device& device, std::string* error);

}  // namespace plat::gdi
