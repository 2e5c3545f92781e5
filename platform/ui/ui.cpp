/*
 * Sends message boxes and sounds to one process-wide backend, falling back to a headless one when
 * none is installed. MessageBox copies the text and the current title into its request, so the
 * title must be set before the call.
 */
#include "platform/ui/ui.h"

#include "platform/headless/headless_ui.h"

namespace plat::ui {
namespace {

Backend* g_backend = nullptr;
std::string g_title(kApplicationTitle);

Backend& DefaultBackend() {
  // Made on first use, so a program that installs its own backend beforehand need not build it.
  static headless::HeadlessUi ui(/*report_on_stderr=*/true);
  return ui;
}

}  // namespace

Backend& CurrentBackend() { return g_backend ? *g_backend : DefaultBackend(); }

void SetBackend(Backend* backend) { g_backend = backend; }

std::string_view ApplicationTitle() { return g_title; }
void SetApplicationTitle(std::string_view utf8) { g_title = std::string(utf8); }

int MessageBox(std::string_view text_utf8, Icon icon, Buttons buttons, int default_button) {
  MessageBoxRequest r;
  r.text = std::string(text_utf8);
  r.caption = g_title;
  r.icon = icon;
  r.buttons = buttons;
  r.default_button = default_button;
  return CurrentBackend().ShowMessageBox(r);
}

void PlaySound(Sound sound) { CurrentBackend().PlaySound(sound); }

}  // namespace plat::ui
