/*
 * Renders a dialog, a file dialog or a message box to an image, then puts that image under a
 * painted title bar and saves it as a PNG. The three entry points differ in how they get the
 * client image and the caption; SaveWithTitle does the rest for each of them.
 */
#include "platform/qt/qt_ui_dialog_shot.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPainter>

#include "platform/qt/qt_ui_backend.h"
#include "platform/qt/qt_ui_dialogs.h"

namespace plat::qt {

namespace {

// `client` under a title bar that shows `caption`, written as a PNG.
bool SaveWithTitle(const QImage& client, const std::string& caption, const std::string& png_path) {
  constexpr int kTitle = 24;
  constexpr int kBorder = 2;
  // The border runs left, right and below, while the title bar takes the top: a client of 200 x
  // 100 gives a picture of 204 x 126.
  QImage shot(client.width() + 2 * kBorder, client.height() + kTitle + kBorder,
              QImage::Format_RGB32);
  shot.fill(QColor(90, 110, 150));
  QPainter painter(&shot);
  painter.drawImage(kBorder, kTitle, client);
  QFont font("IPAPGothic");
  font.setPixelSize(13);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(8, 0, shot.width() - 16, kTitle), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromStdString(caption));
  painter.end();
  return shot.save(QString::fromStdString(png_path), "PNG");
}

}  // namespace

bool SaveDialogShot(ui::Dialog& dialog, const std::string& png_path,
                    const std::function<void()>& prepare) {
  // Rendered before the caption is read, so a caption set while the dialog opens or in `prepare`
  // is the one in the title bar.
  QImage client = RenderDialog(dialog, prepare);
  return SaveWithTitle(client, dialog.WindowText(), png_path);
}

bool SaveFileDialogShot(const ui::FileDialogRequest& request, const std::string& png_path) {
  return SaveWithTitle(RenderFileDialog(request), request.title, png_path);
}

bool SaveMessageBoxShot(const ui::MessageBoxRequest& request, const std::string& png_path) {
  QMessageBox box;
  PrepareMessageBox(box, request);
  // Laid out as when it is shown.
  box.show();
  QApplication::processEvents();
  const QImage client = box.grab().toImage();
  box.hide();
  return SaveWithTitle(client, request.caption, png_path);
}

}  // namespace plat::qt
