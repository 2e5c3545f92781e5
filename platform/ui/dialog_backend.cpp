/*
 * Keeps the one pointer to the backend in use and hands out a windowless fallback while it is
 * null. The backend is looked up again on every call, so a newly installed one serves the next
 * call, including the closing of windows already open.
 */
#include "platform/ui/dialog_backend.h"

#include <cstdio>

namespace plat::ui {
namespace {

// Runs without a display: nothing can be shown, so nothing is run and nothing changes.
class NoWindowDialogs : public DialogBackend {
 public:
  int RunModal(Dialog& dialog) override {
    std::fprintf(stderr, "dialog %d cannot be shown without a window\n", dialog.idd());
    // The dialog is never attached, so OnInitDialog does not run and its members stay as they
    // were.
    return kIdCancel;
  }
  bool CreateModeless(Dialog&) override { return false; }
  void DestroyModeless(Dialog&) override {}
  void PumpMessages() override {}
  bool MainWindowEnabled() override { return main_window_enabled_; }
  // Remembered, so code that saves and restores the flag reads back what it set.
  void EnableMainWindow(bool enable) override { main_window_enabled_ = enable; }
  void SendMainWindowCommand(int) override {}
  int RunFileDialog(const FileDialogRequest&, FileDialogResult*) override {
    std::fprintf(stderr, "a file dialog cannot be shown without a window\n");
    return kIdCancel;
  }
  bool ChooseFolder(std::string*, std::string_view) override { return false; }
  bool ChooseColour(uint32_t*) override { return false; }
  bool ChooseFont(FontChoice*) override { return false; }
  std::vector<std::string> JapaneseFontFamilies() override { return {}; }

 private:
  bool main_window_enabled_ = true;
};

DialogBackend* g_dialog_backend = nullptr;

DialogBackend& NoWindowBackend() {
  // Built on first use, so it is ready even during static initialisation.
  static NoWindowDialogs backend;
  return backend;
}

}  // namespace

DialogBackend& CurrentDialogBackend() {
  return g_dialog_backend ? *g_dialog_backend : NoWindowBackend();
}

void SetDialogBackend(DialogBackend* backend) { g_dialog_backend = backend; }

void PumpMessages() { CurrentDialogBackend().PumpMessages(); }

void SendMainWindowCommand(int command) { CurrentDialogBackend().SendMainWindowCommand(command); }

}  // namespace plat::ui
