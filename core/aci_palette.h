// The AutoCAD Color Index palette: ACI 1-255 as red, green, blue bytes.
#pragma once

#include <cstdint>

inline constexpr int kAciPaletteSize = 255;
// kAciPalette[aci - 1] = {red, green, blue}.
extern const uint8_t kAciPalette[kAciPaletteSize][3];
