#include "platform/headless/headless_ui.h"

#include <cstdio>

namespace plat::headless {

int HeadlessUi::ShowMessageBox(const ui::MessageBoxRequest& request) {
  shown_.push_back(request);
  if (report_on_stderr_) {
    std::fprintf(stderr, "%s\n", request.text.c_str());
  }
  if (answers_.empty()) return request.default_button;
  int answer = answers_.front();
  answers_.pop_front();
  return answer;
}

void HeadlessUi::PlaySound(ui::Sound sound) { sounds_.push_back(sound); }

bool HeadlessUi::SetClipboardText(std::string_view utf8) {
  if (!clipboard_available_) return false;
  clipboard_ = std::string(utf8);
  return true;
}

bool HeadlessUi::GetClipboardText(std::string* utf8) {
  if (!clipboard_available_) return false;
  *utf8 = clipboard_;
  return true;
}

void HeadlessUi::Reset() {
  answers_.clear();
  shown_.clear();
  sounds_.clear();
  clipboard_.clear();
  clipboard_available_ = true;
}

}  // namespace plat::headless
