/*
 * Lets the user pick a picture file, reads it, scales it to the view and leaves its path,
 * rectangle and aspect in the shared drawing and input state before redrawing. A cancelled dialog
 * or an unreadable file returns before that state is touched.
 */
#include "app/commands/picture_command.h"

#include <cmath>
#include <string>

#include "core/messages.h"
#include "platform/gdi/picture_file.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/ui.h"
#include "view/view_state.h"

bool FitPictureToView(int client_width, int client_height, double* width, double* height) {
  double& w = *width;
  double& h = *height;
  // Whole pixels are compared, so a height of 100.7 still fits a view of 100 and stays unscaled.
  if (client_width >= std::trunc(w) && client_height >= std::trunc(h)) return false;
  const double ox = std::trunc(w) - client_width;
  const double oy = std::trunc(h) - client_height;
  // The larger overshoot in pixels picks the side: 800x300 in 400x100 is over by 400 and 200, so
  // the width gives 0.5 and 400x150; the height check below then scales by 100/150 to about
  // 267x100.
  const double f = ox > oy ? client_width / w : client_height / h;
  w *= f;
  h *= f;
  if (client_height < std::trunc(h)) {
    const double g = client_height / h;
    w *= g;
    h *= g;
  }
  return true;
}

void OnEditInsertPicture(CQxView& view) {
  plat::ui::FileDialogRequest request;
  request.filter = "画像ファイル*.JPG;*.GIF;*.BMP;*.EMF;|*.JPG;*.GIF;*.BMP;*.EMF;||";
  request.title = "画像ファイルを指定します";
  plat::ui::FileDialogResult result;
  if (plat::ui::RunFileDialog(request, &result) != plat::ui::kIdOk || result.paths.empty()) return;
  const std::string path = result.paths.front();

  plat::gdi::Image image;
  if (plat::gdi::ReadPictureFile(path, &image) != plat::gdi::PictureStatus::kRead ||
      image.width <= 0 || image.height <= 0) {
    ShowErrorBox("%s\nを読み込みできません", path.c_str());
    return;
  }
  PictureDrawState& pic = QxPictureDraw;
  ViewInputState& in = QxViewInput;
  pic.placed_path = path;
  double w = image.width;
  double h = image.height;
  // Height over width, so 40x30 gives 0.75.
  in.PictureAspect = h / w;
  const plat::gdi::Rect client = view.GetClientRect();
  const double w0 = w, h0 = h;
  if (FitPictureToView(client.right, client.bottom, &w, &h)) {
    ShowInfoBox("画像データサイズが大きいため縮小表示します。\n本来の大きさ%0.0f×%0.0f\n表示の大きさ%0.0f×%0.0f\n",
                w0, h0, w, h);
  }
  pic.PictureRect = {5, 5, w, h};
  pic.PictureState = 4;
  in.ModeTextAt[0] = in.ModeTextAt[1] = 5;
  in.GestureStart[0] = in.GestureStart[1] = 5;
  in.GestureEnd[0] = in.GestureEnd[1] = 5;
  view.SetViewWindow(0, 0, QxViewWindow.extent_max_x, QxViewWindow.flip_top);
  view.RedrawAll(0);
}
