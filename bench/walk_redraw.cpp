// The drawing walk of a central drawing file into an image, as the screen redraws it:
//   bench_walk PROGRAM_FOLDER [WIDTH HEIGHT]   (default 1920 x 1080)
// PROGRAM_FOLDER holds "$QX_DAT$.QOV" (a conversion leaves it there). The view is fitted
// as for a freshly loaded drawing and drawn once with the default settings.
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/folders.h"
#include "core/settings.h"
#include "platform/headless/headless_ui.h"
#include "platform/qt/qt_gdi_device.h"
#include "platform/qt/qt_picture_decoder.h"
#include "platform/qt/qt_ui_app.h"
#include "platform/ui/ui.h"
#include "view/qx_view.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: bench_walk PROGRAM_FOLDER [WIDTH HEIGHT]\n");
    return 2;
  }
  const int width = argc == 4 ? std::atoi(argv[2]) : 1920;
  const int height = argc == 4 ? std::atoi(argv[3]) : 1080;
  if (width < 1 || height < 1 || width > 16384 || height > 16384) return 2;
  plat::headless::HeadlessUi ui(true);
  plat::ui::SetBackend(&ui);
  if (!plat::qt::EnsureApplication()) return 1;
  plat::qt::InstallQtPictureDecoder();
  SetDefaultSettings(0);
  std::snprintf(QxFolders.ProgramFolder, kMaxPath, "%s/", argv[1]);
  std::snprintf(QxFolders.WorkFolder, kMaxPath, "%s/", argv[1]);
  QxViewWindow.zoom_notices = 0;

  QImage image(width, height, QImage::Format_RGB32);
  {
    plat::qt::QtGdiDevice device(&image);
    CQxView view;
    view.AttachWindow({&device, width, height});
    view.ResetViewState();
    view.RedrawAll(0);
    view.DetachWindow();
  }
  plat::ui::SetBackend(nullptr);
  return ui.shown().empty() ? 0 : 1;
}
