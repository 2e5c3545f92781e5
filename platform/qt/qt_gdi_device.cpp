/*
 * Draws GDI-style shapes, text and images through a QPainter, either one it owns or one lent by
 * the caller. Pen, brush, colours and modes wait in state_ until a shape is drawn; Prepare then
 * hands them to the painter, unless prepared_ shows that they are already set. Code that changes
 * the painter in another way must reset prepared_, or the next shape would be drawn with stale
 * settings. Saving and restoring keep state_, the chosen font and the painter's own stack in step.
 */
#include "platform/qt/qt_gdi_device.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPolygon>
#include <cmath>

#include "platform/qt/qt_gdi_text.h"
#include "platform/text/cp932.h"

namespace plat::qt {
namespace {

QColor ToQColor(gdi::ColorRef c) {
  return QColor(gdi::RedOf(c), gdi::GreenOf(c), gdi::BlueOf(c));
}

// The platform's patterns of one-pixel pens, in pixels: on, off, on, off ...
QList<qreal> DashPattern(gdi::PenStyle style) {
  // Lengths come in on and off pairs, as QPen needs an even count. Qt measures them in pen widths,
  // which are pixels for these one-pixel pens. An empty list means a solid line.
  switch (style) {
    case gdi::PenStyle::kDash:
      return {18, 6};
    case gdi::PenStyle::kDot:
      return {3, 3};
    case gdi::PenStyle::kDashDot:
      return {9, 6, 3, 6};
    case gdi::PenStyle::kDashDotDot:
      return {9, 3, 3, 3, 3, 3};
    default:
      return {};
  }
}

QPen ToQPen(const gdi::Pen& pen) {
  if (pen.style == gdi::PenStyle::kNull) return QPen(Qt::NoPen);
  QPen q(ToQColor(pen.colour));
  if (pen.width <= 1) {
    // One device pixel; the flat cap leaves out the end pixel as the platform does.
    q.setWidth(0);
    // A cosmetic pen stays one pixel wide under any painter transform. Widths of 0 and below are
    // treated like 1.
    q.setCosmetic(true);
    q.setCapStyle(Qt::FlatCap);
    q.setJoinStyle(Qt::MiterJoin);
    const QList<qreal> dashes = DashPattern(pen.style);
    if (!dashes.isEmpty()) q.setDashPattern(dashes);
  } else {
    // Wide pens draw solid with round ends whatever their style.
    q.setWidth(pen.width);
    q.setCapStyle(Qt::RoundCap);
    q.setJoinStyle(Qt::RoundJoin);
  }
  return q;
}

QBrush ToQBrush(const gdi::Brush& brush) {
  switch (brush.style) {
    case gdi::BrushStyle::kSolid:
      return QBrush(ToQColor(brush.colour));
    case gdi::BrushStyle::kNull:
      return QBrush(Qt::NoBrush);
    case gdi::BrushStyle::kHatched:
      break;
  }
  // The order must match the values of brush.hatch, which serves as the index. A value outside the
  // table falls back to horizontal lines.
  static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                Qt::FDiagPattern, Qt::BDiagPattern,
                                                Qt::CrossPattern, Qt::DiagCrossPattern};
  const auto i = static_cast<size_t>(brush.hatch);
  return QBrush(ToQColor(brush.colour), i < 6 ? kHatches[i] : Qt::HorPattern);
}

QPolygon ToQPolygon(std::span<const gdi::Point> points) {
  QPolygon poly(static_cast<int>(points.size()));
  for (size_t i = 0; i < points.size(); ++i)
    poly.setPoint(static_cast<int>(i), points[i].x, points[i].y);
  return poly;
}

// The box a shape is drawn into: right and bottom are left out.
QRectF ShapeRect(const gdi::Rect& box) {
  // Qt's one-pixel outline covers one pixel more than the rectangle's width, so 1 is taken off: a
  // box from 10 to 20 gets width 9 and its outline covers pixels 10 to 19. An empty box is held at
  // width 0 instead of going negative.
  const double l = std::min(box.left, box.right), r = std::max(box.left, box.right);
  const double t = std::min(box.top, box.bottom), b = std::max(box.top, box.bottom);
  return QRectF(l, t, std::max(0.0, r - l - 1), std::max(0.0, b - t - 1));
}

// The pixels left..right-1, top..bottom-1 of a box given in any corner order.
QRect PixelBox(const gdi::Rect& box) {
  // This QRect constructor counts both corners as inside, hence the -1: 10 to 20 covers pixels 10
  // to 19, ten in all. Equal edges give an empty rectangle.
  return QRect(QPoint(std::min(box.left, box.right), std::min(box.top, box.bottom)),
               QPoint(std::max(box.left, box.right) - 1, std::max(box.top, box.bottom) - 1));
}

// The angle (degrees, counter-clockwise on screen) at which the ray from the box's centre
// through `p` meets the ellipse, as the ellipse's own parameter.
double RayAngle(const QRectF& r, gdi::Point p) {
  // Dividing by the half axes turns the ray into the ellipse's parameter: with rx 20 and ry 10, an
  // offset of (20, -10) gives 45 degrees, not the 26.6 seen on screen. The lower bound of 0.5
  // prevents division by zero for flat boxes, and dy is negated because y grows downwards.
  const double rx = std::max(r.width() / 2, 0.5), ry = std::max(r.height() / 2, 0.5);
  const double dx = p.x - r.center().x(), dy = p.y - r.center().y();
  return std::atan2(-dy / ry, dx / rx) * 180.0 / 3.14159265358979323846;
}

}  // namespace

// With a null target the painter exists but is never begun.
QtGdiDevice::QtGdiDevice(QPaintDevice* target)
    : own_(std::make_unique<QPainter>()), painter_(own_.get()) {
  if (target != nullptr) own_->begin(target);
}

// The lent painter must outlive this device; own_ stays empty, so the destructor does not end it.
QtGdiDevice::QtGdiDevice(QPainter* painter) : painter_(painter) {}

QtGdiDevice::~QtGdiDevice() {
  if (own_ && own_->isActive()) own_->end();
}

gdi::DeviceFacts QtGdiDevice::facts() const {
  gdi::DeviceFacts f;
  if (!ok()) return f;
  const QPaintDevice* d = painter_->device();
  f.horz_res = d->width();
  f.vert_res = d->height();
  f.horz_size = d->widthMM();
  f.vert_size = d->heightMM();
  f.logical_dpi_x = d->logicalDpiX();
  f.logical_dpi_y = d->logicalDpiY();
  return f;
}

// The face is converted only to check it: a name that does not convert or is too long is refused
// and the current font stays. Setting the same font again keeps the choice already made.
bool QtGdiDevice::SetFont(const gdi::Font& font) {
  text::Converted16 face = text::Cp932ToUtf16(font.face);
  if (!face.ok() || face.text.size() > gdi::kMaxFaceUnits) return false;
  if (!(font == state_.font) || !font_) {
    state_.font = font;
    font_ = ChooseQFont(font);
  }
  return true;
}

// Covers text measured or drawn before any SetFont call.
const QtFontChoice& QtGdiDevice::CurrentFont() {
  if (!font_) font_ = ChooseQFont(state_.font);
  return *font_;
}

void QtGdiDevice::SetTextAlign(uint32_t flags) {
  state_.text_align = flags & (gdi::kAlignHorizontalMask | gdi::kAlignVerticalMask);
}

bool QtGdiDevice::SaveState() {
  prepared_.reset();
  // If the push fails, the painter is not saved either, so both stacks keep the same depth.
  if (!saved_.Push({state_, font_})) return false;
  if (ok()) painter_->save();
  return true;
}

bool QtGdiDevice::RestoreState() {
  prepared_.reset();
  Saved saved;
  if (!saved_.Pop(&saved)) return false;
  state_ = saved.state;
  font_ = saved.font;
  // This also brings back the clip, which IntersectClipRect sets only in the painter.
  if (ok()) painter_->restore();
  return true;
}

void QtGdiDevice::IntersectClipRect(const gdi::Rect& box) {
  if (!ok()) return;
  const QRect r = PixelBox(box);
  // The first clip replaces and later ones narrow it. A lent painter's existing clip is narrowed
  // too.
  painter_->setClipRect(r, painter_->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void QtGdiDevice::Prepare(bool with_brush) {
  // The painter keeps what the last shape set: a run of shapes with the same pen (the
  // drawing walk's lines) sets it once.
  const PreparedState wanted = {state_.pen, with_brush, with_brush ? state_.brush : gdi::Brush{},
                                state_.bk_mode, state_.bk_colour, state_.rop2};
  // For outlines a default brush is compared, so changing the brush between lines does not force
  // the painter to be set again.
  if (prepared_ && *prepared_ == wanted) return;
  prepared_ = wanted;
  painter_->setRenderHint(QPainter::Antialiasing, false);
  painter_->setPen(ToQPen(state_.pen));
  painter_->setBrush(with_brush ? ToQBrush(state_.brush) : QBrush(Qt::NoBrush));
  // The background colour fills the gaps of styled lines and hatches in opaque mode.
  painter_->setBackgroundMode(state_.bk_mode == gdi::BkMode::kOpaque ? Qt::OpaqueMode
                                                                     : Qt::TransparentMode);
  painter_->setBackground(ToQColor(state_.bk_colour));
  // Exclusive-or drawing needs a paint engine with raster operations; on others the shape is
  // painted normally in the pen's colour.
  const bool xor_pen = state_.rop2 == gdi::Rop2::kXorPen && painter_->paintEngine() != nullptr &&
                       painter_->paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
  painter_->setCompositionMode(xor_pen ? QPainter::RasterOp_SourceXorDestination
                                       : QPainter::CompositionMode_SourceOver);
}

void QtGdiDevice::LineTo(int32_t x, int32_t y) {
  const gdi::Point from = state_.position;
  // The position moves even when nothing can be drawn, so later lines start from the right point.
  state_.position = {x, y};
  if (!ok()) return;
  Prepare(false);
  painter_->drawLine(from.x, from.y, x, y);
}

void QtGdiDevice::Polyline(std::span<const gdi::Point> points) {
  if (!ok() || points.size() < 2) return;
  Prepare(false);
  painter_->drawPolyline(ToQPolygon(points));
}

bool QtGdiDevice::PolyBezier(std::span<const gdi::Point> points) {
  // A start point and three more per curve are required: 4, 7 or 10 points pass, 5 are refused. A
  // valid count returns true even without a working painter.
  if (points.size() < 4 || (points.size() - 1) % 3 != 0) return false;
  if (!ok()) return true;
  QPainterPath path(QPointF(points[0].x, points[0].y));
  // Each round adds two control points and an end point, and the curve starts where the last one
  // ended. Seven points give rounds at i = 1 and i = 4.
  for (size_t i = 1; i + 2 < points.size(); i += 3) {
    path.cubicTo(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, points[i + 2].x,
                 points[i + 2].y);
  }
  Prepare(false);
  painter_->drawPath(path);
  return true;
}

void QtGdiDevice::Arc(const gdi::Rect& box, gdi::Point start, gdi::Point end) {
  if (!ok()) return;
  const QRectF r = ShapeRect(box);
  const double a0 = RayAngle(r, start), a1 = RayAngle(r, end);
  // Sweep in (0, 360]; one ray for both ends gives the whole ellipse.
  double sweep = state_.arc_direction == gdi::ArcDirection::kCounterClockwise ? a1 - a0 : a0 - a1;
  // fmod keeps the sign, so a negative sweep still needs a full turn added. Counter-clockwise from
  // 90 to 0 degrees gives -90, then 270. Clockwise between the same angles gives 90, which is
  // negated below because Qt counts positive sweeps counter-clockwise.
  sweep = std::fmod(sweep, 360.0);
  if (sweep <= 1e-9) sweep += 360.0;
  if (state_.arc_direction == gdi::ArcDirection::kClockwise) sweep = -sweep;
  QPainterPath path;
  // Without this move, arcTo would join the path's origin to the start of the arc with a line.
  path.arcMoveTo(r, a0);
  path.arcTo(r, a0, sweep);
  Prepare(false);
  painter_->drawPath(path);
}

void QtGdiDevice::Polygon(std::span<const gdi::Point> points) {
  if (!ok() || points.size() < 2) return;
  Prepare(true);
  // Odd-even filling leaves areas that the outline encloses twice unfilled.
  painter_->drawPolygon(ToQPolygon(points), Qt::OddEvenFill);
}

void QtGdiDevice::Ellipse(const gdi::Rect& box) {
  if (!ok()) return;
  Prepare(true);
  painter_->drawEllipse(ShapeRect(box));
}

void QtGdiDevice::Rectangle(const gdi::Rect& box) {
  if (!ok()) return;
  Prepare(true);
  painter_->drawRect(ShapeRect(box));
}

void QtGdiDevice::FillRect(const gdi::Rect& box, gdi::ColorRef colour) {
  // The call below changes the composition mode, so the next shape must set the painter again.
  // Fills ignore the exclusive-or mode and have no outline.
  prepared_.reset();
  if (!ok()) return;
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
  const QRect r = PixelBox(box);
  painter_->fillRect(r, ToQColor(colour));
}

void QtGdiDevice::FillPolygon(std::span<const gdi::Point> points, gdi::ColorRef colour) {
  prepared_.reset();
  if (!ok() || points.size() < 2) return;
  painter_->setRenderHint(QPainter::Antialiasing, false);
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter_->setPen(Qt::NoPen);
  painter_->setBrush(ToQColor(colour));
  painter_->drawPolygon(ToQPolygon(points), Qt::OddEvenFill);
}

void QtGdiDevice::SetPixel(int32_t x, int32_t y, gdi::ColorRef colour) {
  prepared_.reset();
  if (!ok()) return;
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter_->fillRect(QRect(x, y, 1, 1), ToQColor(colour));
}

bool QtGdiDevice::TextOut(int32_t x, int32_t y, std::string_view cp932) {
  prepared_.reset();
  if (!ok()) return false;
  // The escapement is in tenths of a degree: 450 is passed on as 45.
  DrawGdiText(*painter_, CurrentFont(), state_, QPointF(x, y), state_.font.escapement / 10.0,
              cp932);
  return true;
}

gdi::Size QtGdiDevice::TextExtent(std::string_view cp932) {
  const QSizeF s = MeasureGdiText(CurrentFont(), cp932);
  return {static_cast<int32_t>(std::lround(s.width())),
          static_cast<int32_t>(std::lround(s.height()))};
}

bool QtGdiDevice::DrawImage(const gdi::Rect& box, const gdi::Image& image) {
  prepared_.reset();
  // A box without width or height is refused. Swapped corners are accepted and put in order by
  // PixelBox, so they do not mirror the picture.
  if (!gdi::IsValidImage(image) || box.left == box.right || box.top == box.bottom) return false;
  if (!ok()) return false;
  // QImage uses the caller's bytes without copying them, which is enough because the picture is
  // drawn before this function returns. Rows are packed at four bytes a pixel, and the row length
  // is worked out in qsizetype so that it cannot overflow an int.
  const QImage picture(image.rgba.data(), image.width, image.height, qsizetype{image.width} * 4,
                       QImage::Format_RGBA8888);
  const QRect r = PixelBox(box);
  painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter_->setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter_->drawImage(r, picture);
  return true;
}

}  // namespace plat::qt
