// The dialog backend on Qt: modal runs in QDialog::exec, modeless windows pumped by
// PumpMessages, and the common dialogs.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>

#include "platform/ui/dialog_backend.h"

class QImage;

namespace plat::qt {

class QtDialogWindow;

class QtDialogBackend : public ui::DialogBackend {
 public:
  QtDialogBackend() = default;
  ~QtDialogBackend() override;

  // The program's main window: the owner of dialogs without a parent, and the window a
  // modeless dialog disables.
  void SetMainWindow(QWidget* window) { main_window_ = window; }
  // Runs the commands sent to the main window (the main frame's command dispatch).
  void SetCommandHandler(std::function<void(int)> handler) { command_handler_ = std::move(handler); }

  int RunModal(ui::Dialog& dialog) override;
  bool CreateModeless(ui::Dialog& dialog) override;
  void DestroyModeless(ui::Dialog& dialog) override;
  void PumpMessages() override;
  bool MainWindowEnabled() override;
  void EnableMainWindow(bool enable) override;
  void SendMainWindowCommand(int command) override {
    if (command_handler_) command_handler_(command);
  }
  int RunFileDialog(const ui::FileDialogRequest& request, ui::FileDialogResult* result) override;
  bool ChooseFolder(std::string* folder, std::string_view title_utf8) override;
  bool ChooseColour(uint32_t* colour) override;
  bool ChooseFont(ui::FontChoice* font) override;
  std::vector<std::string> JapaneseFontFamilies() override;

 private:
  QWidget* ParentFor(const ui::Dialog* dialog) const;

  QPointer<QWidget> main_window_;
  bool main_window_enabled_ = true;  // while there is no main window
  std::function<void(int)> command_handler_;
  std::map<const ui::Dialog*, QtDialogWindow*> windows_;
};

// Renders `dialog` as a person would see it right after it opened (OnInitDialog has run,
// then `prepare`), without running it; OnDestroy runs before this returns. For the
// screenshot tool and the layout tests.
QImage RenderDialog(ui::Dialog& dialog, const std::function<void()>& prepare = {});

// Renders the file dialog of `request` (with its option panel) as it looks right after it
// opened, without running it; the panel's OnDestroy runs before this returns.
QImage RenderFileDialog(const ui::FileDialogRequest& request);

}  // namespace plat::qt
