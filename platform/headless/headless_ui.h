// The user interface without a window: for tests (boxes answered from a script, everything
// shown kept for inspection) and for command-line runs (texts reported on standard error,
// every box answered with its default button).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/ui/ui.h"

namespace plat::headless {

class HeadlessUi : public ui::Backend {
 public:
  explicit HeadlessUi(bool report_on_stderr = false) : report_on_stderr_(report_on_stderr) {}

  int ShowMessageBox(const ui::MessageBoxRequest& request) override;
  void PlaySound(ui::Sound sound) override;
  bool SetClipboardText(std::string_view utf8) override;
  bool GetClipboardText(std::string* utf8) override;
  bool OpenClipboard() override;
  bool EmptyClipboard() override;
  bool SetClipboardMetafile(const std::vector<uint8_t>& emf) override;
  // Keeps the path only; the file is read when the metafile is asked for.
  bool SetClipboardMetafileFile(std::string_view path) override;
  bool CloseClipboard() override;
  bool GetClipboardMetafile(std::vector<uint8_t>* emf) override;

  // The script: answers given to the next boxes, in order. A box with no answer left gets
  // its default button.
  void PushAnswer(int answer) { answers_.push_back(answer); }
  // Everything shown so far, and the sounds played.
  const std::vector<ui::MessageBoxRequest>& shown() const { return shown_; }
  const std::vector<ui::Sound>& sounds() const { return sounds_; }
  const std::string& clipboard() const { return clipboard_; }
  void set_clipboard_available(bool available) { clipboard_available_ = available; }
  // The metafile clipboard: its content (read from its file when it was offered as one),
  // and the step that fails next (1 open, 2 empty, 3 set, 4 close; 0 none), for the tests
  // of the four clipboard messages.
  std::vector<uint8_t> clipboard_metafile() const;
  void set_failing_clipboard_step(int step) { failing_clipboard_step_ = step; }
  void set_report_on_stderr(bool on) { report_on_stderr_ = on; }
  // Forgets the script, what was shown and the clipboard.
  void Reset();

 private:
  bool report_on_stderr_;
  bool clipboard_available_ = true;
  std::deque<int> answers_;
  std::vector<ui::MessageBoxRequest> shown_;
  std::vector<ui::Sound> sounds_;
  std::string clipboard_;
  std::vector<uint8_t> clipboard_metafile_;
  std::string clipboard_metafile_path_;  // a metafile offered as its file (CP932)
  int failing_clipboard_step_ = 0;
  bool clipboard_open_ = false;
};

}  // namespace plat::headless
