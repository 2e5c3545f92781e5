/*
 * Answers message boxes from a queue and keeps boxes, sounds and clipboard contents in memory. A
 * metafile is placed by opening, emptying, setting and closing the clipboard; clipboard_open_
 * guards the order and a chosen step can be made to fail. Text skips that order and needs only an
 * available clipboard. A metafile is held as bytes or as a path, so setting one form clears the
 * other.
 */
#include "platform/headless/headless_ui.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include "platform/fs/regular_file.h"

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

// Opening twice fails. After a failed close the clipboard stays open, so the next open fails too
// until a close succeeds or Reset is called.
bool HeadlessUi::OpenClipboard() {
  if (!clipboard_available_ || failing_clipboard_step_ == 1 || clipboard_open_) return false;
  clipboard_open_ = true;
  return true;
}

bool HeadlessUi::EmptyClipboard() {
  if (!clipboard_open_ || failing_clipboard_step_ == 2) return false;
  clipboard_.clear();
  clipboard_metafile_.clear();
  clipboard_metafile_path_.clear();
  return true;
}

bool HeadlessUi::SetClipboardMetafile(const std::vector<uint8_t>& emf) {
  if (!clipboard_open_ || failing_clipboard_step_ == 3) return false;
  clipboard_metafile_ = emf;
  clipboard_metafile_path_.clear();
  return true;
}

bool HeadlessUi::SetClipboardMetafileFile(std::string_view path) {
  if (!clipboard_open_ || failing_clipboard_step_ == 3 || path.empty()) return false;
  clipboard_metafile_.clear();
  clipboard_metafile_path_ = std::string(path);
  return true;
}

bool HeadlessUi::CloseClipboard() {
  if (!clipboard_open_ || failing_clipboard_step_ == 4) return false;
  clipboard_open_ = false;
  return true;
}

// Works without opening the clipboard. An empty metafile or an unreadable file counts as none, and
// the caller's vector is then left unchanged.
bool HeadlessUi::GetClipboardMetafile(std::vector<uint8_t>* emf) {
  if (!clipboard_available_) return false;
  std::vector<uint8_t> held = clipboard_metafile();
  if (held.empty()) return false;
  *emf = std::move(held);
  return true;
}

// A metafile offered by path is read again on each call, so the file must still exist then; a
// failed read gives an empty result.
std::vector<uint8_t> HeadlessUi::clipboard_metafile() const {
  if (clipboard_metafile_path_.empty()) return clipboard_metafile_;
  std::vector<uint8_t> emf;
  if (fs::ReadRegularFile(clipboard_metafile_path_, INT64_MAX, &emf) != fs::ReadStatus::kRead) {
    emf.clear();
  }
  return emf;
}

// The setting for reporting on standard error is kept.
void HeadlessUi::Reset() {
  answers_.clear();
  shown_.clear();
  sounds_.clear();
  clipboard_.clear();
  clipboard_available_ = true;
  clipboard_metafile_.clear();
  clipboard_metafile_path_.clear();
  failing_clipboard_step_ = 0;
  clipboard_open_ = false;
}

}  // namespace plat::headless
