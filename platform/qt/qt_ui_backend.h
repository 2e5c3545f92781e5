// Message boxes, sounds and the clipboard (text and metafile) on Qt: the backend of platform/ui while the
// program shows windows.
#pragma once

#include "platform/ui/ui.h"

class QMessageBox;

namespace plat::qt {

// Gives `box` the request's icon, caption, text, buttons (captioned in Japanese) and
// default button, as ShowMessageBox shows it.
void PrepareMessageBox(QMessageBox& box, const ui::MessageBoxRequest& request);

class QtUiBackend : public ui::Backend {
 public:
  // Shows a QMessageBox with the request's icon, buttons (captioned in Japanese) and
  // default button. Without a QApplication the default button is returned unseen.
  int ShowMessageBox(const ui::MessageBoxRequest& request) override;
  // Every sound is the toolkit's beep.
  void PlaySound(ui::Sound sound) override;
  bool SetClipboardText(std::string_view utf8) override;
  bool GetClipboardText(std::string* utf8) override;
  bool OpenClipboard() override;
  bool EmptyClipboard() override;
  // The metafile as "image/emf" and "image/x-emf", and the metafile played onto a white
  // picture of its frame as "image/png".
  bool SetClipboardMetafile(const std::vector<uint8_t>& emf) override;
  // The same formats, each read from the file (and the picture played) when a program asks.
  bool SetClipboardMetafileFile(std::string_view path) override;
  bool CloseClipboard() override;
  bool GetClipboardMetafile(std::vector<uint8_t>* emf) override;
};

}  // namespace plat::qt
