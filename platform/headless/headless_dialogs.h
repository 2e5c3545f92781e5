// Dialogs without a window, run from a test script. Constructing a HeadlessDialogs installs
// it as the dialog backend (the previous one comes back when it is destroyed).
//
//   plat::headless::HeadlessDialogs dialogs;
//   dialogs.Expect(165, [](DialogDriver& d) { d.Select(1041, 1); d.Click(1); });
//   EXPECT_EQ(CPaperSizeDlg().DoModal(), plat::ui::kIdOk);
//   EXPECT_TRUE(dialogs.problems().empty());
//
// A modal run takes the next step of the script: after OnInitDialog the step makes its
// gestures; the run ends when the dialog ends. A run with no step, with a step for another
// dialog, or whose step leaves the dialog open is noted in problems() and ended with
// kIdCancel (OnCancel is not called). Nested runs (a dialog opened from a handler) take
// the steps that follow. Message boxes on the way are answered by the headless message
// backend (HeadlessUi::PushAnswer).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/dialog_driver.h"
#include "platform/ui/dialog_backend.h"

namespace plat::headless {

class HeadlessDialogs : public ui::DialogBackend {
 public:
  using Step = std::function<void(DialogDriver&)>;

  HeadlessDialogs();
  ~HeadlessDialogs() override;
  HeadlessDialogs(const HeadlessDialogs&) = delete;
  HeadlessDialogs& operator=(const HeadlessDialogs&) = delete;

  // The next modal run must be dialog `idd`; `step` acts on it.
  void Expect(int idd, Step step);
  // Input that waits for the next PumpMessages, made on the open modeless dialog `idd`.
  void QueueInput(int idd, Step step);
  // The next file dialog chooses `paths` (CP932; empty: Cancel). `panel_step` acts on its
  // option panel while it is open.
  void AnswerFileDialog(std::vector<std::string> paths, Step panel_step = {});
  // The next folder, colour and font choosers choose this (nullopt: Cancel).
  void AnswerFolder(std::optional<std::string> folder);
  void AnswerColour(std::optional<uint32_t> colour);
  void AnswerFont(std::optional<ui::FontChoice> font);

  // A driver for a dialog opened here modeless.
  DialogDriver Driver(ui::Dialog& dialog) { return DialogDriver(dialog, &problems_); }

  // The installed Japanese font families this backend reports.
  std::vector<std::string> font_families = {"IPAGothic", "IPAPGothic", "IPAMincho",
                                            "IPAPMincho"};

  // The numbers of the dialogs run modally, in order; the file dialogs asked for; what went
  // against the script.
  const std::vector<int>& ran() const { return ran_; }
  const std::vector<ui::FileDialogRequest>& file_requests() const { return file_requests_; }
  // The commands sent to the main window, in order.
  const std::vector<int>& commands() const { return commands_; }
  const std::vector<std::string>& problems() const { return problems_; }
  // Steps, queued input and answers not used yet.
  size_t unused() const {
    return steps_.size() + input_.size() + file_answers_.size() + folder_answers_.size() +
           colour_answers_.size() + font_answers_.size();
  }

  int RunModal(ui::Dialog& dialog) override;
  bool CreateModeless(ui::Dialog& dialog) override;
  void DestroyModeless(ui::Dialog& dialog) override;
  void PumpMessages() override;
  bool MainWindowEnabled() override { return main_window_enabled_; }
  void EnableMainWindow(bool enable) override { main_window_enabled_ = enable; }
  void SendMainWindowCommand(int command) override { commands_.push_back(command); }
  int RunFileDialog(const ui::FileDialogRequest& request, ui::FileDialogResult* result) override;
  bool ChooseFolder(std::string* folder, std::string_view title_utf8) override;
  bool ChooseColour(uint32_t* colour) override;
  bool ChooseFont(ui::FontChoice* font) override;
  std::vector<std::string> JapaneseFontFamilies() override { return font_families; }

 private:
  class Window;
  struct Scripted {
    int idd;
    Step step;
  };
  struct FileAnswer {
    std::vector<std::string> paths;
    Step panel_step;
  };
  void Problem(std::string text) { problems_.push_back(std::move(text)); }

  ui::DialogBackend* previous_;
  bool main_window_enabled_ = true;
  std::deque<Scripted> steps_;
  std::deque<Scripted> input_;
  std::deque<FileAnswer> file_answers_;
  std::deque<std::optional<std::string>> folder_answers_;
  std::deque<std::optional<uint32_t>> colour_answers_;
  std::deque<std::optional<ui::FontChoice>> font_answers_;
  std::map<ui::Dialog*, std::unique_ptr<Window>> modeless_;
  std::vector<int> ran_;
  std::vector<int> commands_;
  std::vector<ui::FileDialogRequest> file_requests_;
  std::vector<std::string> problems_;
};

}  // namespace plat::headless
