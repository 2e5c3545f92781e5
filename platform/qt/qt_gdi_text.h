// Texts of the graphics device on Qt: alignment to the reference point, turning by the
// escapement, opaque background, and the vertical ("@") faces, which turn every
// full-width character a quarter turn against the writing direction (so that a text
// written downwards shows them upright) and leave half-width characters as they are.
#pragma once

#include <QPainter>
#include <string_view>

#include "platform/gdi/device_state.h"
#include "platform/qt/qt_gdi_font.h"

namespace plat::qt {

// Width (along the writing direction) and cell height of the text in device pixels.
QSizeF MeasureGdiText(const QtFontChoice& font, std::string_view cp932);

// Draws the CP932 text at `at` with the state's alignment, text colour and background.
void DrawGdiText(QPainter& painter, const QtFontChoice& font, const gdi::DeviceState& state,
                 QPointF at, double escapement_degrees, std::string_view cp932);

}  // namespace plat::qt
