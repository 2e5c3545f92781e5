// The backend that runs dialogs: Qt while the program shows windows, the headless driver
// in tests. Until one is installed, a backend without windows refuses to show dialogs
// (modal runs give kIdCancel, modeless ones are not created, common dialogs are
// cancelled) and says so on standard error, which is right for runs without a display.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/common_dialogs.h"
#include "platform/ui/dialog.h"

namespace plat::ui {

class DialogBackend {
 public:
  virtual ~DialogBackend() = default;

  // Opens a window for `dialog`, attaches it (DialogEvents::Attach), runs it until the
  // dialog ends, detaches it and returns the dialog's result.
  virtual int RunModal(Dialog& dialog) = 0;
  // Opens and attaches a modeless window; false when none can be made.
  virtual bool CreateModeless(Dialog& dialog) = 0;
  // Detaches and closes the modeless window of `dialog`.
  virtual void DestroyModeless(Dialog& dialog) = 0;
  // Handles the user's input that is waiting, without waiting for more.
  virtual void PumpMessages() = 0;

  // The main window, which a modeless dialog keeps disabled while it runs.
  virtual bool MainWindowEnabled() = 0;
  virtual void EnableMainWindow(bool enable) = 0;
  // Has the main window run a command as its menu would (61447: redraw the view).
  virtual void SendMainWindowCommand(int command) = 0;

  virtual int RunFileDialog(const FileDialogRequest& request, FileDialogResult* result) = 0;
  virtual bool ChooseFolder(std::string* folder, std::string_view title_utf8) = 0;
  virtual bool ChooseColour(uint32_t* colour) = 0;
  virtual bool ChooseFont(FontChoice* font) = 0;
  virtual std::vector<std::string> JapaneseFontFamilies() = 0;
};

DialogBackend& CurrentDialogBackend();
// Installs `backend` (not owned; nullptr restores the one without windows).
void SetDialogBackend(DialogBackend* backend);

// Handles waiting input on the current backend.
void PumpMessages();
// Has the main window run `command` (through the current backend).
void SendMainWindowCommand(int command);

}  // namespace plat::ui
