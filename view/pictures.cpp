// Pictures of the drawing (JPG and IMG records, whose text is the picture's path) and the
// picture that the insert-picture command places. The path comes from the drawing: the
// file is read only as a regular file and within a size limit (platform/gdi/picture_file.h),
// and a picture that cannot be read shows its path, a notice and a crossed frame instead.
#include <algorithm>
#include <string>

#include "core/settings.h"
#include "core/text_lines.h"
#include "platform/gdi/picture_file.h"
#include "platform/text/cp932.h"
#include "store/record_buffers.h"
#include "view/debug_log.h"
#include "view/drawer_support.h"
#include "view/picture_layout.h"
#include "view/qx_view.h"
#include "view/view_geometry.h"
#include "view/walk_files.h"
#include "view/walk_output.h"

namespace {

// Where a picture that cannot be read was: its path and a notice in its box, its frame and
// the frame's diagonals dotted. Drawn from the record in the entity buffer, which is given
// back afterwards (the walk writes picture records back to the central file).
void DrawMissingPicture(CQxView& view, const std::string& path) {
  QxEntityRecord& e = QxRecordBuffers.entity;
  const QxEntityRecord record = e;
  const double h = 2 * record.y2;
  auto text = [&](const std::string& shown, double y) {
    QxTextDraw.text_buffer = shown;
    e = record;
    e.type = kEntMark;
    e.flags = 0;
    e.text_kind = 0;
    e.angle = 0;
    e.width_factor = 1.0;
    e.x1 = record.x1 + h;
    e.y1 = y;
    e.y2 = h;
    e.text_len = static_cast<int16_t>(std::min<size_t>(shown.size(), INT16_MAX));
    view.DrawText(0);
  };
  const double y = record.y1 + record.y3 / 2 - 2.5 * record.y2;
  text(path, y);
  text(plat::text::Cp932Literal("ファイルが見つかりません。"), y + 1.5 * h);

  const double x0 = record.x1, y0 = record.y1;
  const double x1 = record.x1 + record.x3, y1 = record.y1 + record.y3;
  auto line = [&](double ax, double ay, double bx, double by) {
    e.type = kEntLine;
    e.x1 = ax;
    e.y1 = ay;
    e.x2 = bx;
    e.y2 = by;
    view.DrawLine(0);
  };
  e = record;
  line(x0, y0, x1, y0);
  line(x1, y0, x1, y1);
  line(x1, y1, x0, y1);
  line(x0, y1, x0, y0);
  e.linetype = 2;
  view.SelectPenStyle(2);
  line(x0, y0, x1, y1);
  line(x1, y0, x0, y1);
  e = record;
}

}  // namespace

void CQxView::DrawImageRecord(int32_t step) {
  QxEntityRecord& e = QxRecordBuffers.entity;
  std::string text;
  if (!ReadWalkText(e.text_offset, e.text_len, &text)) return;
  const std::string path = ResolvePicturePath(text, ProgramSettings.sNRWW);
  // A picture whose file is not there is left out without a word.
  if (FileExists(path.c_str()) == 0) return;
  QxPictureDraw.record_path = path;
  QxPictureDraw.record_box = {e.x1, QxViewWindow.flip_top - (e.y1 + e.y3), e.x3, e.y3};
  if (QxCulling.QxOutputMode == kOutputModePdf) {
    if (QxWalkOutputs.pdf) QxWalkOutputs.pdf->PdfPlaceImage();
  } else {
    DrawPicture(1);
  }
  if (LogsDrawing()) LogEntityRecord(QxDrawFiles.dat_position, step);
}

int CQxView::DrawPicture(int32_t source) {
  // A metafile walk draws the picture into the metafile, not on the screen.
  const bool metafile = QxMetafile.QxMetafileTarget == 1;
  plat::gdi::Device* device = metafile ? QxMetafile.device : ScreenDevice();
  if (device == nullptr) return -1;
  const PictureDrawState& p = QxPictureDraw;

  // The box in client pixels: the placed picture's while it is sized, else the world box.
  double left, top, width, height;
  if (source == 0) {
    left = p.PictureRect.x;
    top = p.PictureRect.y;
    width = p.PictureRect.width;
    height = p.PictureRect.height;
  } else {
    const PictureBox& box = source == 1 ? p.record_box : p.PictureRect;
    left = DeviceX(box.x);
    top = DeviceY(box.y);
    width = WorldToScreen(0, box.width);
    height = WorldToScreen(0, box.height);
  }
  PixelBox box = {DeviceCoordinate(left), DeviceCoordinate(top), DeviceCoordinate(width),
                  DeviceCoordinate(height)};

  // Drawn when the box meets the client area; in a metafile, the area the view shows in
  // the metafile's scale (the whole world window when the view has no window).
  double area_width = QxWalk.client_width;
  double area_height = QxWalk.client_height;
  if (metafile) {
    const ViewWindowState& w = QxViewWindow;
    const double k = QxMetafile.metafile_scale;
    const bool client = QxWalk.client_width > 0 && QxWalk.client_height > 0 && w.scale > 0;
    area_width = (client ? QxWalk.client_width / w.scale : w.window_width) * k;
    area_height = (client ? QxWalk.client_height / w.scale : w.window_height) * k;
  }
  const int64_t right = int64_t{box.left} + std::max(box.width, 0);
  const int64_t bottom = int64_t{box.top} + std::max(box.height, 0);
  const int64_t first_x = int64_t{box.left} + std::min(box.width, 0);
  const int64_t first_y = int64_t{box.top} + std::min(box.height, 0);
  if (right < 0 || bottom < 0 || first_x > area_width ||
      (box.height != 0 && first_y > area_height)) {
    return -1;
  }

  const std::string& path = source == 1 ? p.record_path : p.placed_path;
  plat::gdi::Image image;
  if (plat::gdi::ReadPictureFile(path, &image) != plat::gdi::PictureStatus::kRead) {
    DrawMissingPicture(*this, path);
    return -1;
  }
  QxEntityRecord& e = QxRecordBuffers.entity;
  e.x4 = image.width;
  e.y4 = image.height;
  PixelBox drawn;
  if (!FitPictureBox(box, image.width, image.height, &drawn)) return 0;
  const int32_t x2 = drawn.left + drawn.width;
  const int32_t y2 = drawn.top + drawn.height;
  device->DrawImage({std::min(drawn.left, x2), std::min(drawn.top, y2), std::max(drawn.left, x2),
                     std::max(drawn.top, y2)},
                    image);
  return 0;
}
