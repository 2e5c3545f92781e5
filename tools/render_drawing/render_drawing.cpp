// render_drawing SOURCE PICTURE.png [WIDTH HEIGHT [METAFILE.emf]]: loads a drawing the program can read
// into a central drawing file of its own (a scratch work and program folder, the default
// settings), runs the drawing walk on a view whose window is an image of WIDTH x HEIGHT
// pixels (default 1024 x 768), fitted to the drawing as a freshly loaded drawing is, and
// writes the picture as PNG. The drawing alone is drawn, on the screen's background: no
// paper frame and no status texts. Runs without a display. With METAFILE, the same view is
// then saved as an EMF file (as the batch saves it: no dialog, colour by VMCM), its width
// chosen so that the metafile's scale comes close to the picture's.
//
// On success it prints the world window the picture shows, in the coordinates of the
// central file, and the centre of the paper, on which a DXF drawing's window is centred:
//   window X_LEFT Y_TOP X_RIGHT Y_BOTTOM
//   paper_centre X Y
//   paper WIDTH_MM HEIGHT_MM SCALE
// and with METAFILE the device units per world unit of the picture and of the metafile:
//   scales PICTURE METAFILE
#include <stdlib.h>

#include <QImage>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/convert/load_drawing.h"
#include "core/batch_flags.h"
#include "export/metafile_output.h"
#include "store/output_target.h"
#include "core/folders.h"
#include "core/settings.h"
#include "platform/headless/headless_ui.h"
#include "platform/qt/qt_gdi_device.h"
#include "platform/qt/qt_picture_decoder.h"
#include "platform/qt/qt_ui_app.h"
#include "platform/text/cp932.h"
#include "platform/ui/ui.h"
#include "store/record_buffers.h"
#include "store/store_state.h"
#include "view/qx_view.h"

namespace {

// Largest picture side in pixels.
constexpr int kMaxSide = 16384;

int Usage() {
  std::fprintf(stderr, "usage: render_drawing SOURCE PICTURE.png [WIDTH HEIGHT [METAFILE.emf]]\n");
  return 2;
}

bool ReadSide(const char* text, int* side) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < 1 || v > kMaxSide) return false;
  *side = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5 && argc != 6) return Usage();
  int width = 1024;
  int height = 768;
  if (argc >= 5 && (!ReadSide(argv[3], &width) || !ReadSide(argv[4], &height))) return Usage();

  plat::headless::HeadlessUi ui(true);
  plat::ui::SetBackend(&ui);
  if (!plat::qt::EnsureApplication()) return 1;
  plat::qt::InstallQtPictureDecoder();

  char scratch[] = "/tmp/render-drawing-XXXXXX";
  if (!mkdtemp(scratch)) {
    std::perror("render_drawing: scratch folder");
    return 1;
  }
  SetDefaultSettings(0);
  std::snprintf(QxFolders.WorkFolder, kMaxPath, "%s/", scratch);
  std::snprintf(QxFolders.ProgramFolder, kMaxPath, "%s/", scratch);
  std::snprintf(QxFolders.ConverterFolder, kMaxPath, "%s/", scratch);
  ProgramSettings.sKSWA = 0;  // the drawing alone, without the paper frame
  QxViewWindow.zoom_notices = 0;

  int result = 1;
  std::string source;
  if (!plat::text::FromUserText(argv[1], &source) || source.size() >= kMaxPath) {
    std::fprintf(stderr, "render_drawing: the name %s cannot be used\n", argv[1]);
  } else {
    char path[kMaxPath] = {};
    std::memcpy(path, source.data(), source.size());
    if (LoadDrawing(1, path) != 0) {
      std::fprintf(stderr, "render_drawing: %s could not be loaded\n", argv[1]);
    } else {
      QImage image(width, height, QImage::Format_RGB32);
      image.fill(Qt::black);
      bool metafile_ok = true;
      {
        plat::qt::QtGdiDevice device(&image);
        CQxView view;
        view.AttachWindow({&device, width, height});
        view.ResetViewState();
        view.RedrawAll(0);
        if (argc == 6) {
          const double k = 452.0 / plat::gdi::kMetafileReference.horz_size * 0.898;
          QxMetafileOutput.QxMetafileWidthMm = static_cast<int32_t>(width / (2.54 * k));
          std::snprintf(QxOutputTarget.QxOutputPath, kMaxPath, "%s", argv[5]);
          QxBatchFlags.QxBatchRunning = 1;
          metafile_ok = OnFileSaveEmf(view) == 0;
          QxBatchFlags.QxBatchRunning = 0;
        }
        view.DetachWindow();
      }
      if (!metafile_ok) {
        std::fprintf(stderr, "render_drawing: %s could not be written\n", argv[5]);
      } else if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "render_drawing: %s could not be written\n", argv[2]);
      } else {
        const ViewWindowState& w = QxViewWindow;
        const QxDrawingHeader& h = QxRecordBuffers.header;
        std::printf("window %.9g %.9g %.9g %.9g\n", w.origin_x, w.flip_top - w.origin_y,
                    w.origin_x + width / w.scale, w.flip_top - w.origin_y - height / w.scale);
        std::printf("paper_centre %.9g %.9g\n", h.paper_width * h.scale / 2,
                    h.paper_height * h.scale / 2);
        std::printf("paper %.9g %.9g %.9g\n", h.paper_width, h.paper_height, h.scale);
        if (argc == 6) std::printf("scales %.9g %.9g\n", w.scale, QxMetafile.metafile_scale);
        result = 0;
      }
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  plat::ui::SetBackend(nullptr);
  return result;
}
