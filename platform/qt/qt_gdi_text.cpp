#include "platform/qt/qt_gdi_text.h"

#include <QFontMetricsF>
#include <QString>
#include <vector>

#include "platform/text/cp932.h"

namespace plat::qt {
namespace {

// One character of the text as the device lays it out.
struct Piece {
  QString text;
  bool turned = false;  // a full-width character of a vertical face
  double advance = 0;   // along the writing direction, device pixels
};

// Full-width characters whose vertical form is their horizontal glyph laid along the
// column (the long vowel mark, dashes, brackets, tildes, ellipses): a vertical face leaves
// them unturned.
bool LiesAlongTheColumn(const QString& c) {
  static const QString kLying =
      QString::fromUtf8("ー―‐－～…‥＝｜「」『』（）［］｛｝〈〉《》【】〔〕");
  return c.size() == 1 && kLying.contains(c[0]);
}

std::vector<Piece> Layout(const QtFontChoice& font, std::string_view cp932) {
  const QFontMetricsF m(font.font);
  std::vector<Piece> pieces;
  if (!font.vertical) {
    Piece p;
    p.text = QString::fromUtf8(text::DisplayText(cp932));
    p.advance = m.horizontalAdvance(p.text) * font.x_scale;
    pieces.push_back(p);
    return pieces;
  }
  for (size_t i = 0; i < cp932.size();) {
    const size_t n = (text::IsLeadByte(cp932[i]) && i + 1 < cp932.size()) ? 2 : 1;
    Piece p;
    p.text = QString::fromUtf8(text::DisplayText(cp932.substr(i, n)));
    p.turned = n == 2 && !LiesAlongTheColumn(p.text);
    // Full-width characters advance by the cell height, as the vertical faces do; an
    // asked width scales the column as it scales a horizontal line.
    p.advance = (n == 2 ? font.cell : m.horizontalAdvance(p.text)) * font.x_scale;
    pieces.push_back(p);
    i += n;
  }
  return pieces;
}

}  // namespace

QSizeF MeasureGdiText(const QtFontChoice& font, std::string_view cp932) {
  double width = 0;
  for (const Piece& p : Layout(font, cp932)) width += p.advance;
  return {width, font.cell};
}

void DrawGdiText(QPainter& painter, const QtFontChoice& font, const gdi::DeviceState& state,
                 QPointF at, double escapement_degrees, std::string_view cp932) {
  const QFontMetricsF m(font.font);
  const std::vector<Piece> pieces = Layout(font, cp932);
  double width = 0;
  for (const Piece& p : pieces) width += p.advance;
  const double cell = font.cell;

  // The text's own frame: u along the writing direction, v downwards, origin at `at`.
  double u0 = 0;
  switch (state.text_align & gdi::kAlignHorizontalMask) {
    case gdi::kAlignCenter:
      u0 = -width / 2;
      break;
    case gdi::kAlignRight:
      u0 = -width;
      break;
    default:
      break;
  }
  double v0 = 0;
  switch (state.text_align & gdi::kAlignVerticalMask) {
    case gdi::kAlignBaseline:
      v0 = -font.ascent;
      break;
    case gdi::kAlignBottom:
      v0 = -cell;
      break;
    default:
      break;
  }

  painter.save();
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.translate(at);
  painter.rotate(-escapement_degrees);  // escapement turns counter-clockwise on screen
  if (state.bk_mode == gdi::BkMode::kOpaque) {
    painter.fillRect(QRectF(u0, v0, width, cell),
                     QColor(gdi::RedOf(state.bk_colour), gdi::GreenOf(state.bk_colour),
                            gdi::BlueOf(state.bk_colour)));
  }
  painter.setFont(font.font);
  painter.setPen(QColor(gdi::RedOf(state.text_colour), gdi::GreenOf(state.text_colour),
                        gdi::BlueOf(state.text_colour)));
  double u = u0;
  for (const Piece& p : pieces) {
    painter.save();
    if (p.turned) {
      // Centred in its cell, turned a quarter counter-clockwise in the text's frame, and
      // scaled along the column (the glyph's own height).
      const double own = m.horizontalAdvance(p.text);
      painter.translate(u + p.advance / 2, v0 + cell / 2);
      painter.rotate(-90);
      painter.scale(1, font.x_scale);
      painter.drawText(QPointF(-own / 2, -cell / 2 + font.ascent), p.text);
    } else {
      // A lying full-width character is centred in its cell.
      painter.translate(u + (p.advance - m.horizontalAdvance(p.text) * font.x_scale) / 2,
                        v0 + font.ascent);
      painter.scale(font.x_scale, 1);
      painter.drawText(QPointF(0, 0), p.text);
    }
    painter.restore();
    u += p.advance;
  }
  painter.restore();
}

}  // namespace plat::qt
